/*
 * Runs one stereo block in double precision between the host's float samples. The gained input
 * lands in dryBuffer and is copied to wetBuffer, which the later steps rework in place until the
 * output is limited back into the host's buffer. Smoothers and routing are settled before any
 * audio is processed, and most steps then read the block-start values; the smoothers that no step
 * advances are skipped forward at the end. pitchBuffer and preReverbBuffer are scratch space, used
 * more than once in a block. Shimmer is injected before Ascend stores its output, so the feedback
 * comes from an earlier block.
 */
#include "LumaveilEngine.h"

#include "GainLaw.h"
#include "dsp/character/SomnarCurves.h"
#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/FiniteOrZero.h"

#include <algorithm>
#include <cmath>

namespace
{
using P = EngineParameters;

// A pitch layer runs only above this amount; 0.001 itself already counts as idle.
constexpr float idleThreshold = 0.001f;
constexpr float somnarActivation = 1e-4f;
constexpr double halfPi = 1.5707963267948966;

// Copies only the first numSamples of each channel; a shorter block leaves older samples behind
// them, so nothing may read past the current block.
void copy (const std::array<std::vector<double>, 2>& from, std::array<std::vector<double>, 2>& to, int numSamples)
{
    for (size_t ch = 0; ch < 2; ++ch)
        std::copy_n (from[ch].begin(), numSamples, to[ch].begin());
}

void addInto (std::array<std::vector<double>, 2>& to, const std::array<std::vector<double>, 2>& from, int numSamples)
{
    for (size_t ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            to[ch][(size_t) i] += from[ch][(size_t) i];
}
} // namespace

LumaveilEngine::LumaveilEngine()
{
    // Each of the four layers gets its own offset, index 0 serving the left channel and 1 the
    // right, so the two channels of a pair differ.
    ascendLayers[0].setPhaseOffset (0.42f);
    ascendLayers[1].setPhaseOffset (1.37f);
    descendLayers[0].setPhaseOffset (2.01f);
    descendLayers[1].setPhaseOffset (std::nextafter (3.17f, 0.0f));
}

void LumaveilEngine::prepare (double newSampleRate, int newMaximumBlockSize)
{
    // Written as a negated comparison so that a NaN rate is refused too.
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate) || newMaximumBlockSize <= 0)
        return;

    sampleRate = newSampleRate;
    maximumBlockSize = newMaximumBlockSize;

    reverb.prepare (sampleRate, maximumBlockSize);
    filterSection.prepare (sampleRate);
    drive.prepare (sampleRate);
    somnarStage.prepare (sampleRate, maximumBlockSize);
    ducker.prepare (sampleRate);
    chorus.prepare (sampleRate);
    wowDelay.prepare (sampleRate);
    derez.prepare (sampleRate);
    for (auto* layers : { &ascendLayers, &descendLayers })
        for (auto& layer : *layers)
            layer.prepare (sampleRate);

    // All four work buffers get their full size here, so a block needs no allocation; accepts
    // holds later blocks to this size.
    for (auto* buffer : { &dryBuffer, &wetBuffer, &pitchBuffer, &preReverbBuffer })
        for (auto& channel : *buffer)
            channel.assign ((size_t) maximumBlockSize, 0.0);

    smooth.prepare (sampleRate);
    levelMatcher.prepare (sampleRate);
    shimmerFeedback.prepare (sampleRate, maximumBlockSize);
    // Must follow ducker.prepare: both delays take their length from the lookahead it has settled,
    // the same number getLatencySamples reports.
    dryDelay.prepare (2, ducker.getLookahead());
    bypassDelay.prepare (2, ducker.getLookahead());
    safetyLimiter.prepare (sampleRate);
    // With the idle flags down, the first idle block still resets its layers once, and the first
    // active somnar block resets the circuit.
    ascendIdle = descendIdle = somnarActive = false;
    wetFade = 0.0f;
    routing.prepare (sampleRate, params.shimmerInLoop, params.characterPosition, params.characterOrder);
    prepared = true;
}

// Clears history but keeps the sample rate, the block size and the prepared state, so a prepared
// engine can go on processing without another prepare.
void LumaveilEngine::reset()
{
    reverb.clear();
    filterSection.reset();
    for (auto* layers : { &ascendLayers, &descendLayers })
        for (auto& layer : *layers)
            layer.reset();
    drive.reset();
    somnarStage.reset();
    ducker.reset();
    wowDelay.reset();
    derez.reset();
    routing.reset (params.shimmerInLoop, params.characterPosition);
    // A clean start: the next block takes the routing and every smoothed value as it passes them, without a fade
    // or a ramp, so a restore sounds as it would after a prepare.
    routing.latchRouting = true;
    smooth.startAfresh();
    levelMatcher.reset();
    shimmerFeedback.reset();
    dryDelay.reset();
    bypassDelay.reset();
    safetyLimiter.reset();
    ascendIdle = descendIdle = somnarActive = false;
    wetFade = 0.0f;
    chorus.reset();
}

