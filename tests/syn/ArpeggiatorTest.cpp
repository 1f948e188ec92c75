/*
 * Drives lum::syn::Arpeggiator through a rig that feeds it MIDI block by block and records every
 * message it hands back, stamped with an absolute sample position. The tests then check step
 * timing, note order, held-key handling, gates, pass-through of other events and switching on and
 * off. Timing runs either on the arpeggiator's own clock, with the transport stopped, or on a host
 * position in beats handed in with each block. Most expected positions are worked out at 120 BPM,
 * 1/16 steps and 44.1 kHz, where stepSample gives step k's first sample. The rig's helpers only
 * read what process left in the buffer.
 */
#include "AllocationCounter.h"
#include "syn/arp/Arpeggiator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

// Builds a three-byte note-on whose status is 0x90 plus the channel minus one, so channel 1 gives
// 0x90 and channel 16 gives 0x9f.
Bytes on (int note, int velocity = 100, int channel = 1)
{
    return { (juce::uint8) (0x8f + channel), (juce::uint8) note, (juce::uint8) velocity };
}

// Builds a note-off with velocity 0 whose status is 0x80 plus the channel minus one.
Bytes off (int note, int channel = 1)
{
    return { (juce::uint8) (0x7f + channel), (juce::uint8) note, 0 };
}

// A controller message, always on channel 1.
Bytes cc (int controller, int value) { return { 0xb0, (juce::uint8) controller, (juce::uint8) value }; }

// One recorded message together with the absolute sample it was stamped with.
struct Event
{
    juce::int64 sample;
    Bytes bytes;

    // The status byte's upper nibble: the message type with the channel masked off.
    int kind() const { return bytes[0] & 0xf0; }
    // Only a complete three-byte 0x9n message with a nonzero velocity counts as a note-on.
    bool isNoteOn() const { return bytes.size() == 3 && kind() == 0x90 && bytes[2] != 0; }
    // A 0x8n message and a 0x9n message with velocity 0 both end a note, as a synthesiser reads
    // them.
    bool isNoteOff() const { return bytes.size() == 3 && (kind() == 0x80 || (kind() == 0x90 && bytes[2] == 0)); }
    // Channels are reported as 1 to 16, from the low nibble.
    int channel() const { return (bytes[0] & 0x0f) + 1; }
    int note() const { return bytes[1]; }
};

// Plays the arpeggiator block by block as the processor would and keeps everything it hands on,
// stamped with the absolute sample position a synthesiser would play it at.
struct ArpRig
{
    lum::syn::Arpeggiator arp;
    std::vector<Event> events;
    // Absolute sample position of the next block's first sample, advanced after each block.
    juce::int64 now = 0;
    // Messages queued by send, handed to process at the start of the next block.
    juce::MidiBuffer pending;

    ArpRig() { arp.enabled = true; }

    // Queues a message for the next block, at the given offset into it.
    void send (const Bytes& bytes, int offset = 0) { pending.addEvent (bytes.data(), (int) bytes.size(), offset); }

    // With playing false the arpeggiator runs on its own clock. bpm, playing and ppq are passed
    // straight to process.
    void block (int numSamples, double bpm = 120.0, bool playing = false, double ppq = 0.0)
    {
        juce::MidiBuffer midi;
        // Swapping moves the queued messages into this block's buffer and leaves pending empty, so
        // anything sent afterwards lands in the following block.
        midi.swapWith (pending);
        // process rewrites midi in place, and only what is left in it afterwards is recorded.
        arp.process (midi, bpm, playing, ppq, numSamples);

        // Offsets within the block become absolute positions by adding now.
        for (const auto m : midi)
            events.push_back ({ now + m.samplePosition, Bytes (m.data, m.data + m.numBytes) });

        now += numSamples;
    }

    // Runs the own clock (transport stopped) for a stretch, split into blocks.
    void run (juce::int64 numSamples, int blockSize = 512, double bpm = 120.0)
    {
        // The last block is cut short so that exactly numSamples samples are played. For example,
        // 1000 samples in blocks of 512 run as 512 then 488.
        for (juce::int64 done = 0; done < numSamples; done += blockSize)
            block ((int) std::min<juce::int64> (blockSize, numSamples - done), bpm);
    }

