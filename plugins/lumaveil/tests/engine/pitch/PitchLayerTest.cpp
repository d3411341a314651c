#include "dsp/pitch/PitchLayer.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace
{
constexpr int frameSize = PitchLayer::frameSize;
constexpr double twoPi = 6.283185307179586;

// A sine at the centre of a bin of the unit's transform (bin / frameSize cycles per sample).
std::vector<double> binSine (double bin, int length, double amplitude = 0.5)
{
    std::vector<double> signal ((size_t) length);
    for (int i = 0; i < length; ++i)
        signal[(size_t) i] = amplitude * std::sin (twoPi * bin * i / frameSize + 0.3);
    return signal;
}

std::vector<double> noise (int length, unsigned seed = 1)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> distribution (-0.5, 0.5);
    std::vector<double> signal ((size_t) length);
    for (auto& x : signal)
        x = distribution (generator);
    return signal;
}

// Spectrum of frameSize samples from `start`, Hann-windowed.
std::vector<std::complex<double>> spectrum (const std::vector<double>& signal, size_t start)
{
    juce::dsp::FFT fft (PitchLayer::fftOrder);
    std::vector<float> data (2 * frameSize, 0.0f);
    for (int i = 0; i < frameSize; ++i)
        data[(size_t) i] = (float) (signal[start + (size_t) i] * (1.0 - std::cos (twoPi * i / frameSize)) / 2.0);
    fft.performRealOnlyForwardTransform (data.data(), true);

    std::vector<std::complex<double>> bins (PitchLayer::numBins);
    for (size_t k = 0; k < bins.size(); ++k)
        bins[k] = { data[2 * k], data[2 * k + 1] };
    return bins;
}

std::vector<double> powerSpectrum (const std::vector<double>& signal, size_t start)
{
    std::vector<double> power;
    for (const auto& bin : spectrum (signal, start))
        power.push_back (std::norm (bin));
    return power;
}

// How far the phase of a component at the centre of `bin` + `offset` strays over one frame from the advance its
// frequency gives it (2 pi offset): 0 for an exactly tuned stationary component.
double phaseDriftPerFrame (const std::vector<double>& signal, size_t start, int bin, double offset)
{
    const auto first = spectrum (signal, start)[(size_t) bin], second = spectrum (signal, start + frameSize)[(size_t) bin];
    return std::abs (std::arg (second / first * std::polar (1.0, -twoPi * offset)));
}

// Share of the power within two bins of any of the given bins.
double powerShareNear (const std::vector<double>& power, std::initializer_list<int> bins)
{
    double near = 0.0, total = 0.0;
    for (int k = 0; k < (int) power.size(); ++k)
    {
        total += power[(size_t) k];
        for (int bin : bins)
            if (std::abs (k - bin) <= 2)
                near += power[(size_t) k];
    }
    return total > 0.0 ? near / total : 0.0;
}

double rms (const std::vector<double>& signal, size_t start, size_t length)
{
    double sum = 0.0;
    for (size_t i = start; i < start + length; ++i)
        sum += signal[i] * signal[i];
    return std::sqrt (sum / (double) length);
}

std::vector<double> runLayer (const std::vector<double>& input, float upGain, float downGain, int blockSize = 512)
{
    PitchLayer layer;
    layer.prepare (48000.0);
    layer.setGains (upGain, downGain);
    std::vector<double> output (input.size());
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
        layer.process (input.data() + start, output.data() + start, (int) std::min ((size_t) blockSize, input.size() - start));
    return output;
}
} // namespace

struct OctaveCase
{
    int inputBin;
    float upGain, downGain;
    int outputBin;
    double levelRatio, levelTolerance, minimumPurity;

    friend std::ostream& operator<< (std::ostream& out, const OctaveCase& c)
    {
        return out << "bin " << c.inputBin << " (up " << c.upGain << ", down " << c.downGain << ")";
    }
};

class PitchLayerOctave : public testing::TestWithParam<OctaveCase> {};

TEST_P (PitchLayerOctave, MovesABinCentredSineByAnOctave)
{
    const auto& c = GetParam();
    const auto output = runLayer (binSine (c.inputBin, 12 * frameSize), c.upGain, c.downGain);
    const size_t steady = 6 * frameSize;
    const auto power = powerSpectrum (output, steady);

    const auto peak = std::max_element (power.begin(), power.end()) - power.begin();
    EXPECT_EQ (peak, c.outputBin);
    EXPECT_GT (powerShareNear (power, { c.outputBin }), c.minimumPurity);
    EXPECT_NEAR (rms (output, steady, frameSize) / (0.5 / std::sqrt (2.0)), c.levelRatio, c.levelTolerance);
}

