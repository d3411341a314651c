#include "dsp/pitch/RealTransform.h"
#include "dsp/simd/CpuDispatch.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{
// `count` random values in [-1, 1), then zeros up to `length`.
std::vector<float> randomValues (std::mt19937& generator, int count, int length)
{
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> values ((size_t) length, 0.0f);
    std::generate_n (values.begin(), count, [&] { return distribution (generator); });
    return values;
}

// The largest difference over the first `count` values, relative to the largest expected value.
template <typename Value>
float relativeError (const float* actual, const std::vector<Value>& expected, size_t count)
{
    double largest = 0.0, worst = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        largest = std::max (largest, std::abs ((double) expected[i]));
        worst = std::max (worst, std::abs (actual[i] - (double) expected[i]));
    }
    return (float) (worst / largest);
}

float relativeError (const float* actual, const std::vector<double>& expected)
{
    return relativeError (actual, expected, expected.size());
}

// Runs `check` on each build of the dispatched loops this CPU has, the AVX2 one (where it runs) and the baseline.
template <typename Check>
void onEachBuild (Check&& check)
{
    const bool saved = simd::runsAvx2;
    for (const bool avx2 : { true, false })
    {
        if (avx2 && ! saved)
            continue;
        simd::runsAvx2 = avx2;
        SCOPED_TRACE (avx2 ? "AVX2 build" : "baseline build");
        check();
    }
    simd::runsAvx2 = saved;
}
} // namespace

class RealTransformMatch : public testing::TestWithParam<int>
{
protected:
    // `size` random samples, or size / 2 + 1 random bins with imaginary DC and Nyquist parts, in an array
    // of 2 size.
    std::vector<float> randomInput (bool bins) { return randomValues (generator, bins ? size + 2 : size, 2 * size); }

    static void expectMatch (const float* actual, const std::vector<float>& expected, int count, const char* what)
    {
        EXPECT_LT (relativeError (actual, expected, (size_t) count), 2.0e-6f) << what;
    }

    const int size = 1 << GetParam();
    RealTransform transform { GetParam() };
    juce::dsp::FFT reference { GetParam() };
    std::mt19937 generator { 9 };
};

// Against the framework's own in-place real transforms, which share no code with these, at every order up to
// the engine's largest, on each build. The imaginary DC and Nyquist parts of the inverse's bins are ignored by
// both; the inverse is unscaled, size times the framework's.
TEST_P (RealTransformMatch, MatchesTheFrameworksRealTransforms)
{
    onEachBuild ([&]
    {
        // Twice over: the inverse may leave the bins in any state, and the forward must not care.
        for (int pass = 0; pass < 2; ++pass)
        {
            auto samples = randomInput (false);
            std::copy_n (samples.begin(), size, transform.samples());
            transform.forward();
            reference.performRealOnlyForwardTransform (samples.data(), true);
            expectMatch (transform.bins(), samples, size + 2, "forward");

            auto bins = randomInput (true);
            std::copy_n (bins.begin(), size + 2, transform.bins());
            transform.inverse();
            reference.performRealOnlyInverseTransform (bins.data());
            for (auto& sample : bins)
                sample *= (float) size;
            expectMatch (transform.samples(), bins, size, "inverse");
        }
    });
}

// A round trip gives size times the samples.
TEST_P (RealTransformMatch, RoundTripsToSizeTimesTheSamples)
{
    onEachBuild ([&]
    {
        auto expected = randomInput (false);
        std::copy_n (expected.begin(), size, transform.samples());
        transform.forward();
        transform.inverse();
        for (auto& sample : expected)
            sample *= (float) size;
        expectMatch (transform.samples(), expected, size, "round trip");
    });
}

// Through a caller's array one float off any vector alignment, as the analyser's may be.
TEST_P (RealTransformMatch, TransformsACallersArrayInPlace)
{
    auto expected = randomInput (false);
    std::vector<float> storage (expected.size() + 1);
    float* data = storage.data() + 1;
    std::copy (expected.begin(), expected.end(), data);

    transform.forward (data);
    reference.performRealOnlyForwardTransform (expected.data(), true);
    expectMatch (data, expected, size + 2, "forward");
}

INSTANTIATE_TEST_SUITE_P (Orders, RealTransformMatch, testing::Range (4, 13),
                          [] (const auto& order) { return "order" + std::to_string (order.param); });

// Every order from the smallest (where the lanes give way to one) past the first that fills eight, against the
// transforms written out in double precision: the bins as sums of the samples, the inverse as sums of the bins
// with their Hermitian mirror, unscaled, blind to the imaginary parts of DC and Nyquist.
TEST (RealTransform, MatchesTheDirectTransforms)
{
    for (int order = 4; order <= 9; ++order)
    {
        SCOPED_TRACE ("order " + std::to_string (order));
        const int size = 1 << order;
        std::mt19937 generator ((unsigned) order);
        const auto samples = randomValues (generator, size, size);
        const auto bins = randomValues (generator, size + 2, size + 2);

        std::vector<double> expectedBins ((size_t) size + 2), expectedSamples ((size_t) size);
        for (int k = 0; k <= size / 2; ++k)
        {
            std::complex<double> sum;
            for (int m = 0; m < size; ++m)
                sum += (double) samples[(size_t) m] * std::polar (1.0, -2.0 * std::numbers::pi * k * m / size);
            expectedBins[2 * (size_t) k] = sum.real();
            expectedBins[2 * (size_t) k + 1] = sum.imag();
        }
        for (int m = 0; m < size; ++m)
        {
            double sum = bins[0] + (m % 2 == 0 ? 1.0 : -1.0) * bins[(size_t) size];
            for (int k = 1; k < size / 2; ++k)
                sum += 2.0 * (std::complex<double> (bins[2 * (size_t) k], bins[2 * (size_t) k + 1])
                              * std::polar (1.0, 2.0 * std::numbers::pi * k * m / size)).real();
            expectedSamples[(size_t) m] = sum;
        }

        RealTransform transform (order);
        onEachBuild ([&]
        {
            std::copy (samples.begin(), samples.end(), transform.samples());
            transform.forward();
            EXPECT_LT (relativeError (transform.bins(), expectedBins), 1.0e-6f);

            std::copy (bins.begin(), bins.end(), transform.bins());
            transform.inverse();
            EXPECT_LT (relativeError (transform.samples(), expectedSamples), 1.0e-6f);
        });
    }
}