    std::vector<Event> noteOns() const
    {
        std::vector<Event> result;
        for (const auto& e : events)
            if (e.isNoteOn())
                result.push_back (e);
        return result;
    }

    std::vector<juce::int64> onsets() const
    {
        std::vector<juce::int64> result;
        for (const auto& e : noteOns())
            result.push_back (e.sample);
        return result;
    }

    std::vector<int> notesPlayed() const
    {
        std::vector<int> result;
        for (const auto& e : noteOns())
            result.push_back (e.note());
        return result;
    }

    // Every recorded message stamped at exactly this sample, in the order process returned them.
    std::vector<Event> eventsAt (juce::int64 sample) const
    {
        std::vector<Event> result;
        for (const auto& e : events)
            if (e.sample == sample)
                result.push_back (e);
        return result;
    }

    // What a synthesiser would still be playing: a note sounds from its note-on until a note-off
    // with the same channel and note number.
    std::set<std::pair<int, int>> stillSounding() const
    {
        // A set of (channel, note) pairs. A repeated note-on adds nothing, and a note-off for a
        // pair that is not sounding erases nothing.
        std::set<std::pair<int, int>> sounding;
        for (const auto& e : events)
        {
            if (e.isNoteOn())
                sounding.insert ({ e.channel(), e.note() });
            else if (e.isNoteOff())
                sounding.erase ({ e.channel(), e.note() });
        }
        return sounding;
    }
};

// 120 BPM, 1/16 at 44.1 kHz: a step lasts 5512.5 samples; step k comes on the first sample at or after k steps.
juce::int64 stepSample (juce::int64 k) { return (k * 11025 + 1) / 2; }

// The arpeggio is one note at a time on channel 1, every note-off naming the note that sounds.
void expectWellFormedArpeggio (const std::vector<Event>& events)
{
    // The note now sounding, or -1 for none. A note-on while one sounds fails, and so does a
    // note-off for a different note.
    int sounding = -1;
    for (const auto& e : events)
    {
        // Controllers and other non-note messages play no part in this check.
        if (! e.isNoteOn() && ! e.isNoteOff())
            continue;

        EXPECT_EQ (e.channel(), 1);
        EXPECT_LE (e.note(), 127);

        if (e.isNoteOn())
        {
            EXPECT_EQ (sounding, -1) << "overlapping note at " << e.sample;
            sounding = e.note();
        }
        else
        {
            EXPECT_EQ (e.note(), sounding) << "note-off at " << e.sample;
            sounding = -1;
        }
    }
}
} // namespace

TEST (Arpeggiator, OwnClockStepsOnTheSameSamplesWhateverTheBlockSize)
{
    // The sizes include single samples, primes, one just above a step (5513), and a whole second
    // that holds several steps.
    for (int blockSize : { 1, 7, 64, 441, 512, 1023, 4096, 5513, 44100 })
    {
        SCOPED_TRACE (blockSize);
        ArpRig rig;
        rig.send (on (60));
        // Sixty seconds is 2646000 samples, exactly 480 steps of 5512.5. Step 480 would fall on
        // the first sample after the run.
        rig.run (60 * 44100, blockSize);

        const auto onsets = rig.onsets();
        ASSERT_EQ (onsets.size(), 480u); // 60 s of steps of 5512.5 samples
        EXPECT_EQ (std::vector<juce::int64> (onsets.begin(), onsets.begin() + 5),
                   (std::vector<juce::int64> { 0, 5513, 11025, 16538, 22050 }));

        // Every onset must equal ceil(k × 5512.5), so no rounding drift builds up over the minute.
        for (size_t k = 0; k < onsets.size(); ++k)
            ASSERT_EQ (onsets[k], stepSample ((juce::int64) k)) << "step " << k;
    }
}

TEST (Arpeggiator, HostGridStepsWhenThePositionEntersANewCell)
{
    // At 123 BPM a 1/16 cell is 220500 / 41 samples, so no cell boundary falls on a whole sample.
    for (int blockSize : { 1, 100, 512, 3001 })
    {
        SCOPED_TRACE (blockSize);
        ArpRig rig;
        rig.send (on (60));

        // Each block hands in the host position of its own first sample: now / 44100 seconds times
        // 123 / 60 beats per second. The loop stops at or after 31 × 5379 samples, past the line
        // of cell 31 at about 166719.5, so at least 30 onsets must appear.
        while (rig.now < 31 * 5379)
            rig.block (blockSize, 123.0, true, (double) rig.now / 44100.0 * 123.0 / 60.0);

        const auto onsets = rig.onsets();
        ASSERT_GE (onsets.size(), 30u);

        // A fresh arpeggiator playing from position 0 takes its first step on the line at sample 0.
        for (juce::int64 k = 0; k < 30; ++k)
            EXPECT_EQ (onsets[(size_t) k], (juce::int64) std::ceil ((double) k * 220500.0 / 41.0)) << "cell " << k;
    }
}

