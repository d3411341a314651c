#include "HostDriver.h"
#include "LumaveilProcessor.h"
#include "SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int frame = SpectrumAnalyser::frameSize;
constexpr double twoPi = 6.283185307179586;

juce::AudioBuffer<float> constantBlock (int channels, int samples, float left, float right)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), ch == 0 ? left : right, samples);
    return buffer;
}

// An analyser prepared for one sample rate, fed sines that sit exactly on a bin centre.
struct AnalyserRig
{
    explicit AnalyserRig (double rate) : sampleRate (rate) { analyser.reset (rate); }

    void pushSine (double bin, float amplitude, int samples = frame)
    {
        for (int i = 0; i < samples; ++i, ++phaseIndex)
            analyser.push (amplitude * (float) std::sin (twoPi * bin * (double) phaseIndex / frame), meters);
    }

    void pushConstant (float value, int samples = frame)
    {
        for (int i = 0; i < samples; ++i)
            analyser.push (value, meters);
    }

    float band (int i) const { return meters.spectrumBands[(size_t) i].load(); }

    double sampleRate;
    SpectrumAnalyser analyser;
    MeterSet meters;
    long phaseIndex = 0;
};
} // namespace

TEST (Meters, PeakLawRisesAtOnceAndFallsByFivePercentPerBlock)
{
    MeterSet meters;
    meters.measureInput (constantBlock (2, 64, 1.0f, -0.5f));
    EXPECT_EQ (meters.inLeftPeak.load(), 1.0f);
    EXPECT_EQ (meters.inRightPeak.load(), 0.5f);
    EXPECT_EQ (meters.inMidPeak.load(), 0.25f);

    const auto silence = constantBlock (2, 64, 0.0f, 0.0f);
    for (const float expected : { 0.95f, 0.9025f })
    {
        meters.measureInput (silence);
        EXPECT_FLOAT_EQ (meters.inLeftPeak.load(), expected);
    }
    EXPECT_EQ (meters.outLeftPeak.load(), 0.0f);

    // Opposite channels: the mid signal is silent while both sides read full scale.
    meters.measureOutput (constantBlock (2, 64, 0.8f, -0.8f));
    EXPECT_EQ (meters.outMidPeak.load(), 0.0f);
    EXPECT_EQ (meters.outLeftPeak.load(), 0.8f);
    EXPECT_EQ (meters.outRightPeak.load(), 0.8f);

    // NaN raises nothing; a buffer without channels measures nothing at all.
    const float before = meters.inLeftPeak.load();
    meters.measureInput (constantBlock (2, 64, std::nanf (""), std::nanf ("")));
    EXPECT_FLOAT_EQ (meters.inLeftPeak.load(), before * 0.95f);
    const float held = meters.inLeftPeak.load();
    meters.measureInput (juce::AudioBuffer<float> (0, 64));
    EXPECT_EQ (meters.inLeftPeak.load(), held);
}

// The analyser hears the channel mean: opposite channels at the output give it silence.
TEST (Meters, AnalyserHearsTheMeanOfTheOutputChannels)
{
    LumaveilProcessor processor;
    processor.meters.displays = 1; // as an open editor does
    HostDriver host (processor);
    host.initialise (48000.0);
    auto* mix = processor.getValueTreeState().getParameter ("mix");
    mix->setValueNotifyingHost (0.0f);

    for (int b = 0; b < 24; ++b)
    {
        // Past the mix ramp, only the dry signal is left.
        if (b == 8)
            processor.meters.clearDisplay();
        juce::AudioBuffer<float> block (2, 512);
        for (int i = 0; i < 512; ++i)
        {
            const float s = 0.5f * (float) std::sin ((b * 512 + i) * 0.3);
            block.setSample (0, i, s);
            block.setSample (1, i, -s);
        }
        host.process (block);
    }
    EXPECT_GT (processor.meters.outLeftPeak.load(), 0.3f);
    EXPECT_LT (processor.meters.outMidPeak.load(), 1e-3f);
    EXPECT_LT (processor.meters.midLevel.load(), 1e-3f);
    for (const auto& band : processor.meters.spectrumBands)
        EXPECT_LT (band.load(), 1e-3f);
}

