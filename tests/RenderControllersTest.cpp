#include "AudioMeasure.h"
#include "MpeScript.h"
#include "RenderToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

// Controllers and pitch bend in a MIDI file, rendered by nimbo-render: each value reaches the
// instrument at its own sample and in its order, however many share a block or an instant.
namespace
{
constexpr int ticksPerQuarter = 960;
// At 120 BPM, a file's tempo when it names none: a tick is 25 samples at 48 kHz, 20 ticks a 512-sample block.
constexpr double ticksPerSecond = 2.0 * ticksPerQuarter;
constexpr double memberRange = 12.0, bendRange = 2.0;    // semitones: the range the files set, and BEND's default

double hz (double note) { return 440.0 * std::exp2 ((note - 69.0) / 12.0); }

// A note's pitch over a stretch in seconds, as a (fractional) MIDI note number.
struct Pitch
{
    double from, to, note;
};

struct Case
{
    const char* what;
    std::function<void (MpeScript&)> play; // positions in ticks
    int blockSize;
    std::vector<Pitch> pitches;
};

// What a controller sends after a parameter's value, so that a stray data entry changes nothing.
MpeScript& closeRpn (MpeScript& s, int channel) { return s.cc (channel, 101, 127).cc (channel, 100, 127); }

// Plain sines that start and end at once: each note is one line in the spectrum.
const juce::StringArray plainSines { "morph1=0", "morph2=0", "o2level=0", "unison=1", "drive=0", "volume=0",
                                     "cutoff=20000", "reso=0", "envamt=0", "aatk=0.001", "arel=0.02", "asus=1" };

std::vector<Case> cases()
{
    // A full bend up on member channel 2 under the member range of 12 the files set: key 57 sounds as 69.
    const auto bentMember = [] (MpeScript& s) { s.spacedBy (0).at (0.02).bend (2, memberRange, memberRange).on (2, 57).at (1.0).off (2, 57); };
    return {
        { "the zone and a member range of 12 in one instant", [=] (MpeScript& s)
          {
              s.at (0.005).spacedBy (0).zone (1, 15).rpn (2, 0, 12);
              bentMember (s);
          },
          512, { { 0.1, 0.9, 69.0 } } },
        { "the zone and a member range of 12 in one instant, each closed by the null RPN", [=] (MpeScript& s)
          {
              closeRpn (closeRpn (s.at (0.005).spacedBy (0).zone (1, 15), 1).rpn (2, 0, 12), 2);
              bentMember (s);
          },
          512, { { 0.1, 0.9, 69.0 } } },
        { "the zone and a member range of 12 a tick apart in one block, each closed by the null RPN", [=] (MpeScript& s)
          {
              closeRpn (closeRpn (s.at (0.001).spacedBy (1).zone (1, 15), 1).rpn (2, 0, 12), 2);
              bentMember (s);
          },
          512, { { 0.1, 0.9, 69.0 } } },
        { "a bend up and back inside one block of 8192 samples, MPE off", [] (MpeScript& s)
          {
              s.spacedBy (0).on (1, 57).at (0.06).bend (1, bendRange, bendRange).at (0.12).bend (1, 0.0, bendRange).at (1.0).off (1, 57);
          },
          8192, { { 0.01, 0.055, 57.0 }, { 0.065, 0.115, 59.0 }, { 0.125, 0.165, 57.0 } } },
    };
}

class RenderToolControllers : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (dir.isDirectory()); }

    // A type 0 file holding the script's messages at its positions, read as ticks.
    juce::File writeMidi (const juce::MidiBuffer& ticks)
    {
        juce::MidiMessageSequence track;
        for (const auto event : ticks)
            track.addEvent (event.getMessage());
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (ticksPerQuarter);
        midi.addTrack (track);

        const auto file = dir.getChildFile ("controllers.mid");
        file.deleteFile(); // the stream would append to the last case's file
        juce::FileOutputStream stream (file);
        EXPECT_TRUE (stream.openedOk() && midi.writeTo (stream, 0));
        return file;
    }

    const ScratchFolder scratch { "nimbo-render-controllers" };
    const juce::File& dir = scratch.file;
};
} // namespace

TEST_F (RenderToolControllers, EachValueArrivesAtItsOwnSampleInOrder)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.what);
        MpeScript script (ticksPerSecond, 0);
        c.play (script);
        const auto midi = writeMidi (script.midi);
        const auto wavFile = dir.getChildFile ("controllers.wav");
        juce::StringArray arguments;
        for (const auto& setting : plainSines)
            arguments.addArray ({ "--set", setting });
        arguments.addArray ({ midi.getFullPathName(), "--block", juce::String (c.blockSize), "--length", "1.2", "--bits", "32",
                              "-o", wavFile.getFullPathName() });
        const auto result = ToolRun::of (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto wav = readWav (wavFile);
        ASSERT_EQ (wav.sampleRate, 48000.0);

        for (const auto& p : c.pitches)
        {
            const auto measured = AudioMeasure::spectralFrequency (wav.audio.getReadPointer (0), (int) (p.from * wav.sampleRate),
                                                                   (int) (p.to * wav.sampleRate), wav.sampleRate);
            const auto error = AudioMeasure::cents (hz (p.note), measured);
            std::cout << "[ render pitch ] " << c.what << ": note " << p.note << " at " << p.from << " s, " << error << " cents off\n";
            EXPECT_LT (std::abs (error), 2.0) << "note " << p.note << " from " << p.from << " s";
        }
    }
}
