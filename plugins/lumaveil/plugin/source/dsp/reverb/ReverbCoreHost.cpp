/*
 * Narrows each chunk of the engine's stereo doubles to finite floats, runs the tank on them and
 * writes its output back over the same buffers. prepare builds the tank and sizes the four staging
 * arrays that the chunks reuse. Until then clear, applySettings and process do nothing, so
 * settings sent earlier are dropped.
 */
#include "ReverbCoreHost.h"

#include "ReverbCore.h"
#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/FiniteOrZero.h"

#include <algorithm>

ReverbCoreHost::ReverbCoreHost() = default;
ReverbCoreHost::~ReverbCoreHost() = default;

void ReverbCoreHost::prepare (double newSampleRate, int newMaximumBlockSize)
{
    sampleRate = newSampleRate;
    maximumBlockSize = std::max (newMaximumBlockSize, 0);

    // The old tank is freed before the new one is built, so two never exist at once. Its settings
    // go with it: the new one runs on its initial settings until applySettings is called again.
    core.reset();
    core = std::make_unique<_ReverbCore>();
    core->setSampleRate (sampleRate);
    core->clear();

    for (auto* staging : { &inputLeft, &inputRight, &outputLeft, &outputRight })
        staging->assign ((size_t) maximumBlockSize, 0.0f);
}

void ReverbCoreHost::clear()
{
    if (core != nullptr)
        core->clear();
}

void ReverbCoreHost::applySettings (const ReverbCoreSettings& settings)
{
    if (core != nullptr)
        core->settings = settings;
}

void ReverbCoreHost::process (double* left, double* right, int numSamples)
{
    // With a block size of 0 the loop below would step by 0 and never end, so the buffers are left
    // as they are.
    if (core == nullptr || maximumBlockSize == 0)
        return;

    // Longer buffers than prepared are run in prepared-size chunks rather than overrunning the staging arrays.
    for (int start = 0; start < numSamples; start += maximumBlockSize)
        processChunk (left + start, right + start, std::min (maximumBlockSize, numSamples - start));
}

void ReverbCoreHost::processChunk (double* left, double* right, int numSamples)
{
    // A non-finite input sample would ring in the loop forever; it enters as silence instead.
    simd::dispatch ([&]<typename>
    {
        const auto stage = [numSamples] (const double* __restrict from, float* __restrict to)
        {
            for (int i = 0; i < numSamples; ++i)
                to[i] = simd::finiteOrZero ((float) from[i]);
        };
        stage (left, inputLeft.data());
        stage (right, inputRight.data());
    });

    const float* const inputs[] = { inputLeft.data(), inputRight.data() };
    float* const outputs[] = { outputLeft.data(), outputRight.data() };
    core->process (numSamples, inputs, outputs);

    std::copy_n (outputLeft.begin(), numSamples, left);
    std::copy_n (outputRight.begin(), numSamples, right);
}