// The upper bound is the length of the work buffers. Channels past the second do not cause a
// refusal, but they are neither read nor written.
bool LumaveilEngine::accepts (const juce::AudioBuffer<float>& buffer) const
{
    const int numSamples = buffer.getNumSamples();
    return prepared && buffer.getNumChannels() >= 2 && numSamples >= 1 && numSamples <= maximumBlockSize;
}

// Non-finite host samples are silence, so one bad sample cannot poison the tank or the limiters.
void LumaveilEngine::takeDry (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    // One gain for the whole block. After smooth.beginBlock this is the block-start value; in
    // bypass no block is begun, so it stays where processing left it. The default 0.909 gives 66 *
    // 0.909 - 60 = -0.006 dB, practically unity.
    const double inputGain = gainLaw (smooth.of<&P::inputGain>().getCurrentValue());
    simd::dispatch ([&, inputGain]<typename>
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* __restrict input = buffer.getReadPointer (ch);
            double* __restrict dry = dryBuffer[(size_t) ch].data();
            for (int i = 0; i < numSamples; ++i)
                dry[i] = (double) simd::finiteOrZero (input[i]) * inputGain;
        }
    });
}

void LumaveilEngine::processBypassed (juce::AudioBuffer<float>& buffer)
{
    if (! accepts (buffer))
        return;

    const int numSamples = buffer.getNumSamples();
    // The dry must be taken before bypassDelay.process, which overwrites the host's samples in
    // place. It goes into the delay with the input gain on, the form in which mixDryWet reads it.
    takeDry (buffer, numSamples);
    dryDelay.push (dryChannels().data(), numSamples);
    bypassDelay.process (buffer.getArrayOfWritePointers(), numSamples);
}

void LumaveilEngine::process (juce::AudioBuffer<float>& buffer)
{
    // Decaying tails and filter states would otherwise sink into denormal numbers, which can be
    // very slow to compute with.
    const juce::ScopedNoDenormals noDenormals;

    if (! accepts (buffer))
        return;
    const int numSamples = buffer.getNumSamples();
    // Has to see the untouched input, so it comes before writeOutput replaces the samples.
    bypassDelay.push (buffer.getArrayOfReadPointers(), numSamples);

    // Comes before every read of a smoothed value: it sets the new targets and fixes the
    // block-start values used below.
    smooth.beginBlock (params);
    const auto& start = smooth.atBlockStart();
    routingChanged = routing.beginBlock (params.shimmerInLoop, params.characterPosition, params.characterOrder);
    // Judged by the active routing, which runWetPath follows as well, and not by the requested
    // parameters, so both halves of the split chain agree throughout the block.
    inlineCharacterPath = routing.activePosition == CharacterPosition::last
                          && routing.activeOrder == CharacterOrder::driveSomnarDerez;

    filterSection.setCorners (start.hpfFreq, start.lpfFreq);

    ReverbCoreSettings settings;
    // The tank is never asked for less than 0.1; below that, processReverb's blend does the
    // shortening. An expanse of 0.04 runs the tank at 0.1 and blends in 40% of it.
    settings.reverbTime = std::max (start.expanse, 0.1f);
    settings.size = start.dimension;
    settings.damping = start.damping;
    settings.diffusion = start.diffusion;
    settings.modDepth = start.modDepth;
    settings.modRate = start.modRate;
    reverb.applySettings (settings);

    filterSection.setTilt (start.tiltEq);

    takeDry (buffer, numSamples);
    copy (dryBuffer, wetBuffer, numSamples);

    if (! params.filterPath)
        processFilterSection (numSamples);

    runWetPath (numSamples);

    // Maps the amount 0..1 onto a depth of 0..36, so 0.5 gives 18; values outside the range are
    // clamped.
    ducker.setDepth (std::clamp (start.duckingAmount, 0.0f, 1.0f) * 36.0);
    ducker.process (dryBuffer[0].data(), dryBuffer[1].data(), wet (0), wet (1), numSamples);

    // On other routings the wow and derez have already run inside the chain. Here they need the
    // wow settings and smoother state left by processInlineFirstHalf, so this cannot move ahead of
    // runWetPath.
    if (inlineCharacterPath && ! params.somnarPath)
    {
        wowDelay.process (wet (0), wet (1), numSamples);
        processDerez (numSamples);
    }

    if (params.filterPath)
        processFilterSection (numSamples);

    // The ducker has keyed on the dry as it came; the mix takes it as late as the wet.
    dryDelay.process (dryChannels().data(), numSamples);
    // From here on wetBuffer holds the full mix, not the wet signal alone.
    mixDryWet (numSamples);

    if (inlineCharacterPath && params.somnarPath)
        processPostMixSomnar (numSamples);

    writeOutput (buffer, numSamples);
    // The mix advances per sample and the character stages advance their own smoothers.
    smooth.skipAllBut<&P::mix, &P::drive, &P::somnar, &P::hiss, &P::saturation, &P::derez> (numSamples);
}