TEST (Arpeggiator, HostGridReanchorsOnEveryBlock)
{
    struct Block
    {
        double ppq;
        int length;
        // A block with enabled false runs with the arpeggiator switched off.
        bool enabled = true;
    };

    struct Case
    {
        const char* name;
        std::vector<Block> blocks;
        std::vector<juce::int64> expectedOnsets;
    };

    // 120 BPM, 1/16: a cell is a quarter of a beat, 5512.5 samples.
    const Case cases[] = {
        { "a fresh start at 0 plays at once", { { 0.0, 8192 } }, { 0, 5513 } },
        { "a fresh start on a later line plays at once", { { 2.5, 8192 } }, { 0, 5513 } },
        { "a fresh start inside a cell waits for the next line", { { 0.3, 8192 } }, { 4410 } },
        { "a fresh start just before a line waits for it", { { 0.5 - 1.0 / 44100.0, 4096 } }, { 1 } },
        { "a loop back takes a step", { { 3.75, 2048 }, { 2.1, 2048 } }, { 0, 2048 } },
        { "a jump forward takes a step, then the grid runs from there", { { 0.0, 1024 }, { 1.1, 4096 } }, { 0, 1024, 4332 } },
        { "a restart inside the cell of the last step waits", { { 0.25, 512 }, { 0.3, 512 } }, { 0 } },
        { "a host that never moves plays once", { { 0.0, 512 }, { 0.0, 512 }, { 0.0, 512 } }, { 0 } },
        { "switched on again inside a cell, it waits for the next line",
          { { 0.0, 1024 }, { 0.3, 512, false }, { 0.35, 4096 } }, { 0, 4844 } },
        { "switched on again on a line, it plays at once", { { 0.0, 1024 }, { 0.3, 512, false }, { 0.5, 512 } }, { 0, 1536 } },
    };

    // At 120 BPM one beat is 22050 samples. So ppq 0.3 lies 0.2 beat, or 4410 samples, before the
    // line at 0.5. After the jump to 1.1 at sample 1024, the line at 1.25 comes 0.15 beat (3307.5
    // samples) later, giving 4332. 0.5 − 1/44100 is half a sample short of its line, so it plays
    // at 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpRig rig;
        // The key is queued before the first block, so it is held from sample 0 in every case.
        rig.send (on (60));

        for (const auto& b : c.blocks)
        {
            // The switch is set before the block it applies to.
            rig.arp.enabled = b.enabled;
            rig.block (b.length, 120.0, true, b.ppq);
        }

        EXPECT_EQ (rig.onsets(), c.expectedOnsets);
    }
}

