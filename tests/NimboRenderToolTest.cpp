#include "AudioMeasure.h"
#include "RenderToolRun.h"
#include "ScopedVariable.h"
#include "presets/FactorySounds.h"
#include "presets/PresetFile.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <sys/stat.h>

// nimbo-render run as a user runs it: a separate process, judged by its exit status, what it prints
// and the files it leaves.
namespace
{
struct MidiNote
{
    double start;  // quarter notes
    double length; // quarter notes
};

class RenderTool : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (dir.isDirectory()); }

    static ToolRun run (const juce::StringArray& arguments) { return ToolRun::of (arguments); }

    // Tempo changes as (quarter note, BPM); notes on key 60 at full velocity.
    juce::File writeMidi (const juce::String& name, int type, const std::vector<std::pair<double, double>>& tempos,
                          const std::vector<MidiNote>& notes)
    {
        constexpr int ticks = 960;
        juce::MidiMessageSequence tempoTrack, noteTrack;
        for (const auto& [ppq, bpm] : tempos)
            tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60e6 / bpm)), ppq * ticks);
        for (const auto& note : notes)
        {
            noteTrack.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), note.start * ticks);
            noteTrack.addEvent (juce::MidiMessage::noteOff (1, 60), (note.start + note.length) * ticks);
        }

        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (ticks);
        if (type == 0)
        {
            tempoTrack.addSequence (noteTrack, 0.0);
            tempoTrack.sort();
            midi.addTrack (tempoTrack);
        }
        else
        {
            midi.addTrack (tempoTrack);
            midi.addTrack (noteTrack);
        }

        const auto file = dir.getChildFile (name);
        file.deleteFile(); // the stream would append to an earlier file of that name
        juce::FileOutputStream stream (file);
        EXPECT_TRUE (stream.openedOk() && midi.writeTo (stream, type));
        return file;
    }

    // A standard MIDI file written byte by byte, for what the framework's writer never makes.
    juce::File writeBytes (const juce::String& name, const std::vector<juce::uint8>& bytes)
    {
        const auto file = dir.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    // What a hostile user leaves where a file should be: a link to a device, a pipe.
    void linkTo (const char* target, const juce::String& name)
    {
        std::filesystem::create_symlink (target, dir.getChildFile (name).getFullPathName().toStdString());
    }

    void pipe (const juce::String& name) { EXPECT_EQ (::mkfifo (dir.getChildFile (name).getFullPathName().toRawUTF8(), 0600), 0); }

    juce::Array<juce::File> writtenFiles() const
    {
        auto files = dir.findChildFiles (juce::File::findFiles, true, "*.wav;*.png");
        return files;
    }

    const ScratchFolder scratch { "nimbo-render-test" };
    const juce::File& dir = scratch.file;
};

std::vector<juce::uint8> chunk (const char* id, const std::vector<juce::uint8>& body)
{
    std::vector<juce::uint8> bytes (id, id + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back ((juce::uint8) (body.size() >> shift));
    bytes.insert (bytes.end(), body.begin(), body.end());
    return bytes;
}

// A header of one track at the given division, then the chunks given.
std::vector<juce::uint8> midiFile (juce::uint8 divisionHigh, juce::uint8 divisionLow, const std::vector<std::vector<juce::uint8>>& chunks)
{
    auto bytes = chunk ("MThd", { 0, 0, 0, 1, divisionHigh, divisionLow });
    for (const auto& c : chunks)
        bytes.insert (bytes.end(), c.begin(), c.end());
    return bytes;
}

// Key 60 struck at tick 0 and released after a quarter note at 96 ticks, then the track's end.
const std::vector<juce::uint8> oneNote { 0x00, 0x90, 0x3c, 0x7f, 0x60, 0x80, 0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00 };

std::vector<juce::uint8> operator+ (std::vector<juce::uint8> a, const std::vector<juce::uint8>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

float peakDb (const juce::AudioBuffer<float>& audio)
{
    return juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples()), -200.0f);
}

