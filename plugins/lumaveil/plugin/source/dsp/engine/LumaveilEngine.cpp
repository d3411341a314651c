#include "LumaveilEngine.h"

#include "GainLaw.h"
#include "dsp/character/SomnarCurves.h"
#include "dsp/simd/CpuDispatch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float idleThreshold = 0.001f;
constexpr float somnarActivation = 1e-4f;
constexpr double halfPi = 1.5707963267948966;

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

void resetSmoother (LinearSmoother& smoother, double sampleRate, double rampSeconds, float value)
{
    smoother.reset ((int) std::floor (sampleRate * rampSeconds));
    smoother.setCurrentAndTargetValue (value);
}
} // namespace

LumaveilEngine::LumaveilEngine()
{
    ascendLayers[0].setPhaseOffset (0.42f);
    ascendLayers[1].setPhaseOffset (1.37f);
    descendLayers[0].setPhaseOffset (2.01f);
    descendLayers[1].setPhaseOffset (std::nextafter (3.17f, 0.0f));
}

void LumaveilEngine::prepare (double newSampleRate, int newMaximumBlockSize)
{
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

    for (auto* buffer : { &dryBuffer, &wetBuffer, &pitchBuffer, &preReverbBuffer })
        for (auto& channel : *buffer)
            channel.assign ((size_t) maximumBlockSize, 0.0);

    prepareSmoothers();
    levelMatcher.prepare (sampleRate);
    shimmerFeedback.prepare (sampleRate, maximumBlockSize);
    safetyLimiter.prepare (sampleRate);
    ascendIdle = descendIdle = somnarActive = false;
    wetFade = 0.0f;
    routing.prepare (sampleRate, params.shimmerInLoop, params.characterPosition, params.characterOrder);
    prepared = true;
}

void LumaveilEngine::prepareSmoothers()
{
    struct Ramp
    {
        LinearSmoother& smoother;
        double seconds;
        float value;
    };

    const Ramp ramps[] = {
        { smooth.mix, 0.005, 0.08f },       { smooth.expanse, 0.020, 3.2f },     { smooth.dimension, 0.020, 1.0f },
        { smooth.ascend, 0.005, 0.0f },     { smooth.descend, 0.005, 0.0f },     { smooth.drive, 0.005, 0.0f },
        { smooth.somnar, 0.005, 0.0f },     { smooth.shimmer, 0.005, 0.0f },     { smooth.inputGain, 0.005, 0.909f },
        { smooth.outputGain, 0.005, 0.909f }, { smooth.diffusion, 0.005, 1.0f }, { smooth.damping, 0.005, 0.5f },
        { smooth.modDepth, 0.005, 0.0f },   { smooth.modRate, 0.005, 0.1f },     { smooth.hpfFreq, 0.010, 20.0f },
        { smooth.lpfFreq, 0.010, 20000.0f }, { smooth.duckingAmount, 0.020, 0.0f }, { smooth.tiltEq, 0.010, 0.0f },
        { smooth.hiss, 0.020, params.hiss }, { smooth.saturation, 0.020, params.saturation },
        { smooth.wowRate, 0.020, 0.1f },    { smooth.wowRnd, 0.020, 1.0f },      { smooth.derez, 0.020, 0.0f },
    };

    for (const auto& ramp : ramps)
        resetSmoother (ramp.smoother, sampleRate, ramp.seconds, ramp.value);
}

void LumaveilEngine::setSmootherTargets()
{
    smooth.mix.setTargetValue (params.mix);
    smooth.expanse.setTargetValue (params.expanse);
    smooth.dimension.setTargetValue (params.dimension);
    smooth.ascend.setTargetValue (params.ascend);
    smooth.descend.setTargetValue (params.descend);
    smooth.drive.setTargetValue (params.drive);
    smooth.somnar.setTargetValue (params.somnar);
    smooth.shimmer.setTargetValue (params.shimmer);
    smooth.inputGain.setTargetValue (params.inputGain);
    smooth.outputGain.setTargetValue (params.outputGain);
    smooth.diffusion.setTargetValue (params.diffusion);
    smooth.damping.setTargetValue (params.damping);
    smooth.modDepth.setTargetValue (params.modDepth);
    smooth.modRate.setTargetValue (params.modRate);
    smooth.hpfFreq.setTargetValue (params.hpfFreq);
    smooth.lpfFreq.setTargetValue (params.lpfFreq);
    smooth.duckingAmount.setTargetValue (params.duckingAmount);
    smooth.tiltEq.setTargetValue (params.tiltEq);
    smooth.hiss.setTargetValue (params.hiss);
    smooth.saturation.setTargetValue (params.saturation);
    smooth.wowRate.setTargetValue (params.wowRate);
    smooth.wowRnd.setTargetValue (params.wowRnd);
    smooth.derez.setTargetValue (params.derez);
}

