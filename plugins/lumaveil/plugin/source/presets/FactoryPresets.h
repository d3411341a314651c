#pragma once

#include <array>
#include <cstdint>

// The six rack orders, each named by its sections in signal order (S shimmer, R reverb, C character). The shimmer
// is in the reverb's loop exactly when it comes before the reverb.
enum class SignalOrder : std::int32_t
{
    SRC,
    RSC,
    ShimmerCharacterReverb,
    ReverbCharacterShimmer,
    CharacterShimmerReverb,
    CharacterReverbShimmer
};

// The values of shimmer_path and char_pos that put the rack in this order.
constexpr bool isShimmerInLoop (SignalOrder order)
{
    return order == SignalOrder::SRC || order == SignalOrder::ShimmerCharacterReverb
           || order == SignalOrder::CharacterShimmerReverb;
}

constexpr int characterPositionOf (SignalOrder order)
{
    switch (order)
    {
        case SignalOrder::ShimmerCharacterReverb:
        case SignalOrder::ReverbCharacterShimmer: return 1;
        case SignalOrder::CharacterShimmerReverb:
        case SignalOrder::CharacterReverbShimmer: return 0;
        case SignalOrder::SRC:
        case SignalOrder::RSC: break;
    }
    return 2;
}

// One factory preset. mix is stored but never applied; input_gain, output_gain and early_mod have no field because
// presets never touch them. hissOn is the page's hiss switch, not a parameter.
struct FactoryPreset
{
    const char* name;
    float mix, dimension, expanse, timbre, ascend, descend, drive, somnar, shimmer, modDepth, modRate, diffusion,
        damping, hpfFreq, lpfFreq, duckingAmount;
    bool hissOn;
    float gate; // -100 where the gate is off
    float tiltEq, hiss, saturation, wowRate, wowRnd;
    bool filterPath, somnarPath;
    SignalOrder order;
    float derez;
    std::int32_t charOrder;
};

constexpr int numFactoryPresets = 23;

extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;

// Each row's folder in the preset browser; empty is the top level.
extern const std::array<const char*, numFactoryPresets> presetFolders;

const FactoryPreset* getFactoryPresets();