int countNonFinite (const juce::AudioBuffer<float>& audio)
{
    int count = 0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            count += std::isfinite (audio.getSample (ch, i)) ? 0 : 1;
    return count;
}

// Sample positions where sound starts after at least gapSamples of silence.
std::vector<int> onsets (const juce::AudioBuffer<float>& audio, int gapSamples)
{
    std::vector<int> found;
    int quietRun = gapSamples;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        float level = 0.0f;
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            level = std::max (level, std::abs (audio.getSample (ch, i)));
        if (level > 1.0e-3f && quietRun >= gapSamples)
            found.push_back (i);
        quietRun = level < 1.0e-4f ? quietRun + 1 : 0;
    }
    return found;
}

// The amplitude release of a factory sound, or the instrument's default when the sound keeps it.
double releaseSeconds (const Presets::Preset& preset)
{
    for (const auto& [id, value] : preset.values)
        if (id == "arel")
            return value;
    return 0.35;
}
} // namespace

TEST_F (RenderTool, DemoRendersForEveryFactorySound)
{
    constexpr double phraseSeconds = 4.0; // two bars at 120 BPM
    const auto result = run ({ "--all-presets", "--bits", "32", "-o", dir.getChildFile ("all").getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto& presets = Presets::getFactoryPresets();
    const auto lines = juce::StringArray::fromLines (result.output.trim());
    ASSERT_EQ (lines.size(), (int) presets.size()) << result.output;

    const auto files = dir.getChildFile ("all").findChildFiles (juce::File::findFiles, false, "*.wav");
    ASSERT_EQ (files.size(), (int) presets.size());
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = presets[i];
        SCOPED_TRACE (preset.name.toStdString());
        const auto name = juce::String ((int) i) + "-" + preset.name.toLowerCase().replaceCharacter (' ', '-');
        const auto wavFile = dir.getChildFile ("all/" + name + ".wav");
        ASSERT_TRUE (wavFile.existsAsFile());
        EXPECT_TRUE (lines[(int) i].contains (name + ".wav") && lines[(int) i].contains (preset.name)) << lines[(int) i];

        const auto wav = readWav (wavFile);
        EXPECT_EQ (wav.sampleRate, 48000.0);
        EXPECT_EQ (wav.audio.getNumChannels(), 2);
        EXPECT_TRUE (wav.floatSamples);
        EXPECT_EQ (countNonFinite (wav.audio), 0);
        EXPECT_GT (peakDb (wav.audio), -30.0f);

        // The phrase, then the release of its last notes, then nothing: the tail is cut where it falls silent.
        const auto seconds = wav.audio.getNumSamples() / wav.sampleRate;
        EXPECT_GE (seconds, phraseSeconds + 0.9 * releaseSeconds (preset));
        EXPECT_LE (seconds, phraseSeconds + releaseSeconds (preset) + 0.05);

        const auto picture = juce::ImageFileFormat::loadFrom (wavFile.withFileExtension ("png"));
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 1200);
        EXPECT_EQ (picture.getHeight(), 640);
    }
}

TEST_F (RenderTool, LengthRateChannelsAndSampleFormatAsAsked)
{
    const struct
    {
        juce::StringArray arguments;
        int frames;
        int channels;
        double sampleRate;
        unsigned int bits;
    } cases[] = {
        { { "--length", "1.5", "--rate", "44100", "--block", "100" }, 66150, 2, 44100.0, 24 },
        { { "--length", "0.25", "--rate", "96000", "--mono", "--bits", "32" }, 24000, 1, 96000.0, 32 },
        { { "--length", "2", "--block", "1", "--rate", "8000" }, 16000, 2, 8000.0, 24 },
        { { "--length", "3", "--stopped", "--set", "arpon=1" }, 144000, 2, 48000.0, 24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" ").toStdString());
        const auto file = dir.getChildFile ("out.wav");
        auto arguments = c.arguments;
        arguments.addArray ({ "-o", file.getFullPathName() });

        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto wav = readWav (file);
        EXPECT_EQ (wav.audio.getNumSamples(), c.frames);
        EXPECT_EQ (wav.audio.getNumChannels(), c.channels);
        EXPECT_EQ (wav.sampleRate, c.sampleRate);
        EXPECT_EQ (wav.bits, c.bits);
        EXPECT_GT (peakDb (wav.audio), -30.0f);
        EXPECT_TRUE (file.withFileExtension ("png").existsAsFile());
    }
}

