#include "AudioMeasure.h"
#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace VoiceRigs;

double frequencyOf (const juce::AudioBuffer<float>& buffer, int channel = 0, int start = 4410)
{
    return AudioMeasure::zeroCrossingFrequency (buffer.getReadPointer (channel), start, buffer.getNumSamples(), rate);
}
} // namespace

TEST (NimboVoice, PitchFollowsNoteAndWheel)
{
    const struct { int note; int wheel; double hz; } cases[] = {
        { 69, 8192, 440.0 },
        { 60, 8192, 261.6256 },
        { 69, 16383, 440.0 * std::pow (2.0, 1.99976 / 12.0) },
        { 69, 0, 440.0 * std::pow (2.0, -2.0 / 12.0) },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::pitchWheel (1, c.wheel), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, c.note, (juce::uint8) 127), 0);
        EXPECT_NEAR (frequencyOf (rig.render (44100, midi)), c.hz, 0.01) << c.note << " " << c.wheel;
    }
}

TEST (NimboVoice, CoarseTuningMovesOscillatorTwo)
{
    const struct { float coarse; double expectedHz; } cases[] = { { -12.0f, 220.0 }, { 7.0f, 659.2551 }, { 24.0f, 1760.0 } };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.set ("o2level", 1.0f);
        rig.set ("o2coarse", c.coarse);
        const auto out = rig.play (69, 44100);
        const auto* left = out.getReadPointer (0);
        // At full level oscillator 2 reaches each channel at half scale, as does a centred oscillator 1.
        EXPECT_NEAR (AudioMeasure::toneAmplitude (left, 4410, 44100, c.expectedHz, rate), 0.5, 0.02) << c.coarse;
        if (c.coarse != 0.0f)
        {
            EXPECT_NEAR (AudioMeasure::toneAmplitude (left, 4410, 44100, 440.0, rate), 0.5, 0.02) << c.coarse;
        }
    }
}

TEST (NimboVoice, VelocityScalesTheLevel)
{
    VoiceRig loud, soft;
    const auto full = AudioMeasure::peak (loud.play (69, 22050, 127).getReadPointer (0), 11025, 22050);
    const auto half = AudioMeasure::peak (soft.play (69, 22050, 64).getReadPointer (0), 11025, 22050);
    EXPECT_NEAR (full, 0.5, 0.01); // centred single oscillator: half to each channel
    EXPECT_NEAR (half / full, 0.78 * 64.0 / 127.0 + 0.22, 0.002);
}

TEST (NimboVoice, GlideFromTheLastPitchOnlyAfterTheFirstNote)
{
    VoiceRig rig;
    rig.set ("glide", 1.0f); // 400 ms time constant
    EXPECT_NEAR (AudioMeasure::zeroCrossingFrequency (rig.play (57, 4410).getReadPointer (0), 0, 4410, rate), 220.0, 0.5);

    // The next note starts at 220 Hz and closes 1 - 1/e of the octave after 400 ms.
    rig.release (57, 64);
    expectOctaveGlideFrom220 (rig.play (69, 44100));
}

TEST (NimboVoice, TinyGlideJumps)
{
    VoiceRig rig;
    rig.set ("glide", 0.015f);
    rig.play (57, 4410);
    rig.release (57, 64);
    EXPECT_NEAR (AudioMeasure::zeroCrossingFrequency (rig.play (69, 4410).getReadPointer (0), 0, 4410, rate), 440.0, 0.5);
}

