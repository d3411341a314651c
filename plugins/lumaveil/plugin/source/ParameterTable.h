#pragma once

#include "dsp/engine/EngineParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

// The 31 host parameters in host order, and all that the plug-in knows of each: what the host sees (id, name,
// kind, range, default, whether it automates), the engine field its value feeds and how, and how long the engine
// ramps a change. The layout, the editor's ids, the engine's parameter block and its smoothers are made from it.

enum class ParameterKind
{
    real,
    toggle,
    choice
};

// A real parameter's range: start, end, interval and skew, or the skew that puts a centre value mid-travel, or
// the gain travel of the two gains (gainRange).
struct ParameterRange
{
    enum class Shape
    {
        skewed,
        centred,
        gain
    };

    Shape shape = Shape::skewed;
    float start = 0.0f, end = 1.0f, interval = 0.0f;
    float skewOrCentre = 1.0f;
};

// The field of EngineParameters a value feeds, and how: a real one takes the value times scale, a switch is on
// from 0.5, an index takes the choice rounded and kept within the choices. None for the parameters no audio code
// reads and for the two that reach the engine through the processor's routing word.
struct EngineField
{
    float EngineParameters::*real = nullptr;
    float scale = 1.0f;
    bool EngineParameters::*onOff = nullptr;
    int EngineParameters::*index = nullptr;
};

struct ParameterSpec
{
    const char* id;
    const char* name;
    ParameterKind kind;
    ParameterRange range;                 // real parameters; a toggle runs 0..1 and a choice over its indices
    std::span<const char* const> choices; // choice parameters
    float defaultValue;                   // in the parameter's own units: a choice's index, 0 or 1 for a toggle
    bool automatable;
    EngineField engine;
    double rampSeconds; // the engine's linear ramp for a change of a real field; 0 takes it as it comes
};

inline constexpr std::array<const char*, 3> characterPositionChoices { "First", "Middle", "Last" };
inline constexpr std::array<const char*, 6> characterOrderChoices {
    "Drive Somnar Derez", "Drive Derez Somnar", "Somnar Drive Derez",
    "Somnar Derez Drive", "Derez Drive Somnar", "Derez Somnar Drive",
};

