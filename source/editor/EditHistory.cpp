#include "EditHistory.h"

EditHistory::EditHistory (juce::AudioProcessor& processor) : parameters (processor.getParameters())
{
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i].addListener (this);
}

EditHistory::~EditHistory()
{
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i].removeListener (this);
}

bool EditHistory::recordAsOneStep (const std::function<void()>& action)
{
    const auto before = parameters.values();
    {
        // The action's own gestures belong to this one step.
        const juce::ScopedValueSetter<bool> quiet (replaying, true);
        action();
    }
    const auto after = parameters.values();

    Step step;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            step.changes.push_back ({ (int) i, before[i], after[i] });
    return push (std::move (step));
}

void EditHistory::alsoOnLastStep (std::function<void()> onUndo, std::function<void()> onRedo)
{
    if (! done.empty())
    {
        done.back().onUndo = std::move (onUndo);
        done.back().onRedo = std::move (onRedo);
    }
}

// Gestures on the message thread are the musician's: the editor's controls, loads and learned controllers
// (and a program chosen in the host's own menu). Automation arrives without them, or on other threads.
// The thread is asked first: what else this reads belongs to the message thread.
void EditHistory::parameterGestureChanged (int index, bool starting)
{
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread() || replaying)
        return;

    const auto value = parameters[index].getValue();
    if (starting)
    {
        gestureStarts.emplace (index, value);
        return;
    }

    const auto started = gestureStarts.find (index);
    if (started == gestureStarts.end())
        return;
    const auto before = started->second;
    gestureStarts.erase (started);
    if (before != value)
        push ({ { { index, before, value } }, {}, {} });
}

bool EditHistory::push (Step step)
{
    if (step.changes.empty())
        return false;
    done.push_back (std::move (step));
    if (done.size() > maxSteps)
        done.erase (done.begin());
    undone.clear();
    return true;
}

void EditHistory::apply (const Step& step, bool forwards)
{
    const juce::ScopedValueSetter<bool> quiet (replaying, true);
    for (const auto& change : step.changes)
        parameters.set (change.index, forwards ? change.after : change.before);
    if (const auto& then = forwards ? step.onRedo : step.onUndo)
        then();
}

bool EditHistory::move (std::vector<Step>& from, std::vector<Step>& to, bool forwards)
{
    if (from.empty())
        return false;
    apply (from.back(), forwards);
    to.push_back (std::move (from.back()));
    from.pop_back();
    return true;
}

bool EditHistory::undo() { return move (done, undone, false); }
bool EditHistory::redo() { return move (undone, done, true); }
