#pragma once

#include "HostDriver.h"
#include "LumaveilProcessor.h"
#include "ParameterAccess.h"

#include <functional>
#include <random>

// A long reverb fed with noise: whether the tail is still there tells whether the engine was reset.
struct RingingProcessor
{
    // setUp runs first; the ringing settings then override what they share with it.
    explicit RingingProcessor (const std::function<void (LumaveilProcessor&)>& setUp = {})
    {
        host.initialise (48000.0);
        if (setUp)
            setUp (processor);

        // Wet only and long, with the character stages off: they make sound of their own even from silence.
        struct Setting
        {
            const char* id;
            float value;
        };
        for (const auto& setting : { Setting { "mix", 1.0f }, { "expanse", 30.0f }, { "hiss", 0.0f },
                                     { "somnar", 0.0f }, { "derez", 0.0f }, { "drive", 0.0f } })
            setPlainValue (processor, setting.id, setting.value);
    }

    void excite()
    {
        std::minstd_rand random (3);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        juce::AudioBuffer<float> block (2, 512);
        for (int b = 0; b < 20; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (ch, i, noise (random));
            host.process (block);
        }
    }

    float tailLevel()
    {
        juce::AudioBuffer<float> silence (2, 512);
        silence.clear();
        host.process (silence);
        return silence.getMagnitude (0, silence.getNumSamples());
    }

    LumaveilProcessor processor;
    HostDriver host { processor };
};