// Whichever variant is active, the chain runs at exactly one position, so its smoothers advance
// once a block. The amounts are block-start values and hold for the whole block.
void LumaveilEngine::runWetPath (int numSamples)
{
    const auto position = routing.activePosition;
    const float descendAmount = smooth.atBlockStart().descend;
    const float ascendAmount = smooth.atBlockStart().ascend;

    // The inline path exists only at the last position, so this is the only place that has to
    // choose between the split and the whole chain.
    auto chainAtEnd = [&]
    {
        if (inlineCharacterPath)
            processInlineFirstHalf (numSamples);
        else
            processCharacterChain (numSamples);
    };

    if (routing.activeShimmerInLoop)
    {
        if (position == CharacterPosition::first)
            processCharacterChain (numSamples);
        processDescend (descendAmount, numSamples);
        if (position == CharacterPosition::middle)
            processCharacterChain (numSamples);
        injectShimmer (numSamples);
        processReverb (numSamples);
        processAscend (ascendAmount, numSamples);
        if (position == CharacterPosition::last)
            chainAtEnd();
    }
    else
    {
        if (position == CharacterPosition::first)
            processCharacterChain (numSamples);
        injectShimmer (numSamples);
        processReverb (numSamples);
        if (position == CharacterPosition::middle)
            processCharacterChain (numSamples);
        processAscend (ascendAmount, numSamples);
        processDescend (descendAmount, numSamples);
        if (position == CharacterPosition::last)
            chainAtEnd();
    }
}

// Each row of the order table names every stage once; a repeated stage would advance its smoother
// twice and shorten its ramp.
void LumaveilEngine::processCharacterChain (int numSamples)
{
    for (const auto stage : stagesOf (routing.activeOrder))
        runCharacterStage (stage, numSamples);
}

void LumaveilEngine::runCharacterStage (CharacterStage stage, int numSamples)
{
    switch (stage)
    {
        case CharacterStage::drive: processDrive (numSamples); break;
        case CharacterStage::somnar: processSomnar (numSamples); break;
        case CharacterStage::derez: processDerez (numSamples); break;
    }
}

void LumaveilEngine::processDrive (int numSamples)
{
    // Advances the smoother by the whole block and hands the stage both ends of the ramp.
    const auto span = smooth.advance<&P::drive> (numSamples);
    drive.setAmount (span.start, span.end);
    drive.process (wet (0), wet (1), numSamples);
}

// Reached once a block on every routing: from the chain, from the inline tail or from the post-mix
// step.
void LumaveilEngine::processDerez (int numSamples)
{
    const auto span = smooth.advance<&P::derez> (numSamples);
    derez.process (wet (0), wet (1), numSamples, span.start, span.end);
}

// Call once a block and before the circuit and the wow run, since it advances three smoothers, may
// reset the circuit and sets the wow.
void LumaveilEngine::updateSomnarSettings (int numSamples)
{
    const auto amount = smooth.advance<&P::somnar> (numSamples);
    const auto hiss = smooth.advance<&P::hiss> (numSamples);
    const auto saturation = smooth.advance<&P::saturation> (numSamples);

    // Each activation starts the circuit and the level measurement from a clean state.
    const bool active = amount.start >= somnarActivation || amount.end >= somnarActivation;
    if (active && ! somnarActive)
    {
        somnarStage.reset();
        levelMatcher.resetEnvelopes();
    }
    somnarActive = active;

    somnarStage.setBlockSettings (amount.start, amount.end, hiss.start, hiss.end, saturation.start, saturation.end);

    // The cube keeps the wow shallow over most of the curve: a curve value of 0.5 gives a depth of
    // 0.125, and 1 stays 1.
    const double depth = std::clamp (wowDepthCurve (amount.end), 0.0, 1.0);
    const auto& start = smooth.atBlockStart();
    wowDelay.setSettings (depth * depth * depth, start.wowRate, start.wowRnd);
}

