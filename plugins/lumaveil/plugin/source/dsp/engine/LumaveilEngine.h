#pragma once

// Signal flow of one block. Everything between the input gain and the mix is the wet path; the dry is the input
// after the gain, which also keys the ducker.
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
#include "dsp/character/DerezStage.h"
#include "dsp/character/DriveStage.h"
#include "EngineParameters.h"
#include "dsp/filters/FilterSection.h"
#include "dsp/character/LevelMatcher.h"
#include "dsp/filters/LookaheadDucker.h"
#include "dsp/reverb/ModulationUnit.h"
#include "PeakLimiter.h"
#include "dsp/pitch/PitchLayer.h"
#include "dsp/reverb/ReverbCoreHost.h"
#include "RoutingState.h"
#include "ShimmerFeedback.h"
#include "dsp/character/SomnarStage.h"
#include "dsp/character/WowDelay.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Start and end value of a smoother advanced across one block by a stage.
struct SmoothedSpan
{
    float start, end;
};

// The whole audio engine: owns every unit and the block buffers between them.
class LumaveilEngine
{
public:
    LumaveilEngine();

    void prepare (double sampleRate, int maximumBlockSize);
    void process (juce::AudioBuffer<float>& buffer);
    void reset();
    int getLatencySamples() const { return prepared ? ducker.getLookahead() : 0; }

    EngineParameters params;

private:
    using StereoBuffer = std::array<std::vector<double>, 2>;

    struct Smoothers
    {
        LinearSmoother mix, expanse, dimension, ascend, descend, drive, somnar, shimmer, inputGain, outputGain,
            diffusion, damping, modDepth, modRate, hpfFreq, lpfFreq, duckingAmount, tiltEq, hiss, saturation,
            wowRate, wowRnd, derez;
    };

    void prepareSmoothers();
    void setSmootherTargets();
    void skipBlockEndSmoothers (int numSamples);
    static SmoothedSpan advance (LinearSmoother& smoother, int numSamples);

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
    Smoothers smooth;
    DerezStage derez;
    LevelMatcher levelMatcher;

    StereoBuffer dryBuffer, wetBuffer, pitchBuffer, preReverbBuffer;
    ShimmerFeedback shimmerFeedback;

    bool ascendIdle = false, descendIdle = false, somnarActive = false;
    float wetFade = 0.0f;
    double sampleRate = 44100.0;
    int maximumBlockSize = 512;
    PeakLimiter safetyLimiter { 1.0, 0.001, 0.050, 0.001, 0.050 };

    bool prepared = false;
    bool routingChanged = false;
    bool inlineCharacterPath = false;
};
