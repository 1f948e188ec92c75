#include "SoundSlots.h"

#include <charconv>
#include <cmath>

namespace
{
juce::String idOf (juce::AudioProcessorParameter* parameter)
{
    auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
    return withId != nullptr ? withId->paramID : juce::String();
}
} // namespace

SoundSlots::SoundSlots (juce::AudioProcessor& processor) : owner (processor) {}

SoundSlots::Sound SoundSlots::current() const
{
    Sound sound;
    for (auto* parameter : owner.getParameters())
        sound.push_back (parameter->getValue());
    return sound;
}

void SoundSlots::load (const Sound& sound)
{
    const auto& parameters = owner.getParameters();
    for (int i = 0; i < juce::jmin (parameters.size(), (int) sound.size()); ++i)
    {
        if (parameters[i]->getValue() == sound[(size_t) i])
            continue;
        parameters[i]->beginChangeGesture();
        parameters[i]->setValueNotifyingHost (sound[(size_t) i]);
        parameters[i]->endChangeGesture();
    }
}

void SoundSlots::swap()
{
    auto shown = current();
    if (other.empty())
        other = shown;
    load (other);
    other = std::move (shown);
    b = ! b.load();
}

void SoundSlots::copyToOther()
{
    other = current();
}

void SoundSlots::set (bool showB, Sound otherSound)
{
    b = showB;
    other = std::move (otherSound);
}

juce::String SoundSlots::otherText() const
{
    juce::StringArray entries;
    const auto& parameters = owner.getParameters();
    for (int i = 0; i < juce::jmin (parameters.size(), (int) other.size()); ++i)
    {
        // The shortest text that reads back as the same float.
        char digits[32];
        const auto written = std::to_chars (digits, digits + sizeof (digits), other[(size_t) i]);
        entries.add (idOf (parameters[i]) + "=" + juce::String (digits, (size_t) (written.ptr - digits)));
    }
    return entries.joinIntoString (" ");
}

void SoundSlots::restore (bool showB, const juce::String& otherText)
{
    b = showB && otherText.isNotEmpty();
    other.clear();
    if (otherText.isEmpty())
        return;

    other = current();
    const auto& parameters = owner.getParameters();
    for (const auto& entry : juce::StringArray::fromTokens (otherText, " ", {}))
    {
        const auto id = entry.upToFirstOccurrenceOf ("=", false, false);
        const auto text = entry.fromFirstOccurrenceOf ("=", false, false).toStdString();
        float value = 0.0f;
        const auto parsed = std::from_chars (text.data(), text.data() + text.size(), value);
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || ! std::isfinite (value) || value < 0.0f || value > 1.0f)
            continue;
        for (int i = 0; i < parameters.size(); ++i)
            if (idOf (parameters[i]) == id)
                other[(size_t) i] = value;
    }
}