TEST (Arpeggiator, ModesPlayTheirOrders)
{
    struct Case
    {
        const char* name;
        int mode;
        int octaves;
        std::vector<int> keysInPressOrder;
        std::vector<int> expected;
    };

    const Case cases[] = {
        { "Up", 0, 1, { 60, 64, 67 }, { 60, 64, 67, 60, 64, 67 } },
        { "Down", 1, 1, { 60, 64, 67 }, { 67, 64, 60, 67, 64, 60 } },
        { "Up-Down does not repeat its ends", 2, 1, { 60, 64, 67 }, { 60, 64, 67, 64, 60, 64, 67, 64, 60 } },
        { "As Played", 4, 1, { 67, 60, 64 }, { 67, 60, 64, 67, 60, 64 } },
        { "Up over two octaves", 0, 2, { 67, 60, 64 }, { 60, 64, 67, 72, 76, 79, 60 } },
        { "Down over two octaves", 1, 2, { 67, 60, 64 }, { 79, 76, 72, 67, 64, 60, 79 } },
        { "Up-Down over two octaves", 2, 2, { 67, 60, 64 }, { 60, 64, 67, 72, 76, 79, 76, 72, 67, 64, 60, 64 } },
        { "As Played over two octaves", 4, 2, { 67, 60, 64 }, { 67, 60, 64, 79, 72, 76, 67 } },
        { "Up-Down with one key", 2, 1, { 60 }, { 60, 60, 60, 60 } },
        { "Up-Down with two keys alternates", 2, 1, { 60, 64 }, { 60, 64, 60, 64, 60 } },
        { "Random with one key", 3, 1, { 60 }, { 60, 60, 60, 60 } },
    };

    // The mode indices are 0 Up, 1 Down, 2 Up-Down, 3 Random and 4 As Played. Extra octaves repeat
    // the keys 12 semitones higher, and Up and Down sort the keys whatever order they were pressed
    // in.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpRig rig;
        rig.arp.mode = lum::syn::Arpeggiator::Mode (c.mode); // the parameter's choice index
        rig.arp.octaves = c.octaves;

        for (auto key : c.keysInPressOrder)
            rig.send (on (key));

        // Runs to one sample past the last expected step, so exactly expected.size() steps play.
        // With six notes that is stepSample(5) + 1 = 27564 samples.
        rig.run (stepSample ((juce::int64) c.expected.size() - 1) + 1);
        EXPECT_EQ (rig.notesPlayed(), c.expected);
        expectWellFormedArpeggio (rig.events);
    }
}

TEST (Arpeggiator, RandomPlaysOnlyHeldKeysInNoFixedCycle)
{
    ArpRig rig;
    rig.arp.mode = lum::syn::Arpeggiator::Mode::random;
    rig.arp.octaves = 2;
    for (auto key : { 60, 64, 67 })
        rig.send (on (key));

    rig.run (stepSample (119) + 1);
    const auto played = rig.notesPlayed();
    // stepSample(119) + 1 samples holds exactly 120 steps.
    ASSERT_EQ (played.size(), 120u);

    const std::set<int> allowed { 60, 64, 67, 72, 76, 79 };
    // All six notes that three keys give over two octaves must turn up, and no other note.
    EXPECT_EQ (std::set<int> (played.begin(), played.end()), allowed);

    // Counts steps that repeat the note six steps back. A fixed cycle through the six notes would
    // match all 114 comparisons, while the test allows fewer than 60.
    int cyclic = 0;
    for (size_t i = 6; i < played.size(); ++i)
        cyclic += played[i] == played[i - 6] ? 1 : 0;
    EXPECT_LT (cyclic, 60);
}

TEST (Arpeggiator, UpDownClampsWhenTheSequenceShrinks)
{
    ArpRig rig;
    rig.arp.mode = lum::syn::Arpeggiator::Mode::upDown;
    for (auto key : { 60, 62, 64, 65, 67 })
        rig.send (on (key));

    rig.run (20000); // steps 60 62 64 65; the bounce now stands at the fifth entry
    // Releasing the top three keys leaves 60 and 62. The expected tail 62, 62, 60, 62, 60, 62 is
    // the bounce carrying on inside the two keys that are left.
    for (auto key : { 64, 65, 67 })
        rig.send (off (key));
    // Continues to one sample past step 9, so ten steps play in all.
    rig.run (stepSample (9) + 1 - 20000);

    EXPECT_EQ (rig.notesPlayed(), (std::vector<int> { 60, 62, 64, 65, 62, 62, 60, 62, 60, 62 }));
}

TEST (Arpeggiator, StepCountCarriesOverNewKeys)
{
    ArpRig rig;
    for (auto key : { 60, 64, 67 })
        rig.send (on (key));
    rig.run (stepSample (6) + 1); // seven steps: 60 64 67 60 64 67 60

    for (auto key : { 60, 64, 67 })
        rig.send (off (key));
    rig.run (stepSample (7) + 1 - rig.now); // a step with nothing held

    // Pressed in descending order, but Up plays them sorted as 60, 64, 67.
    for (auto key : { 67, 64, 60 })
        rig.send (on (key));
    rig.run (stepSample (9) + 1 - rig.now);

    // The empty step counts nothing: the new chord starts at the eighth count, index 1.
    EXPECT_EQ (rig.notesPlayed(), (std::vector<int> { 60, 64, 67, 60, 64, 67, 60, 64, 67 }));
}

