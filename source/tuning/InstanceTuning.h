#pragma once

#include "processor/ChangeSignal.h"
#include "processor/HandOver.h"
#include "syn/tuning/TuningTable.h"

#include <mutex>

// The tuning an instance plays, saved with it as the whole text of its scale and of its keyboard
// mapping (empty: none), so a project plays the same on a machine without the files. A mapping
// without a scale maps twelve equal steps; neither is standard tuning. Each load works out the table
// where it is called and hands it to the audio thread, which takes it up at its next block.
class InstanceTuning
{
public:
    // Any thread but the audio thread. A text that does not read changes nothing: the load returns
    // the reason in one line, or an empty string.
    juce::String loadScale (const juce::String& text);
    juce::String loadMapping (const juce::String& text);
    void reset();
    // A saved pair: a text that no longer reads, or is larger than a tuning file may be, is dropped,
    // as if never loaded.
    void restore (const juce::String& scaleText, const juce::String& mappingText);

    juce::String scaleText() const;
    juce::String mappingText() const;
    bool isStandard() const;
    // The scale's description and the mapping's reference ("A4 = 432 Hz"); empty in standard tuning.
    juce::String name() const;

    // Audio thread only.
    const lum::syn::TuningTable& forAudio() noexcept { return handOver.current(); }

    // Told on the message thread whenever the tuning changes, by the editor or a restored state.
    ChangeSignal changes;

private:
    void apply (const juce::String& scale, const juce::String& mapping);

    mutable std::mutex mutex; // between the editor and a host restoring a state from its own thread
    juce::String scale, mapping;
    HandOver<lum::syn::TuningTable> handOver;
};
