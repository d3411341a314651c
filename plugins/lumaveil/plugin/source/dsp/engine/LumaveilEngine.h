#pragma once

#include "dsp/character/DerezStage.h"
#include "dsp/character/DriveStage.h"
#include "EngineParameters.h"
#include "FixedDelay.h"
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
#include "ParameterSmoothers.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// Rows of the character order: the three stages (0 drive, 1 somnar, 2 derez) in running order.
inline constexpr int characterOrderTable[6][3] = {
    { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 },
};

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
    void runCharacterStage (int stage, int numSamples);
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