// The octave up keeps two thirds of the level. The octave down is a little less pure and exact in level: its
// bins beside the tone gather the tone's odd neighbours but take their phases from empty even bins.
INSTANTIATE_TEST_SUITE_P (UpAndDown, PitchLayerOctave,
                          testing::Values (OctaveCase { 100, 1.0f, 0.0f, 200, 2.0 / 3.0, 1.0e-3, 0.9999 },
                                           OctaveCase { 1000, 1.0f, 0.0f, 2000, 2.0 / 3.0, 1.0e-3, 0.9999 },
                                           OctaveCase { 200, 0.0f, 1.0f, 100, 1.0, 0.06, 0.995 },
                                           OctaveCase { 1800, 0.0f, 1.0f, 900, 1.0, 0.06, 0.995 }));

TEST (PitchLayer, OctaveUpIgnoresContentAboveAQuarterOfTheSampleRate)
{
    const auto output = runLayer (binSine (1500, 8 * frameSize), 1.0f, 0.0f);
    EXPECT_LT (rms (output, 4 * frameSize, frameSize), 1.0e-5);
}

TEST (PitchLayer, IsSilentForItsFirstHopAfterPrepareAndReset)
{
    const auto input = noise (3 * frameSize);
    PitchLayer layer;
    layer.prepare (44100.0);
    layer.setGains (1.0f, 1.0f);

    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<double> output (input.size(), 1.0);
        layer.process (input.data(), output.data(), (int) input.size());
        for (int i = 0; i < PitchLayer::hopSize; ++i)
            ASSERT_EQ (output[(size_t) i], 0.0) << "pass " << pass << ", sample " << i;
        EXPECT_GT (rms (output, PitchLayer::hopSize, PitchLayer::hopSize), 1.0e-3);
        layer.reset();
    }
}

TEST (PitchLayer, OutputDependsNeitherOnBlockSizesNorOnProcessingInPlace)
{
    const auto input = noise (5 * frameSize + 77, 7);
    const auto whole = runLayer (input, 0.8f, 0.6f, (int) input.size());

    PitchLayer layer;
    layer.prepare (96000.0);
    layer.setGains (0.8f, 0.6f);
    auto inPlace = input;
    const int blockSizes[] = { 1, 37, 1023, 1024, 1025, 300, 0, 4096, 5 };
    for (size_t start = 0, b = 0; start < inPlace.size(); ++b)
    {
        const int n = (int) std::min ((size_t) blockSizes[b % std::size (blockSizes)], inPlace.size() - start);
        layer.process (inPlace.data() + start, inPlace.data() + start, n);
        start += (size_t) n;
    }
    EXPECT_EQ (inPlace, whole);
}

// A side with gain 0 is skipped; the other side's output must not notice.
TEST (PitchLayer, EachSideIsIndependentOfTheOthersGain)
{
    const auto input = noise (6 * frameSize, 5);
    const auto both = runLayer (input, 1.0f, 0.5f), upOnly = runLayer (input, 1.0f, 0.0f), downOnly = runLayer (input, 0.0f, 1.0f);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (both[i], upOnly[i] + 0.5 * downOnly[i]) << i;
}

// Sixty seconds at 48 kHz: unwrapped single-precision synthesis phases would have lost their fraction by then,
// detuning and smearing both octaves. Between bins, so that every bin of the octave down carries real content.
TEST (PitchLayer, StaysCleanOverAMinuteOfContinuousInput)
{
    const int length = 60 * 48000;
    const auto output = runLayer (binSine (1000.5, length), 1.0f, 1.0f);
    const size_t early = 6 * frameSize, late = (size_t) (length - 2 * frameSize);

    for (size_t start : { early, late })
    {
        EXPECT_GT (powerShareNear (powerSpectrum (output, start), { 2001, 500 }), 0.99);
        EXPECT_LT (phaseDriftPerFrame (output, start, 2001, 0.0), 1.0e-3) << "octave up from " << start;
        EXPECT_LT (phaseDriftPerFrame (output, start, 500, 0.25), 1.0e-3) << "octave down from " << start;
    }
    EXPECT_NEAR (rms (output, late, frameSize) / rms (output, early, frameSize), 1.0, 0.01);
}

// A sample a float cannot hold enters as silence instead of poisoning the phases for good.
TEST (PitchLayer, TakesNonFiniteInputAsSilence)
{
    auto clean = binSine (300, 6 * frameSize);
    clean[5000] = 0.0;
    clean[9000] = 0.0;
    auto poisoned = clean;
    poisoned[5000] = std::numeric_limits<double>::quiet_NaN();
    poisoned[9000] = -std::numeric_limits<double>::infinity();

    EXPECT_EQ (runLayer (poisoned, 1.0f, 1.0f), runLayer (clean, 1.0f, 1.0f));
}
