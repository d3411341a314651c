#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A few seconds of plucked chords over a kick and hi-hat pattern, so a render needs no input file.
juce::AudioBuffer<float> makeDemoSignal (double sampleRate);