// The circuit overwrites the wet in place, so the input level has to be measured before it and the
// output matched after it.
void LumaveilEngine::processLevelMatched (LevelMatcher& matcher, int numSamples)
{
    matcher.measureInput (wet (0), wet (1), numSamples);
    somnarStage.process (wet (0), wet (1), numSamples);
    matcher.matchOutput (wet (0), wet (1), numSamples);
}

void LumaveilEngine::processSomnar (int numSamples)
{
    updateSomnarSettings (numSamples);
    processLevelMatched (levelMatcher, numSamples);
    wowDelay.process (wet (0), wet (1), numSamples);
}

void LumaveilEngine::processInlineFirstHalf (int numSamples)
{
    processDrive (numSamples);
    // Runs even when the circuit itself waits until after the mix, because processPostMixSomnar
    // relies on these settings and does not advance the smoothers itself.
    updateSomnarSettings (numSamples);
    if (! params.somnarPath)
        processLevelMatched (levelMatcher, numSamples);
}

void LumaveilEngine::processPostMixSomnar (int numSamples)
{
    // Read after mixDryWet has moved the fade on. This step also colours the dry, which the mix
    // does not fade, so it needs a crossfade of its own.
    const bool fading = routing.routingFade < 1.0;
    // The reverb is done with this buffer by now, so it can hold the unprocessed mix.
    if (fading)
        copy (wetBuffer, preReverbBuffer, numSamples);

    processLevelMatched (levelMatcher, numSamples);
    wowDelay.process (wet (0), wet (1), numSamples);
    processDerez (numSamples);

    if (fading)
    {
        const double s = routing.fadeGain();
        for (size_t ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
            {
                const double original = preReverbBuffer[ch][(size_t) i];
                // At s = 0 the unprocessed mix remains and at 1 the processed one. With 0.4
                // before, 0.8 after and s = 0.25 the result is 0.5.
                wetBuffer[ch][(size_t) i] = original + (wetBuffer[ch][(size_t) i] - original) * s;
            }
    }
}

// The layer writes to pitchBuffer and is added to the wet afterwards. On falling idle it is reset
// once, so old material does not return when the amount rises again; descendIdle keeps later idle
// blocks from repeating the reset.
void LumaveilEngine::processDescend (float amount, int numSamples)
{
    if (amount > idleThreshold)
    {
        descendIdle = false;
        for (size_t ch = 0; ch < 2; ++ch)
        {
            descendLayers[ch].setGains (0.0f, amount);
            descendLayers[ch].process (wet ((int) ch), pitchBuffer[ch].data(), numSamples);
        }
        addInto (wetBuffer, pitchBuffer, numSamples);
    }
    else if (! descendIdle)
    {
        for (auto& layer : descendLayers)
            layer.reset();
        descendIdle = true;
    }
}

void LumaveilEngine::processAscend (float amount, int numSamples)
{
    if (amount > idleThreshold)
    {
        ascendIdle = false;
        for (size_t ch = 0; ch < 2; ++ch)
        {
            ascendLayers[ch].setGains (amount, 0.0f);
            ascendLayers[ch].process (wet ((int) ch), pitchBuffer[ch].data(), numSamples);
        }
        // Stored in both shimmer modes, and before Descend can reuse pitchBuffer.
        shimmerFeedback.store (pitchBuffer[0].data(), pitchBuffer[1].data(), numSamples);

        // In the loop, the layer is heard only through a later injection, so it is not added here.
        if (! routing.activeShimmerInLoop)
            addInto (wetBuffer, pitchBuffer, numSamples);
    }
    else if (! ascendIdle)
    {
        for (auto& layer : ascendLayers)
            layer.reset();
        ascendIdle = true;
        // Nothing is stored while the layer is idle: what an earlier, longer block left beyond this block's
        // injection would otherwise be injected by the next longer block.
        shimmerFeedback.clear();
    }
}

// Called ahead of processReverb in both variants, so the returned signal passes through the tank
// again.
void LumaveilEngine::injectShimmer (int numSamples)
{
    if (shimmerFeedback.isIdle())
        return;

    const float amount = smooth.atBlockStart().shimmer;
    if (routing.activeShimmerInLoop)
        shimmerFeedback.injectLimited (wet (0), wet (1), numSamples, amount);
    else
        shimmerFeedback.injectPlain (wet (0), wet (1), numSamples, amount);
}

void LumaveilEngine::processReverb (int numSamples)
{
    const auto& start = smooth.atBlockStart();
    // The reverb's share of the blend: an expanse of 0.05 gives 0.5, and from 0.1 upwards it is
    // all reverb.
    const float target = std::clamp (10.0f * start.expanse, 0.0f, 1.0f);
    const float rate = start.modRate;

    // With the blend resting on the reverb the chorus is not heard: it only keeps recording.
    if (juce::exactlyEqual (target, 1.0f) && juce::exactlyEqual (wetFade, 1.0f))
    {
        // Recording keeps the chorus history current for the moment the blend leaves 1.
        chorus.record (wet (0), wet (1), numSamples, rate);
        reverb.process (wet (0), wet (1), numSamples);
        return;
    }

    // Saves the reverb's input before the tank overwrites it; the chorus then works in place on
    // this copy.
    copy (wetBuffer, preReverbBuffer, numSamples);
    reverb.process (wet (0), wet (1), numSamples);
    chorus.process (preReverbBuffer[0].data(), preReverbBuffer[1].data(), numSamples, rate,
                    start.modDepth);

    for (int i = 0; i < numSamples; ++i)
    {
        // Ramps linearly from the last block's blend to the target, arriving on the last sample:
        // from 0 to 1 over four samples it takes 0.25, 0.5, 0.75 and 1.
        const float blend = wetFade + (target - wetFade) * (float) (i + 1) / (float) std::max (numSamples, 1);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& sample = wetBuffer[ch][(size_t) i];
            sample = (1.0 - blend) * preReverbBuffer[ch][(size_t) i] + blend * sample;
        }
    }
    // Stores the target itself and not the last computed blend, so rounding cannot defeat the
    // exact comparison above.
    wetFade = target;
}