namespace parameter_rows
{
using P = EngineParameters;

constexpr ParameterRange skewed (float start, float end, float interval, float skew)
{
    return { ParameterRange::Shape::skewed, start, end, interval, skew };
}

constexpr ParameterRange linear (float start, float end, float interval) { return skewed (start, end, interval, 1.0f); }

constexpr ParameterRange centred (float start, float end, float interval, float centre)
{
    return { ParameterRange::Shape::centred, start, end, interval, centre };
}

constexpr ParameterRange gainTravel { ParameterRange::Shape::gain };

constexpr EngineField plain (float P::*field) { return { field }; }
constexpr EngineField scaled (float P::*field, float scale) { return { field, scale }; }
constexpr EngineField onOff (bool P::*field) { return { nullptr, 1.0f, field }; }
constexpr EngineField choiceIndex (int P::*field) { return { nullptr, 1.0f, nullptr, field }; }
constexpr EngineField unread {};
constexpr EngineField routed {};

constexpr bool automatable = true, notAutomatable = false;
constexpr double noRamp = 0.0;

constexpr ParameterSpec real (const char* id, const char* name, ParameterRange range, float defaultValue,
                              bool automation, EngineField engine, double rampSeconds)
{
    return { id, name, ParameterKind::real, range, {}, defaultValue, automation, engine, rampSeconds };
}

constexpr ParameterSpec toggle (const char* id, const char* name, bool defaultValue, bool automation, EngineField engine)
{
    return { id, name, ParameterKind::toggle, {}, {}, defaultValue ? 1.0f : 0.0f, automation, engine, noRamp };
}

constexpr ParameterSpec choice (const char* id, const char* name, std::span<const char* const> choices, EngineField engine)
{
    return { id, name, ParameterKind::choice, {}, choices, 0.0f, automatable, engine, noRamp };
}

// clang-format off
inline constexpr std::array<ParameterSpec, 31> table { {
    //      id                  name                  range                                   default  host            engine field                   ramp (s)
    real ("mix",                "Mix",                skewed (0.0f, 1.0f, 0.001f, 0.5f),      0.164f,  automatable,    plain (&P::mix),               0.005),
    real ("dimension",          "Dimension",          centred (0.5f, 5.0f, 0.01f, 2.0f),      2.0f,    automatable,    plain (&P::dimension),         0.020),
    real ("expanse",            "Expanse",            skewed (0.0f, 40.0f, 0.01f, 0.5f),      3.99f,   automatable,    plain (&P::expanse),           0.020),
    real ("timbre",             "Timbre",             linear (0.0f, 1.0f, 0.001f),            0.5f,    notAutomatable, plain (&P::timbre),            noRamp),
    real ("ascend",             "Ascend",             linear (0.0f, 1.0f, 0.001f),            0.0f,    automatable,    plain (&P::ascend),            0.005),
    real ("descend",            "Descend",            linear (0.0f, 1.0f, 0.001f),            0.0f,    automatable,    plain (&P::descend),           0.005),
    real ("drive",              "Drive",              linear (0.0f, 1.0f, 0.001f),            0.2f,    automatable,    plain (&P::drive),             0.005),
    real ("somnar",             "Somnar",             linear (0.0f, 1.0f, 0.001f),            0.304f,  automatable,    plain (&P::somnar),            0.005),
    real ("shimmer",            "Shimmer",            linear (0.0f, 1.0f, 0.001f),            0.0f,    automatable,    scaled (&P::shimmer, 0.9f),    0.005),
    real ("input_gain",         "Input",              gainTravel,                             0.909f,  automatable,    plain (&P::inputGain),         0.005),
    real ("output_gain",        "Output",             gainTravel,                             0.909f,  automatable,    plain (&P::outputGain),        0.005),
    real ("mod_depth",          "Mod Depth",          linear (0.0f, 1.0f, 0.001f),            0.5f,    automatable,    plain (&P::modDepth),          0.005),
    real ("mod_rate",           "Mod Rate",           skewed (0.0f, 10.0f, 0.01f, 0.4f),      1.0f,    automatable,    plain (&P::modRate),           0.005),
    real ("diffusion",          "Diffusion",          linear (0.0f, 1.0f, 0.001f),            1.0f,    automatable,    plain (&P::diffusion),         0.005),
    real ("damping",            "Damping",            linear (0.0f, 1.0f, 0.001f),            0.903f,  automatable,    scaled (&P::damping, 0.8f),    0.005),
    real ("hpf_freq",           "HPF",                skewed (30.0f, 1000.0f, 1.0f, 0.35f),   80.0f,   automatable,    plain (&P::hpfFreq),           0.010),
    real ("lpf_freq",           "LPF",                skewed (500.0f, 20000.0f, 1.0f, 0.35f), 4000.0f, automatable,    plain (&P::lpfFreq),           0.010),
    real ("early_mod",          "Early Mod",          linear (0.0f, 1.0f, 0.001f),            0.0f,    notAutomatable, unread,                        noRamp),
    real ("ducking_amount",     "Ducking",            linear (0.0f, 1.0f, 0.001f),            0.0f,    automatable,    plain (&P::duckingAmount),     0.020),
    real ("tilt_eq",            "Tilt EQ",            linear (-12.0f, 12.0f, 0.01f),          0.0f,    automatable,    plain (&P::tiltEq),            0.010),
    real ("hiss",               "Somnar Hiss",        linear (0.0f, 1.0f, 0.001f),            0.0f,    automatable,    plain (&P::hiss),              0.020),
    real ("saturation",         "Saturation",         linear (0.0f, 1.0f, 0.001f),            1.0f,    notAutomatable, plain (&P::saturation),        0.020),
    real ("gate",               "Gate",               linear (-81.0f, 0.0f, 0.1f),            -81.0f,  notAutomatable, unread,                        noRamp),
    real ("wow_rate",           "Somnar Rate",        centred (0.0f, 4.0f, 0.001f, 0.1f),     0.1f,    notAutomatable, plain (&P::wowRate),           0.020),
    real ("wow_rnd",            "Somnar Mod",         centred (0.0f, 4.0f, 0.001f, 1.0f),     1.0f,    automatable,    plain (&P::wowRnd),            0.020),
    toggle ("filter_path",      "Filter Path",        false,                                           automatable,    onOff (&P::filterPath)),
    toggle ("somnar_path",      "Somnar Path",        false,                                           notAutomatable, onOff (&P::somnarPath)),
    toggle ("shimmer_path",     "Shimmer Path",       true,                                            automatable,    routed),
    choice ("char_pos",         "Character Position", characterPositionChoices,                                        routed),
    real ("derez",              "Derez",              linear (0.0f, 1.0f, 0.001f),            0.0f,    automatable,    plain (&P::derez),             0.020),
    choice ("char_order",       "Character Order",    characterOrderChoices,                                           choiceIndex (&P::characterOrder)),
} };
// clang-format on
} // namespace parameter_rows