// Without an editor the analyser only collects; when one opens, the last frame is analysed at once and the levels
// start afresh from it, so the page's first meters show the output as it is.
TEST (Meters, AHiddenAnalyserCollectsAndIsRightTheMomentItIsShown)
{
    AnalyserRig rig (48000.0);
    rig.analyser.setDisplayed (false, rig.meters);
    // What an editor closed long ago last saw.
    for (auto* level : { &rig.meters.bassLevel, &rig.meters.midLevel, &rig.meters.highLevel })
        *level = 0.9f;
    for (auto& band : rig.meters.spectrumBands)
        band = 0.9f;
    rig.pushSine (64.0, 0.05f, frame + 300);
    EXPECT_EQ (rig.meters.midLevel.load(), 0.9f);

    rig.analyser.setDisplayed (true, rig.meters);
    AnalyserRig shown (48000.0);
    shown.pushSine (64.0, 0.05f, frame);
    EXPECT_NEAR (rig.meters.midLevel.load(), shown.meters.midLevel.load(), 1e-6f);
    EXPECT_NEAR (rig.meters.bassLevel.load(), shown.meters.bassLevel.load(), 1e-6f);
    for (int i = 0; i < MeterSet::numSpectrumBands; ++i)
        EXPECT_NEAR (rig.band (i), shown.band (i), 1e-6f) << "band " << i;

    // From then on it follows its laws at every full frame, as ever.
    const float before = rig.meters.midLevel.load();
    rig.pushConstant (0.0f, frame - 300 - 1);
    EXPECT_EQ (rig.meters.midLevel.load(), before);
    rig.pushConstant (0.0f, 1);
    EXPECT_NE (rig.meters.midLevel.load(), before);
}

// The processor transforms only while an editor shows the meters; the peaks run regardless.
TEST (Meters, TheProcessorAnalysesOnlyWhileAnEditorShowsTheMeters)
{
    LumaveilProcessor processor;
    HostDriver host (processor);
    host.initialise (48000.0);
    int blocks = 0;
    auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b, ++blocks)
        {
            juce::AudioBuffer<float> block (2, 512);
            for (int i = 0; i < 512; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, 0.5f * (float) std::sin ((blocks * 512 + i) * 0.3));
            host.process (block);
        }
    };
    runBlocks (8);
    EXPECT_GT (processor.meters.outLeftPeak.load(), 0.0f);
    EXPECT_EQ (processor.meters.highLevel.load(), 0.0f);

    processor.meters.displays = 1;
    runBlocks (1);
    EXPECT_GT (processor.meters.highLevel.load(), 0.0f);
}

// Which of the three bands a sine on bin k lands in, at both common rates.
TEST (Meters, BandSplitFollowsTheSampleRate)
{
    struct Case
    {
        double rate;
        int bin;
        int band; // 0 bass, 1 mid, 2 high
    };
    const Case cases[] = {
        { 44100.0, 1, 0 },  { 44100.0, 12, 0 }, { 44100.0, 13, 1 }, { 44100.0, 91, 1 },  { 44100.0, 92, 2 },
        { 44100.0, 1023, 2 }, { 48000.0, 11, 0 }, { 48000.0, 12, 1 }, { 48000.0, 84, 1 }, { 48000.0, 85, 2 },
    };
    const int bandBins[2][3] = { { 12, 79, 932 }, { 11, 73, 939 } };

    for (const auto& c : cases)
    {
        AnalyserRig rig (c.rate);
        rig.pushSine (c.bin, 0.05f);
        const float levels[] = { rig.meters.bassLevel.load(), rig.meters.midLevel.load(), rig.meters.highLevel.load() };
        for (int band = 0; band < 3; ++band)
        {
            // Magnitude 1024 x amplitude on one bin, averaged over the band, x 0.2.
            const int bins = bandBins[juce::exactlyEqual (c.rate, 48000.0) ? 1 : 0][band];
            const float expected = band == c.band ? std::min (1.0f, 1024.0f * 0.05f / (float) bins * 0.2f) : 0.0f;
            EXPECT_NEAR (levels[band], expected, 2e-4f) << c.rate << " Hz, bin " << c.bin << ", band " << band;
        }
    }
}

