#include "NimboVoice.h"

#include "NimboSound.h"

NimboVoice::NimboVoice (const lum::syn::VoiceParams& blockPatch, const ChannelControllers& channelControllers,
                        const lum::syn::TuningTable* const& blockTuning)
    : patch (blockPatch), controllers (channelControllers), tuning (blockTuning)
{
}

bool NimboVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<NimboSound*> (sound) != nullptr;
}

void NimboVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    for (channel = 1; channel < 16 && ! isPlayingChannel (channel); ++channel) {}
    engine.modWheelMoved (controllers.noteModWheel (channel));
    engine.pressureChanged (controllers.pressure (channel));
    engine.timbreChanged (controllers.timbre (channel));
    engine.noteBendMoved (controllers.noteBend (channel));
    const auto wheel = controllers.sharedWheel (channel, currentPitchWheelPosition);

    if (slideNext)
    {
        slideNext = false;
        engine.pitchWheelMoved (wheel);
        engine.slideTo (tuning->frequency (midiNoteNumber), patch);
        return;
    }
    engine.noteOn (midiNoteNumber, tuning->frequency (midiNoteNumber), velocity, wheel, patch);
}

void NimboVoice::stopNote (float, bool allowTailOff)
{
    // The framework ends the old note before a legato step starts the new one: the sound goes on.
    if (slideNext && ! allowTailOff)
    {
        clearCurrentNote();
        return;
    }

    if (allowTailOff)
    {
        engine.noteOff();
        return;
    }

    // The framework stops a note this way when it steals the voice: the engine lets it fade out.
    engine.stop();
    clearCurrentNote();
}

void NimboVoice::pitchWheelMoved (int newValue)
{
    engine.pitchWheelMoved (newValue);
}

void NimboVoice::controllerMoved (int controller, int)
{
    if (controller == 1 || controller == 33)
        engine.modWheelMoved (controllers.noteModWheel (channel));
    else if (controller == 74)
        engine.timbreChanged (controllers.timbre (channel));
}

// Polyphonic aftertouch for this key and the channel's pressure: the newest of the two applies.
void NimboVoice::aftertouchChanged (int newValue)
{
    engine.pressureChanged ((float) juce::jlimit (0, 127, newValue) / 127.0f);
}

void NimboVoice::channelPressureChanged (int newValue)
{
    aftertouchChanged (newValue);
}

void NimboVoice::prepare (double sampleRate, int)
{
    setCurrentPlaybackSampleRate (sampleRate);
    engine.prepare (sampleRate);
}

void NimboVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (! engine.isSounding())
        return;

    const auto wasActive = engine.isActive();
    auto* left = outputBuffer.getWritePointer (0, startSample);
    auto* right = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr;
    engine.render (patch, left, right, numSamples);

    if (wasActive && ! engine.isActive())
        clearCurrentNote();
}
