#include "NimboSynthesiser.h"

#include "NimboVoice.h"

#include <array>

void NimboSynthesiser::prepare (double newSampleRate, int maxBlock)
{
    setCurrentPlaybackSampleRate (newSampleRate);
    for (auto* voice : voices)
        if (auto* nimboVoice = dynamic_cast<NimboVoice*> (voice))
            nimboVoice->prepare (newSampleRate, maxBlock);
}

juce::SynthesiserVoice* NimboSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int, int midiNoteNumber) const
{
    // Candidates, oldest first, kept in order by insertion as they are found.
    std::array<juce::SynthesiserVoice*, maxVoices> candidates {};
    int count = 0;
    juce::SynthesiserVoice* lowest = nullptr;
    juce::SynthesiserVoice* highest = nullptr;

    for (auto* voice : voices)
    {
        if (count == maxVoices || ! voice->canPlaySound (soundToPlay))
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
