/*
 * Runs the tool from arguments to exit code. Listings are printed first; without an output file
 * the run ends there. Otherwise the input and the output files are opened and checked, the
 * processor is set up from state, preset and single settings, and the audio is rendered and
 * committed before the state is saved. Helpers report failure through a shared error string, which
 * main prints to stderr before returning 1. Results go to stdout, while notes and progress go to
 * stderr.
 */
#include "DemoSignal.h"
#include "HostDriver.h"
#include "OutputFile.h"
#include "ParameterGuide.h"
#include "ParameterText.h"
#include "RegularFile.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "WavIO.h"

#include "LumaveilProcessor.h"
#include "PluginState.h"
#include "presets/PresetManager.h"

#include <iostream>
#include <unistd.h>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "lumaveil-render: " << message << "\n";
    return 1;
}

// getChildFile returns an absolute path unchanged, so relative and absolute arguments both work.
juce::File fileFromArgument (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); }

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
    // A null row leaves the hiss switch and the preset index as they were.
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
        // Each rate gets a fresh processor, so no reading depends on the rate before it. The
        // latency is read after initialise, once the rate has been set.
        LumaveilProcessor instance;
        HostDriver host (instance);
        host.initialise (rate);
        std::cout << "latency at " << rate / 1000.0 << " kHz: " << instance.getLatencySamples() << " samples\n";
    }
    std::cout << "tail: " << processor.getTailLengthSeconds() << " s\n"
              << "buses: input \"Input\" stereo or mono, output \"Output\" stereo\n"
              << "latency: the whole output, dry and bypassed included, comes that many samples late\n";
}

// Older schemas and the legacy root are migrated by the processor itself; a state of anything else is refused
// here rather than silently ignored.
bool restoreStateFile (HostDriver& host, const juce::String& path, juce::String& error)
{
    juce::MemoryBlock data;
    const auto file = fileFromArgument (path);
    if (! isRegularFile (file) || ! file.loadFileAsData (data))
    {
        error = "cannot read state file " + path;
        return false;
    }

    // The first character that is not a blank decides the form: "<" means XML text, and anything
    // else goes to unwrap as the untouched bytes.
    const auto text = data.toString().trimStart();
    const auto xml = text.startsWithChar ('<')
                         ? PluginState::parse (text)
                         : PluginState::unwrap (data.getData(), (int) data.getSize());
    if (xml == nullptr)
    {
        error = path + " is neither well-formed XML nor a saved state";
        return false;
    }
    // Checked before the restore, because the call that hands over the state gives no result that
    // could be reported.
    if (! PluginState::isRestorable (*xml))
    {
        error = path + " is not a LUMAVEIL state (root <" + xml->getTagName() + ">)";
        return false;
    }

    // Both forms of file are brought to the one binary form, so the processor receives its state
    // as it would from a host.
    juce::MemoryBlock binary;
    juce::AudioProcessor::copyXmlToBinary (*xml, binary);
    host.restoreState (binary.getData(), (int) binary.getSize());
    return true;
}

// Asks for the state at the time of the call, so it must run after the render to save what the
// processor holds then. The binary form is decoded back to XML for the file.
bool saveStateFile (HostDriver& host, OutputFile& file, juce::String& error)
{
    const auto state = host.saveState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr)
    {
        error = "the processor gave no state to save";
        return false;
    }
    file.writeText (xml->toString(), false, false, nullptr);
    return file.commit (error);
}

void note (const juce::String& message) { std::cerr << "lumaveil-render: note: " << message << "\n"; }

juce::String seconds (juce::int64 samples, double sampleRate) { return juce::String ((double) samples / sampleRate, 2) + " s"; }