// One filter serves both places, and process calls it at just one of them in a block, so its state
// advances once.
void LumaveilEngine::processFilterSection (int numSamples)
{
    filterSection.process (wet (0), wet (1), numSamples);
}

void LumaveilEngine::mixDryWet (int numSamples)
{
    // A routing change pulls the wet towards silence for this block; otherwise the fade heads back
    // up to 1. The dry is not faded, so it carries on through the change.
    const double target = routingChanged ? 0.0 : 1.0;
    const double downStep = routing.downStepFor (routingChanged, numSamples);

    // A fade resting fully in stays there for the whole block.
    const bool fadeResting = ! routingChanged && juce::exactlyEqual (routing.routingFade, 1.0);

    // A resting mix has one pair of gains for the whole block.
    auto& mixSmoother = smooth.of<&P::mix>();
    const bool mixRamping = mixSmoother.isSmoothing();
    double m = mixSmoother.getCurrentValue();
    // An equal-power law, the squares of the two gains adding up to 1: a mix of 0.5 gives about
    // 0.707 each, and the default 0.08 gives about 0.125 wet and 0.992 dry.
    double wetGain = std::sin (m * halfPi), dryGain = std::cos (m * halfPi);

    // With neither the fade nor the mix moving there is no per-sample state to advance, so each
    // channel can run as a plain loop.
    if (fadeResting && ! mixRamping)
    {
        simd::dispatch ([&, wetGain, dryGain]<typename>
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                double* __restrict mixed = wetBuffer[ch].data();
                const double* __restrict dry = dryBuffer[ch].data();
                for (int i = 0; i < numSamples; ++i)
                    mixed[i] = wetGain * mixed[i] + dryGain * dry[i];
            }
        });
        return;
    }

    // Samples form the outer loop because the mix and the fade move once per sample and both
    // channels must share each value.
    for (size_t i = 0; i < (size_t) numSamples; ++i)
    {
        if (mixRamping)
        {
            m = mixSmoother.getNextValue();
            wetGain = std::sin (m * halfPi);
            dryGain = std::cos (m * halfPi);
        }
        const double fade = fadeResting ? 1.0 : routing.advanceFade (target, downStep);
        for (size_t ch = 0; ch < 2; ++ch)
            wetBuffer[ch][i] = wetGain * wetBuffer[ch][i] * fade + dryGain * dryBuffer[ch][i];
    }
}

void LumaveilEngine::writeOutput (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The output gain holds for the whole block and is applied ahead of the limiting, so raising
    // it cannot lift the signal past the limiter.
    const double gain = gainLaw (smooth.atBlockStart().outputGain);
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    simd::dispatch ([&, gain]<typename>
    {
        safetyLimiter.limitScaled (wet (0), wet (1), gain, numSamples, [left, right] (int i, double a, double b)
        {
            left[i] = (float) a;
            right[i] = (float) b;
        });
    });
}
