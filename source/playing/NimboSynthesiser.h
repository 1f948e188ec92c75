#pragma once

#include "ChannelControllers.h"
#include "HeldKeys.h"
#include "learn/CcRouter.h"
#include "mpe/MpeZone.h"
#include "syn/modulation/PatchGlide.h"
#include "syn/tuning/TuningTable.h"
#include "syn/voice/VoiceParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The framework's synthesiser with the patch its voices play and a voice-stealing choice that needs no
// heap: the framework's own frees and regrows its list of candidates on every steal, an allocation on
// the audio thread. Which voice is taken is unchanged: the oldest voice playing the same note, else the
// oldest released one, else the oldest without a key down, else the oldest that is neither the lowest
// nor the highest held note; with only those two left, the highest goes. Note handling that spans
// voices belongs here: the mono modes play every note on the first voice, each channel's controllers
// are remembered for the notes that start after them, and under MPE each member channel's bend,
// pressure and timbre reach only the notes held on it while the master channel's reach the whole zone.
class NimboSynthesiser : public juce::Synthesiser
{
public:
    // The instrument's polyphony; stealing looks at no more voices than this.
    static constexpr int numVoices = 8;

    // How keys become notes, in the order of the voice mode parameter's choices.
    enum class VoiceMode { poly, mono, legato };
    VoiceMode voiceMode = VoiceMode::poly;

    // What every voice reads while it renders: the block's patch, or a step of the way to it.
    lum::syn::VoiceParams patch;
    // Read by the voices when a note starts and when a controller moves.
    ChannelControllers controllers;
    // The keys' pitches for the block; a key it leaves unmapped starts nothing. Audio thread.
    const lum::syn::TuningTable* tuning = &lum::syn::TuningTable::standard();
    // The instance's MPE layout; the audio thread takes up a change at the next block.
    MpeZone zone;
    // Set while the arpeggiator plays: its notes end between steps with their keys still held, so a
    // member channel's expression is kept until all-notes-off rather than reset when a note ends.
    bool arpeggiating = false;
    // Learned controllers: taken here before they can act as what they did before.
    CcRouter* learned = nullptr;

    void prepare (double sampleRate, int maxBlock);
    // Renders a block with its patch, the continuous values gliding there from the last block's.
    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples,
                 const lum::syn::VoiceParams& blockPatch);

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    // Also forgets the keys the mono modes would return to.
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    // Every voice of the channel, sounding or releasing, fades out within milliseconds; the held keys
    // are forgotten.
    void allSoundOff (int midiChannel);
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleSustainPedal (int midiChannel, bool isDown) override;
    void handleChannelPressure (int midiChannel, int channelPressureValue) override;

protected:
    void handleMidiEvent (const juce::MidiMessage& m) override;
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    // Moves the mono line to a key: a fresh start of the first voice, or a slide without restarting.
    void playMono (const HeldKeys::Key& key, bool slide);
    void sustainPedal (int midiChannel, bool isDown);
    // Ends a channel's notes; on a channel of the MPE zone, every channel of the zone's.
    void endNotes (int midiChannel, bool allowTailOff);
    // A new zone starts every channel's expression from rest; a new member range only rescales.
    void followLayout (const MpeLayout& before);
    // Calls act on each voice playing the channel whose key (or pedal) still holds it.
    template <typename Act>
    void forHeldNotesOf (int midiChannel, Act&& act);
    // Calls act on each voice playing a member channel of the zone.
    template <typename Act>
    void forZoneNotes (Act&& act);

    HeldKeys heldKeys;
    lum::syn::PatchGlide glide;
};
