#include "NimboSynthesiser.h"

#include "NimboVoice.h"

#include <algorithm>
#include <array>

void NimboSynthesiser::prepare (double newSampleRate, int maxBlock)
{
    setCurrentPlaybackSampleRate (newSampleRate);
    for (auto* voice : voices)
        if (auto* nimboVoice = dynamic_cast<NimboVoice*> (voice))
            nimboVoice->prepare (newSampleRate, maxBlock);
    glide.reset();
}

void NimboSynthesiser::render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples,
                               const lum::syn::VoiceParams& blockPatch)
{
    if (! glide.moveTo (blockPatch))
    {
        patch = blockPatch;
        renderNextBlock (buffer, midi, 0, numSamples);
        return;
    }

    for (int start = 0; start < numSamples; start += lum::syn::PatchGlide::pieceSamples)
    {
        const auto length = std::min (lum::syn::PatchGlide::pieceSamples, numSamples - start);
        patch = glide.at (start + length, numSamples);
        renderNextBlock (buffer, midi, start, length);
    }
}

juce::SynthesiserVoice* NimboSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int, int midiNoteNumber) const
{
    // Candidates, oldest first, kept in order by insertion as they are found.
    std::array<juce::SynthesiserVoice*, numVoices> candidates {};
    int count = 0;
    juce::SynthesiserVoice* lowest = nullptr;
    juce::SynthesiserVoice* highest = nullptr;

    for (auto* voice : voices)
    {
        if (count == numVoices || ! voice->canPlaySound (soundToPlay))
            continue;

        int position = count++;
        for (; position > 0 && voice->wasStartedBefore (*candidates[(size_t) position - 1]); --position)
            candidates[(size_t) position] = candidates[(size_t) position - 1];
        candidates[(size_t) position] = voice;

        // Held notes at the edges of the chord are protected; released ones are not.
        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();
            if (lowest == nullptr || note < lowest->getCurrentlyPlayingNote())
                lowest = voice;
            if (highest == nullptr || note > highest->getCurrentlyPlayingNote())
                highest = voice;
        }
    }

    // A single held note counts as the lowest only.
    if (highest == lowest)
        highest = nullptr;

    const auto first = [&] (auto&& acceptable) -> juce::SynthesiserVoice*
    {
        for (int i = 0; i < count; ++i)
            if (acceptable (candidates[(size_t) i]))
                return candidates[(size_t) i];
        return nullptr;
    };
    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != lowest && v != highest; };

    if (auto* v = first ([&] (auto* c) { return c->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;
    if (auto* v = first ([&] (auto* c) { return unprotected (c) && c->isPlayingButReleased(); }))
        return v;
    if (auto* v = first ([&] (auto* c) { return unprotected (c) && ! c->isKeyDown(); }))
        return v;
    if (auto* v = first (unprotected))
        return v;

    return highest != nullptr ? highest : lowest;
}

void NimboSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);
    // A key the tuning leaves unmapped plays nothing and is not held: the mono line never returns to it.
    if (! tuning->isMapped (midiNoteNumber))
        return;
    // Kept in every mode, so a switch to mono while keys are held knows them.
    const bool keyWasHeld = heldKeys.newest() != nullptr;
    heldKeys.press ({ midiChannel, midiNoteNumber, velocity });

    const auto mode = voiceMode;
    if (mode == VoiceMode::poly || voices.isEmpty())
    {
        Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);
        return;
    }

    // Notes still held from poly playing give way to the line: one voice sounds.
    auto* line = voices.getFirst();
    for (auto* voice : voices)
    {
        if (voice != line && voice->isKeyDown())
        {
            voice->setKeyDown (false);
            stopVoice (voice, velocity, true);
        }
    }

    const bool lineHeld = line->isVoiceActive() && line->isKeyDown();
    playMono ({ midiChannel, midiNoteNumber, velocity }, mode == VoiceMode::legato && keyWasHeld && lineHeld);
}

void NimboSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    heldKeys.release (midiChannel, midiNoteNumber);

    const auto mode = voiceMode;
    if (mode != VoiceMode::poly && ! voices.isEmpty())
    {
        // Releasing the sounding key returns the line to the newest key still held.
        auto* line = voices.getFirst();
        const auto* next = heldKeys.newest();
        // Under the pedal the released key keeps sounding, as in poly; the line moves when it lifts.
        if (next != nullptr && line->isKeyDown() && line->getCurrentlyPlayingNote() == midiNoteNumber
            && line->isPlayingChannel (midiChannel) && ! line->isSustainPedalDown())
        {
            playMono (*next, mode == VoiceMode::legato);
            return;
        }
    }

    Synthesiser::noteOff (midiChannel, midiNoteNumber, velocity, allowTailOff);
}

void NimboSynthesiser::allNotesOff (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    heldKeys.releaseChannel (midiChannel);
    Synthesiser::allNotesOff (midiChannel, allowTailOff);
}

void NimboSynthesiser::handleSustainPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);
    const auto mode = voiceMode;

    // A line held only by the pedal goes back to the keys still physically down when it lifts.
    if (! isDown && mode != VoiceMode::poly && ! voices.isEmpty())
    {
        auto* line = voices.getFirst();
        const auto* next = heldKeys.newest();
        if (next != nullptr && line->isVoiceActive() && line->isPlayingChannel (midiChannel) && ! line->isKeyDown())
            playMono (*next, mode == VoiceMode::legato);
    }

    Synthesiser::handleSustainPedal (midiChannel, isDown);
}

void NimboSynthesiser::handleMidiEvent (const juce::MidiMessage& m)
{
    // The framework takes all-sound-off for all-notes-off, which lets a long release ring on.
    if (m.isAllSoundOff())
        allSoundOff (m.getChannel());
    else
        Synthesiser::handleMidiEvent (m);
}

void NimboSynthesiser::allSoundOff (int midiChannel)
{
    const juce::ScopedLock sl (lock);
    heldKeys.releaseChannel (midiChannel);
    // Without tail-off every voice fades out over the engine's few milliseconds instead of releasing.
    Synthesiser::allNotesOff (midiChannel, false);
}

void NimboSynthesiser::playMono (const HeldKeys::Key& key, bool slide)
{
    auto* line = voices.getFirst();
    auto sound = sounds.getFirst();
    if (sound == nullptr || ! sound->appliesToNote (key.note) || ! sound->appliesToChannel (key.channel)
        || ! tuning->isMapped (key.note))
        return;

    if (auto* nimboVoice = dynamic_cast<NimboVoice*> (line))
        nimboVoice->slideOnNextStart (slide);
    startVoice (line, sound.get(), key.channel, key.note, key.velocity);
}

void NimboSynthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    controllers.controllerMoved (midiChannel, controllerNumber, controllerValue);
    Synthesiser::handleController (midiChannel, controllerNumber, controllerValue);
}

void NimboSynthesiser::handleChannelPressure (int midiChannel, int channelPressureValue)
{
    controllers.pressureChanged (midiChannel, channelPressureValue);
    Synthesiser::handleChannelPressure (midiChannel, channelPressureValue);
}