// Either way the returned read function shares ownership of its source, the demo buffer or the
// reader, which therefore lives as long as the RenderInput or a copy of it.
std::optional<RenderInput> openInput (const RenderOptions& options, juce::String& error)
{
    if (options.inputPath.isEmpty())
    {
        const double rate = options.sampleRate.value_or (48000.0);
        auto demo = std::make_shared<juce::AudioBuffer<float>> (makeDemoSignal (rate));
        const auto length = demo->getNumSamples();
        auto read = [demo, length] (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples)
        {
            // Limited at both ends, since start runs past the signal during the tail. With a
            // length of 1000, a start of 768 and 512 samples wanted, 232 are copied and 280
            // cleared; from 1000 on, all are cleared.
            const int available = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, length - start);
            for (int ch = 0; ch < 2; ++ch)
            {
                // Past the end, start is no valid position in the demo buffer, so the copy must be
                // skipped even for zero samples.
                if (available > 0)
                    block.copyFrom (ch, 0, *demo, ch, (int) start, available);
                block.clear (ch, available, numSamples - available);
            }
        };
        return RenderInput { read, length, rate };
    }

    const auto file = fileFromArgument (options.inputPath);
    std::shared_ptr<WavReader> reader = WavReader::open (file, error);
    if (reader == nullptr)
        return std::nullopt;

    const double rate = reader->getSampleRate();
    // The same limits as for --rate, applied here because a file brings its own rate and never
    // passes the option's check.
    if (rate < lowestSampleRate || rate > highestSampleRate)
    {
        error = options.inputPath + " is at " + juce::String (rate) + " Hz; the tool renders at "
                + juce::String (lowestSampleRate) + " to " + juce::String (highestSampleRate) + " Hz";
        return std::nullopt;
    }
    if (reader->getLength() < reader->getClaimedLength())
        note (options.inputPath + " is truncated: its header claims " + seconds (reader->getClaimedLength(), rate)
              + " of audio, the file holds " + seconds (reader->getLength(), rate) + "; rendering what is there");
    if (reader->getNumChannels() > 2)
        note (options.inputPath + " has " + juce::String (reader->getNumChannels())
              + " channels: rendering the first two, the others are dropped");
    if (options.sampleRate)
        note ("--rate applies to the demo signal only: " + options.inputPath + " is rendered at its own "
              + juce::String (rate) + " Hz");

    auto read = [reader] (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples)
    { reader->read (block, start, numSamples); };
    return RenderInput { read, reader->getLength(), rate };
}

// Which of the files read a target would overwrite, if any. The --state file may be saved back over itself.
juce::String fileReadAt (const RenderOptions& options, const juce::File& target, bool savingState)
{
    if (options.inputPath.isNotEmpty() && isSameFile (target, fileFromArgument (options.inputPath)))
        return "the input";
    // Saving over the state file works because restoreStateFile has read it into memory before the
    // render starts.
    if (! savingState && options.statePath.isNotEmpty() && isSameFile (target, fileFromArgument (options.statePath)))
        return "the --state file";
    return {};
}

// A file to write, checked before rendering so that a refused one costs no rendering time.
std::unique_ptr<OutputFile> openOutput (const RenderOptions& options, const juce::String& path, bool savingState,
                                        juce::String& error)
{
    const auto target = fileFromArgument (path);
    // Asked before OutputFile::create, so a target that is also read never gets that far.
    if (const auto read = fileReadAt (options, target, savingState); read.isNotEmpty())
    {
        error = juce::String (savingState ? "the --save-state file " : "the output ") + target.getFullPathName() + " is "
                + read + ": give another file";
        return nullptr;
    }
    return OutputFile::create (target, error);
}

juce::String describeFormat (int bitsPerSample, double sampleRate)
{
    return (bitsPerSample == 32 ? juce::String ("32-bit float") : juce::String (bitsPerSample) + "-bit integer") + ", "
           + juce::String (sampleRate) + " Hz";
}
} // namespace

