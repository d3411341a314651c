/*
 * Turns the words of the command line into a RenderOptions value and resolves factory presets. The
 * parser walks the arguments once: an option with a value consumes the word after it, and words
 * that are no option are set aside as file names. Which of these is the input and which the output
 * is settled only after the loop, because -o may stand before or after them. The first mistake
 * ends parsing with nullopt and its message in error. No file is opened here, and --set texts are
 * passed on unread.
 */
#include "RenderOptions.h"

#include "presets/FactoryPresets.h"

// The limits and defaults quoted here are plain text: the preset range, the block size and the
// sample rates must be changed by hand along with the constants they repeat.
const char* const renderUsage =
    "usage: lumaveil-render [options] -o out.wav [in.wav]\n"
    "       lumaveil-render [options] in.wav out.wav\n"
    "Renders audio through the LUMAVEIL processor as a host does (built-in demo signal without in.wav).\n"
    "The output is replaced only once it is completely written; the input is never overwritten.\n"
    "  -o, --output FILE   the WAV file to write\n"
    "  --bits N            32 (float, default), or 24 or 16 for integer PCM (samples beyond 0 dBFS clip)\n"
    "  --preset P          load a factory preset (index 0..22, name or Folder/Name) before any --set\n"
    "  --set id=value      set a parameter in the units --list-params gives (switch 0/1, choice index or name)\n"
    "  --block N           block size (default 512)\n"
    "  --rate HZ           sample rate of the demo signal, 8000..384000 (default 48000); a file keeps its own\n"
    "  --tail SECONDS      render exactly this long after the input (default: until the output has stayed\n"
    "                      below -90 dBFS for 0.5 s, at most the plug-in's tail length)\n"
    "  --bypass            host bypass\n"
    "  --mono-input        mono input bus (a stereo file is mixed down)\n"
    "  --state FILE        restore a saved state of any schema (XML text or the framework's binary form)\n"
    "  --save-state FILE   write the state as XML after rendering\n"
    "  --list-params       list the parameters with their units and meaning\n"
    "  --list-presets      list the factory presets\n"
    "  --info              plug-in name, latency, tail and buses\n";

namespace
{
// getDoubleValue cannot report failure and gives 0 for text without a number, so "abc" would pass
// as a valid --tail of 0. The character filter refuses such words first, "nan" among them, which
// would otherwise slip through range comparisons that are false for it.
std::optional<double> number (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.+-eE"))
        return std::nullopt;
    return trimmed.getDoubleValue();
}
} // namespace

// Text made of digits alone is taken as an index and never falls through to the name search. With
// 23 presets "7" gives 7, while "23" gives nullopt, and so does "007" because of its three digits.
std::optional<int> findFactoryPreset (const juce::String& text)
{
    const auto wanted = text.trim();
    // The test for emptiness is needed because containsOnly holds for an empty string, which would
    // then read as index 0.
    if (wanted.isNotEmpty() && wanted.containsOnly ("0123456789"))
    {
        // Two digits at most, so a long number cannot overflow into the table.
        const int index = wanted.length() <= 2 ? wanted.getIntValue() : numFactoryPresets;
        return index < numFactoryPresets ? std::optional (index) : std::nullopt;
    }
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto name = juce::String::fromUTF8 (factoryPresets[(size_t) i].name);
        const auto folder = juce::String::fromUTF8 (presetFolders[(size_t) i]);
        // A preset without a folder matches by its bare name only; otherwise "/Name" would be
        // accepted too. If two presets share a name, the first in the table wins, and the folder
        // form tells them apart.
        if (wanted.equalsIgnoreCase (name) || (folder.isNotEmpty() && wanted.equalsIgnoreCase (folder + "/" + name)))
            return i;
    }
    return std::nullopt;
}