void LumaveilEngine::skipBlockEndSmoothers (int numSamples)
{
    for (auto* smoother : { &smooth.expanse, &smooth.dimension, &smooth.ascend, &smooth.descend, &smooth.shimmer,
                            &smooth.inputGain, &smooth.outputGain, &smooth.diffusion, &smooth.damping,
                            &smooth.modDepth, &smooth.modRate, &smooth.hpfFreq, &smooth.lpfFreq,
                            &smooth.duckingAmount, &smooth.tiltEq, &smooth.wowRate, &smooth.wowRnd })
        smoother->skip (numSamples);
}

SmoothedSpan LumaveilEngine::advance (LinearSmoother& smoother, int numSamples)
{
    const float start = smoother.getCurrentValue();
    return { start, smoother.skip (numSamples) };
}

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
    levelMatcher.reset();
    shimmerFeedback.reset();
    safetyLimiter.reset();
    ascendIdle = descendIdle = somnarActive = false;
    wetFade = 0.0f;
    chorus.reset();
}

void LumaveilEngine::process (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    if (! prepared || buffer.getNumChannels() < 2 || numSamples < 1 || numSamples > maximumBlockSize)
        return;

    setSmootherTargets();
    routingChanged = routing.beginBlock (params.shimmerInLoop, params.characterPosition, params.characterOrder);
    inlineCharacterPath = routing.activePosition == CharacterPosition::last
                          && routing.activeOrder == CharacterOrder::driveSomnarDerez;

    filterSection.setCorners (smooth.hpfFreq.getCurrentValue(), smooth.lpfFreq.getCurrentValue());

    ReverbCoreSettings settings;
    settings.reverbTime = std::max (smooth.expanse.getCurrentValue(), 0.1f);
    settings.size = smooth.dimension.getCurrentValue();
    settings.damping = smooth.damping.getCurrentValue();
    settings.diffusion = smooth.diffusion.getCurrentValue();
    settings.modDepth = smooth.modDepth.getCurrentValue();
    settings.modRate = smooth.modRate.getCurrentValue();
    reverb.applySettings (settings);

    filterSection.setTilt (smooth.tiltEq.getCurrentValue());

    // Non-finite host samples are silence, so one bad sample cannot poison the tank or the limiters.
    const double inputGain = gainLaw (smooth.inputGain.getCurrentValue());
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* input = buffer.getReadPointer (ch);
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = std::isfinite (input[i]) ? (double) input[i] * inputGain : 0.0;
            dryBuffer[(size_t) ch][(size_t) i] = wetBuffer[(size_t) ch][(size_t) i] = x;
        }
    }

    if (! params.filterPath)
        processFilterSection (numSamples);

    runWetPath (numSamples);

    ducker.setDepth (std::clamp (smooth.duckingAmount.getCurrentValue(), 0.0f, 1.0f) * 36.0);
    ducker.process (dryBuffer[0].data(), dryBuffer[1].data(), wet (0), wet (1), numSamples);

    if (inlineCharacterPath && ! params.somnarPath)
    {
        wowDelay.process (wet (0), wet (1), numSamples);
        processDerez (numSamples);
    }

    if (params.filterPath)
        processFilterSection (numSamples);

    mixDryWet (numSamples);

    if (inlineCharacterPath && params.somnarPath)
        processPostMixSomnar (numSamples);

    writeOutput (buffer, numSamples);
    skipBlockEndSmoothers (numSamples);
}

void LumaveilEngine::runWetPath (int numSamples)
{
    const auto position = routing.activePosition;
    const float descendAmount = smooth.descend.getCurrentValue();
    const float ascendAmount = smooth.ascend.getCurrentValue();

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
    const auto span = advance (smooth.drive, numSamples);
    drive.setAmount (span.start, span.end);
    drive.process (wet (0), wet (1), numSamples);
}

void LumaveilEngine::processDerez (int numSamples)
{
    const auto span = advance (smooth.derez, numSamples);
    derez.process (wet (0), wet (1), numSamples, span.start, span.end);
}