TEST (Meters, SpectrumBandsRunFromFortyHertzToNyquist)
{
    struct Case
    {
        double rate;
        int bin;
        int band;
        int binsInBand;
    };
    const Case cases[] = {
        { 44100.0, 1, 0, 2 },      { 44100.0, 2, 0, 2 },    { 48000.0, 1, 0, 1 },
        { 44100.0, 1000, 59, 103 }, { 44100.0, 921, 59, 103 },
    };

    for (const auto& c : cases)
    {
        AnalyserRig rig (c.rate);
        const float amplitude = 1.0f / 512.0f;
        rig.pushSine (c.bin, amplitude);
        EXPECT_NEAR (rig.band (c.band), 1024.0f * amplitude / (float) c.binsInBand * 0.25f, 1e-4f)
            << c.rate << " Hz, bin " << c.bin;
    }

    // A full-scale sine drives its band to 1; the other bands far from it stay silent.
    AnalyserRig rig (48000.0);
    rig.pushSine (200, 1.0f);
    int loudBands = 0;
    for (int i = 0; i < MeterSet::numSpectrumBands; ++i)
        loudBands += juce::exactlyEqual (rig.band (i), 1.0f) ? 1 : 0;
    EXPECT_GE (loudBands, 1);
    EXPECT_LE (loudBands, 2);
    EXPECT_LT (rig.band (0), 1e-3f);
    EXPECT_LT (rig.band (59), 1e-3f);
}

TEST (Meters, LevelsUpdateOncePerFrameAndDecayInSilence)
{
    AnalyserRig rig (44100.0);
    rig.pushSine (50, 1.0f, frame - 1);
    EXPECT_EQ (rig.meters.midLevel.load(), 0.0f);
    rig.pushSine (50, 1.0f, 1);
    EXPECT_EQ (rig.meters.midLevel.load(), 1.0f);

    int loudest = 0;
    for (int i = 1; i < MeterSet::numSpectrumBands; ++i)
        if (rig.band (i) > rig.band (loudest))
            loudest = i;
    ASSERT_EQ (rig.band (loudest), 1.0f);

    float mid = 1.0f, band = 1.0f;
    for (int frames = 0; frames < 3; ++frames)
    {
        rig.pushConstant (0.0f);
        mid *= 0.92f;
        band *= 0.88f;
        EXPECT_NEAR (rig.meters.midLevel.load(), mid, 1e-5f);
        EXPECT_NEAR (rig.band (loudest), band, 1e-5f);
    }

    // DC alone adds nothing: bin 0 belongs to no band.
    AnalyserRig dc (44100.0);
    dc.pushConstant (0.7f);
    EXPECT_EQ (dc.meters.bassLevel.load(), 0.0f);
    EXPECT_LT (dc.band (0), 1e-4f);
}

// A sample rate that is not positive must not reach the band edges: the frame and the rate carry on unchanged.
TEST (Meters, APrepareWithoutAUsableSampleRateLeavesTheAnalyserAsItWas)
{
    for (const double badRate : { 0.0, -48000.0, std::nan (""), HUGE_VAL })
    {
        AnalyserRig rig (44100.0);
        rig.pushSine (1, 1.0f / 512.0f, 1000);
        rig.analyser.reset (badRate);
        rig.pushSine (1, 1.0f / 512.0f, frame - 1000);
        EXPECT_NEAR (rig.band (0), 0.25f, 1e-4f) << badRate; // bins 1 and 2: the 44.1 kHz edges
    }

    LumaveilProcessor processor;
    HostDriver host (processor);
    host.initialise (44100.0);
    auto block = constantBlock (2, 512, 0.5f, 0.5f);
    host.process (block);
    const float peak = processor.meters.outLeftPeak.load();
    processor.prepareToPlay (0.0, 512);
    processor.prepareToPlay (-1.0, 512);
    EXPECT_EQ (processor.meters.outLeftPeak.load(), peak);
}