TEST (Arpeggiator, HeldKeysFollowTheIncomingNotes)
{
    struct Played
    {
        int note, velocity;
        bool operator== (const Played& o) const { return note == o.note && velocity == o.velocity; }
    };

    struct Case
    {
        const char* name;
        int mode;
        std::vector<Bytes> input;
        std::vector<Played> expected;
    };

    const Case cases[] = {
        { "a key pressed again keeps its place and takes the new velocity",
          4, { on (60, 100), on (64, 90), on (67, 80), on (64, 50) }, { { 60, 100 }, { 64, 50 }, { 67, 80 }, { 60, 100 } } },
        { "a note-on with velocity 0 releases the key",
          0, { on (60), on (64), on (67), on (64, 0) }, { { 60, 100 }, { 67, 100 }, { 60, 100 } } },
        { "a note-off on another channel releases the key",
          0, { on (60, 100, 1), on (64, 100, 2), off (64, 5) }, { { 60, 100 }, { 60, 100 } } },
        { "keys of all channels share one list and play on channel 1",
          4, { on (62, 30, 10), on (60, 40, 3) }, { { 62, 30 }, { 60, 40 }, { 62, 30 } } },
        { "a velocity byte above 127 goes out as 127",
          0, { { 0x90, 60, 200 } }, { { 60, 127 }, { 60, 127 } } },
        { "a truncated note-on holds no key",
          0, { { 0x90, 62 }, on (64) }, { { 64, 100 }, { 64, 100 } } },
    };

    // Mode 4 is As Played and 0 is Up. The channel-5 note-off releases the key pressed on channel
    // 2, and the 0x90 message with velocity byte 200 must come back as 127.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpRig rig;
        rig.arp.mode = lum::syn::Arpeggiator::Mode (c.mode); // the parameter's choice index

        for (const auto& bytes : c.input)
            rig.send (bytes);

        rig.run (stepSample ((juce::int64) c.expected.size() - 1) + 1);

        std::vector<Played> played;
        for (const auto& e : rig.noteOns())
            played.push_back ({ e.note(), e.bytes[2] });

        // The count is checked on its own so that a length mismatch is reported as such; the
        // element comparison alone only reports false.
        EXPECT_EQ (played.size(), c.expected.size());
        EXPECT_TRUE (played == c.expected);
        expectWellFormedArpeggio (rig.events);
    }
}

// Under MPE each step sounds on the channel of the key it comes from, so it carries that key's
// expression, and ends there; the keys' list is the same.
TEST (Arpeggiator, KeptChannelsPlayEachStepOnItsKeysChannel)
{
    ArpRig rig;
    rig.arp.keepChannels = true;
    rig.send (on (64, 100, 3));
    rig.send (on (60, 100, 2));
    // Four steps alternate 60 on channel 2 and 64 on channel 3, sorted by pitch as in Up.
    rig.run (stepSample (3) + 1);
    rig.send (off (60, 2));
    rig.send (off (64, 3));
    // Both keys are released at sample 16539, before step 4 at 22050. This stretch therefore plays
    // no new step and only has to end the last note on its own channel.
    rig.run (stepSample (2));

    std::vector<std::pair<int, int>> played; // channel, note
    for (const auto& e : rig.noteOns())
        played.push_back ({ e.channel(), e.note() });
    EXPECT_EQ (played, (std::vector<std::pair<int, int>> { { 2, 60 }, { 3, 64 }, { 2, 60 }, { 3, 64 } }));
    // Each note-off must match its note-on's channel, or a pair would be left in the set.
    EXPECT_TRUE (rig.stillSounding().empty());
}

