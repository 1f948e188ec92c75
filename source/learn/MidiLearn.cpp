/*
 * Keeps the learned mappings under a lock and gives the router a fresh table after every edit. A
 * timer ticks every 15 ms while anything is learning or mapped and calls deliver. deliver binds
 * what the router heard, then passes each controller's moves to the parameters inside gestures. A
 * gesture opens on a parameter's first move and closes after 20 ticks without one, and the timer
 * keeps running until every gesture is closed.
 */
#include "MidiLearn.h"

// The router is sized to the setter's parameter count, so the indices it posts are the setter's
// indices.
MidiLearn::MidiLearn (const ParameterSetter& setter) : router (setter.size()), parameters (setter) {}

MidiLearn::~MidiLearn()
{
    // The timer stops first so no deliver runs while the open gestures end, and ending them leaves
    // the host no gesture begun without its end.
    stopTimer();
    endGestures();
}

void MidiLearn::startLearning (const juce::String& parameterId)
{
    // Setting a learn target makes hasWork true, so the timer starts below if it was idle.
    router.learn (parameters.indexOf (parameterId));
    runWhileNeeded();
    changes.signal();
}

void MidiLearn::cancelLearning()
{
    router.learn (CcRouter::none);
    changes.signal();
}

juce::String MidiLearn::learning() const
{
    return parameters.ids()[router.learnTarget()];
}

std::optional<CcMapping> MidiLearn::mappingOf (const juce::String& parameterId) const
{
    const juce::ScopedLock sl (lock);
    for (const auto& mapping : list)
        if (mapping.parameterId == parameterId)
            return mapping;
    return std::nullopt;
}

void MidiLearn::forget (const juce::String& parameterId)
{
    {
        const juce::ScopedLock sl (lock);
        list.erase (std::remove_if (list.begin(), list.end(), [&] (const CcMapping& m) { return m.parameterId == parameterId; }),
                    list.end());
        // routeAll runs only with the lock held, here and in setMappings and deliver, so the
        // router's table always matches the list.
        routeAll();
    }
    changes.signal();
}

std::vector<CcMapping> MidiLearn::mappings() const
{
    const juce::ScopedLock sl (lock);
    return list;
}

void MidiLearn::setMappings (const std::vector<CcMapping>& mappings)
{
    {
        const juce::ScopedLock sl (lock);
        list.clear();
        // Drops any mapping that names an ID this instance lacks or a controller that cannot be
        // learned.
        for (const auto& mapping : mappings)
            if (parameters.ids().contains (mapping.parameterId) && CcMapping::isLearnable (mapping.controller))
                CcMapping::bindInto (list, mapping);
        routeAll();
    }
    runWhileNeeded();
    changes.signal();
}

void MidiLearn::routeAll()
{
    std::vector<std::pair<CcMapping, int>> indexed;
    for (const auto& mapping : list)
        indexed.emplace_back (mapping, parameters.indexOf (mapping.parameterId));
    router.route (indexed);
}

void MidiLearn::deliver()
{
    if (const auto heard = router.takeHeard(); heard.parameterIndex != CcRouter::none)
    {
        {
            const juce::ScopedLock sl (lock);
            // A learned controller binds on any channel.
            CcMapping::bindInto (list, { heard.controller, CcMapping::anyChannel, parameters.ids()[heard.parameterIndex] });
            routeAll();
        }
        changes.signal();
    }

    for (int i = 0; i < router.numParameters(); ++i)
    {
        float value = 0.0f;
        if (router.takeMove (i, value))
        {
            if (restingTicks.count (i) == 0)
                parameters.begin (i);
            parameters.move (i, value);
            // Every move resets the idle count; at 15 ms a tick and 300 ms of rest, the gesture
            // ends on the 20th tick without a move (20 × 15 = 300).
            restingTicks[i] = 0;
        }
        else if (auto open = restingTicks.find (i); open != restingTicks.end() && ++open->second * deliverMs >= restMs)
        {
            parameters.end (i);
            restingTicks.erase (open);
        }
    }
    stopWhenIdle();
}

// An instance that learns nothing and maps nothing has nothing to deliver, and no timer wakes it. The
// timer starts and stops under the list's lock, so a mapping set from the host's thread is never lost
// to a timer stopping at that moment.
void MidiLearn::runWhileNeeded()
{
    const juce::ScopedLock sl (lock);
    if (hasWork() && ! isTimerRunning())
        startTimer (deliverMs);
}

void MidiLearn::stopWhenIdle()
{
    const juce::ScopedLock sl (lock);
    // Open gestures keep the timer running after the last mapping is forgotten, so each one still
    // gets its end.
    if (! hasWork() && restingTicks.empty())
        stopTimer();
}

bool MidiLearn::hasWork() const
{
    return router.learnTarget() != CcRouter::none || ! list.empty();
}

void MidiLearn::endGestures()
{
    for (const auto& [index, ticks] : restingTicks)
        parameters.end (index);
    restingTicks.clear();
}
