#pragma once

// Signal flow of one block. Everything between the input gain and the mix is the wet path; the dry is the input
// after the gain, which keys the ducker as it comes and reaches the mix one lookahead late, as the wet does, so the
// whole output is as late as the latency the plug-in reports (host bypass too).
//
//   input gain -> [filter section, filterPath off] -> wet path -> ducker -> [inline tail] -> [filter section,
//   filterPath on] -> dry/wet mix -> [post-mix somnar, somnarPath on] -> output gain -> safety limiter
//
// The wet path has two rack variants, chosen by the shimmer mode; the character chain sits at its position
// (First, Middle or Last) in either:
//   in the loop: chain@First, Descend, chain@Middle, inject (limited), reverb, Ascend (feeds the next block only),
//                chain@Last
//   on top:      chain@First, inject (plain), reverb, chain@Middle, Ascend (heard at once and fed back), Descend,
//                chain@Last
// "reverb" is the tank blended with the chorus, which takes over at very short reverb times.
//
// The inline character path is the chain at Last in its first order (drive, somnar, derez): the drive and the
// somnar settings run at the end of the wet path, but the somnar circuit, the wow and derez are split around the
// ducker. With somnarPath off the circuit runs before the ducker and the wow and derez after it (the inline
// tail); with somnarPath on all three process the mixed signal, dry included, behind the mix. somnarPath does
// nothing on any other routing. A change of shimmer mode, position or order fades the wet path out and in;
// filterPath and somnarPath act at the next block.

#include "CharacterRouting.h"
#include "EngineParameters.h"
#include "FixedDelay.h"
#include "ParameterSmoothers.h"
#include "PeakLimiter.h"
#include "RoutingState.h"
#include "ShimmerFeedback.h"
#include "dsp/character/DerezStage.h"
#include "dsp/character/DriveStage.h"
#include "dsp/character/LevelMatcher.h"
#include "dsp/character/SomnarStage.h"
#include "dsp/character/WowDelay.h"
#include "dsp/filters/FilterSection.h"
#include "dsp/filters/LookaheadDucker.h"
#include "dsp/pitch/PitchLayer.h"
#include "dsp/reverb/ModulationUnit.h"
#include "dsp/reverb/ReverbCoreHost.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// The whole audio engine: owns every unit and the block buffers between them.
class LumaveilEngine
{
public:
    LumaveilEngine();

    void prepare (double sampleRate, int maximumBlockSize);
    void process (juce::AudioBuffer<float>& buffer);
    void reset();

    // Host bypass: channels 0 and 1 come out delayed by the lookahead, exactly as late as the processed output,
    // and the mix's delayed dry keeps its history, so switching either way carries on without a gap or a jump.
    // Takes the same buffers as process; leaves any other untouched.
    void processBypassed (juce::AudioBuffer<float>& buffer);

    int getLatencySamples() const { return prepared ? ducker.getLookahead() : 0; }
    // The largest block the last accepted prepare allows (a prepare with a rate or size it refuses changes
    // nothing); 0 before the first.
    int getMaximumBlockSize() const { return prepared ? maximumBlockSize : 0; }

    EngineParameters params;

private:
    using StereoBuffer = std::array<std::vector<double>, 2>;

    void runWetPath (int numSamples);
    void processCharacterChain (int numSamples);
    void runCharacterStage (CharacterStage stage, int numSamples);
    void processDrive (int numSamples);
    void processDerez (int numSamples);
    void processDescend (float amount, int numSamples);
    void processAscend (float amount, int numSamples);
    void injectShimmer (int numSamples);
    void processReverb (int numSamples);
    void processFilterSection (int numSamples);
    void processInlineFirstHalf (int numSamples);
    void processPostMixSomnar (int numSamples);
    void mixDryWet (int numSamples);
    void writeOutput (juce::AudioBuffer<float>& buffer, int numSamples);
    bool accepts (const juce::AudioBuffer<float>& buffer) const;
    void takeDry (const juce::AudioBuffer<float>& buffer, int numSamples);
    std::array<double*, 2> dryChannels() { return { dryBuffer[0].data(), dryBuffer[1].data() }; }

    // The somnar step: its settings half, the level-matched circuit and the whole step.
    void updateSomnarSettings (int numSamples);
    void processLevelMatched (LevelMatcher& matcher, int numSamples);
    void processSomnar (int numSamples);

    double* wet (int channel) { return wetBuffer[(size_t) channel].data(); }

    ReverbCoreHost reverb;
    FilterSection filterSection;
    std::array<PitchLayer, 2> ascendLayers;
    std::array<PitchLayer, 2> descendLayers;
    DriveStage drive;
    SomnarStage somnarStage;
    LookaheadDucker ducker;
    ModulationUnit chorus;
    WowDelay wowDelay;
    RoutingState routing;
    ParameterSmoothers smooth;
    DerezStage derez;
    LevelMatcher levelMatcher;

    StereoBuffer dryBuffer, wetBuffer, pitchBuffer, preReverbBuffer;
    ShimmerFeedback shimmerFeedback;

    // The lookahead delays the wet inside the ducker; these delay the mix's dry and the bypassed input by as
    // much, so that the whole output is one latency late.
    FixedDelay<double> dryDelay;
    FixedDelay<float> bypassDelay;

    bool ascendIdle = false, descendIdle = false, somnarActive = false;
    float wetFade = 0.0f;
    double sampleRate = 44100.0;
    int maximumBlockSize = 512;
    PeakLimiter safetyLimiter { 1.0, 0.001, 0.050, 0.001, 0.050 };

    bool prepared = false;
    bool routingChanged = false;
    bool inlineCharacterPath = false;
};
