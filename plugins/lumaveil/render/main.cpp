#include "DemoSignal.h"
#include "HostDriver.h"
#include "ParameterText.h"
#include "RenderOptions.h"
#include "WavIO.h"

#include "LumaveilProcessor.h"
#include "PluginState.h"
#include "presets/PresetManager.h"

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "lumaveil-render: " << message << "\n";
    return 1;
}

void listParameters (juce::AudioProcessor& processor)
{
    std::cout << "index\tid\tname\trange\tdefault\tautomatable\tdefault text\n";
    int index = 0;
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;
        const auto& range = ranged->getNormalisableRange();
        const float defaultNormalised = ranged->getDefaultValue();
        juce::String rangeText;
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged))
            rangeText = choice->choices.joinIntoString ("|");
        else if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
            rangeText = "0|1";
        else
            rangeText = juce::String (range.start) + ".." + juce::String (range.end);
        std::cout << index++ << '\t' << ranged->getParameterID() << '\t' << ranged->getName (64) << '\t' << rangeText
                  << '\t' << range.convertFrom0to1 (defaultNormalised) << '\t' << (ranged->isAutomatable() ? "yes" : "no")
                  << '\t' << ranged->getText (defaultNormalised, 64) << '\n';
    }
}

void listPresets()
{
    std::cout << "index\tfolder\tname\n";
    for (int i = 0; i < numFactoryPresets; ++i)
        std::cout << i << '\t' << presetFolders[(size_t) i] << '\t' << factoryPresets[(size_t) i].name << '\n';
}

// As the editor loads a preset: the row's values, then its hiss switch and index into the processor.
void loadPreset (LumaveilProcessor& processor, int index)
{
    PresetManager presets (processor.getValueTreeState());
    if (const auto* row = presets.loadPreset (index))
    {
        processor.hissEnabled.store (row->hissOn);
        processor.presetIndex.store (index);
    }
}

void printInfo()
{
    LumaveilProcessor processor;
    std::cout << "name: " << processor.getName() << "\nversion: " << LUMAVEIL_VERSION_STRING << "\n";
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        LumaveilProcessor instance;
        HostDriver host (instance);
        host.initialise (rate);
        std::cout << "latency at " << rate / 1000.0 << " kHz: " << instance.getLatencySamples() << " samples\n";
    }
    std::cout << "tail: " << processor.getTailLengthSeconds() << " s\n"
              << "buses: input \"Input\" stereo or mono, output \"Output\" stereo\n"
              << "latency applies to the wet path only; the dry signal is not delayed\n";
}

// Older schemas and the legacy root are migrated by the processor itself; a state of anything else is refused
// here rather than silently ignored.
bool restoreStateFile (HostDriver& host, const juce::String& path, juce::String& error)
{
    juce::MemoryBlock data;
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
    {
        error = "cannot read state file " + path;
        return false;
    }

    const auto text = data.toString().trimStart();
    const auto xml = text.startsWithChar ('<')
                         ? juce::parseXML (text)
                         : PluginState::unwrap (data.getData(), (int) data.getSize());
    if (xml == nullptr)
    {
        error = path + " is neither well-formed XML nor a saved state";
        return false;
    }
    if (! PluginState::isRestorable (*xml))
    {
        error = path + " is not a LUMAVEIL state (root <" + xml->getTagName() + ">)";
        return false;
    }

    juce::MemoryBlock binary;
    juce::AudioProcessor::copyXmlToBinary (*xml, binary);
    host.restoreState (binary.getData(), (int) binary.getSize());
    return true;
}

bool saveStateFile (HostDriver& host, const juce::String& path, juce::String& error)
{
    const auto state = host.saveState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (xml == nullptr || ! file.replaceWithText (xml->toString()))
    {
        error = "cannot write state file " + path;
        return false;
    }
    return true;
}

std::optional<AudioClip> loadInput (const RenderOptions& options, juce::String& error)
{
    if (options.inputPath.isEmpty())
        return AudioClip { makeDemoSignal (options.sampleRate), options.sampleRate };
    return readWav (juce::File::getCurrentWorkingDirectory().getChildFile (options.inputPath), error);
}

// The host's input bus: the file's first two channels, or their mean for a mono bus.
juce::AudioBuffer<float> inputBus (const juce::AudioBuffer<float>& source, int start, int length, int totalLength,
                                   bool mono)
{
    juce::AudioBuffer<float> block (2, length);
    block.clear();
    const int available = juce::jlimit (0, length, totalLength - start);
    const int channels = source.getNumChannels();
    if (available > 0)
    {
        if (mono)
        {
            for (int ch = 0; ch < channels; ++ch)
                block.addFrom (0, 0, source, ch, start, available, 1.0f / (float) channels);
        }
        else
        {
            block.copyFrom (0, 0, source, 0, start, available);
            block.copyFrom (1, 0, source, std::min (1, channels - 1), start, available);
        }
    }
    return block;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::String error;
    const auto options = parseRenderOptions (args, error);
    if (! options)
        return fail (error + "\n" + renderUsage);
    if (options->help)
    {
        std::cout << renderUsage;
        return 0;
    }

    LumaveilProcessor processor;
    if (options->listParams)
        listParameters (processor);
    if (options->listPresets)
        listPresets();
    if (options->info)
        printInfo();
    if (options->outputPath.isEmpty())
        return 0;

    auto input = loadInput (*options, error);
    if (! input)
        return fail (error);

    HostDriver host (processor);
    if (! host.setInputChannels (options->monoInput ? 1 : 2))
        return fail ("the processor refused the bus layout");
    if (options->statePath.isNotEmpty() && ! restoreStateFile (host, options->statePath, error))
        return fail (error);
    if (options->presetIndex >= 0)
        loadPreset (processor, options->presetIndex);
    for (const auto& setting : options->settings)
        if (! applyParameterSetting (processor, setting, error))
            return fail (error);

    const double rate = input->sampleRate;
    const int inputLength = input->samples.getNumSamples();
    const int totalLength = inputLength + (int) std::ceil (options->tailSeconds * rate);
    host.initialise (rate);

    AudioClip output { juce::AudioBuffer<float> (2, totalLength), rate };
    float peak = 0.0f;
    int nextReport = 10;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (int start = 0; start < totalLength; start += options->blockSize)
    {
        const int length = std::min (options->blockSize, totalLength - start);
        auto block = inputBus (input->samples, start, length, inputLength, options->monoInput);
        host.process (block, options->bypass);
        for (int ch = 0; ch < 2; ++ch)
            output.samples.copyFrom (ch, start, block, ch, 0, length);
        peak = std::max (peak, block.getMagnitude (0, length));

        if (totalLength > 20 * rate && (start + length) * 100 >= nextReport * (juce::int64) totalLength)
        {
            std::cerr << "  " << nextReport << " %\r" << std::flush;
            nextReport += 10;
        }
    }
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    if (! writeWav (juce::File::getCurrentWorkingDirectory().getChildFile (options->outputPath), output, error))
        return fail (error);
    if (options->saveStatePath.isNotEmpty() && ! saveStateFile (host, options->saveStatePath, error))
        return fail (error);

    const double rendered = totalLength / rate;
    std::cout << "rendered " << juce::String (rendered, 2) << " s to " << options->outputPath << ", peak "
              << juce::String (juce::Decibels::gainToDecibels (peak), 2) << " dBFS, realtime factor "
              << juce::String (rendered / std::max (seconds, 1e-9), 1) << "x\n";
    return 0;
}
