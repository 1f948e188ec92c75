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
    if (learned != nullptr)
        learned->startBlock();
    const auto before = controllers.layout;
    if (zone.follow())
        followLayout (before);

    if (! glide.moveTo (blockPatch))
    {
        patch = blockPatch;
        patch.memberBendRange = controllers.layout.memberRange;
        renderNextBlock (buffer, midi, 0, numSamples);
        return;
    }

    for (int start = 0; start < numSamples; start += lum::syn::PatchGlide::pieceSamples)
    {
        const auto length = std::min (lum::syn::PatchGlide::pieceSamples, numSamples - start);
        patch = glide.at (start + length, numSamples);
        patch.memberBendRange = controllers.layout.memberRange;
        renderNextBlock (buffer, midi, start, length);
    }
}

void NimboSynthesiser::followLayout (const MpeLayout& before)
{
    const juce::ScopedLock sl (lock);
    controllers.layout = zone.current();
    patch.memberBendRange = controllers.layout.memberRange;
    if (before.mode == controllers.layout.mode && before.members == controllers.layout.members)
        return;

    // A bend meant for one layout must not stay on a note once the channels mean something else; the
    // framework keeps each channel's wheel for the notes to come as well.
    for (int channel = 1; channel <= 16; ++channel)
    {
        controllers.resetExpression (channel);
        lastPitchWheelValues[channel - 1] = 8192;
        Synthesiser::handlePitchWheel (channel, 8192);
    }
    for (auto* voice : voices)
    {
        if (auto* nimboVoice = dynamic_cast<NimboVoice*> (voice))
        {
            nimboVoice->noteBendMoved (0.0f);
            nimboVoice->timbreChanged (0.0f);
            nimboVoice->channelPressureChanged (0);
        }
    }
}

template <typename Act>
void NimboSynthesiser::forHeldNotesOf (int midiChannel, Act&& act)
{
    for (auto* voice : voices)
        if (voice->isPlayingChannel (midiChannel) && voice->isVoiceActive() && ! voice->isPlayingButReleased())
            if (auto* nimboVoice = dynamic_cast<NimboVoice*> (voice))
                act (*nimboVoice);
}

template <typename Act>
void NimboSynthesiser::forZoneNotes (Act&& act)
{
    for (auto* voice : voices)
        for (int channel = 1; channel <= 16; ++channel)
            if (voice->isVoiceActive() && controllers.layout.isMember (channel) && voice->isPlayingChannel (channel))
                if (auto* nimboVoice = dynamic_cast<NimboVoice*> (voice))
                    act (*nimboVoice);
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
    // A member channel's next note starts from what is sent for it, not from where this one was left.
    if (controllers.layout.isMember (midiChannel) && ! arpeggiating && ! heldKeys.holdsAnyOn (midiChannel))
        controllers.resetExpression (midiChannel);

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
    endNotes (midiChannel, allowTailOff);
}

void NimboSynthesiser::endNotes (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    const auto layout = controllers.layout;
    if (! layout.inZone (midiChannel))
    {
        heldKeys.releaseChannel (midiChannel);
        Synthesiser::allNotesOff (midiChannel, allowTailOff);
        return;
    }

    for (int channel = 1; channel <= 16; ++channel)
    {
        if (layout.inZone (channel))
        {
            heldKeys.releaseChannel (channel);
            Synthesiser::allNotesOff (channel, allowTailOff);
            controllers.resetExpression (channel);
        }
    }
}

void NimboSynthesiser::handleSustainPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);
    // The master channel's pedal holds the whole zone.
    const auto layout = controllers.layout;
    if (! layout.isMaster (midiChannel))
    {
        sustainPedal (midiChannel, isDown);
        return;
    }
    for (int channel = 1; channel <= 16; ++channel)
        if (layout.inZone (channel))
            sustainPedal (channel, isDown);
}

void NimboSynthesiser::sustainPedal (int midiChannel, bool isDown)
{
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
    else if (m.isController() && learned != nullptr && learned->take (m.getChannel(), m.getControllerNumber(), m.getControllerValue()))
        return;
    else
        Synthesiser::handleMidiEvent (m);
}

void NimboSynthesiser::allSoundOff (int midiChannel)
{
    // Without tail-off every voice fades out over the engine's few milliseconds instead of releasing.
    endNotes (midiChannel, false);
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
    const juce::ScopedLock sl (lock);
    controllers.controllerMoved (midiChannel, controllerNumber, controllerValue);
    const auto before = controllers.layout;
    if (zone.controller (midiChannel, controllerNumber, controllerValue))
        followLayout (before);

    const auto& layout = controllers.layout;
    if (layout.isMember (midiChannel))
    {
        forHeldNotesOf (midiChannel, [&] (NimboVoice& v) { v.controllerMoved (controllerNumber, controllerValue); });
        return;
    }
    Synthesiser::handleController (midiChannel, controllerNumber, controllerValue);
    if (layout.isMaster (midiChannel) && (controllerNumber == 1 || controllerNumber == 33))
        forZoneNotes ([&] (NimboVoice& v) { v.controllerMoved (controllerNumber, controllerValue); });
}

void NimboSynthesiser::handleChannelPressure (int midiChannel, int channelPressureValue)
{
    const juce::ScopedLock sl (lock);
    controllers.pressureChanged (midiChannel, channelPressureValue);
    if (controllers.layout.isMember (midiChannel))
    {
        forHeldNotesOf (midiChannel, [&] (NimboVoice& v) { v.channelPressureChanged (channelPressureValue); });
        return;
    }
    Synthesiser::handleChannelPressure (midiChannel, channelPressureValue);
}

void NimboSynthesiser::handlePitchWheel (int midiChannel, int wheelValue)
{
    const juce::ScopedLock sl (lock);
    controllers.pitchWheelMoved (midiChannel, wheelValue);
    const auto& layout = controllers.layout;
    if (layout.isMember (midiChannel))
    {
        const auto position = controllers.noteBend (midiChannel);
        forHeldNotesOf (midiChannel, [&] (NimboVoice& v) { v.noteBendMoved (position); });
        return;
    }
    Synthesiser::handlePitchWheel (midiChannel, wheelValue);
    // Added once: a member note hears the master's wheel beside its own bend.
    if (layout.isMaster (midiChannel))
        forZoneNotes ([&] (NimboVoice& v) { v.pitchWheelMoved (wheelValue); });
}
