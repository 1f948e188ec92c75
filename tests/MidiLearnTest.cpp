#include "AllocationCounter.h"
#include "AudioMeasure.h"
#include "NimboProcessor.h"
#include "editor/EditHistory.h"
#include "ScopedVariable.h"
#include "TuningBadFiles.h"
#include "learn/DefaultMappings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

// Learned controllers in the instrument itself: what the host's parameters and gestures see when a
// controller is learned, moved, forgotten and learned again.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

struct Watch : juce::AudioProcessorParameter::Listener
{
    explicit Watch (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~Watch() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

juce::AudioProcessorParameter& parameter (NimboProcessor& processor, const juce::String& id)
{
    return *processor.apvts.getParameter (id);
}

void play (NimboProcessor& processor, std::initializer_list<juce::MidiMessage> messages)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (const auto& m : messages)
        midi.addEvent (m, 0);
    processor.processBlock (buffer, midi);
}

// What the timer does while the controller rests long enough for its gesture to end.
void settle (NimboProcessor& processor)
{
    for (int i = 0; i <= MidiLearn::restMs / MidiLearn::deliverMs; ++i)
        processor.midiLearn.deliver();
}

juce::MidiMessage cc (int controller, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, controller, value);
}

struct Row
{
    const char* what;
    const char* mappings;   // restored before anything else
    const char* learn;      // a parameter to learn, or none
    std::vector<juce::MidiMessage> learning, moving;
    const char* moved;      // the parameter expected to move
    float value;            // where it ends, 0 to 1; NaN: it stays put
    const char* mappingOf;  // the moved parameter's mapping afterwards, or "" for none
};

const float stays = std::numeric_limits<float>::quiet_NaN();

std::vector<Row> rows()
{
    return {
        { "learn CC 74, then move it", "", "cutoff", { cc (74, 10) }, { cc (74, 127) }, "cutoff", 1.0f, "CC 74, channel any" },
        { "the controller heard while learning only binds", "", "cutoff", { cc (74, 127) }, {}, "cutoff", stays, "CC 74, channel any" },
        { "7-bit: CC 20 at 64", "20:0:reso", nullptr, {}, { cc (20, 64) }, "reso", 64.0f / 127.0f, "CC 20, channel any" },
        { "14-bit: CC 7 with CC 39", "7:0:reso", nullptr, {}, { cc (7, 64), cc (39, 127) }, "reso", (64 * 128 + 127) / 16383.0f,
          "CC 7, channel any" },
        { "a new coarse value starts from a fine part of zero", "7:0:reso", nullptr, {}, { cc (7, 64), cc (39, 127), cc (7, 32) },
          "reso", 32.0f / 127.0f, "CC 7, channel any" },
        { "a mapping for channel 3 ignores channel 2", "74:3:cutoff", nullptr, {}, { cc (74, 0, 2) }, "cutoff", stays,
          "CC 74, channel 3" },
        { "relearn: a bound controller moves to the newly learned parameter", "74:0:cutoff", "reso", { cc (74, 5) },
          { cc (74, 127) }, "reso", 1.0f, "CC 74, channel any" },
        { "bank select, data entry and channel-mode messages are not learned", "", "cutoff",
          { cc (0, 3), cc (32, 3), cc (6, 3), cc (123, 0), cc (121, 0), cc (120, 0), cc (21, 5) }, { cc (0, 127), cc (21, 127) },
          "cutoff", 1.0f, "CC 21, channel any" },
    };
}
} // namespace

TEST (MidiLearn, ControllersMoveTheirParametersInsideGestures)
{
    for (const auto& row : rows())
    {
        SCOPED_TRACE (row.what);
        NimboProcessor processor;
        processor.prepareToPlay (rate, blockSize);
        processor.midiLearn.setMappings (CcMapping::fromText (row.mappings, processor.midiLearn.parameterIds()));
        auto& moved = parameter (processor, row.moved);
        const auto before = moved.getValue();
        const Watch watch (moved);

        if (row.learn != nullptr)
        {
            processor.midiLearn.startLearning (row.learn);
            for (const auto& m : row.learning)
                play (processor, { m });
            processor.midiLearn.deliver();
            EXPECT_EQ (processor.midiLearn.learning(), "");
        }
        for (const auto& m : row.moving)
            play (processor, { m });
        settle (processor);

        if (std::isnan (row.value))
        {
            EXPECT_EQ (moved.getValue(), before);
            EXPECT_EQ (watch.begins, 0);
        }
        else
        {
            // Within the parameter's own step.
            EXPECT_NEAR (moved.getValue(), row.value, 1.0e-3f);
            EXPECT_EQ (watch.begins, 1);
            EXPECT_EQ (watch.ends, 1);
        }
        const auto mapping = processor.midiLearn.mappingOf (row.moved);
        EXPECT_EQ (mapping.has_value() ? mapping->describe() : juce::String(), juce::String (row.mappingOf));
    }
}

