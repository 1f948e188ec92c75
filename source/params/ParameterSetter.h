#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The one way code sets the parameters (programs, presets, A/B, learned controllers, undo) and the one
// lookup from an ID to a parameter. Every change from code sits inside a gesture, as a musician's hand
// on a knob does, so hosts record it alike. Sees the parameters only, never the processor.
class ParameterSetter
{
public:
    // The processor's parameters in their order; each is one of the layout's ranged parameters.
    explicit ParameterSetter (const juce::Array<juce::AudioProcessorParameter*>& parameters);

    int size() const noexcept { return (int) parameters.size(); }
    // The parameters' IDs in their order; indexOf gives -1 for an ID this build does not have.
    const juce::StringArray& ids() const noexcept { return idList; }
    int indexOf (const juce::String& id) const { return idList.indexOf (id); }
    juce::AudioProcessorParameter& operator[] (int index) const { return *parameters[(size_t) index]; }

    // Each parameter's value from 0 to 1, in their order.
    std::vector<float> values() const;

    // One change in a gesture of its own.
    void set (int index, float value) const;
    // A value in the parameter's own range; an unknown ID changes nothing.
    void setPlain (const juce::String& id, float plainValue) const;

    // A gesture held open across many changes, for a controller turned over a while.
    void begin (int index) const { parameters[(size_t) index]->beginChangeGesture(); }
    void move (int index, float value) const { parameters[(size_t) index]->setValueNotifyingHost (value); }
    void end (int index) const { parameters[(size_t) index]->endChangeGesture(); }

private:
    std::vector<juce::RangedAudioParameter*> parameters;
    juce::StringArray idList;
};
