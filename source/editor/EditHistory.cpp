#include "EditHistory.h"

EditHistory::EditHistory (juce::AudioProcessor& processor) : owner (processor)
{
    for (auto* parameter : owner.getParameters())
        parameter->addListener (this);
}

EditHistory::~EditHistory()
{
    for (auto* parameter : owner.getParameters())
        parameter->removeListener (this);
}

std::vector<float> EditHistory::values() const
{
    std::vector<float> all;
    for (auto* parameter : owner.getParameters())
        all.push_back (parameter->getValue());
    return all;
}

bool EditHistory::recordAsOneStep (const std::function<void()>& action)
{
    const auto before = values();
    {
        // The action's own gestures belong to this one step.
        const juce::ScopedValueSetter<bool> quiet (replaying, true);
        action();
    }
    const auto after = values();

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

// Only the editor's controls and loads begin gestures, on the message thread; hosts set values without.
void EditHistory::parameterGestureChanged (int index, bool starting)
{
    if (replaying || ! juce::MessageManager::getInstance()->isThisTheMessageThread())
        return;

    const auto value = owner.getParameters()[index]->getValue();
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
    {
        auto* parameter = owner.getParameters()[change.index];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (forwards ? change.after : change.before);
        parameter->endChangeGesture();
    }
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
