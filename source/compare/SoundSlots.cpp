#include "SoundSlots.h"

#include <charconv>
#include <cmath>

SoundSlots::SoundSlots (const ParameterSetter& setter) : parameters (setter) {}

bool SoundSlots::showingB() const
{
    const std::lock_guard<std::mutex> held (mutex);
    return b;
}

bool SoundSlots::inUse() const
{
    const std::lock_guard<std::mutex> held (mutex);
    return ! other.empty();
}

SoundSlots::Sound SoundSlots::otherSound() const
{
    const std::lock_guard<std::mutex> held (mutex);
    return other;
}

SoundSlots::Sound SoundSlots::current() const
{
    return parameters.values();
}

void SoundSlots::load (const Sound& sound)
{
    for (int i = 0; i < juce::jmin (parameters.size(), (int) sound.size()); ++i)
        if (parameters[i].getValue() != sound[(size_t) i])
            parameters.set (i, sound[(size_t) i]);
}

void SoundSlots::swap()
{
    auto shown = current();
    auto next = otherSound();
    if (next.empty())
        next = shown;
    // Outside the lock: setting a parameter calls the host, which may save the state from within.
    load (next);
    {
        const std::lock_guard<std::mutex> held (mutex);
        other = std::move (shown);
        b = ! b;
    }
    changes.signal();
}

void SoundSlots::copyToOther()
{
    auto shown = current();
    const std::lock_guard<std::mutex> held (mutex);
    other = std::move (shown);
}

void SoundSlots::set (bool showB, Sound otherSound)
{
    {
        const std::lock_guard<std::mutex> held (mutex);
        b = showB;
        other = std::move (otherSound);
    }
    changes.signal();
}

SoundSlots::Saved SoundSlots::saved() const
{
    bool showB = false;
    Sound sound;
    {
        const std::lock_guard<std::mutex> held (mutex);
        showB = b;
        sound = other;
    }
    juce::StringArray entries;
    for (int i = 0; i < juce::jmin (parameters.size(), (int) sound.size()); ++i)
    {
        // The shortest text that reads back as the same float.
        char digits[32];
        const auto written = std::to_chars (digits, digits + sizeof (digits), sound[(size_t) i]);
        entries.add (parameters.ids()[i] + "=" + juce::String (digits, (size_t) (written.ptr - digits)));
    }
    return { showB, entries.joinIntoString (" ") };
}

void SoundSlots::restore (bool showB, const juce::String& otherText)
{
    Sound sound;
    if (otherText.isNotEmpty())
    {
        sound = current();
        for (const auto& entry : juce::StringArray::fromTokens (otherText, " ", {}))
        {
            const auto id = entry.upToFirstOccurrenceOf ("=", false, false);
            const auto text = entry.fromFirstOccurrenceOf ("=", false, false).toStdString();
            float value = 0.0f;
            const auto parsed = std::from_chars (text.data(), text.data() + text.size(), value);
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || ! std::isfinite (value) || value < 0.0f || value > 1.0f)
                continue;
            if (const auto index = parameters.indexOf (id); index >= 0)
                sound[(size_t) index] = value;
        }
    }
    set (showB && otherText.isNotEmpty(), std::move (sound));
}
