/*
 * Carries one block's stereo signal over to a later one and adds it to the wet there, either
 * limited or plain. Both ways zero what they read, so no sample is added twice. prepare comes
 * first, and blocks must not exceed its maximumBlockSize, as the buffers are indexed unchecked.
 */
#include "ShimmerFeedback.h"

#include "dsp/simd/CpuDispatch.h"

#include <algorithm>
#include <cmath>

void ShimmerFeedback::prepare (double sampleRate, int maximumBlockSize)
{
    for (auto& channel : feedback)
        channel.assign ((size_t) maximumBlockSize, 0.0);
    storedSamples = 0;
    limiter.prepare (sampleRate);
}

void ShimmerFeedback::reset()
{
    clear();
    limiter.reset();
}

void ShimmerFeedback::store (const double* left, const double* right, int numSamples)
{
    const double* sources[] = { left, right };
    for (size_t ch = 0; ch < 2; ++ch)
    {
        std::copy_n (sources[ch], numSamples, feedback[ch].begin());
        // A longer block injected next reads zeros here instead of old samples.
        std::fill (feedback[ch].begin() + numSamples, feedback[ch].end(), 0.0);
    }
    storedSamples = numSamples;
}

void ShimmerFeedback::injectLimited (double* left, double* right, int numSamples, float shimmer)
{
    // Some feedback remains even at shimmer 0.
    const double injection = (double) (0.55f * shimmer + 0.25f);
    simd::dispatch ([&, injection]<typename>
    {
        double* const keptLeft = feedback[0].data();
        double* const keptRight = feedback[1].data();
        // What is injected is used up.
        limiter.limitScaled (keptLeft, keptRight, injection, numSamples, [=] (int i, double a, double b)
        {
            keptLeft[i] = keptRight[i] = 0.0;
            // The limiter's gain takes time to fall, so a sudden peak can pass it; the clamp
            // bounds what each sample adds.
            left[i] += std::clamp (a, -4.0, 4.0);
            right[i] += std::clamp (b, -4.0, 4.0);
        });
    });
    consumed (numSamples);
}

void ShimmerFeedback::injectPlain (double* left, double* right, int numSamples, float shimmer)
{
    // The limiter is bypassed here, so it returns to rest and isIdle can hold once the feedback is
    // used up.
    limiter.reset();
    for (size_t i = 0; i < (size_t) numSamples; ++i)
    {
        left[i] += (double) shimmer * feedback[0][i];
        right[i] += (double) shimmer * feedback[1][i];
        feedback[0][i] = feedback[1][i] = 0.0;
    }
    consumed (numSamples);
}

void ShimmerFeedback::consumed (int numSamples)
{
    // After storing 512 samples and injecting 256, the count stays 512, because the second half is
    // still kept.
    if (numSamples >= storedSamples)
        storedSamples = 0;
}

void ShimmerFeedback::clear()
{
    for (auto& channel : feedback)
        std::fill (channel.begin(), channel.end(), 0.0);
    storedSamples = 0;
}
