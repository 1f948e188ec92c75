#include "RenderOptions.h"

#include "RenderError.h"

#include <cmath>
#include <cstdlib>

namespace RenderArguments
{
namespace
{
    [[noreturn]] void fail (const juce::String& message)
    {
        throw RenderError (RenderError::badArguments, message.toStdString());
    }

    double number (const juce::String& option, const juce::String& text)
    {
        // The whole text must be the number: "12abc" or "" are mistakes, not 12 and 0.
        const auto utf8 = text.trim().toStdString();
        char* end = nullptr;
        const auto value = std::strtod (utf8.c_str(), &end);
        if (utf8.empty() || end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            fail (option + " needs a number, got \"" + text + "\"");
        return value;
    }

    double numberInRange (const juce::String& option, const juce::String& text, double low, double high)
    {
        const auto value = number (option, text);
        if (value < low || value > high)
            fail (option + " " + text + " is out of range (" + juce::String (low) + " to " + juce::String (high) + ")");
        return value;
    }

    juce::File defaultPlugin()
    {
#ifdef NIMBO_VST3_BUNDLE
        if (const juce::File built (NIMBO_VST3_BUNDLE); built.exists())
            return built;
#endif
        const auto user = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/Nimbo.vst3");
        if (const juce::File system ("/usr/lib/vst3/Nimbo.vst3"); ! user.exists() && system.exists())
            return system;
        return user;
    }
} // namespace

RenderOptions parse (const juce::StringArray& arguments)
{
    RenderOptions options;
    juce::String outputText, pluginText;

    for (int i = 0; i < arguments.size(); ++i)
    {
        auto argument = arguments[i];
        juce::String inlineValue;
        bool hasInlineValue = false;
        if (argument.startsWith ("--") && argument.contains ("="))
        {
            inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
            argument = argument.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        auto value = [&]() -> juce::String
        {
            if (hasInlineValue)
                return inlineValue;
            if (i + 1 >= arguments.size())
                fail (argument + " needs a value");
            return arguments[++i];
        };
        auto flag = [&]
        {
            if (hasInlineValue)
                fail (argument + " takes no value");
        };

        if (argument == "-h" || argument == "--help")
        {
            flag();
            options.help = true;
        }
        else if (argument == "-o" || argument == "--output")
            outputText = value();
        else if (argument == "-p" || argument == "--preset")
            options.preset = value().trim();
        else if (argument == "-s" || argument == "--set")
        {
            const auto assignment = value();
            const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
            if (! assignment.contains ("=") || id.isEmpty())
                fail ("--set needs ID=VALUE, got \"" + assignment + "\"");
            options.overrides.emplace_back (id, number (id, assignment.fromFirstOccurrenceOf ("=", false, false)));
        }
        else if (argument == "--rate")
            options.sampleRate = numberInRange (argument, value(), 8000.0, 384000.0);
        else if (argument == "--block")
        {
            const auto text = value();
            const auto size = numberInRange (argument, text, 1.0, 8192.0);
            if (size != std::floor (size))
                fail (argument + " needs a whole number of samples, got \"" + text + "\"");
            options.blockSize = (int) size;
        }
        else if (argument == "--tempo")
            options.tempo = numberInRange (argument, value(), 20.0, 999.0);
        else if (argument == "--stopped")
        {
            flag();
            options.playing = false;
        }
        else if (argument == "--length")
            options.lengthSeconds = numberInRange (argument, value(), 0.01, 3600.0);
        else if (argument == "--bits")
        {
            const auto text = value().trim();
            if (text != "24" && text != "32")
                fail ("--bits must be 24 (integer) or 32 (float), got \"" + text + "\"");
            options.floatSamples = text == "32";
        }
        else if (argument == "--quality")
        {
            const auto text = value().trim();
            if (text != "standard" && text != "high")
                fail ("--quality must be standard or high, got \"" + text + "\"");
            options.highQuality = text == "high";
        }
        else if (argument == "--mono")
        {
            flag();
            options.mono = true;
        }
        else if (argument == "--all-presets")
        {
            flag();
            options.allPresets = true;
        }
        else if (argument == "--scale")
            options.scale = juce::File::getCurrentWorkingDirectory().getChildFile (value());
        else if (argument == "--mapping")
            options.mapping = juce::File::getCurrentWorkingDirectory().getChildFile (value());
        else if (argument == "--plugin")
            pluginText = value();
        else if (argument.startsWith ("-") && argument.length() > 1)
            fail ("unknown option " + argument + " (see --help)");
        else if (options.midiFile != juce::File())
            fail ("only one MIDI file can be rendered at a time, got \"" + argument + "\" as well");
        else
            options.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    }

    if (options.allPresets && options.preset.isNotEmpty())
        fail ("--all-presets and --preset cannot be combined");

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    if (outputText.isNotEmpty())
        options.output = cwd.getChildFile (outputText);
    else if (options.allPresets)
        options.output = cwd.getChildFile ("renders");
    else if (options.midiFile != juce::File())
        options.output = cwd.getChildFile (options.midiFile.getFileNameWithoutExtension() + ".wav");
    else
        options.output = cwd.getChildFile ("nimbo-demo.wav");

    options.plugin = pluginText.isNotEmpty() ? cwd.getChildFile (pluginText) : defaultPlugin();
    return options;
}

juce::String usage()
{
    return R"(Usage: nimbo-render [MIDI-FILE] [options]

Plays a MIDI file (type 0 or 1, with its tempo map), or a built-in demo phrase when none is given,
through the NIMBO VST3 instrument and writes a WAV file with a spectrogram and waveform PNG beside it.

  -o, --output PATH     WAV file to write (default: nimbo-demo.wav, or the MIDI file's name);
                        with --all-presets a directory (default: renders)
  -p, --preset NAME|N|FILE
                        factory sound by name or index 0-7, or a user preset file (a path with
                        a "/", or a name ending in .nimbopreset) (default: a fresh instance's, Nimbo Lead)
  -s, --set ID=VALUE    set a parameter by ID to a plain value, e.g. cutoff=1200 (repeatable)
      --all-presets     render once per factory sound into the output directory
      --rate HZ         sample rate, 8000-384000 (default 48000)
      --block N         block size in samples, 1-8192 (default 512)
      --tempo BPM       play at this tempo, replacing the file's tempo map (default: the file's, or 120)
      --stopped         report the host transport as stopped (the arpeggiator then runs on its own clock)
      --length SECONDS  exact length (default: the notes plus the instrument's tail, trimmed at silence)
      --bits 24|32      24-bit integer or 32-bit float samples (default 24)
      --quality standard|high
                        the instrument's output quality (default standard)
      --scale FILE      play in the tuning of a Scala scale file (.scl)
      --mapping FILE    with a Scala keyboard mapping (.kbm): which key plays which degree, and
                        the reference key's frequency (with no --scale, of twelve equal steps)
      --mono            one channel instead of two
      --plugin PATH     the VST3 bundle to host (default: the one this build made, else
                        ~/.vst3/Nimbo.vst3, else /usr/lib/vst3/Nimbo.vst3)
  -h, --help            show this text

Exit status: 0 done, 2 bad arguments or tuning files, 3 unreadable MIDI file, 4 output not writable,
5 plug-in did not load, 6 the instrument produced non-finite samples.
)";
}
} // namespace RenderArguments
