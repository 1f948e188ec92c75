#include "ChangeSignal.h"

void ChangeSignal::addListener (juce::ChangeListener* listener)
{
    listeners.addChangeListener (listener);
    ++count;
}

void ChangeSignal::removeListener (juce::ChangeListener* listener)
{
    listeners.removeChangeListener (listener);
    // Nobody is left to tell: nothing stays pending for the owner's destructor to find.
    if (--count == 0)
        cancelPendingUpdate();
}

void ChangeSignal::signal()
{
    // In order with the change itself, so a listener that has just come and read the state misses nothing.
    if (count.load() > 0)
        triggerAsyncUpdate();
}
