// Helpers of the editor end-to-end app: a player that feeds the processor music-like audio in real time, so that
// the meters and the page's background move, and a sampler of the CPU time that this process's descendants (the
// web view's UI process, WebKit's web and network processes) have used.
#pragma once

#include "LumaveilProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <map>
#include <unistd.h>

// Plays a beat into the processor at the pace of a 48 kHz stream in blocks of 512: a decaying 55 Hz kick every
// half second, a noise hat on the off-beats and a quiet chord, so that bass attacks, mids and highs all move.
class TestSignalPlayer final : public juce::Thread
{
public:
    explicit TestSignalPlayer (LumaveilProcessor& p) : juce::Thread ("test signal"), processor (p) {}
    ~TestSignalPlayer() override { stopThread (2000); }

    void run() override
    {
        constexpr double rate = 48000.0;
        constexpr int block = 512;
        processor.prepareToPlay (rate, block);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        juce::Random noise (1);
        auto next = juce::Time::getMillisecondCounterHiRes();
        for (juce::int64 sample = 0; ! threadShouldExit(); sample += block)
        {
            for (int i = 0; i < block; ++i)
            {
                const double t = (double) (sample + i) / rate;
                const double beat = std::fmod (t, 0.5);
                const double hat = std::fmod (t + 0.25, 0.5);
                const double kick = std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * beat) * std::exp (-beat * 12.0);
                const double chord = 0.05 * (std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                             + std::sin (2.0 * juce::MathConstants<double>::pi * 277.2 * t)
                                             + std::sin (2.0 * juce::MathConstants<double>::pi * 329.6 * t));
                const double hiss = (noise.nextFloat() * 2.0f - 1.0f) * 0.3 * std::exp (-hat * 60.0);
                const auto value = (float) (0.8 * kick + chord + hiss);
                buffer.setSample (0, i, value);
                buffer.setSample (1, i, value);
            }
            processor.processBlock (buffer, midi);
            next += 1000.0 * block / rate;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                juce::Thread::sleep ((int) wait);
        }
        processor.releaseResources();
    }

private:
    LumaveilProcessor& processor;
};

// CPU time (user and system, in clock ticks) of every descendant of this process, by process id and name.
class DescendantCpu
{
public:
    struct Process
    {
        juce::String name;
        juce::int64 ticks = 0;
        juce::int64 mainThreadTicks = 0;
    };

    // User and system time, and the parent's id, from a /proc stat file; false when it cannot be read.
    static bool readStat (const juce::File& statFile, juce::String& name, int& parent, juce::int64& ticks)
    {
        const auto stat = statFile.loadFileAsString();
        // The fields after the name in parentheses start at the third: the parent's id is the fourth, user and
        // system time the 14th and 15th.
        auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
        fields.removeEmptyStrings();
        if (fields.size() < 13)
            return false;
        name = stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
        parent = fields[1].getIntValue();
        ticks = fields[11].getLargeIntValue() + fields[12].getLargeIntValue();
        return true;
    }

    static std::map<int, Process> sample()
    {
        std::map<int, int> parents;
        std::map<int, Process> all;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const int pid = entry.getFile().getFileName().getIntValue();
            Process process;
            int parent = 0;
            juce::String threadName;
            int threadParent = 0;
            if (pid <= 0 || ! readStat (entry.getFile().getChildFile ("stat"), process.name, parent, process.ticks))
                continue;
            readStat (entry.getFile().getChildFile ("task/" + juce::String (pid) + "/stat"), threadName, threadParent,
                      process.mainThreadTicks);
            parents[pid] = parent;
            all[pid] = process;
        }
        std::map<int, Process> descendants;
        for (const auto& [pid, process] : all)
        {
            int ancestor = pid;
            for (int hops = 0; ancestor > 1 && hops < 64; ++hops)
                if ((ancestor = parents[ancestor]) == (int) getpid())
                {
                    descendants[pid] = process;
                    break;
                }
        }
        return descendants;
    }

    // Percent of one core that each process used between two samples taken seconds apart, and their total.
    static juce::String usage (const std::map<int, Process>& before, const std::map<int, Process>& after, double seconds)
    {
        const double ticksPerSecond = (double) sysconf (_SC_CLK_TCK);
        const auto percent = [&] (juce::int64 ticks) { return 100.0 * (double) ticks / ticksPerSecond / seconds; };
        juce::int64 total = 0;
        juce::StringArray parts;
        for (const auto& [pid, process] : after)
        {
            const auto found = before.find (pid);
            const bool known = found != before.end();
            const auto used = process.ticks - (known ? found->second.ticks : 0);
            const auto usedByMain = process.mainThreadTicks - (known ? found->second.mainThreadTicks : 0);
            total += used;
            parts.add (process.name + " " + juce::String (percent (used), 1) + " % (main thread "
                       + juce::String (percent (usedByMain), 1) + " %)");
        }
        return juce::String (percent (total), 1) + " % of one core (" + parts.joinIntoString (", ") + ")";
    }
};