int main (int argc, char* argv[])
{
    // Comes before any OutputFile exists, so that an interrupt at any later point finds the
    // cleanup in place.
    OutputFile::removeTemporariesOnInterrupt();
    // Declared before the processor and therefore destroyed after it, as JUCE objects need the
    // library running for their whole life.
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
        listParameters (processor, std::cout);
    if (options->listPresets)
        listPresets();
    if (options->info)
        printInfo();
    // The parser lets an empty output path through only for listings, which are done by now.
    if (options->outputPath.isEmpty())
        return 0;

    const auto input = openInput (*options, error);
    if (! input)
        return fail (error);
    const auto audioFile = openOutput (*options, options->outputPath, false, error);
    if (audioFile == nullptr)
        return fail (error);
    std::unique_ptr<OutputFile> stateFile;
    if (options->saveStatePath.isNotEmpty())
    {
        if ((stateFile = openOutput (*options, options->saveStatePath, true, error)) == nullptr)
            return fail (error);
        // Each target was checked only against the files read, so the two must still be compared
        // with each other; otherwise the state would replace the audio just written.
        if (stateFile->getDestination() == audioFile->getDestination())
            return fail ("the output and the --save-state file are the same file");
    }

    HostDriver host (processor);
    // The bus layout is set before renderThrough prepares the host, as JUCE processors expect
    // their buses settled before they are prepared.
    if (! host.setInputChannels (options->monoInput ? 1 : 2))
        return fail ("the processor refused the bus layout");
    // State, preset and settings are applied in this fixed order, whatever their order on the
    // command line, so a --set adjusts a preset and a preset is laid over a restored state.
    if (options->statePath.isNotEmpty() && ! restoreStateFile (host, options->statePath, error))
        return fail (error);
    if (options->presetIndex >= 0)
        loadPreset (processor, options->presetIndex);
    for (const auto& setting : options->settings)
        if (! applyParameterSetting (processor, setting, error))
            return fail (error);

    auto writer = WavWriter::create (*audioFile, input->sampleRate, 2, options->bitsPerSample, error);
    if (writer == nullptr)
        return fail (error);

    RenderSettings settings;
    settings.blockSize = options->blockSize;
    settings.bypass = options->bypass;
    settings.monoInput = options->monoInput;
    settings.tailSeconds = options->tailSeconds;
    // A plug-in may report an endless tail, which could not be converted to a sample count. The
    // cap of 600 s comes to at most 230,400,000 samples at 384 kHz.
    settings.longestTailSeconds = juce::jlimit (0.0, 600.0, processor.getTailLengthSeconds());
    // Progress is shown only on a terminal, so a redirected log stays free of carriage returns.
    settings.progress = isatty (STDERR_FILENO) ? &std::cerr : nullptr;
    const auto result = renderThrough (host, *input, *writer, settings);
    if (! result)
        return fail (audioFile->getWriteError().isNotEmpty() ? audioFile->getWriteError()
                                                             : "cannot write " + audioFile->getDestination().getFullPathName());
    // The writer must finish before the commit, which puts the file in its final place.
    writer->finish();
    if (! audioFile->commit (error))
        return fail (error);
    // The audio is already committed here, so a failure to save the state leaves it in place,
    // though the exit code is 1.
    if (stateFile != nullptr && ! saveStateFile (host, *stateFile, error))
        return fail (error);

    const double rate = input->sampleRate;
    // The tail counts as rendered audio: 10 s of input and 2 s of tail in 0.5 s give a factor of
    // 24.0. The small floor under the elapsed time below prevents a division by zero.
    const double rendered = (double) (result->inputSamples + result->tailSamples) / rate;
    // The floor of -400 dB replaces JUCE's default of -100, so a peak of 0.000001 is shown as -120
    // dBFS. A peak of exactly zero has no level and is called silent.
    std::cout << "rendered " << seconds (result->inputSamples, rate) << " of input and " << result->tail << " to "
              << options->outputPath << " (" << describeFormat (options->bitsPerSample, rate) << "): "
              << (result->peak > 0.0f ? "peak " + juce::String (juce::Decibels::gainToDecibels (result->peak, -400.0f), 2) + " dBFS"
                                      : juce::String ("silent"));
    if (writer->getClippedSamples() > 0)
        std::cout << ", " << writer->getClippedSamples() << " samples clipped at 0 dBFS (32-bit float keeps them)";
    std::cout << ", realtime factor " << juce::String (rendered / std::max (result->seconds, 1e-9), 1) << "x\n";
    return 0;
}
