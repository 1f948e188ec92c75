#include "AudioMeasure.h"
#include "LilvRun.h"
#include "MpeScript.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <vector>

// MPE as a player's controller sends it, through the built VST3 and the LV2 in the lilv host: each
// note's pitch read from the spectrum, each note's cutoff from its level through a low filter.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double seconds = 1.6;
constexpr double memberRange = 48.0, masterRange = 2.0; // semitones, the defaults

double hz (double note) { return 440.0 * std::exp2 ((note - 69.0) / 12.0); }

using Patch = std::vector<std::pair<const char*, float>>;

// Plain sines with a quick release, at full volume: each note is one line in the spectrum.
const Patch plainSines { { "morph1", 0.0f }, { "morph2", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f },
                         { "drive", 0.0f }, { "volume", 0.0f }, { "cutoff", 20000.0f }, { "reso", 0.0f },
                         { "envamt", 0.0f }, { "arel", 0.02f }, { "asus", 1.0f } };

// High notes far above a 55 Hz low-pass: each octave the cutoff moves changes a note's level by 12 dB.
const Patch lowFilter { { "cutoff", 55.0f } };

// A note's pitch over a stretch: expected as a (fractional) MIDI note number.
struct Pitch
{
    double from, to, note;
};

// How much louder note a is over its stretch than note b over its, in dB.
struct Level
{
    double noteA, fromA, toA, noteB, fromB, toB, lowestDb, highestDb;
};

struct Row
{
    const char* what;
    Patch patch;
    std::function<void (MpeScript&)> play;
    std::vector<Pitch> pitches;
    std::vector<Level> levels;
};

double levelDb (const juce::AudioBuffer<float>& out, double note, double from, double to)
{
    return 20.0 * std::log10 (AudioMeasure::toneAmplitude (out.getReadPointer (0), (int) (from * rate), (int) (to * rate),
                                                           hz (note), rate));
}

// Where the vibrato of a note started at the second block crests and troughs, in seconds.
constexpr double vibratoHz = 5.5;
const double crest = blockSize / rate + 0.25 / vibratoHz, trough = blockSize / rate + 0.75 / vibratoHz;
// The mean of a cosine over 10 ms around its crest, as a share of the crest.
const double vibratoAverage = std::sin (juce::MathConstants<double>::pi * vibratoHz * 0.01)
                              / (juce::MathConstants<double>::pi * vibratoHz * 0.01);

