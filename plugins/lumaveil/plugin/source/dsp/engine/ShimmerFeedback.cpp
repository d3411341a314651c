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
        constexpr int chunkSize = 64;
        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int length = std::min (chunkSize, numSamples - start);
            double* __restrict keptLeft = feedback[0].data() + start;
            double* __restrict keptRight = feedback[1].data() + start;
            double a[chunkSize], b[chunkSize], peaks[chunkSize];
            for (int i = 0; i < length; ++i)
            {
                a[i] = injection * keptLeft[i];
                b[i] = injection * keptRight[i];
                keptLeft[i] = keptRight[i] = 0.0;
                peaks[i] = std::max (std::abs (a[i]), std::abs (b[i]));
            }

            // Below the limiter's threshold the gain stays 1 and the clamp at 4 cannot act.
            if (limiter.followBelowThreshold (peaks, length))
            {
                for (int i = 0; i < length; ++i)
                {
                    left[start + i] += a[i];
                    right[start + i] += b[i];
                }
                continue;
            }

            for (int i = 0; i < length; ++i)
            {
                const double gain = limiter.process (peaks[i]);
                left[start + i] += std::clamp (a[i] * gain, -4.0, 4.0);
                right[start + i] += std::clamp (b[i] * gain, -4.0, 4.0);
            }
        }
    });
    consumed (numSamples);
}

void ShimmerFeedback::injectPlain (double* left, double* right, int numSamples, float shimmer)
{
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
    if (numSamples >= storedSamples)
        storedSamples = 0;
}

void ShimmerFeedback::clear()
{
    for (auto& channel : feedback)
        std::fill (channel.begin(), channel.end(), 0.0);
    storedSamples = 0;
}