// The same demo in both qualities: both sound, but not the same samples.
TEST_F (RenderTool, QualityAsAsked)
{
    std::vector<juce::AudioBuffer<float>> renders;
    for (const auto* quality : { "standard", "high" })
    {
        const auto file = dir.getChildFile (juce::String (quality) + ".wav");
        const auto result = run ({ "--quality", quality, "--length", "2", "--bits", "32", "-o", file.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        renders.push_back (readWav (file).audio);
    }
    EXPECT_GT (peakDb (renders[1]), -30.0f);
    EXPECT_GT (AudioMeasure::largestDifference (renders[1], renders[0]), 1.0e-3f);
}

TEST_F (RenderTool, NotesLandWhereTheTempoMapPutsThem)
{
    // 120 BPM for four beats, then 60: beats 0, 2, 4, 5 and 6 fall at 0, 1, 2, 3 and 4 seconds.
    const std::vector<std::pair<double, double>> tempoChange { { 0.0, 120.0 }, { 4.0, 60.0 } };
    const std::vector<MidiNote> shortNotes { { 0, 0.25 }, { 2, 0.25 }, { 4, 0.25 }, { 5, 0.25 }, { 6, 0.25 } };
    const juce::StringArray percussive { "--set", "aatk=0.001", "--set", "arel=0.001", "--set", "fmode=0" };

    const struct
    {
        const char* what;
        int type;
        std::vector<std::pair<double, double>> tempos;
        std::vector<MidiNote> notes;
        juce::StringArray arguments;
        std::vector<double> expectedSeconds;
    } cases[] = {
        { "type 1, tempo change", 1, tempoChange, shortNotes, {}, { 0, 1, 2, 3, 4 } },
        { "type 0, tempo change", 0, tempoChange, shortNotes, {}, { 0, 1, 2, 3, 4 } },
        { "--tempo replaces the map", 1, tempoChange, shortNotes, { "--tempo", "240" }, { 0, 0.5, 1, 1.25, 1.5 } },
        { "no tempo event means 120", 1, {}, shortNotes, {}, { 0, 1, 2, 2.5, 3 } },
        // One held note: the arpeggiator repeats it on every quarter-note grid line of the transport,
        // the start's own line included.
        { "arpeggio follows --tempo", 1, {}, { { 0, 4.5 } },
          { "--tempo", "60", "--set", "arpon=1", "--set", "arprate=0", "--set", "arpgate=0.5" }, { 0, 1, 2, 3, 4 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto midi = writeMidi ("notes.mid", c.type, c.tempos, c.notes);
        const auto wavFile = dir.getChildFile ("notes.wav");
        auto arguments = c.arguments;
        arguments.addArray (percussive);
        arguments.addArray ({ midi.getFullPathName(), "--bits", "32", "-o", wavFile.getFullPathName() });

        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto wav = readWav (wavFile);
        ASSERT_EQ (wav.sampleRate, 48000.0);

        const auto found = onsets (wav.audio, 2000);
        juce::StringArray foundText;
        for (const auto position : found)
            foundText.add (juce::String (position));
        ASSERT_EQ (found.size(), c.expectedSeconds.size()) << "onsets at " << foundText.joinIntoString (", ");
        for (size_t i = 0; i < found.size(); ++i)
            // The synthesiser starts an event up to 31 samples early, at the start of its sub-block.
            EXPECT_NEAR (found[i], c.expectedSeconds[i] * 48000.0, 48.0) << "note " << i;
    }
}

TEST_F (RenderTool, BadInputGetsOneLineAnExitStatusAndNoFile)
{
    dir.getChildFile ("garbage.mid").replaceWithText ("this is not a MIDI file\n");
    writeMidi ("empty.mid", 1, { { 0.0, 100.0 } }, {});
    {
        const auto whole = writeMidi ("truncated.mid", 1, { { 0.0, 100.0 } }, { { 0, 1 }, { 1, 1 }, { 2, 1 } });
        juce::MemoryBlock bytes;
        ASSERT_TRUE (whole.loadFileAsData (bytes));
        ASSERT_TRUE (whole.replaceWithData (bytes.getData(), bytes.getSize() - 10));
    }
    dir.getChildFile ("blocker").replaceWithText ("a file where a folder should be");
    dir.getChildFile ("folder.wav").createDirectory();
    const auto fakeBundle = dir.getChildFile ("Fake.vst3/Contents/x86_64-linux/Fake.so");
    fakeBundle.getParentDirectory().createDirectory();
    fakeBundle.replaceWithText ("not a shared library");
    dir.getChildFile ("damaged.nimbopreset").replaceWithText ("<NIMBO_PRESET version=\"1\"><PARAM id=\"cutoff\"");
    dir.getChildFile ("newer.nimbopreset").replaceWithText ("<NIMBO_PRESET version=\"9\"/>");
    dir.getChildFile ("deep.nimbopreset").replaceWithText ("<NIMBO_PRESET version=\"1\">" + juce::String::repeatedString ("<a>", 50000)
                                                           + juce::String::repeatedString ("</a>", 50000) + "</NIMBO_PRESET>");
    {
        // 100 MB, sparse, so the test writes almost nothing.
        juce::FileOutputStream huge (dir.getChildFile ("huge.nimbopreset"));
        ASSERT_TRUE (huge.openedOk() && huge.setPosition (100 << 20) && huge.writeByte ('>'));
    }
    const char binary[] = { '\x7f', 'E', 'L', 'F', '\0', '\xff', '\x01', '<', '\0' };
    dir.getChildFile ("binary.nimbopreset").replaceWithData (binary, sizeof (binary));
    dir.getChildFile ("entity.nimbopreset").replaceWithText ("<!DOCTYPE X [<!ENTITY a \"&a;\">]><NIMBO_PRESET version=\"1\" name=\"&a;\"/>");
    dir.getChildFile ("hidden-deep.nimbopreset").replaceWithText ("<x=\">" + juce::String::repeatedString ("<a>", 30000));
    dir.getChildFile ("misclosed.nimbopreset").replaceWithText ("<NIMBO_PRESET version=\"1\"></OTHER>");
    const char notUtf8[] = "<NIMBO_PRESET version=\"1\" name=\"\xff\xfe\xc3\"/>";
    dir.getChildFile ("not-utf8.nimbopreset").replaceWithData (notUtf8, sizeof (notUtf8) - 1);
    linkTo ("/dev/zero", "zero.nimbopreset");
    pipe ("pipe.nimbopreset");
    linkTo ("/dev/urandom", "random.scl");
    pipe ("pipe.scl");
    linkTo ("/dev/zero", "zero.mid");
    pipe ("pipe.mid");
    writeBytes ("no-ticks.mid", midiFile (0xe7, 0x00, { chunk ("MTrk", oneNote) })); // 25 frames a second, no ticks in a frame
    writeBytes ("no-frames.mid", midiFile (0x80, 0x28, { chunk ("MTrk", oneNote) }));

    const struct
    {
        juce::StringArray arguments; // {dir} stands for the test's folder
        int exitCode;
        const char* message;
    } cases[] = {
        { { "{dir}/missing.mid" }, 3, "no such MIDI file" },
        { { "{dir}/garbage.mid" }, 3, "is damaged or not a standard MIDI file" },
        { { "{dir}/truncated.mid" }, 3, "is damaged or not a standard MIDI file" },
        { { "{dir}/empty.mid" }, 3, "has no notes to play" },
        { { "--preset", "Nonexistent" }, 2, "unknown preset \"Nonexistent\"; the presets are: Nimbo Lead, FM Growl" },
        { { "--preset", "8" }, 2, "preset index 8 is out of range (0 to 7)" },
        { { "--preset", "{dir}/missing.nimbopreset" }, 2, "missing.nimbopreset\": the file does not exist" },
        { { "--preset", "{dir}/damaged.nimbopreset" }, 2, "damaged.nimbopreset\": the file is damaged" },
        { { "--preset", "{dir}/newer.nimbopreset" }, 2, "newer.nimbopreset\": the preset was saved by a newer NIMBO" },
        { { "--preset", "{dir}/deep.nimbopreset" }, 2, "deep.nimbopreset\": the file is damaged (its elements are nested too deeply)" },
        { { "--preset", "{dir}/huge.nimbopreset" }, 2, "huge.nimbopreset\": the file is too large to be a preset" },
        { { "--preset", "{dir}/binary.nimbopreset" }, 2, "binary.nimbopreset\": the file is damaged or not a preset" },
        { { "--preset", "{dir}" }, 2, "\": it is a folder, not a file" },
        { { "--preset", "{dir}/zero.nimbopreset" }, 2, "zero.nimbopreset\": it is a device, not a file" },
        { { "--preset", "{dir}/pipe.nimbopreset" }, 2, "pipe.nimbopreset\": it is a pipe, not a file" },
        { { "--preset", "{dir}/entity.nimbopreset" }, 2, "entity.nimbopreset\": the file is damaged (it declares a document type, which no NIMBO file has)" },
        { { "--preset", "{dir}/hidden-deep.nimbopreset" }, 2, "hidden-deep.nimbopreset\": the file is damaged or not a preset (no readable XML: not well-formed (invalid token) at line 1)" },
        { { "--preset", "{dir}/misclosed.nimbopreset" }, 2, "misclosed.nimbopreset\": the file is damaged or not a preset (no readable XML: mismatched tag at line 1)" },
        { { "--preset", "{dir}/not-utf8.nimbopreset" }, 2, "not-utf8.nimbopreset\": the file is damaged (its text is not UTF-8)" },
        { { "--scale", "{dir}/random.scl" }, 2, "random.scl: it is a device, not a file" },
        { { "--scale", "{dir}/pipe.scl" }, 2, "pipe.scl: it is a pipe, not a file" },
        { { "--scale", "{dir}" }, 2, ": it is a folder, not a file" },
        { { "{dir}/zero.mid" }, 3, "zero.mid: it is a device, not a file" },
        { { "{dir}/pipe.mid" }, 3, "pipe.mid: it is a pipe, not a file" },
        { { "{dir}/no-ticks.mid" }, 3, "no-ticks.mid: has a time code of no ticks a frame" },
        { { "{dir}/no-frames.mid" }, 3, "no-frames.mid: has a time code of 128 frames a second; only 24, 25, 29 and 30 exist" },
        { { "--set", "wobble=1" }, 2, "unknown parameter \"wobble\"" },
        { { "--set", "cutoff=50000" }, 2, "cutoff = 50000 is out of range (20 to 20000)" },
        { { "--set", "unison=0" }, 2, "unison = 0 is out of range (1 to 5)" },
        { { "--set", "cutoff=loud" }, 2, "cutoff needs a number, got \"loud\"" },
        { { "--set", "cutoff" }, 2, "--set needs ID=VALUE" },
        { { "--rate", "1000" }, 2, "--rate 1000 is out of range (8000 to 384000)" },
        { { "--block", "0" }, 2, "--block 0 is out of range (1 to 8192)" },
        { { "--bits", "16" }, 2, "--bits must be 24 (integer) or 32 (float)" },
        { { "--quality", "best" }, 2, "--quality must be standard or high" },
        { { "--length" }, 2, "--length needs a value" },
        { { "--frobnicate" }, 2, "unknown option --frobnicate" },
        { { "-o", "{dir}/blocker/out.wav" }, 4, "cannot write" },
        { { "-o", "{dir}/folder.wav" }, 4, "it is a folder" },
        { { "--all-presets", "-o", "{dir}/blocker" }, 4, "a file of that name is in the way" },
        { { "--plugin", "{dir}/Missing.vst3" }, 5, "no such VST3 bundle" },
        { { "--plugin", "{dir}/Fake.vst3" }, 5, "does not load as a VST3 plug-in" },
    };

    for (const auto& c : cases)
    {
        // The default output goes first, so a case that ends in an option still lacks its value.
        juce::StringArray arguments;
        if (! c.arguments.contains ("-o"))
            arguments.addArray ({ "-o", "{dir}/out.wav" });
        arguments.addArray (c.arguments);
        for (auto& a : arguments)
            a = a.replace ("{dir}", dir.getFullPathName());
        SCOPED_TRACE (arguments.joinIntoString (" ").toStdString());

        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, c.exitCode);
        const auto lines = juce::StringArray::fromLines (result.output.trim());
        EXPECT_EQ (lines.size(), 1) << result.output;
        EXPECT_TRUE (lines[0].startsWith ("nimbo-render: ") && lines[0].contains (c.message)) << result.output;
        EXPECT_TRUE (writtenFiles().isEmpty()) << writtenFiles()[0].getFullPathName();
        EXPECT_EQ (dir.findChildFiles (juce::File::findFiles, true, "*temp*").size(), 0);
    }
}

// Standard MIDI files that use what the format allows and the framework's reader misreads: each plays
// its notes where they lie.
TEST_F (RenderTool, StandardMidiFilesPlayTheirNotes)
{
    // Key 60 at 0 and 1 s in time code of 25 frames a second and 40 ticks a frame: 1000 ticks a second.
    const std::vector<juce::uint8> timeCodeNotes { 0x00, 0x90, 0x3c, 0x7f, 0x81, 0x7a, 0x80, 0x3c, 0x00, 0x85, 0x6e, 0x90, 0x3c,
                                                   0x7f, 0x81, 0x7a, 0x80, 0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00 };
    // A system exclusive message in two packets, the second a continuation (F7), then the note.
    const std::vector<juce::uint8> sysexInPackets { 0x00, 0xf0, 0x03, 0x43, 0x12, 0x00, 0x00, 0xf7, 0x02, 0x10, 0xf7 };
    // 100,000 controller messages on the first tick (running status), then the note a second later.
    std::vector<juce::uint8> crowdedTick { 0x00, 0xb0, 0x01, 0x00 };
    for (int i = 1; i < 100000; ++i)
        crowdedTick.insert (crowdedTick.end(), { 0x00, 0x01, (juce::uint8) (i & 0x7f) });
    crowdedTick.insert (crowdedTick.end(), { 0x81, 0x40, 0xff, 0x01, 0x00 }); // an empty text 192 ticks (1 s) on
    const struct
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        std::vector<double> expectedSeconds;
    } cases[] = {
        { "an unknown chunk before the track", midiFile (0, 96, { chunk ("XFIH", { 1, 2, 3, 4 }), chunk ("MTrk", oneNote) }), { 0 } },
        { "system exclusive in continuation packets", midiFile (0, 96, { chunk ("MTrk", sysexInPackets + oneNote) }), { 0 } },
        { "time code", midiFile (0xe7, 0x28, { chunk ("MTrk", timeCodeNotes) }), { 0, 1 } },
        { "a crowded tick", midiFile (0, 96, { chunk ("MTrk", crowdedTick + oneNote) }), { 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto midi = writeBytes ("standard.mid", c.bytes);
        const auto wavFile = dir.getChildFile ("standard.wav");
        const auto result = run ({ midi.getFullPathName(), "--set", "aatk=0.001", "--set", "arel=0.001", "--set", "fmode=0",
                                   "--bits", "32", "-o", wavFile.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto found = onsets (readWav (wavFile).audio, 2000);
        ASSERT_EQ (found.size(), c.expectedSeconds.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR (found[i], c.expectedSeconds[i] * 48000.0, 48.0) << "note " << i;
    }
}

// The learned controllers a new instance starts with come from the user's config folder: a file
// there that cannot be read is passed over with one line, and the instance plays all the same.
TEST_F (RenderTool, ABadDefaultMappingsFileIsPassedOverWithOneLine)
{
    const auto config = dir.getChildFile ("config");
    const ScopedVariable xdg ("XDG_CONFIG_HOME", config);
    const auto mappings = config.getChildFile ("LUM/NIMBO/MidiMappings.xml");
    ASSERT_TRUE (mappings.getParentDirectory().createDirectory());
    const auto path = mappings.getFullPathName().toStdString();

    const struct
    {
        const char* what;
        std::function<void()> make;
        const char* problem;
    } cases[] = {
        { "an entity naming itself", [&] { mappings.replaceWithText ("<!DOCTYPE X [<!ENTITY a \"&a;\">]><MIDI_MAPPINGS list=\"&a;\"/>"); },
          "the file is damaged (it declares a document type, which no NIMBO file has)" },
        { "nesting behind a broken attribute", [&] { mappings.replaceWithText ("<x=\">" + juce::String::repeatedString ("<a>", 20000)); },
          "the file is damaged or not a mappings file (no readable XML: not well-formed (invalid token) at line 1)" },
        { "a link to a device", [&] { std::filesystem::create_symlink ("/dev/zero", path); }, "it is a device, not a file" },
        { "a pipe", [&] { ::mkfifo (path.c_str(), 0600); }, "it is a pipe, not a file" },
        { "a folder", [&] { mappings.createDirectory(); }, "it is a folder, not a file" },
        { "another file", [&] { mappings.replaceWithText ("<NIMBO_PRESET/>"); }, "the file is not a NIMBO mappings file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        mappings.deleteRecursively();
        c.make();
        const auto wavFile = dir.getChildFile ("out.wav");
        const auto result = run ({ "--length", "1", "--bits", "32", "-o", wavFile.getFullPathName() });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        const auto expected = "NIMBO: no default controller mappings from " + mappings.getFullPathName() + ": " + c.problem;
        EXPECT_TRUE (result.output.contains (expected + "\n")) << result.output;
        EXPECT_EQ (result.output.indexOf ("NIMBO: no default"), result.output.lastIndexOf ("NIMBO: no default")) << "one line";
        EXPECT_GT (peakDb (readWav (wavFile).audio), -30.0f);
    }
    mappings.deleteRecursively();
}

// A user preset file sounds as its values set one by one: the values it holds, limited to their
// ranges, on top of a fresh instance's sound.
TEST_F (RenderTool, PresetFileSoundsAsItsValuesSetOnAFreshInstance)
{
    const auto presetFile = dir.getChildFile ("Dark Bass.nimbopreset");
    ASSERT_TRUE (PresetFile::write ({ "Dark Bass", { { "cutoff", 1.0e9f }, { "reso", 0.6f }, { "fmode", 2.0f }, { "unison", 2.0f } }, "Bass", "Tester" },
                                    presetFile).isEmpty());

    const auto render = [this] (const juce::String& name, juce::StringArray arguments)
    {
        arguments.addArray ({ "--bits", "32", "--length", "1.5", "-o", dir.getChildFile (name).getFullPathName() });
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return std::make_pair (readWav (dir.getChildFile (name)).audio, result.output);
    };

    const auto [fromFile, printed] = render ("file.wav", { "--preset", presetFile.getFullPathName() });
    const auto [fromValues, unused] = render ("values.wav", { "--set", "cutoff=20000", "--set", "reso=0.6", "--set", "fmode=2",
                                                               "--set", "unison=2" });
    const auto [fresh, unusedToo] = render ("fresh.wav", {});

    EXPECT_TRUE (printed.contains ("[Dark Bass]")) << printed;
    ASSERT_GT (fromFile.getNumSamples(), 0);
    EXPECT_LE (AudioMeasure::largestDifference (fromFile, fromValues), 1.0e-6f);
    EXPECT_GT (AudioMeasure::largestDifference (fromFile, fresh), 0.01f);
}
