#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>
#include <vector>

namespace lum::syn
{
// Turns the held keys into a tempo-locked stream of single notes on MIDI channel 1, or each on its key's
// own channel, so that it carries that key's expression (MPE).
// Runs on the audio thread only; all storage is sized up front so that process never allocates.
class Arpeggiator
{
public:
    Arpeggiator();

    // Written by the processor before every block, already clamped to their ranges.
    double sampleRate = 44100.0;
    bool enabled = false;
    // In the order of the parameters' choices.
    enum class Mode { up, down, upDown, random, asPlayed };
    Mode mode = Mode::up;
    enum class Rate { quarter, eighth, sixteenth, thirtySecond, eighthTriplet, sixteenthTriplet };
    Rate rate = Rate::sixteenth;
    int octaves = 1;
    float gate = 0.7f;
    bool keepChannels = false;

    // Tracks the held keys from the block's events and, when enabled, replaces the block's
    // note events by the arpeggio. ppqPosition is the host position of the block's first sample.
    // While enabled the sustain pedal is the arpeggiator's: keys released under it stay in the
    // arpeggio until it lifts, and it never reaches the synthesiser to hold the arpeggio's own notes.
    void process (juce::MidiBuffer& midi, double bpm, bool playing, double ppqPosition, int numSamples);

private:
    struct Note
    {
        int number = 0;
        int velocity = 0;
        bool sustained = false; // released while the pedal is down
        int channel = 1;
    };

    void buildSeq();
    void trackHeldKeys (const juce::MidiBuffer& midi);
    void pedalMoved (int channel, bool down);
    // Tells the synthesiser where the pedal stands when the pedal changes hands.
    void addPedalEvents (std::bitset<16> channels, bool down);
    void trackPassedThroughNotes (const juce::MidiBuffer& midi);
    void endPassedThroughNotes();
    int nextIndex (int n);
    void startStep (int sample, double samplesPerStep);
    void addNoteOff (int sample);

    std::vector<Note> held;
    std::vector<Note> seq;
    int currentNote = -1;
    int currentChannel = 1;
    int gateSamplesLeft = 0;
    int stepCounter = 0;
    int bouncePos = 0;
    int bounceDir = 1;
    double samplesToNextStep = 0.0;
    juce::int64 lastGridStep = 0;
    bool gridStepTaken = false; // since it was last switched on
    juce::uint32 rngState = 0x9e3779b9;

    // Reused every block in place of a fresh copy of held and a fresh output buffer.
    std::vector<Note> ordered;
    juce::MidiBuffer output;

    // Notes that reached the synthesiser while off: they must be ended when the arpeggiator takes
    // over, because from then on their note-offs are swallowed.
    bool wasEnabled = false;
    std::array<std::bitset<128>, 16> passedThrough;
    std::bitset<16> pedalDown; // by channel
};
} // namespace lum::syn