// Repeated options overwrite the earlier value, except --set, which accumulates, and the output
// file, which may be given once.
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& args, juce::String& error)
{
    RenderOptions options;
    juce::StringArray positional;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Moves the loop's own index, so the consumed word is not looked at again as an option. It
        // takes the next word whatever it looks like: "--tail -1" reaches the range check as -1
        // instead of failing as an unknown option.
        auto value = [&]() -> std::optional<juce::String>
        {
            if (i + 1 >= args.size())
            {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // Both bounds are included, so with a low bound of 0 a zero is accepted. On nullopt the
        // error is already set, either for a missing value or for one out of range.
        auto positive = [&] (double low, double high) -> std::optional<double>
        {
            const auto text = value();
            if (! text)
                return std::nullopt;
            const auto n = number (*text);
            if (! n || *n < low || *n > high)
            {
                error = arg + " takes a number from " + juce::String (low) + " to " + juce::String (high);
                return std::nullopt;
            }
            return n;
        };

        if (arg == "--set")
        {
            const auto text = value();
            if (! text)
                return std::nullopt;
            options.settings.add (*text);
        }
        else if (arg == "--preset")
        {
            const auto text = value();
            if (! text)
                return std::nullopt;
            const auto index = findFactoryPreset (*text);
            if (! index)
            {
                error = "no factory preset " + text->quoted() + " (see --list-presets)";
                return std::nullopt;
            }
            options.presetIndex = *index;
        }
        else if (arg == "-o" || arg == "--output")
        {
            const auto text = value();
            if (! text)
                return std::nullopt;
            // An empty name is refused because an empty outputPath stands for "none given" after
            // the loop.
            if (options.outputPath.isNotEmpty() || text->isEmpty())
            {
                error = options.outputPath.isNotEmpty() ? "more than one output file given" : arg + " needs a file name";
                return std::nullopt;
            }
            options.outputPath = *text;
        }
        else if (arg == "--bits")
        {
            const auto text = value();
            if (! text)
                return std::nullopt;
            // Compared as text, so "24.0" is refused although its value would fit.
            const auto bits = text->trim();
            if (bits != "16" && bits != "24" && bits != "32")
            {
                error = "--bits takes 16, 24 or 32 (float)";
                return std::nullopt;
            }
            options.bitsPerSample = bits.getIntValue();
        }
        else if (arg == "--block")
        {
            const auto n = positive (1, 65536);
            // The range check lets fractions through, so 512.5 is caught here, while "5e2" passes
            // as 500. The message set here replaces the one the lambda left.
            if (! n || ! juce::exactlyEqual (*n, std::floor (*n)))
            {
                error = "--block takes a whole number from 1 to 65536";
                return std::nullopt;
            }
            options.blockSize = (int) *n;
        }
        else if (arg == "--rate")
        {
            const auto n = positive (lowestSampleRate, highestSampleRate);
            if (! n)
                return std::nullopt;
            options.sampleRate = *n;
        }
        else if (arg == "--tail")
        {
            // Zero is a real choice, a render without tail. It stays distinct from an absent
            // option because the field is an optional.
            const auto n = positive (0, 600);
            if (! n)
                return std::nullopt;
            options.tailSeconds = *n;
        }
        else if (arg == "--state" || arg == "--save-state")
        {
            const auto text = value();
            if (! text)
                return std::nullopt;
            (arg == "--state" ? options.statePath : options.saveStatePath) = *text;
        }
        else if (arg == "--bypass")
            options.bypass = true;
        else if (arg == "--mono-input")
            options.monoInput = true;
        else if (arg == "--list-params")
            options.listParams = true;
        else if (arg == "--list-presets")
            options.listPresets = true;
        else if (arg == "--info")
            options.info = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg.startsWith ("-") && arg != "-")
        {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        else
            positional.add (arg);
    }

    // One file alone is always the input: a file that exists is never taken for the output by surprise.
    const bool listingOnly = options.listParams || options.listPresets || options.info || options.help;
    // An empty outputPath can leave this block only with a listing option and no file, as in
    // "--info" alone; the caller takes that as nothing to render. "--info in.wav" is still an
    // error.
    if (options.outputPath.isEmpty())
    {
        if (positional.size() == 2)
        {
            options.inputPath = positional[0];
            options.outputPath = positional[1];
        }
        else if (positional.size() > 2)
        {
            error = "too many files: give in.wav out.wav, or -o out.wav [in.wav]";
            return std::nullopt;
        }
        else if (positional.size() == 1 || ! listingOnly)
        {
            error = positional.isEmpty() ? "no output file given: name it with -o FILE"
                                         : "no output file given: " + positional[0].quoted()
                                               + " is read as the input; name the output with -o FILE";
            return std::nullopt;
        }
    }
    else if (positional.size() > 1)
    {
        error = "too many files: with -o give at most one input file";
        return std::nullopt;
    }
    else if (positional.size() == 1)
        options.inputPath = positional[0];
    return options;
}