// Relearning moved the controller: the parameter it drove before keeps no mapping and no longer moves.
TEST (MidiLearn, OneControllerDrivesOneParameter)
{
    NimboProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    processor.midiLearn.setMappings (CcMapping::fromText ("74:0:cutoff", processor.midiLearn.parameterIds()));
    processor.midiLearn.startLearning ("reso");
    play (processor, { cc (74, 1) });
    processor.midiLearn.deliver();
    const auto cutoff = parameter (processor, "cutoff").getValue();
    play (processor, { cc (74, 100) });
    settle (processor);
    EXPECT_FALSE (processor.midiLearn.mappingOf ("cutoff").has_value());
    EXPECT_EQ (parameter (processor, "cutoff").getValue(), cutoff);

    processor.midiLearn.forget ("reso");
    const auto reso = parameter (processor, "reso").getValue();
    play (processor, { cc (74, 3) });
    settle (processor);
    EXPECT_EQ (parameter (processor, "reso").getValue(), reso);
    EXPECT_TRUE (processor.midiLearn.mappings().empty());
}

// A turn of the knob is one gesture however many values it sends; resting ends it, the next turn
// starts another. The editor's undo takes back one turn at a time.
TEST (MidiLearn, EachTurnIsOneGestureAndOneUndoStep)
{
    NimboProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    EditHistory history (processor);
    processor.midiLearn.setMappings (CcMapping::fromText ("74:0:cutoff", processor.midiLearn.parameterIds()));
    auto& cutoff = parameter (processor, "cutoff");
    const Watch watch (cutoff);
    std::vector<float> afterTurn { cutoff.getValue() };
    for (int turn = 0; turn < 2; ++turn)
    {
        for (int value = 0; value < 128; value += 8)
        {
            play (processor, { cc (74, turn == 0 ? value : 127 - value) });
            processor.midiLearn.deliver();
        }
        EXPECT_EQ (watch.ends, turn);
        settle (processor);
        afterTurn.push_back (cutoff.getValue());
    }
    EXPECT_EQ (watch.begins, 2);
    EXPECT_EQ (watch.ends, 2);

    for (int step = 2; step > 0; --step)
    {
        EXPECT_EQ (cutoff.getValue(), afterTurn[(size_t) step]);
        ASSERT_TRUE (history.undo());
    }
    EXPECT_EQ (cutoff.getValue(), afterTurn[0]);
    EXPECT_FALSE (history.canUndo());
}

// The audio thread only posts values: a learned controller sweeping in every block allocates nothing.
TEST (MidiLearn, AMovingControllerAllocatesNothing)
{
    NimboProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    processor.midiLearn.setMappings (CcMapping::fromText ("74:0:cutoff 7:0:reso", processor.midiLearn.parameterIds()));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);

    std::size_t allocations = 0;
    for (int block = 0; block < 64; ++block)
    {
        midi.clear();
        for (int i = 0; i < 8; ++i)
        {
            midi.addEvent (cc (74, (block * 8 + i) % 128), i * 30);
            midi.addEvent (cc (7, block % 128), i * 30);
            midi.addEvent (cc (39, i), i * 30 + 1);
        }
        const AllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0u);
}

