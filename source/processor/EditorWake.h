#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// The open editor's clocks sleep while nothing they show moves; this wakes them when something does:
// an audible block (the meter, the scope), a parameter (the pictures) or a key (the on-screen
// keyboard). Any thread may raise it, the audio thread included: raising a clock that is awake costs one
// atomic read, and waking a sleeping one a write to an eventfd, which neither blocks nor allocates. The
// message thread's loop watches the eventfd and calls the listener there.
class EditorWake : private juce::AudioProcessorListener,
                   private juce::MidiKeyboardState::Listener
{
public:
    enum Clock : unsigned
    {
        levelClock = 1,   // the meter
        pictureClock = 2, // the pictures and the scope
        keyClock = 4,     // the on-screen keyboard
    };

    EditorWake (juce::AudioProcessor& processor, juce::MidiKeyboardState& keys);
    ~EditorWake() override;

    // Any thread: what the given clocks show has moved.
    void raise (unsigned clocks) noexcept;
    // Audio thread: a block has ended on this peak.
    void heard (float peak) noexcept;

    // Message thread: the given clocks have stopped; the next raise of any of them calls the listener.
    void sleep (unsigned clocks) noexcept;
    // Message thread: the open editor's way to be woken, on the message thread. One at a time.
    void listen (std::function<void()> onWake);
    void stopListening();

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { raise (pictureClock); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { raise (keyClock); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { raise (keyClock); }

    juce::AudioProcessor& processor;
    juce::MidiKeyboardState& keys;
    const int eventFd;
    std::atomic<unsigned> sleeping { 0 };
    std::function<void()> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorWake)
};
