#include "AudioMeasure.h"
#include "StateHarness.h"
#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VoiceRigs;

namespace
{
constexpr int stepSamples = (int) (0.3 * rate);
constexpr int silent = -1;

double hz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

// One moment of a key sequence: keys pressed (positive) and released (negative) at once, then what
// sounds for the next 300 ms: the key, and whether the envelopes started again.
struct Step
{
    std::vector<int> keys;
    int sounding;
    bool restarted;
};

struct Sequence
{
    const char* name;
    std::vector<Step> mono, legato;
};

// Each key and mode renders as a sine with a quick attack and a 200 ms decay to half level: a restart
// shows as the level back near the top 10 to 30 ms after the step.
VoiceRig& lineRig (VoiceRig& rig, float mode)
{
    rig.set ({ { "voicemode", mode }, { "adec", 0.2f }, { "asus", 0.5f }, { "arel", 0.01f } });
    return rig;
}

juce::MidiBuffer keys (const std::vector<int>& changes)
{
    juce::MidiBuffer midi;
    for (auto key : changes)
        midi.addEvent (key > 0 ? juce::MidiMessage::noteOn (1, key, (juce::uint8) 127) : juce::MidiMessage::noteOff (1, -key), 0);
    return midi;
}

void playSteps (float mode, const std::vector<Step>& steps, const std::vector<int>& allKeys)
{
    VoiceRig rig (8);
    lineRig (rig, mode);
    for (size_t s = 0; s < steps.size(); ++s)
    {
        const auto& step = steps[s];
        SCOPED_TRACE ("step " + std::to_string (s));
        const auto out = rig.render (stepSamples, keys (step.keys));
        const auto* left = out.getReadPointer (0);
        const auto level = AudioMeasure::peak (left, (int) (0.01 * rate), (int) (0.03 * rate)) * 2.0f;
        const auto late = (int) (0.05 * rate);

        if (step.sounding == silent)
        {
            EXPECT_EQ (AudioMeasure::peak (left, late, stepSamples), 0.0f);
            EXPECT_EQ (rig.activeVoices(), 0);
            continue;
        }

        EXPECT_EQ (rig.activeVoices(), 1);
        EXPECT_NEAR (AudioMeasure::zeroCrossingFrequency (left, late, stepSamples, rate), hz (step.sounding), 0.05);
        for (auto other : allKeys)
        {
            if (other != step.sounding)
            {
                EXPECT_LT (AudioMeasure::toneAmplitude (left, late, stepSamples, hz (other), rate), 1.0e-3) << other;
            }
        }
        if (step.restarted)
            EXPECT_GT (level, 0.9f);
        else
            EXPECT_NEAR (level, 0.5f, 0.01f);
    }
}
} // namespace

// Keys pressed and released in every order; R marks a restart of the envelopes.
TEST (VoiceMode, MonoAndLegatoPlayTheNewestHeldKeyOnOneVoice)
{
    const Sequence sequences[] = {
        { "overlap, newest released first",
          { { { 60 }, 60, true }, { { 64 }, 64, true }, { { -64 }, 60, true }, { { -60 }, silent, false } },
          { { { 60 }, 60, true }, { { 64 }, 64, false }, { { -64 }, 60, false }, { { -60 }, silent, false } } },
        { "overlap, oldest released first",
          { { { 60 }, 60, true }, { { 64 }, 64, true }, { { -60 }, 64, false }, { { -64 }, silent, false } },
          { { { 60 }, 60, true }, { { 64 }, 64, false }, { { -60 }, 64, false }, { { -64 }, silent, false } } },
        { "three keys, the middle one released first",
          { { { 60 }, 60, true }, { { 64 }, 64, true }, { { 67 }, 67, true }, { { -64 }, 67, false },
            { { -67 }, 60, true }, { { -60 }, silent, false } },
          { { { 60 }, 60, true }, { { 64 }, 64, false }, { { 67 }, 67, false }, { { -64 }, 67, false },
            { { -67 }, 60, false }, { { -60 }, silent, false } } },
        { "a key struck again after silence",
          { { { 60 }, 60, true }, { { -60 }, silent, false }, { { 60 }, 60, true }, { { -60 }, silent, false } },
          { { { 60 }, 60, true }, { { -60 }, silent, false }, { { 60 }, 60, true }, { { -60 }, silent, false } } },
        { "a held key struck again",
          { { { 60 }, 60, true }, { { 64 }, 64, true }, { { 60 }, 60, true }, { { -60 }, 64, true }, { { -64 }, silent, false } },
          { { { 60 }, 60, true }, { { 64 }, 64, false }, { { 60 }, 60, false }, { { -60 }, 64, false }, { { -64 }, silent, false } } },
        { "a chord struck and released at once",
          { { { 60, 64, 67 }, 67, true }, { { -67 }, 64, true }, { { -60, -64 }, silent, false } },
          { { { 60, 64, 67 }, 67, true }, { { -67 }, 64, false }, { { -60, -64 }, silent, false } } },
    };

    for (const auto& sequence : sequences)
    {
        SCOPED_TRACE (sequence.name);
        const std::vector<int> allKeys { 60, 64, 67 };
        {
            SCOPED_TRACE ("Mono");
            playSteps (1.0f, sequence.mono, allKeys);
        }
        {
            SCOPED_TRACE ("Legato");
            playSteps (2.0f, sequence.legato, allKeys);
        }
    }
}

