#pragma once

#include "syn/VoiceParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The framework's synthesiser with the patch its voices play and a voice-stealing choice that needs no
// heap: the framework's own frees and regrows its list of candidates on every steal, an allocation on
// the audio thread. Which voice is taken is unchanged: the oldest voice playing the same note, else the
// oldest released one, else the oldest without a key down, else the oldest that is neither the lowest
// nor the highest held note; with only those two left, the highest goes. Note handling that spans
// voices belongs here.
class NimboSynthesiser : public juce::Synthesiser
{
public:
    static constexpr int maxVoices = 32;

    // Taken once per block, before rendering; every voice reads it.
    lum::syn::VoiceParams patch;

    void prepare (double sampleRate, int maxBlock);

protected:
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;
};
