#pragma once

#include "AudioMeasure.h"
#include "NimboSound.h"
#include "NimboVoice.h"
#include "params/VoicePatch.h"
#include "playing/NimboSynthesiser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VoiceRigs
{
inline constexpr double rate = 44100.0;
inline constexpr int maxBlock = 44100;

// A synthesiser with NIMBO's sound and one or more voices playing a patch of plain values, set up by
// default for a plain sine through an open filter.
struct VoiceRig
{
    explicit VoiceRig (int numVoices = 1)
    {
        synth.addSound (new NimboSound());
        for (int i = 0; i < numVoices; ++i)
            synth.addVoice (new NimboVoice (synth.patch, synth.controllers, synth.tuning));
        synth.setCurrentPlaybackSampleRate (rate);
        for (int i = 0; i < numVoices; ++i)
            dynamic_cast<NimboVoice*> (synth.getVoice (i))->prepare (rate, maxBlock);

        set ({ { "morph1", 0.0f }, { "morph2", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f }, { "cutoff", 20000.0f },
               { "reso", 0.0f }, { "envamt", 0.0f }, { "aatk", 0.001f }, { "asus", 1.0f } });
    }

    void set (const char* id, float value)
    {
        plain.set (id, value);
        synth.patch = voicePatch (plain);
        synth.voiceMode = Params::choiceOf (plain[Params::voicemode], NimboSynthesiser::VoiceMode::legato);
    }

    void set (std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [id, value] : values)
            set (id, value);
    }

    // Renders numSamples with the given events (positions relative to this render).
    juce::AudioBuffer<float> render (int numSamples, const juce::MidiBuffer& midi = {}, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, numSamples);
        return buffer;
    }

    juce::AudioBuffer<float> play (int note, int numSamples, juce::uint8 velocity = 127, int channels = 2)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);
        return render (numSamples, midi, channels);
    }

    juce::AudioBuffer<float> release (int note, int numSamples)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        return render (numSamples, midi);
    }

    int activeVoices()
    {
        int count = 0;
        for (int i = 0; i < synth.getNumVoices(); ++i)
            count += synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        return count;
    }

    bool anyVoiceActive() { return activeVoices() > 0; }

    PlainValues plain;
    NimboSynthesiser synth;
};

// A render that glides up the octave from 220 Hz at full glide: it closes 1 - 1/e of it in 400 ms.
inline void expectOctaveGlideFrom220 (const juce::AudioBuffer<float>& glided)
{
    const auto* left = glided.getReadPointer (0);
    const auto at = [&] (double seconds)
    {
        const auto centre = (int) (seconds * rate);
        return AudioMeasure::zeroCrossingFrequency (left, centre - 600, centre + 600, rate);
    };
    EXPECT_LT (at (0.02), 240.0);
    EXPECT_NEAR (at (0.4), 440.0 - 220.0 * std::exp (-1.0), 6.0);
    EXPECT_GT (at (0.95), 400.0);
}
} // namespace VoiceRigs