// A wild stream of controllers, learning on and off, leaves every parameter a number in its range and
// the sound finite.
TEST (MidiLearn, AWildControllerStreamBreaksNothing)
{
    NimboProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    juce::Random random (36);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int block = 0; block < 400; ++block)
    {
        if (block % 7 == 0)
            processor.midiLearn.startLearning (processor.midiLearn.parameterIds()[random.nextInt (processor.midiLearn.parameterIds().size())]);
        juce::MidiBuffer midi;
        for (int i = 0; i < 16; ++i)
        {
            const juce::uint8 bytes[] = { (juce::uint8) (0xb0 | random.nextInt (16)), (juce::uint8) random.nextInt (128),
                                          (juce::uint8) random.nextInt (128) };
            midi.addEvent (bytes, 3, random.nextInt (blockSize));
        }
        if (block % 50 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + random.nextInt (24), (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        processor.midiLearn.deliver();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
    settle (processor);
    for (auto* p : processor.getParameters())
    {
        EXPECT_GE (p->getValue(), 0.0f);
        EXPECT_LE (p->getValue(), 1.0f);
    }
    EXPECT_LE (processor.midiLearn.mappings().size(), 128u);
}

// What a saved list holds is kept only where it could have been learned.
TEST (MidiLearn, SavedListsKeepOnlyWhatCouldBeLearned)
{
    const juce::StringArray ids { "cutoff", "reso" };
    struct Case
    {
        const char* text;
        const char* kept;
    };
    for (const auto& c : { Case { "74:0:cutoff 7:3:reso", "74:0:cutoff 7:3:reso" }, Case { "0:0:cutoff 123:0:reso 32:1:cutoff", "" },
                           Case { "74:0:nothing 74:17:cutoff 999:0:reso x:y:z ::: 74:0", "" },
                           Case { "74:0:cutoff 74:0:reso", "74:0:reso" }, Case { "74:0:cutoff 75:0:cutoff", "75:0:cutoff" } })
        EXPECT_EQ (CcMapping::toText (CcMapping::fromText (c.text, ids)), juce::String (c.kept)) << c.text;
}

// The default set reaches each new instance; a restored project keeps its own set instead; a damaged
// file means none.
TEST (MidiLearn, DefaultMappingsReachNewInstances)
{
    const ScratchFolder folder;
    const ScopedVariable home ("XDG_CONFIG_HOME", folder.file);
    {
        NimboProcessor first;
        first.midiLearn.setMappings (CcMapping::fromText ("74:0:cutoff 7:0:reso", first.midiLearn.parameterIds()));
        EXPECT_EQ (DefaultMappings::save (first.midiLearn.mappings()), "");
    }
    ASSERT_TRUE (DefaultMappings::file().isAChildOf (folder.file));
    NimboProcessor second;
    EXPECT_EQ (CcMapping::toText (second.midiLearn.mappings()), "74:0:cutoff 7:0:reso");

    NimboProcessor plain;
    plain.midiLearn.setMappings ({});
    juce::MemoryBlock none;
    plain.getStateInformation (none);
    second.setStateInformation (none.getData(), (int) none.getSize());
    EXPECT_TRUE (second.midiLearn.mappings().empty());

    // As bytes on disk: the third is no UTF-8 at all.
    for (const auto& damaged : std::initializer_list<std::string> { "", "<MIDI_MAPPINGS list=\"74:0:cutoff", "<OTHER list=\"74:0:cutoff\"/>",
                                                                    "<MIDI_MAPPINGS list=\"\xff\xfe 74:0:cut\"/>", std::string (4, '\0') })
    {
        ASSERT_TRUE (DefaultMappings::file().replaceWithData (damaged.data(), damaged.size()));
        NimboProcessor fresh;
        EXPECT_TRUE (fresh.midiLearn.mappings().empty()) << damaged.size() << " bytes";
    }
    juce::MemoryBlock huge (1 << 20, true);
    ASSERT_TRUE (DefaultMappings::file().replaceWithData (huge.getData(), huge.getSize()));
    NimboProcessor fresh;
    EXPECT_TRUE (fresh.midiLearn.mappings().empty());
}

namespace
{
// A 110 Hz sine at resonance 0.8 whose cutoff sweeps from 0.3 to 0.9 of its range over half a second,
// one move at the start of each block: by a learned controller (7-bit steps, handed to the parameter
// at every block as the timer would) or by host automation. Channel 0 of the sweep.
std::vector<float> sweep (bool learned)
{
    constexpr int block = 512;
    NimboProcessor processor;
    processor.prepareToPlay (rate, block);
    for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "unison", 1.0f }, { "o2level", 0.0f }, { "reso", 0.8f },
                              { "envamt", 0.0f }, { "lfo2cut", 0.0f }, { "velcut", 0.0f } })
        processor.apvts.getParameter (id)->setValueNotifyingHost (processor.apvts.getParameter (id)->convertTo0to1 (value));
    processor.midiLearn.setMappings (CcMapping::fromText ("74:0:cutoff", processor.midiLearn.parameterIds()));
    auto& cutoff = parameter (processor, "cutoff");

    const auto start = (int) (0.2 * rate), length = (int) (0.5 * rate);
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int done = 0; done < start + length; done += block)
    {
        const auto progress = 0.3 + 0.6 * juce::jlimit (0.0, 1.0, (double) (done - start) / length);
        juce::MidiBuffer midi;
        if (done == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 0);
        if (learned)
            midi.addEvent (cc (74, juce::roundToInt (progress * 127.0)), 0);
        else
            cutoff.setValueNotifyingHost ((float) progress);
        processor.processBlock (buffer, midi);
        processor.midiLearn.deliver();
        if (done >= start)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    return out;
}
} // namespace

// A learned controller's steps glide as automation's do: its sweep has no larger steps in the sound.
TEST (MidiLearn, ALearnedSweepIsAsSmoothAsAutomation)
{
    const auto automation = AudioMeasure::zipper (sweep (false));
    const auto learned = AudioMeasure::zipper (sweep (true));
    std::printf ("cutoff sweep, largest second difference over its median: %.1f automated, %.1f by a learned CC\n",
                 automation, learned);
    EXPECT_LT (learned, 2.0 * automation);
}
