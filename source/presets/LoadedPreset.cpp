/*
 * Keeps a reference copy of every parameter's value as the last load left it, and compares it with
 * the live values to tell whether the sound has changed. It listens to every parameter so that any
 * move signals changes. The name sits under a lock, while source, program and reference are
 * atomics. rememberFactory and rememberUser take a new snapshot, renameUser and forget only
 * signal, and restore and recall set the reference from saved state or from undo memory.
 */
#include "LoadedPreset.h"

LoadedPreset::LoadedPreset (const ParameterSetter& setter)
    : parameters (setter),
      count (setter.size()),
      reference (new std::atomic<float>[(size_t) count])
{
    // The reference is filled before any listener is added.
    snapshot();
    for (int i = 0; i < count; ++i)
        parameters[i].addListener (this);
}

LoadedPreset::~LoadedPreset()
{
    // Each listener added in the constructor is removed here, so no parameter calls back into a
    // destroyed object.
    for (int i = 0; i < count; ++i)
        parameters[i].removeListener (this);
}

float LoadedPreset::currentValue (int index) const
{
    return parameters[index].getValue();
}

void LoadedPreset::snapshot()
{
    for (int i = 0; i < count; ++i)
        reference[(size_t) i].store (currentValue (i));
    changes.signal();
}

void LoadedPreset::rememberFactory (int index)
{
    program.store (index);
    programKnown.store (true);
    from.store (Source::factory);
    snapshot();
}

void LoadedPreset::rememberUser (const juce::String& newName)
{
    {
        const juce::ScopedLock lock (nameLock);
        name = newName;
    }
    from.store (Source::user);
    snapshot();
}

void LoadedPreset::renameUser (const juce::String& newName)
{
    {
        const juce::ScopedLock lock (nameLock);
        name = newName;
    }
    changes.signal();
}

void LoadedPreset::forget()
{
    from.store (Source::none);
    changes.signal();
}

juce::String LoadedPreset::userName() const
{
    const juce::ScopedLock lock (nameLock);
    return isUser() ? name : juce::String();
}

bool LoadedPreset::isModified() const
{
    for (int i = 0; i < count; ++i)
        if (currentValue (i) != reference[(size_t) i].load())
            return true;
    return false;
}

void LoadedPreset::restore (const juce::String& userPreset, std::optional<int> factoryIndex)
{
    // With no factory index the current program is kept. For example, restore ("", nullopt)
    // re-remembers the current program and then marks it unknown.
    const auto index = factoryIndex.value_or (program.load());
    if (userPreset.isNotEmpty())
    {
        program.store (index);
        rememberUser (userPreset);
    }
    else
    {
        rememberFactory (index);
    }
    // This must come last, because rememberFactory sets programKnown to true.
    programKnown.store (factoryIndex.has_value());
}

std::optional<int> LoadedPreset::savedProgram() const
{
    return programKnown.load() ? std::optional<int> (program.load()) : std::nullopt;
}

LoadedPreset::Memory LoadedPreset::remembered() const
{
    Memory memory { source(), program.load(), userName(), {} };
    for (int i = 0; i < count; ++i)
        memory.reference.push_back (reference[(size_t) i].load());
    return memory;
}

void LoadedPreset::recall (const Memory& memory)
{
    {
        const juce::ScopedLock lock (nameLock);
        name = memory.name;
    }
    program.store (memory.program);
    // A shorter memory leaves the remaining references as they were, and extra entries are
    // ignored.
    for (int i = 0; i < count && i < (int) memory.reference.size(); ++i)
        reference[(size_t) i].store (memory.reference[(size_t) i]);
    from.store (memory.source);
    changes.signal();
}