inline constexpr const auto& parameterTable = parameter_rows::table;
inline constexpr std::size_t numParameters = parameterTable.size();

// A parameter's place in host order, or numParameters for an id the table does not hold.
constexpr std::size_t parameterIndex (std::string_view id)
{
    for (std::size_t i = 0; i < numParameters; ++i)
        if (id == parameterTable[i].id)
            return i;
    return numParameters;
}

constexpr std::array<const char*, numParameters> parameterIds()
{
    std::array<const char*, numParameters> ids {};
    for (std::size_t i = 0; i < numParameters; ++i)
        ids[i] = parameterTable[i].id;
    return ids;
}

// Writes every engine field from its parameter, valueOf (host index) giving the value in its own units. Unrolled
// at compile time, so each field costs one read and one store as if written out by hand.
template <typename ValueOf>
void writeEngineFields (EngineParameters& p, ValueOf&& valueOf)
{
    [&]<std::size_t... i> (std::index_sequence<i...>)
    {
        (
            [&]
            {
                constexpr auto& spec = parameterTable[i];
                if constexpr (spec.engine.real != nullptr)
                    p.*spec.engine.real = valueOf (i) * spec.engine.scale;
                else if constexpr (spec.engine.onOff != nullptr)
                    p.*spec.engine.onOff = valueOf (i) >= 0.5f;
                else if constexpr (spec.engine.index != nullptr)
                    p.*spec.engine.index = (int) std::clamp (std::lroundf (valueOf (i)), 0L, (long) spec.choices.size() - 1);
            }(),
            ...);
    }(std::make_index_sequence<numParameters>());
}

namespace parameter_rows
{
// Each engine field is fed by one parameter: a row pointing at another's field would leave that one stale.
constexpr bool feedsEachFieldOnce()
{
    for (std::size_t i = 0; i < numParameters; ++i)
        for (std::size_t j = i + 1; j < numParameters; ++j)
        {
            const auto& a = table[i].engine;
            const auto& b = table[j].engine;
            if ((a.real != nullptr && a.real == b.real) || (a.onOff != nullptr && a.onOff == b.onOff)
                || (a.index != nullptr && a.index == b.index))
                return false;
        }
    return true;
}

constexpr bool idsAreUnique()
{
    for (std::size_t i = 0; i < numParameters; ++i)
        if (parameterIndex (table[i].id) != i)
            return false;
    return true;
}

static_assert (feedsEachFieldOnce());
static_assert (idsAreUnique());
} // namespace parameter_rows
