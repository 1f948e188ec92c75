#pragma once

#include "CcRouter.h"
#include "params/ParameterSetter.h"
#include "processor/ChangeSignal.h"

#include <map>
#include <optional>

// The instance's learned controllers on the message thread. The audio thread only posts values
// (CcRouter); a timer here hands them to the parameters inside a gesture, which hosts require from
// this thread, so a host records a turn of the knob as automation and undo sees one step. The gesture
// ends once the controller has rested for a moment. Mappings are kept with the instance, never in
// presets; they may be replaced from the host's state thread too, so the list is guarded.
class MidiLearn : private juce::Timer
{
public:
    explicit MidiLearn (const ParameterSetter& parameters);
    ~MidiLearn() override;

    CcRouter router;

    // The next learnable controller moved binds to the parameter; learning another control, or
    // cancel, stops waiting.
    void startLearning (const juce::String& parameterId);
    void cancelLearning();
    juce::String learning() const;

    std::optional<CcMapping> mappingOf (const juce::String& parameterId) const;
    void forget (const juce::String& parameterId);
    std::vector<CcMapping> mappings() const;
    void setMappings (const std::vector<CcMapping>& mappings);
    // The parameters' IDs in their order: the only ones a mapping may name.
    const juce::StringArray& parameterIds() const { return parameters.ids(); }

    // Binds what the audio thread heard while learning, and hands the controllers' values to the
    // parameters. The timer calls it; a test may call it directly.
    void deliver();

    // Told on the message thread when a mapping is learned, forgotten or replaced, or learning starts
    // or stops.
    ChangeSignal changes;

    static constexpr int deliverMs = 15;
    // A gesture ends after the controller has rested this long.
    static constexpr int restMs = 300;

private:
    void timerCallback() override { deliver(); }
    void routeAll();
    void endGestures();
    void runWhileNeeded();
    void stopWhenIdle();
    bool hasWork() const; // called with the lock held

    const ParameterSetter& parameters;
    mutable juce::CriticalSection lock;
    std::vector<CcMapping> list;
    std::map<int, int> restingTicks; // open gestures: parameter index -> ticks without a move
};