std::vector<Row> rows()
{
    const auto lower = [] (MpeScript& s) -> MpeScript& { return s.at (0.0).zone (1, 15); };
    return {
        { "two notes on channels 2 and 3, only the first bent", plainSines,
          [=] (MpeScript& s) { lower (s).at (0.02).on (2, 57).on (3, 64).at (0.3).bend (2, 12.0, memberRange); },
          { { 0.1, 0.28, 57.0 }, { 0.1, 0.28, 64.0 }, { 0.5, 1.5, 69.0 }, { 0.5, 1.5, 64.0 } }, {} },
        { "a bend sent before the note-on sounds from its start", plainSines,
          [=] (MpeScript& s) { lower (s).at (0.02).bend (2, -12.0, memberRange).on (2, 69); },
          { { 0.05, 0.25, 57.0 } }, {} },
        { "a new note on a channel whose last note was bent starts unbent", plainSines,
          [=] (MpeScript& s)
          { lower (s).at (0.02).on (2, 57).bend (2, 7.0, memberRange).at (0.4).off (2, 57).at (0.6).on (2, 64); },
          { { 0.1, 0.38, 64.0 }, { 0.7, 1.5, 64.0 } }, {} },
        { "master and member bends add up once", plainSines,
          [=] (MpeScript& s)
          {
              lower (s).at (0.02).on (2, 57).on (3, 64).bend (1, 1.0, masterRange).bend (2, 12.0, memberRange);
          },
          { { 0.1, 1.5, 70.0 }, { 0.1, 1.5, 65.0 } }, {} },
        { "RPN 6 on channel 16: the upper zone", plainSines,
          [] (MpeScript& s)
          {
              s.zone (16, 15).at (0.02).on (15, 57).on (14, 64).bend (15, 12.0, memberRange).bend (16, -1.0, masterRange);
          },
          { { 0.1, 1.5, 68.0 }, { 0.1, 1.5, 63.0 } }, {} },
        { "RPN 6 with no members switches MPE off: a bend takes BEND's range again", plainSines,
          [=] (MpeScript& s) { lower (s).at (0.01).zone (1, 0).at (0.02).on (2, 57).bend (2, 1.0, masterRange); },
          { { 0.1, 1.5, 58.0 } }, {} },
        // Through the VST3 a burst in one instant arrives sorted by controller number, CC 6 first.
        { "the configuration sent in one instant turns MPE on: a member bends over the member range", plainSines,
          [] (MpeScript& s) { s.at (0.005).spacedBy (0).zone (1, 15).spacedBy (blockSize).at (0.02).on (2, 57).bend (2, 12.0, memberRange); },
          { { 0.1, 1.5, 69.0 } }, {} },
        { "the configuration and a member range of 24 sent in one instant", plainSines,
          [] (MpeScript& s) { s.at (0.005).spacedBy (0).zone (1, 15).rpn (2, 0, 24).spacedBy (blockSize).at (0.02).on (2, 57).bend (2, 6.0, 24.0); },
          { { 0.1, 1.5, 63.0 } }, {} },
        { "RPN 0 on a member channel sets the member range to 24", plainSines,
          [=] (MpeScript& s) { lower (s).rpn (2, 0, 24).at (0.02).on (2, 57).bend (2, 6.0, 24.0); },
          { { 0.1, 1.5, 63.0 } }, {} },
        { "MPE switched off while a note is bent: the next note is not", plainSines,
          [=] (MpeScript& s)
          {
              lower (s).at (0.02).on (2, 57).bend (2, 12.0, memberRange).at (0.4).zone (1, 0).at (0.5).off (2, 57);
              s.at (0.7).on (2, 64);
          },
          { { 0.1, 0.38, 69.0 }, { 0.8, 1.5, 64.0 } }, {} },
        { "MPE off: the pitch wheel bends over BEND's range, as before", plainSines,
          [] (MpeScript& s) { s.at (0.02).on (1, 57).on (2, 64).bend (1, 1.0, masterRange); },
          { { 0.1, 1.5, 58.0 }, { 0.1, 1.5, 64.0 } }, {} },
        // The wheel's 5.5 Hz vibrato of half a semitone starts rising with the note: 10 ms around its crest
        // and its trough average 99.5 % of the swing.
        { "MPE off: the mod wheel swings the note half a semitone either way, as before", [] {
              auto p = plainSines;
              p.push_back ({ "mwvib", 1.0f });
              return p;
          }(),
          [] (MpeScript& s) { s.cc (1, 1, 127).on (1, 69); },
          { { crest - 0.005, crest + 0.005, 69.0 + 0.5 * vibratoAverage },
            { trough - 0.005, trough + 0.005, 69.0 - 0.5 * vibratoAverage } },
          {} },
        { "legato follows the newest note with its bend, and returns to the held one with its own", [] {
              auto p = plainSines;
              p.push_back ({ "voicemode", 2.0f });
              return p;
          }(),
          [=] (MpeScript& s)
          {
              lower (s).at (0.02).bend (2, 12.0, memberRange).on (2, 57);
              s.at (0.5).bend (3, -12.0, memberRange).on (3, 64).at (1.0).off (3, 64);
          },
          { { 0.1, 0.48, 69.0 }, { 0.6, 0.98, 52.0 }, { 1.1, 1.5, 69.0 } }, {} },
    };
}

constexpr double silence = std::numeric_limits<double>::infinity();

