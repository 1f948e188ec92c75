#include "DemoPhrase.h"
#include "HostedInstrument.h"
#include "MidiFileInput.h"
#include "OutputFiles.h"
#include "RenderError.h"
#include "RenderOptions.h"
#include "RenderPicture.h"
#include "RenderSummary.h"
#include "Renderer.h"
#include "WavOutput.h"
#include "presets/PresetFile.h"
#include "tuning/TuningFile.h"

#include <iostream>
#include <optional>

namespace
{
constexpr double maxSeconds = 3600.0; // keeps a whole render in memory and its sample count in an int

struct Job
{
    int preset; // -1: the sound of a fresh instance
    juce::File wav;
};

juce::String fileNameFor (int index, const juce::String& presetName)
{
    auto slug = presetName.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 -").trim();
    return juce::String (index) + "-" + slug.replaceCharacter (' ', '-') + ".wav";
}

juce::String shown (const juce::File& file)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    return file.isAChildOf (cwd) ? file.getRelativePathFrom (cwd) : file.getFullPathName();
}

// A --preset naming a path or a preset file is read as the editor reads it; a file that cannot be used
// is an argument error, as an unknown name is.
std::optional<Presets::Preset> presetFileNamed (const juce::String& argument)
{
    if (! argument.containsChar ('/') && ! argument.endsWithIgnoreCase (PresetFile::extension))
        return std::nullopt;

    auto read = PresetFile::read (juce::File::getCurrentWorkingDirectory().getChildFile (argument), Params::table());
    if (! read.preset.has_value())
        throw RenderError (RenderError::badArguments, ("unknown preset \"" + argument + "\": " + read.error).toStdString());
    if (read.preset->name.isEmpty())
        read.preset->name = juce::File::getCurrentWorkingDirectory().getChildFile (argument).getFileNameWithoutExtension();
    return read.preset;
}

struct TuningTexts
{
    juce::String scale, mapping;
};

// Each file read as the editor reads it; one that cannot be used is an argument error.
TuningTexts tuningFiles (const RenderOptions& options)
{
    const auto text = [] (const juce::File& file, TuningFile::Read (*read) (const juce::File&)) -> juce::String
    {
        if (file == juce::File())
            return {};
        const auto result = read (file);
        if (result.error.isNotEmpty())
            throw RenderError (RenderError::badArguments, (shown (file) + ": " + result.error).toStdString());
        return result.text;
    };
    return { text (options.scale, TuningFile::readScale), text (options.mapping, TuningFile::readMapping) };
}

// Preset first, then the overrides on top, as a user would pick a sound and then tweak it.
void configure (HostedInstrument& instrument, const RenderOptions& options, int preset,
                const std::optional<Presets::Preset>& presetFile, const TuningTexts& tuning)
{
    if (preset >= 0)
        instrument.selectPreset (preset);
    if (presetFile.has_value())
        instrument.applyPreset (*presetFile);
    for (const auto& [id, value] : options.overrides)
        instrument.setParameter (id, value);
    if (options.highQuality)
        instrument.setQuality (InstanceSettings::Quality::high);
    if (tuning.scale.isNotEmpty() || tuning.mapping.isNotEmpty())
        instrument.setTuning (tuning.scale, tuning.mapping);
}

// Returns false when the instrument produced non-finite samples (the files are still written, to look at).
bool renderJob (HostedInstrument& instrument, const RenderOptions& options, const NotePlan& plan, const Job& job,
                const juce::String& presetName)
{
    const auto label = plan.name + ", " + presetName;
    const auto result = Renderer::render (instrument, plan, options.sampleRate, options.blockSize, options.playing,
                                          options.lengthSeconds, label);
    const auto summary = RenderSummary::measure (result.audio, result.sampleRate, result.cpuSeconds);

    const auto picture = RenderPicture::draw (result.audio, result.sampleRate, "NIMBO  |  " + label, summary.figures());
    RenderPicture::write (job.wav.withFileExtension ("png"), picture);
    WavOutput::write (job.wav, result.audio, result.sampleRate, options.floatSamples);

    std::cout << shown (job.wav) << "  [" << presetName << "]  " << summary.figures() << std::endl;
    return summary.nonFinite == 0;
}

int run (const juce::StringArray& arguments)
{
    const auto options = RenderArguments::parse (arguments);
    if (options.help)
    {
        std::cout << RenderArguments::usage();
        return 0;
    }

    auto plan = options.midiFile == juce::File() ? DemoPhrase::create (options.tempo.value_or (120.0))
                                                 : MidiFileInput::load (options.midiFile);
    if (options.tempo.has_value())
        plan.tempo = TempoMap (*options.tempo);
    if (plan.endSeconds() > maxSeconds)
        throw RenderError (RenderError::badMidi, (plan.name + " lasts " + juce::String (plan.endSeconds(), 0)
                                                  + " s; at most an hour can be rendered").toStdString());

    const auto tuning = tuningFiles (options);
    auto instrument = std::make_unique<HostedInstrument> (options.plugin, options.sampleRate, options.blockSize, options.mono);
    const auto presetNames = instrument->presetNames();

    const auto presetFile = presetFileNamed (options.preset);
    std::vector<Job> jobs;
    if (options.allPresets)
        for (int i = 0; i < presetNames.size(); ++i)
            jobs.push_back ({ i, options.output.getChildFile (fileNameFor (i, presetNames[i])) });
    else
        jobs.push_back ({ options.preset.isEmpty() || presetFile.has_value() ? -1 : instrument->findPreset (options.preset),
                          options.output });

    // Everything the user typed is checked before the first file is touched.
    configure (*instrument, options, jobs.front().preset, presetFile, tuning);
    if (options.allPresets)
        OutputFiles::checkWritableFolder (options.output);
    else
        OutputFiles::checkWritable (options.output);

    bool allFinite = true;
    for (const auto& job : jobs)
    {
        // Each render starts from a fresh instance, since a preset only changes what it lists.
        if (instrument == nullptr)
        {
            instrument = std::make_unique<HostedInstrument> (options.plugin, options.sampleRate, options.blockSize, options.mono);
            configure (*instrument, options, job.preset, presetFile, tuning);
        }
        const auto presetName = job.preset >= 0 ? presetNames[job.preset]
                              : presetFile.has_value() ? presetFile->name
                                                       : juce::String ("default sound");
        allFinite = renderJob (*instrument, options, plan, job, presetName) && allFinite;
        instrument.reset();
    }

    if (! allFinite)
        throw RenderError (RenderError::badAudio, "the instrument produced non-finite samples (see the summary)");
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Hosting and drawing need the framework's message manager, but no display.
    juce::ScopedJuceInitialiser_GUI framework;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        return run (arguments);
    }
    catch (const RenderError& error)
    {
        std::cerr << "nimbo-render: " << error.what() << std::endl;
        return error.kind;
    }
}