TEST (NimboVoice, UnisonPositionsDetuneAndSpread)
{
    const auto cents = [] (double c) { return 440.0 * std::pow (2.0, c / 1200.0); };
    const struct { float unison, detune, spread; double leftHz, rightHz, level; bool same; } cases[] = {
        { 1.0f, 1.0f, 1.0f, 440.0, 440.0, 0.5, true },          // one centred oscillator ignores detune and spread
        { 1.9f, 1.0f, 1.0f, 440.0, 440.0, 0.5, true },
        { 2.0f, 1.0f, 1.0f, cents (-40.0), cents (40.0), 0.7071, false }, // outer copies fully left and right
        { 2.0f, 0.5f, 1.0f, cents (-20.0), cents (20.0), 0.7071, false },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.set ("unison", c.unison);
        rig.set ("detune", c.detune);
        rig.set ("spread", c.spread);
        const auto out = rig.play (69, 44100);
        EXPECT_NEAR (frequencyOf (out, 0), c.leftHz, 0.02) << c.unison;
        EXPECT_NEAR (frequencyOf (out, 1), c.rightHz, 0.02) << c.unison;
        EXPECT_NEAR (AudioMeasure::peak (out.getReadPointer (0), 22050, 44100), c.level, 0.01) << c.unison;
        EXPECT_EQ (std::equal (out.getReadPointer (0), out.getReadPointer (0) + 44100, out.getReadPointer (1)), c.same);
    }

    // Spread 0 sends every copy to both channels equally.
    VoiceRig centred;
    centred.set ("unison", 5.0f);
    centred.set ("spread", 0.0f);
    const auto out = centred.play (60, 8192);
    EXPECT_TRUE (std::equal (out.getReadPointer (0), out.getReadPointer (0) + 8192, out.getReadPointer (1)));
}

TEST (NimboVoice, SameKeySoundsTheSameAndMonoGetsTheLeftMix)
{
    const auto patch = { std::pair { "morph1", 0.6f }, { "unison", 5.0f }, { "o2level", 0.5f },
                         { "fm", 0.3f }, { "cutoff", 3000.0f }, { "reso", 0.5f } };
    VoiceRig a, b, mono;
    for (auto* rig : { &a, &b, &mono })
        rig->set (patch);

    const auto first = a.play (60, 4096);
    const auto second = b.play (60, 4096);
    const auto single = mono.play (60, 4096, 127, 1);
    for (int i = 0; i < 4096; ++i)
    {
        ASSERT_EQ (first.getSample (0, i), second.getSample (0, i)) << i;
        ASSERT_EQ (first.getSample (0, i), single.getSample (0, i)) << i;
    }

    // A different key starts its oscillators at other phases.
    VoiceRig other;
    other.set (patch);
    const auto octave = other.play (72, 64);
    EXPECT_NE (octave.getSample (1, 8) * first.getSample (1, 8), 0.0f);
}

TEST (NimboVoice, ReleaseFadesThenFreesTheVoice)
{
    VoiceRig rig;
    rig.set ("arel", 0.5f);
    rig.play (69, 22050);
    const auto tail = rig.release (69, 44100);
    const auto* left = tail.getReadPointer (0);

    EXPECT_NEAR (AudioMeasure::peak (left, 0, 441), 0.5, 0.01);
    EXPECT_NEAR (AudioMeasure::peak (left, 11025 - 441, 11025 + 441), 0.25, 0.02); // linear: half way at 250 ms
    EXPECT_EQ (AudioMeasure::peak (left, 22051, 44100), 0.0f);
    EXPECT_FALSE (rig.anyVoiceActive());
}

