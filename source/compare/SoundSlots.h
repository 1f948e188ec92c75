#pragma once

#include "params/ParameterSetter.h"
#include "processor/ChangeSignal.h"

#include <mutex>
#include <vector>

// Two versions of the sound to compare, A and B. The shown slot's sound is the parameters themselves,
// so editing changes it; the other slot is kept here as each parameter's 0-to-1 value. Until B is
// first shown there is nothing to keep, and the instance saves what it saved before there were two.
// Message thread, or a host's thread while saving or restoring.
class SoundSlots
{
public:
    // Each parameter's value, in the processor's order.
    using Sound = std::vector<float>;

    explicit SoundSlots (const ParameterSetter& parameters);

    bool showingB() const;
    // B has been shown at some time: both slots are worth keeping.
    bool inUse() const;

    // Keeps the shown sound in its slot and loads the other slot's, each parameter inside a gesture;
    // the first time, B starts as a copy of A.
    void swap();
    // The other slot becomes a copy of the shown one.
    void copyToOther();

    // As before a swap, for undo and redo: which slot is shown, and what the other holds.
    void set (bool showB, Sound otherSound);
    Sound otherSound() const;
    Sound current() const;

    // What a saved state keeps: which slot is shown and the other slot as a line of "id=value" entries,
    // taken together so a save never pairs one swap's slot with another's sound. And back: a value
    // that is not a number from 0 to 1, or an ID this build does not have, is passed over and keeps
    // the shown value.
    struct Saved
    {
        bool showingB = false;
        juce::String otherText;
    };
    Saved saved() const;
    void restore (bool showB, const juce::String& otherText);

    // Heard on the message thread when the shown slot changes, by the switch, undo or a restored state.
    ChangeSignal changes;

private:
    void load (const Sound& sound);

    const ParameterSetter& parameters;
    // Between the editor's switch, copy and undo and a host saving or restoring from its own thread.
    mutable std::mutex mutex;
    bool b = false;
    Sound other;
};