TEST (Arpeggiator, NotesLastTheGate)
{
    using Rate = lum::syn::Arpeggiator::Rate;
    struct Case
    {
        Rate rate;
        double bpm;
        float gate;
        double sampleRate;
        int expectedLength; // samples from note-on to note-off, both included
    };

    // A 1/16 at 120 BPM and 44.1 kHz is 5512.5 samples, and 0.7 of it is 3858.75, expected as
    // 3858. A 1/16 triplet at 90 BPM and 48 kHz is 5333.3 samples, and half of it, 2666.7, is
    // expected as 2666. A 1/32 at 100 Hz is 6.25 samples, so 0.1 of it is under one sample.
    const Case cases[] = {
        { Rate::sixteenth, 120.0, 0.7f, 44100.0, 3858 },
        { Rate::sixteenth, 120.0, 1.0f, 44100.0, 5512 }, // a whole step, yet the note-off comes before the next step
        { Rate::quarter, 120.0, 0.05f, 44100.0, 1102 },
        { Rate::sixteenthTriplet, 90.0, 0.5f, 48000.0, 2666 },
        { Rate::thirtySecond, 120.0, 0.1f, 100.0, 1 }, // shorter than a sample: on and off at the same position
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedLength);
        ArpRig rig;
        rig.arp.rate = c.rate;
        rig.arp.gate = c.gate;
        rig.arp.sampleRate = c.sampleRate;
        // Two keys over two octaves give 60, 64, 72 and 76, so neighbouring steps never play the
        // same note and each note-off pairs with one note-on.
        rig.arp.octaves = 2;
        rig.send (on (60));
        rig.send (on (64));
        // Four seconds at the case's sample rate, in 256-sample blocks at the case's tempo.
        rig.run ((juce::int64) (c.sampleRate * 4), 256, c.bpm);

        int notes = 0;
        for (size_t i = 0; i < rig.events.size(); ++i)
        {
            const auto& e = rig.events[i];
            if (! e.isNoteOn())
                continue;

            // The message right after each note-on must be its note-off, since only arpeggio notes
            // are recorded here.
            ASSERT_LT (i + 1, rig.events.size());
            const auto& end = rig.events[i + 1];
            EXPECT_TRUE (end.isNoteOff());
            EXPECT_EQ (end.note(), e.note());
            // Both ends are counted, so a note-off on the note-on's own sample gives length 1.
            EXPECT_EQ (end.sample - e.sample + 1, c.expectedLength);
            ++notes;
        }

        EXPECT_GE (notes, 4);
        expectWellFormedArpeggio (rig.events);
    }
}

TEST (Arpeggiator, PassesOtherEventsThroughInOrder)
{
    ArpRig rig;
    rig.send (on (60));
    // Offsets are into the single 8192-sample block, and 5513 is the second step's sample.
    rig.send (cc (1, 64), 100);
    // A second key on channel 2 with velocity 90. Its note-on is swallowed, and the step at 5513
    // plays it on channel 1 with that velocity.
    rig.send (on (62, 90, 2), 200);
    rig.send ({ 0xc0, 5 }, 3000);
    rig.send ({ 0xe0, 0, 80 }, 5513);
    rig.send ({ 0xf0, 1, 2, 3, 0xf7 }, 5513);
    rig.block (8192);

    std::vector<std::pair<juce::int64, Bytes>> seen;
    for (const auto& e : rig.events)
        seen.push_back ({ e.sample, e.bytes });

    // Incoming notes are swallowed; the arpeggio's own notes go out on channel 1 after the
    // events that share their sample.
    const std::vector<std::pair<juce::int64, Bytes>> expected {
        { 0, on (60) }, { 100, cc (1, 64) }, { 3000, { 0xc0, 5 } }, { 3857, off (60) },
        { 5513, { 0xe0, 0, 80 } }, { 5513, { 0xf0, 1, 2, 3, 0xf7 } }, { 5513, on (62, 90) },
    };
    EXPECT_EQ (seen, expected);
}

TEST (Arpeggiator, OneSampleHoldsEventsInTheOrderASynthesiserNeeds)
{
    // 1/32 at 120 BPM and 100 Hz: a step of 6.25 samples. A loop back makes a step while the
    // previous note still sounds, and a tiny gate ends the new note at once.
    ArpRig rig;
    rig.arp.sampleRate = 100.0;
    rig.arp.rate = lum::syn::Arpeggiator::Rate::thirtySecond;
    rig.arp.gate = 1.0f;
    rig.send (on (60));
    rig.send (on (64));
    // ppq 0.125 is a 1/32 line, so 60 plays at sample 0 with a full gate of about six samples.
    rig.block (2, 120.0, true, 0.125);

    rig.arp.gate = 0.1f;
    rig.send (cc (7, 100));
    // The host jumps back to 0 at sample 2, a loop back, so a step comes while 60 still sounds.
    // The gate of 0.1 × 6.25 = 0.625 samples puts 64's note-off on that same sample.
    rig.block (2, 120.0, true, 0.0);

    // At the shared sample, the passed-through controller comes first, then the old note ends,
    // then the new note starts and ends.
    const std::vector<std::pair<juce::int64, Bytes>> expected {
        { 2, cc (7, 100) }, { 2, off (60) }, { 2, on (64) }, { 2, off (64) },
    };
    std::vector<std::pair<juce::int64, Bytes>> seen;
    for (const auto& e : rig.eventsAt (2))
        seen.push_back ({ e.sample, e.bytes });
    EXPECT_EQ (seen, expected);
}