TEST (NimboVoice, ReleaseDuringDecayWithZeroSustainIsNotCutAtTheNextBlock)
{
    VoiceRig rig;
    rig.set ("adec", 2.0f);
    rig.set ("asus", 0.0f);
    rig.set ("arel", 1.0f);
    rig.play (69, 4410);
    rig.release (69, 512);

    // Rendered block by block, as a host does.
    std::vector<float> tail;
    for (int block = 0; block < 200; ++block)
    {
        const auto out = rig.render (512);
        tail.insert (tail.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
    }
    const auto halfSecond = (int) (0.5 * rate);
    EXPECT_GT (AudioMeasure::peak (tail.data(), halfSecond, halfSecond + 441), 0.1f);
    EXPECT_EQ (AudioMeasure::peak (tail.data(), (int) (1.05 * rate), (int) tail.size()), 0.0f);
    EXPECT_FALSE (rig.anyVoiceActive());
}

TEST (NimboVoice, NaturalEndClearsTheFilterButAStolenNoteContinuesIt)
{
    VoiceRig fresh, reused, stolen;
    for (auto* rig : { &fresh, &reused, &stolen })
        rig->set ({ { "cutoff", 400.0f }, { "reso", 1.0f }, { "arel", 0.01f }, { "frel", 0.01f } });
    const auto reference = fresh.play (60, 512);

    reused.play (60, 4410);
    reused.release (60, 4410);
    ASSERT_FALSE (reused.anyVoiceActive());
    const auto again = reused.play (60, 512);

    stolen.play (64, 4410); // the only voice is taken over by the next note at once
    const auto taken = stolen.play (60, 512);

    float againDiff = 0.0f, takenDiff = 0.0f;
    for (int i = 0; i < 512; ++i)
    {
        againDiff = std::max (againDiff, std::abs (again.getSample (0, i) - reference.getSample (0, i)));
        takenDiff = std::max (takenDiff, std::abs (taken.getSample (0, i) - reference.getSample (0, i)));
    }
    EXPECT_LT (againDiff, 1e-6f);
    EXPECT_GT (takenDiff, 1e-3f);
}

TEST (NimboVoice, FilterFollowsTheCutoffOnASixteenSampleGrid)
{
    // Two identical voices; one has its cutoff moved after 100 samples. The new cutoff only reaches
    // the filter at the next multiple of 16 rendered samples, 112.
    VoiceRig steady, moved;
    for (auto* rig : { &steady, &moved })
    {
        rig->set ("morph1", 2.0f / 3.0f);
        rig->set ("cutoff", 300.0f);
        rig->set ("reso", 0.7f);
        rig->play (48, 100);
    }
    moved.set ("cutoff", 6000.0f);
    const auto a = steady.render (64);
    const auto b = moved.render (64);

    for (int i = 0; i < 12; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
    EXPECT_NE (a.getSample (0, 12), b.getSample (0, 12));
}

// An envelope that holds still is not stepped for the rest of a render call: a note rendered in
// blocks of one sample, where every step is taken, sounds bit for bit as one rendered in large blocks.
TEST (NimboVoice, EnvelopesSoundTheSameWhateverTheBlockSize)
{
    const struct { const char* name; float attack, decay, sustain, release; } cases[] = {
        { "sustain", 0.01f, 0.05f, 0.6f, 0.05f },
        { "no sustain", 0.002f, 0.02f, 0.0f, 0.1f },
        { "full sustain", 0.005f, 0.1f, 1.0f, 0.02f },
        { "no attack or decay", 0.0f, 0.0f, 0.5f, 0.01f },
        { "attack passing the sustain level in equal steps", 64.0f / 44100.0f, 0.01f, 0.5f, 0.01f },
        { "longest stages", 10.0f, 10.0f, 0.3f, 10.0f },
    };
    for (const auto& c : cases)
    {
        const auto playedIn = [&c] (int blockSize)
        {
            VoiceRig rig;
            rig.set ({ { "aatk", c.attack }, { "adec", c.decay }, { "asus", c.sustain }, { "arel", c.release },
                       { "fatk", c.decay }, { "fdec", c.attack }, { "fsus", 1.0f - c.sustain }, { "frel", c.release },
                       { "envamt", 0.5f }, { "cutoff", 1000.0f }, { "unison", 3.0f } });
            std::vector<float> out;
            for (int start = 0; start < 9000; start += blockSize)
            {
                juce::MidiBuffer midi;
                if (start == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                if (start == 6000)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
                const auto block = rig.render (blockSize, midi);
                out.insert (out.end(), block.getReadPointer (1), block.getReadPointer (1) + blockSize);
            }
            return out;
        };
        const auto reference = playedIn (1);
        ASSERT_GT (*std::max_element (reference.begin(), reference.end()), 0.001f) << c.name;
        EXPECT_EQ (playedIn (500), reference) << c.name;
    }
}