// Rows read by the level of each note: the cutoff's movement, or a note's end.
std::vector<Row> cutoffRows()
{
    auto patch = plainSines;
    patch.insert (patch.end(), lowFilter.begin(), lowFilter.end());
    auto pressed = patch, slid = patch, arpeggiated = patch;
    pressed.push_back ({ "atcut", 1.0f });
    slid.push_back ({ "tmbcut", 1.0f });
    arpeggiated.insert (arpeggiated.end(), { { "atcut", 1.0f }, { "arpon", 1.0f }, { "arprate", 0.0f } });
    const auto lower = [] (MpeScript& s) -> MpeScript& { return s.at (0.0).zone (1, 15); };
    // Four octaves: 48 dB through a two-pole low-pass.
    return {
        { "pressure on channel 2 opens only its note's filter", pressed,
          [=] (MpeScript& s) { lower (s).at (0.02).on (2, 93).on (3, 88).at (0.4).pressure (2, 127); },
          {},
          { { 93, 0.6, 1.2, 93, 0.1, 0.35, 44.0, 50.0 }, { 88, 0.6, 1.2, 88, 0.1, 0.35, -0.3, 0.3 } } },
        { "CC 74 on channel 3 opens only its note's filter", slid,
          [=] (MpeScript& s) { lower (s).at (0.02).on (2, 93).on (3, 88).at (0.4).cc (3, 74, 127); },
          {},
          { { 88, 0.6, 1.2, 88, 0.1, 0.35, 44.0, 50.0 }, { 93, 0.6, 1.2, 93, 0.1, 0.35, -0.3, 0.3 } } },
        { "MPE off: CC 74 is the timbre of its channel's notes", slid,
          [] (MpeScript& s) { s.at (0.02).on (2, 93).on (3, 88).at (0.4).cc (3, 74, 127); },
          {},
          { { 88, 0.6, 1.2, 88, 0.1, 0.35, 44.0, 50.0 }, { 93, 0.6, 1.2, 93, 0.1, 0.35, -0.3, 0.3 } } },
        // Silence is as far below a note as a level goes.
        { "all-notes-off on one member channel ends the whole zone", plainSines,
          [=] (MpeScript& s) { lower (s).at (0.02).on (2, 57).on (3, 64).at (0.4).cc (5, 123, 0); },
          {},
          { { 57, 0.6, 1.2, 57, 0.1, 0.35, -silence, -100.0 }, { 64, 0.6, 1.2, 64, 0.1, 0.35, -silence, -100.0 } } },
        { "all-sound-off on the master channel ends the whole zone", plainSines,
          [=] (MpeScript& s) { lower (s).at (0.02).on (2, 57).on (3, 64).at (0.4).cc (1, 120, 0); },
          {},
          { { 57, 0.6, 1.2, 57, 0.1, 0.35, -silence, -100.0 }, { 64, 0.6, 1.2, 64, 0.1, 0.35, -silence, -100.0 } } },
        { "the master channel's pedal holds every note of the zone until it lifts", plainSines,
          [=] (MpeScript& s)
          {
              lower (s).cc (1, 64, 127).at (0.02).on (2, 57).on (3, 64).at (0.3).off (2, 57).off (3, 64);
              s.at (0.8).cc (1, 64, 0);
          },
          {},
          { { 57, 0.5, 0.75, 57, 0.1, 0.25, -0.1, 0.1 }, { 64, 0.5, 0.75, 64, 0.1, 0.25, -0.1, 0.1 },
            { 57, 1.0, 1.5, 57, 0.1, 0.25, -silence, -100.0 }, { 64, 1.0, 1.5, 64, 0.1, 0.25, -silence, -100.0 } } },
        // Quarter notes at 120 BPM: the up pattern plays 88, then 93, each 0.35 s of its 0.5 s step.
        { "the arpeggiator's notes carry the pressure of the key they come from", arpeggiated,
          [=] (MpeScript& s) { lower (s).at (0.02).pressure (2, 127).pressure (3, 0).on (2, 93).on (3, 88); },
          {},
          { { 93, 1.05, 1.3, 88, 0.55, 0.8, 37.0, 45.0 } } },
    };
}

MpeScript scriptOf (const Row& row)
{
    MpeScript script (rate, blockSize);
    row.play (script);
    return script;
}

juce::AudioBuffer<float> renderVst3 (const Row& row)
{
    auto plugin = PluginHost::load (rate, blockSize);
    for (const auto& [id, value] : row.patch)
        PluginHost::setParameter (*plugin, id, value);
    plugin->prepareToPlay (rate, blockSize);
    return PluginHost::render (*plugin, (int) (seconds * rate), blockSize, scriptOf (row).midi);
}

// The lilv host's script for a phrase over numSamples: each block's events, then the block.
void addPhrase (juce::StringArray& lines, const juce::MidiBuffer& midi, int numSamples)
{
    for (int block = 0; block < numSamples / blockSize; ++block)
    {
        for (const auto event : midi)
        {
            if (event.samplePosition / blockSize != block)
                continue;
            auto line = "midi " + juce::String (event.samplePosition % blockSize);
            for (int i = 0; i < event.numBytes; ++i)
                line << " " << (int) event.data[i];
            lines.add (line);
        }
        lines.add ("run " + juce::String (blockSize));
    }
}

juce::StringArray patchLines (const Patch& patch)
{
    juce::StringArray lines;
    for (const auto& [id, value] : patch)
        lines.add (juce::String ("set ") + id + " " + juce::String (value));
    return lines;
}

