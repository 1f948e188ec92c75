#pragma once

#include "params/ParameterSetter.h"

#include <functional>
#include <map>
#include <vector>

// Undo and redo of what the musician changes in the editor. A gesture (a knob drag, a typed value, a
// choice) is one step, found by the begin and end the editor's controls announce; host automation
// announces no gesture and is never recorded. Message thread only; lives with the editor.
class EditHistory : private juce::AudioProcessorParameter::Listener
{
public:
    explicit EditHistory (juce::AudioProcessor& processor);
    ~EditHistory() override;

    // Whatever the action changes, across any number of parameters, becomes one step. False when it
    // changed nothing, so there is no step.
    bool recordAsOneStep (const std::function<void()>& action);
    // More to do when the last step is undone or redone, after its values are set.
    void alsoOnLastStep (std::function<void()> onUndo, std::function<void()> onRedo);

    bool undo();
    bool redo();
    bool canUndo() const { return ! done.empty(); }
    bool canRedo() const { return ! undone.empty(); }

private:
    struct Change
    {
        int index;
        float before, after; // 0 to 1, as the parameter stores it
    };
    struct Step
    {
        std::vector<Change> changes;
        std::function<void()> onUndo, onRedo;
    };

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override;

    bool push (Step step);
    void apply (const Step& step, bool forwards);
    // Takes the last step of one list, sets its values one way and puts it on the other list.
    bool move (std::vector<Step>& from, std::vector<Step>& to, bool forwards);

    const ParameterSetter parameters;
    std::vector<Step> done, undone;
    std::map<int, float> gestureStarts; // parameter index -> value when its gesture began
    bool replaying = false;

    static constexpr size_t maxSteps = 200;
};
