#include "dsp/pitch/RealTransform.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

struct TransformCase
{
    RealTransform::Engine engine;
    int order;

    friend std::ostream& operator<< (std::ostream& out, const TransformCase& c)
    {
        return out << (c.engine == RealTransform::Engine::framework ? "framework" : "fftw") << ", order " << c.order;
    }
};

class RealTransformMatch : public testing::TestWithParam<TransformCase>
{
protected:
    void SetUp() override
    {
        if (GetParam().engine == RealTransform::Engine::fftwWhereAvailable && ! transform.usesFftw())
            GTEST_SKIP() << "libfftw3f cannot be loaded";
    }

    // `size` random samples, or size / 2 + 1 random bins with imaginary DC and Nyquist parts, in an array
    // of 2 size.
    std::vector<float> randomInput (bool bins)
    {
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        std::vector<float> values (2 * (size_t) size, 0.0f);
        std::generate_n (values.begin(), bins ? size + 2 : size, [&] { return distribution (generator); });
        return values;
    }

    static void expectMatch (const float* actual, const std::vector<float>& expected, int count, const char* what)
    {
        float largest = 0.0f, worst = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            largest = std::max (largest, std::abs (expected[(size_t) i]));
            worst = std::max (worst, std::abs (actual[i] - expected[(size_t) i]));
        }
        EXPECT_LT (worst, 2.0e-6f * largest) << what;
    }

    const int size = 1 << GetParam().order;
    RealTransform transform { GetParam().order, GetParam().engine };
    juce::dsp::FFT reference { GetParam().order };
    std::mt19937 generator { 9 };
};

// Both engines against the framework's own in-place real transforms, at the sizes the engine and the analyser
// use and the smallest. The imaginary DC and Nyquist parts of the inverse's bins are ignored by both; the inverse
// is unscaled, size times the framework's.
TEST_P (RealTransformMatch, MatchesTheFrameworksRealTransforms)
{
    EXPECT_EQ (transform.usesFftw(), GetParam().engine == RealTransform::Engine::fftwWhereAvailable);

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

INSTANTIATE_TEST_SUITE_P (EnginesAndSizes, RealTransformMatch,
                          testing::Values (TransformCase { RealTransform::Engine::fftwWhereAvailable, 4 },
                                           TransformCase { RealTransform::Engine::fftwWhereAvailable, 11 },
                                           TransformCase { RealTransform::Engine::fftwWhereAvailable, 12 },
                                           TransformCase { RealTransform::Engine::framework, 4 },
                                           TransformCase { RealTransform::Engine::framework, 11 },
                                           TransformCase { RealTransform::Engine::framework, 12 }));