TEST (Arpeggiator, AnEmptyBlockSwallowsNotesAndPlaysNothing)
{
    ArpRig rig;
    rig.send (on (60));
    rig.send (cc (1, 3));
    // A zero-length block still handles its messages: the controller passes through and the
    // note-on is swallowed.
    rig.block (0);

    ASSERT_EQ (rig.events.size(), 1u);
    EXPECT_EQ (rig.events[0].bytes, cc (1, 3));

    rig.block (10); // the key was taken in all the same
    EXPECT_EQ (rig.notesPlayed(), std::vector<int> { 60 });
}

TEST (Arpeggiator, SwitchingOnOrOffLeavesNoNoteSounding)
{
    struct Case
    {
        const char* name;
        std::function<void (ArpRig&)> script;
    };

    const Case cases[] = {
        { "switched off while its note sounds",
          [] (ArpRig& rig) {
              // The key is on channel 2 but the arpeggio plays it on channel 1, so in
              // stillSounding only the arpeggiator's own note-off can end (1, 60).
              rig.send (on (60, 100, 2));
              rig.run (1024);
              rig.arp.enabled = false;
              rig.run (512);
              // The arpeggio's note ends at the first sample of the block that switched it off.
              ASSERT_EQ (rig.eventsAt (1024).size(), 1u);
              EXPECT_EQ (rig.eventsAt (1024)[0].bytes, off (60));
              rig.send (off (60, 2));
          } },
        { "switched off on an upper octave note",
          [] (ArpRig& rig) {
              rig.arp.octaves = 2;
              rig.send (on (60));
              rig.run (stepSample (1) + 10); // 72 sounds
              // The note to end here is 72, not the held key 60.
              rig.arp.enabled = false;
              rig.run (512);
              rig.send (off (60));
          } },
        { "switched off as the host plays the arpeggio's note",
          [] (ArpRig& rig) {
              rig.send (on (60));
              rig.run (1024);
              rig.arp.enabled = false;
              // The host's note-on arrives in the very block that switches the arpeggiator off, on
              // the same channel and note the arpeggio is playing.
              rig.send (on (60));
              rig.run (512);
              // The host's new note must survive the switch.
              EXPECT_EQ (rig.stillSounding(), (std::set<std::pair<int, int>> { { 1, 60 } }));
              rig.send (off (60));
          } },
        { "switched on while keys sound on two channels",
          [] (ArpRig& rig) {
              // While the arpeggiator is off, both notes pass through and sound on channels 1 and
              // 2.
              rig.arp.enabled = false;
              rig.send (on (60, 100, 1));
              rig.send (on (64, 100, 2));
              rig.run (1024);
              rig.arp.enabled = true;
              rig.run (1024);
              // Notes that passed through end before the first step.
              const auto first = rig.eventsAt (1024);
              ASSERT_EQ (first.size(), 3u);
              EXPECT_EQ (first[0].bytes, off (60, 1));
              EXPECT_EQ (first[1].bytes, off (64, 2));
              EXPECT_EQ (first[2].bytes, on (60));
              rig.send (off (60, 1));
              rig.send (off (64, 2));
          } },
        { "switched on after the keys were let go",
          [] (ArpRig& rig) {
              rig.arp.enabled = false;
              rig.send (on (60, 100, 3));
              // The key is released 100 samples later in the same block, so nothing is held when
              // the arpeggiator is switched on.
              rig.send (off (60, 3), 100);
              rig.run (1024);
              rig.arp.enabled = true;
              rig.run (1024);
              EXPECT_TRUE (rig.eventsAt (1024).empty()); // nothing left to end, nothing held
          } },
        { "switched back and forth while playing",
          [] (ArpRig& rig) {
              // enabled flips on every 3001-sample run. Keys on channels 1 and 4 are pressed on
              // every third run and released two runs later, so switches happen both with keys
              // held and with keys released.
              rig.arp.octaves = 3;
              for (int i = 0; i < 12; ++i)
              {
                  rig.arp.enabled = i % 2 == 0;
                  if (i % 3 == 0)
                  {
                      rig.send (on (48, 100, 1));
                      rig.send (on (55, 100, 4));
                  }
                  if (i % 3 == 2)
                  {
                      rig.send (off (48, 1));
                      rig.send (off (55, 4));
                  }
                  rig.run (3001);
              }
              rig.send (off (48, 1));
              rig.send (off (55, 4));
          } },
    };

    // After each script, one more second lets any pending note-off arrive before checking that
    // nothing is left sounding.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpRig rig;
        c.script (rig);
        rig.run (44100);

        EXPECT_TRUE (rig.stillSounding().empty());
    }
}

