#include "SoundSlots.h"

#include <charconv>
#include <cmath>

SoundSlots::SoundSlots (const ParameterSetter& setter) : parameters (setter) {}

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
    if (other.empty())
        other = shown;
    load (other);
    other = std::move (shown);
    b = ! b.load();
    changes.signal();
}

void SoundSlots::copyToOther()
{
    other = current();
}

void SoundSlots::set (bool showB, Sound otherSound)
{
    b = showB;
    other = std::move (otherSound);
    changes.signal();
}

juce::String SoundSlots::otherText() const
{
    juce::StringArray entries;
    for (int i = 0; i < juce::jmin (parameters.size(), (int) other.size()); ++i)
    {
        // The shortest text that reads back as the same float.
        char digits[32];
        const auto written = std::to_chars (digits, digits + sizeof (digits), other[(size_t) i]);
        entries.add (parameters.ids()[i] + "=" + juce::String (digits, (size_t) (written.ptr - digits)));
    }
    return entries.joinIntoString (" ");
}

void SoundSlots::restore (bool showB, const juce::String& otherText)
{
    b = showB && otherText.isNotEmpty();
    changes.signal();
    other.clear();
    if (otherText.isEmpty())
        return;

    other = current();
    for (const auto& entry : juce::StringArray::fromTokens (otherText, " ", {}))
    {
        const auto id = entry.upToFirstOccurrenceOf ("=", false, false);
        const auto text = entry.fromFirstOccurrenceOf ("=", false, false).toStdString();
        float value = 0.0f;
        const auto parsed = std::from_chars (text.data(), text.data() + text.size(), value);
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || ! std::isfinite (value) || value < 0.0f || value > 1.0f)
            continue;
        if (const auto index = parameters.indexOf (id); index >= 0)
            other[(size_t) index] = value;
    }
}
