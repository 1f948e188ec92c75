#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

// Tells the editor's pieces on the message thread that something they show has changed, whichever
// thread changed it. The changing thread (the audio thread, a host's state thread) only reads a count
// and raises the framework's pending flag: it never touches the list the message thread adds to, and
// with no window open it posts nothing at all.
class ChangeSignal : private juce::AsyncUpdater
{
public:
    // Message thread.
    void addListener (juce::ChangeListener* listener);
    void removeListener (juce::ChangeListener* listener);

    // Any thread; the listeners hear it once, however many signals came before the message thread ran.
    void signal();

private:
    void handleAsyncUpdate() override { listeners.sendSynchronousChangeMessage(); }

    juce::ChangeBroadcaster listeners;
    std::atomic<int> count { 0 };
};