TEST (Arpeggiator, StepsAboveTheTopKeyPlayAnOctaveLower)
{
    struct Case
    {
        std::vector<Bytes> keys;
        int octaves;
        int mode;
        std::vector<int> expected;
    };

    // Notes above 127 drop by whole octaves. For example, 116 + 12 = 128 plays as 116, and the
    // malformed note byte 200 plays as 116, seven octaves down.
    const Case cases[] = {
        { { on (120) }, 2, 0, { 120, 120, 120 } },
        { { on (116), on (120) }, 2, 0, { 116, 120, 116, 120, 116 } },
        { { on (127) }, 4, 1, { 127, 127, 127, 127 } },
        { { on (100), on (110) }, 4, 2, { 100, 110, 112, 122, 124, 122, 124, 122, 124, 122, 124, 122 } },
        { { { 0x90, 200, 100 } }, 1, 0, { 116, 116 } }, // a malformed note byte
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.expected));
        ArpRig rig;
        rig.arp.octaves = c.octaves;
        rig.arp.mode = lum::syn::Arpeggiator::Mode (c.mode); // the parameter's choice index
        for (const auto& key : c.keys)
            rig.send (key);

        rig.run (stepSample ((juce::int64) c.expected.size() - 1) + 1);
        // key[1] is each key's note byte. Releasing the keys and running another second lets the
        // last step's note end.
        for (const auto& key : c.keys)
            rig.send (off (key[1]));
        rig.run (44100);

        EXPECT_EQ (rig.notesPlayed(), c.expected);
        expectWellFormedArpeggio (rig.events);
        EXPECT_TRUE (rig.stillSounding().empty());
    }
}

TEST (Arpeggiator, AllocatesNothingOnceRunning)
{
    lum::syn::Arpeggiator arp;
    arp.enabled = true;
    arp.mode = lum::syn::Arpeggiator::Mode::upDown;
    arp.octaves = 4;
    arp.rate = lum::syn::Arpeggiator::Rate::thirtySecond;
    arp.gate = 0.5f;

    juce::MidiBuffer midi;
    midi.ensureSize (4096); // as a host's reused buffer

    // Each block presses and releases a moving note and passes a controller. enabled is off for 10
    // of every 50 blocks, and the transport plays while b % 300 is between 151 and 299. The host
    // position advances 0.05 beat per block.
    auto playBlock = [&] (int b)
    {
        midi.clear();
        const juce::uint8 press[] = { 0x90, (juce::uint8) ((b * 7) % 128), 100 };
        const juce::uint8 release[] = { 0x80, (juce::uint8) ((b * 5 + 3) % 128), 0 };
        const juce::uint8 wheel[] = { 0xb0, 1, (juce::uint8) (b % 128) };
        midi.addEvent (press, 3, 0);
        midi.addEvent (wheel, 3, 100);
        midi.addEvent (release, 3, 200);
        arp.enabled = b % 50 < 40;
        arp.process (midi, 140.0, b % 300 > 150, b * 0.05, 256);
    };

    // The first block meets all 128 keys, every octave and a switch-over.
    for (int note = 0; note < 128; ++note)
    {
        const juce::uint8 press[] = { 0x90, (juce::uint8) note, 100 };
        midi.addEvent (press, 3, note);
    }
    // This block runs before the counter is created, so only the later blocks must allocate
    // nothing.
    arp.process (midi, 140.0, false, 0.0, 256);

    AllocationCounter counter;
    for (int b = 1; b < 3000; ++b)
        playBlock (b);

    EXPECT_EQ (counter.count(), 0u);
}