void LumaveilEngine::updateSomnarSettings (int numSamples)
{
    const auto amount = advance (smooth.somnar, numSamples);
    const auto hiss = advance (smooth.hiss, numSamples);
    const auto saturation = advance (smooth.saturation, numSamples);

    // Each activation starts the circuit and the level measurement from a clean state.
    const bool active = amount.start >= somnarActivation || amount.end >= somnarActivation;
    if (active && ! somnarActive)
    {
        somnarStage.reset();
        levelMatcher.resetEnvelopes();
    }
    somnarActive = active;

    somnarStage.setBlockSettings (amount.start, amount.end, hiss.start, hiss.end, saturation.start, saturation.end);

    const double depth = std::clamp (wowDepthCurve (amount.end), 0.0, 1.0);
    wowDelay.setSettings (depth * depth * depth, smooth.wowRate.getCurrentValue(), smooth.wowRnd.getCurrentValue());
}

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
    updateSomnarSettings (numSamples);
    if (! params.somnarPath)
        processLevelMatched (levelMatcher, numSamples);
}

void LumaveilEngine::processPostMixSomnar (int numSamples)
{
    const bool fading = routing.routingFade < 1.0;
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
                wetBuffer[ch][(size_t) i] = original + (wetBuffer[ch][(size_t) i] - original) * s;
            }
    }
}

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
        shimmerFeedback.store (pitchBuffer[0].data(), pitchBuffer[1].data(), numSamples);

        if (! routing.activeShimmerInLoop)
            addInto (wetBuffer, pitchBuffer, numSamples);
    }
    else if (! ascendIdle)
    {
        for (auto& layer : ascendLayers)
            layer.reset();
        ascendIdle = true;
    }
}

void LumaveilEngine::injectShimmer (int numSamples)
{
    if (shimmerFeedback.isIdle())
        return;

    const float amount = smooth.shimmer.getCurrentValue();
    if (routing.activeShimmerInLoop)
        shimmerFeedback.injectLimited (wet (0), wet (1), numSamples, amount);
    else
        shimmerFeedback.injectPlain (wet (0), wet (1), numSamples, amount);
}

void LumaveilEngine::processReverb (int numSamples)
{
    const float target = std::clamp (10.0f * smooth.expanse.getCurrentValue(), 0.0f, 1.0f);
    const float rate = smooth.modRate.getCurrentValue();

    // With the blend resting on the reverb the chorus is not heard: it only keeps recording.
    if (target == 1.0f && wetFade == 1.0f)
    {
        chorus.record (wet (0), wet (1), numSamples, rate);
        reverb.process (wet (0), wet (1), numSamples);
        return;
    }

    copy (wetBuffer, preReverbBuffer, numSamples);
    reverb.process (wet (0), wet (1), numSamples);
    chorus.process (preReverbBuffer[0].data(), preReverbBuffer[1].data(), numSamples, rate,
                    smooth.modDepth.getCurrentValue());

    for (int i = 0; i < numSamples; ++i)
    {
        const float blend = wetFade + (target - wetFade) * (float) (i + 1) / (float) std::max (numSamples, 1);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& sample = wetBuffer[ch][(size_t) i];
            sample = (1.0 - blend) * preReverbBuffer[ch][(size_t) i] + blend * sample;
        }
    }
    wetFade = target;
}

void LumaveilEngine::processFilterSection (int numSamples)
{
    filterSection.process (wet (0), wet (1), numSamples);
}

void LumaveilEngine::mixDryWet (int numSamples)
{
    const double target = routingChanged ? 0.0 : 1.0;
    const double downStep = routing.downStepFor (routingChanged, numSamples);

    // A fade resting fully in stays there for the whole block.
    const bool fadeResting = ! routingChanged && routing.routingFade == 1.0;

    // A resting mix has one pair of gains for the whole block.
    const bool mixRamping = smooth.mix.isSmoothing();
    double m = smooth.mix.getCurrentValue();
    double wetGain = std::sin (m * halfPi), dryGain = std::cos (m * halfPi);

    for (size_t i = 0; i < (size_t) numSamples; ++i)
    {
        if (mixRamping)
        {
            m = smooth.mix.getNextValue();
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
    const double gain = gainLaw (smooth.outputGain.getCurrentValue());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    simd::dispatch ([&]<typename>
    {
        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            const double a = gain * wetBuffer[0][i];
            const double b = gain * wetBuffer[1][i];
            const double limit = safetyLimiter.process (std::max (std::abs (a), std::abs (b)));
            left[i] = (float) (a * limit);
            right[i] = (float) (b * limit);
        }
    });
}