juce::AudioBuffer<float> renderLv2 (const Row& row)
{
    auto lines = patchLines (row.patch);
    addPhrase (lines, scriptOf (row).midi, (int) (seconds * rate));
    return runLilvHost (lines, rate, blockSize).audio;
}

void check (const Row& row, const juce::AudioBuffer<float>& out, const char* format)
{
    SCOPED_TRACE (juce::String (format) + ": " + row.what);
    ASSERT_GE (out.getNumSamples(), (int) (1.5 * rate));
    for (const auto& p : row.pitches)
    {
        const auto measured = AudioMeasure::frequencyNear (out.getReadPointer (0), (int) (p.from * rate),
                                                           (int) (p.to * rate), hz (p.note), rate);
        const auto error = AudioMeasure::cents (hz (p.note), measured);
        std::cout << "[ mpe pitch ] " << format << " " << row.what << ": note " << p.note << " at " << p.from << " s, "
                  << error << " cents off\n";
        EXPECT_LT (std::abs (error), 1.0) << "note " << p.note << " from " << p.from << " s";
    }
    for (const auto& l : row.levels)
    {
        const auto louder = levelDb (out, l.noteA, l.fromA, l.toA) - levelDb (out, l.noteB, l.fromB, l.toB);
        std::cout << "[ mpe level ] " << format << " " << row.what << ": note " << l.noteA << " " << louder
                  << " dB over note " << l.noteB << "\n";
        EXPECT_GE (louder, l.lowestDb) << "note " << l.noteA;
        EXPECT_LE (louder, l.highestDb) << "note " << l.noteA;
    }
}
} // namespace

TEST (HostMpe, EachNoteBendsPressesAndSlidesOnItsOwnInTheVst3)
{
    for (const auto& list : { rows(), cutoffRows() })
        for (const auto& row : list)
            check (row, renderVst3 (row), "VST3");
}

TEST (HostMpe, EachNoteBendsPressesAndSlidesOnItsOwnInTheLv2)
{
    for (const auto& list : { rows(), cutoffRows() })
        for (const auto& row : list)
            check (row, renderLv2 (row), "LV2");
}

namespace
{
// A note bent six semitones over a member range of 24 on channel 15: 63 while the upper zone with that
// range is on, 57.5 if the bend took BEND's range, 60 over the default member range.
void playsTheUpperZoneAt24 (const juce::AudioBuffer<float>& out, int start, const char* format)
{
    const auto measured = AudioMeasure::frequencyNear (out.getReadPointer (0), start + (int) (0.1 * rate),
                                                       start + (int) (0.5 * rate), hz (63.0), rate);
    std::cout << "[ mpe state ] " << format << ": " << AudioMeasure::cents (hz (63.0), measured) << " cents off\n";
    EXPECT_LT (std::abs (AudioMeasure::cents (hz (63.0), measured)), 1.0) << format;
}
} // namespace

// The controller's configuration sets the instance: a project saved then reopened plays the same.
TEST (HostMpe, TheZoneAndMemberRangeSurviveASaveAndRestore)
{
    const auto configure = MpeScript (rate, blockSize).zone (16, 15).rpn (15, 0, 24).midi;
    const auto switchOff = MpeScript (rate, blockSize).zone (16, 0).midi;
    const auto bentNote = MpeScript (rate, blockSize).on (15, 57).bend (15, 6.0, 24.0).midi;
    constexpr int configureSamples = 8 * blockSize, switchOffSamples = 4 * blockSize;
    const auto noteSamples = (int) (0.6 * rate);

    auto plugin = PluginHost::load (rate, blockSize);
    for (const auto& [id, value] : plainSines)
        PluginHost::setParameter (*plugin, id, value);
    plugin->prepareToPlay (rate, blockSize);
    PluginHost::render (*plugin, configureSamples, blockSize, configure);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    PluginHost::render (*plugin, switchOffSamples, blockSize, switchOff);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    playsTheUpperZoneAt24 (PluginHost::render (*plugin, noteSamples, blockSize, bentNote), 0, "VST3");

    auto lines = patchLines (plainSines);
    addPhrase (lines, configure, configureSamples);
    lines.add ("save");
    addPhrase (lines, switchOff, switchOffSamples);
    lines.add ("restore");
    addPhrase (lines, bentNote, noteSamples);
    playsTheUpperZoneAt24 (runLilvHost (lines, rate, blockSize).audio, configureSamples + switchOffSamples, "LV2");
}
