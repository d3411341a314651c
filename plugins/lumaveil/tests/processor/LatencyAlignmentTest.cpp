#include "HostDriver.h"
#include "LumaveilProcessor.h"
#include "ParameterAccess.h"
#include "dsp/engine/GainLaw.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The wet path reduced to its delays: no pitch layers, character stages, ducking or modulation, the chorus in
// place of the tank at expanse 0 (and at depth 0 the chorus passes its input as it is), the low-pass off and the
// high-pass at its lowest.
void makeWetPathPlain (LumaveilProcessor& processor)
{
    struct Setting
    {
        const char* id;
        float value;
    };
    for (const auto& setting : { Setting { "ascend", 0.0f }, { "descend", 0.0f }, { "drive", 0.0f },
                                 { "somnar", 0.0f }, { "derez", 0.0f }, { "hiss", 0.0f }, { "ducking_amount", 0.0f },
                                 { "expanse", 0.0f }, { "mod_depth", 0.0f }, { "lpf_freq", 20000.0f },
                                 { "hpf_freq", 30.0f }, { "tilt_eq", 0.0f } })
        setPlainValue (processor, setting.id, setting.value);
}

int loudestSample (const juce::AudioBuffer<float>& buffer, int channel)
{
    int loudest = 0;
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > std::abs (buffer.getSample (channel, loudest)))
            loudest = i;
    return loudest;
}
} // namespace

// The reported latency is the lookahead that delays the wet; the dry part of the mix and the host's bypass come
// out exactly as late, so after the host's compensation everything lands in time.
TEST (LatencyAlignment, AnImpulseComesOutOneReportedLatencyLateAtEveryMixAndBypassed)
{
    struct Case
    {
        const char* name;
        float mix;
        bool bypassed, postMix;
    };
    const Case cases[] = { { "mix 0", 0.0f, false, false },
                           { "mix 1", 1.0f, false, false },
                           { "bypassed", 0.5f, true, false },
                           { "mix 0, the somnar circuit, wow and derez behind the mix", 0.0f, false, true } };

    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            LumaveilProcessor processor;
            makeWetPathPlain (processor);
            setPlainValue (processor, "mix", c.mix);
            if (c.postMix)
            {
                setPlainValue (processor, "char_pos", 2.0f); // last, and the first order: the inline path
                setPlainValue (processor, "char_order", 0.0f);
                setPlainValue (processor, "somnar_path", 1.0f);
            }
            HostDriver host (processor);
            host.initialise (rate);
            const int latency = processor.getLatencySamples();
            ASSERT_EQ (latency, juce::exactlyEqual (rate, 48000.0) ? 240 : 221);

            juce::AudioBuffer<float> block (2, 1024);
            for (int settle = 0; settle < 8; ++settle)
            {
                block.clear();
                host.process (block);
            }
            block.clear();
            block.setSample (0, 0, 0.5f);
            block.setSample (1, 0, -0.5f);
            host.process (block, c.bypassed);

            for (int ch = 0; ch < 2; ++ch)
            {
                EXPECT_EQ (loudestSample (block, ch), latency) << c.name << " at " << rate << " Hz, channel " << ch;
                for (int i = 0; i < latency; ++i)
                    ASSERT_LT (std::abs (block.getSample (ch, i)), 1e-6f) << c.name << " at " << rate << " Hz";
            }
            if (c.bypassed)
            {
                EXPECT_EQ (block.getSample (0, latency), 0.5f);
            }
        }
}

// Blocks of every length, switching between processing and bypass: each output sample is the input of one latency
// before, at mix 0 with both gain knobs' factor when processed and as it came when bypassed; nothing is lost,
// repeated or shifted at a switch in either direction. A mono input is on both channels either way.
TEST (LatencyAlignment, SwitchingBypassNeitherJumpsInTimeNorLeavesAGap)
{
    for (const int inputs : { 2, 1 })
    {
        LumaveilProcessor processor;
        setPlainValue (processor, "mix", 0.0f);
        HostDriver host (processor);
        ASSERT_TRUE (host.setInputChannels (inputs));
        host.initialise (48000.0);
        const int latency = processor.getLatencySamples();
        const auto processedGain = (float) (gainLaw (plainValue (processor, "input_gain"))
                                            * gainLaw (plainValue (processor, "output_gain")));

        std::minstd_rand random (4);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        std::vector<float> input, output, gains;
        for (int b = 0; b < 24; ++b)
        {
            const int length = 1 + (int) (random() % 700);
            const bool bypassed = b % 3 != 0;
            juce::AudioBuffer<float> block (2, length);
            for (int i = 0; i < length; ++i)
            {
                input.push_back (noise (random));
                block.setSample (0, i, input.back());
                block.setSample (1, i, inputs == 2 ? input.back() : 0.9f); // a mono host leaves anything here
            }
            host.process (block, bypassed);
            for (int i = 0; i < length; ++i)
            {
                ASSERT_EQ (block.getSample (0, i), block.getSample (1, i)) << "block " << b;
                output.push_back (block.getSample (0, i));
                gains.push_back (bypassed ? 1.0f : processedGain);
            }
        }

        for (size_t i = 0; i < output.size(); ++i)
        {
            const float expected = i < (size_t) latency ? 0.0f : input[i - (size_t) latency] * gains[i];
            ASSERT_NEAR (output[i], expected, 1e-6f) << "sample " << i << ", " << inputs << " input channel(s)";
        }
    }
}