// Legato moves at the glide time without a restart; Mono glides too, from the note it played last.
TEST (VoiceMode, TheLineGlidesBetweenHeldKeys)
{
    for (const auto mode : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (mode);
        VoiceRig rig (8);
        lineRig (rig, mode);
        rig.set ("glide", 1.0f); // 400 ms time constant
        rig.play (57, (int) (0.5 * rate));
        const auto slide = rig.play (69, (int) rate);
        expectOctaveGlideFrom220 (slide);

        const auto level = AudioMeasure::peak (slide.getReadPointer (0), (int) (0.01 * rate), (int) (0.03 * rate)) * 2.0f;
        if (mode == 2.0f)
            EXPECT_NEAR (level, 0.5f, 0.01f);
        else
            EXPECT_GT (level, 0.9f);
    }
}

// Switching modes with keys down leaves no note doubled or stuck.
TEST (VoiceMode, ChangingModeWhileNotesSoundLeavesNothingStuck)
{
    VoiceRig rig (8);
    lineRig (rig, 0.0f);
    rig.render (stepSamples, keys ({ 60, 64, 67 }));
    ASSERT_EQ (rig.activeVoices(), 3);

    rig.set ("voicemode", 1.0f);
    const auto line = rig.render (stepSamples, keys ({ 72 }));
    EXPECT_EQ (rig.activeVoices(), 1) << "the chord gives way to the line";
    EXPECT_LT (AudioMeasure::toneAmplitude (line.getReadPointer (0), (int) (0.05 * rate), stepSamples, hz (64), rate), 1.0e-3);

    // Back to the newest key still held, then poly again for a new key.
    const auto back = rig.render (stepSamples, keys ({ -72 }));
    EXPECT_NEAR (AudioMeasure::zeroCrossingFrequency (back.getReadPointer (0), (int) (0.05 * rate), stepSamples, rate), hz (67), 0.05);
    rig.set ("voicemode", 0.0f);
    rig.render (stepSamples, keys ({ 48 }));
    EXPECT_EQ (rig.activeVoices(), 2);

    rig.render (stepSamples, keys ({ -60, -64, -67, -48 }));
    EXPECT_EQ (rig.activeVoices(), 0);
}

// All notes off (and all sound off) forget the held keys: a later key does not fall back to them.
TEST (VoiceMode, AllNotesOffForgetsTheHeldKeys)
{
    for (const auto& panic : { juce::MidiMessage::allNotesOff (1), juce::MidiMessage::allSoundOff (1) })
    {
        VoiceRig rig (8);
        lineRig (rig, 1.0f);
        rig.render (stepSamples, keys ({ 60, 64 }));
        juce::MidiBuffer midi;
        midi.addEvent (panic, 0);
        rig.render (stepSamples, midi);
        EXPECT_EQ (rig.activeVoices(), 0);

        rig.render (stepSamples, keys ({ 67 }));
        rig.render (stepSamples, keys ({ -67 }));
        EXPECT_EQ (rig.activeVoices(), 0) << panic.getDescription();
    }
}

// The arpeggiator's notes go through the voice mode: with a long release they overlap in poly, while the
// mono modes keep them to one voice.
TEST (VoiceMode, ArpeggiatedNotesFollowTheMode)
{
    for (const auto mode : { 0.0f, 1.0f, 2.0f })
    {
        NimboProcessor processor;
        StateHarness::setPlainValue (processor, "arpon", 1.0f);
        StateHarness::setPlainValue (processor, "arel", 0.5f);
        StateHarness::setPlainValue (processor, "voicemode", mode);
        processor.prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        int most = 0;
        for (int block = 0; block < 375; ++block) // two seconds, sixteen steps
        {
            juce::MidiBuffer midi;
            if (block == 0)
                for (auto key : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            if (block == 187)
                for (auto key : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
            processor.processBlock (buffer, midi);
            most = std::max (most, processor.countActiveVoices());
        }
        EXPECT_EQ (processor.countActiveVoices(), 0) << mode;
        if (mode == 0.0f)
            EXPECT_GT (most, 1);
        else
            EXPECT_EQ (most, 1) << mode;
    }
}
