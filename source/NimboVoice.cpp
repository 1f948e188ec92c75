#include "NimboVoice.h"

#include "NimboSound.h"

NimboVoice::NimboVoice (const lum::syn::VoiceParams& blockPatch) : patch (blockPatch) {}

bool NimboVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<NimboSound*> (sound) != nullptr;
}

void NimboVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    engine.noteOn (midiNoteNumber, velocity, currentPitchWheelPosition, patch);
}

void NimboVoice::stopNote (float, bool allowTailOff)
{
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

void NimboVoice::controllerMoved (int, int) {}

void NimboVoice::prepare (double sampleRate, int maxBlock)
{
    setCurrentPlaybackSampleRate (sampleRate);
    engine.prepare (sampleRate, maxBlock);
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
