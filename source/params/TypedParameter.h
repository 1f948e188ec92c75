#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>
#include <utility>

// One of the framework's parameter kinds that reads typed text with a reader of its own. The value
// boxes of the editor and the hosts' typed values both come here. A text that is no value leaves the
// parameter where it is: the framework's readers would scrape a number from anything, so "abc" set
// the lowest value.
template <typename Base>
class TypedParameter final : public Base
{
public:
    using Reader = std::function<std::optional<float> (const juce::String&)>; // plain value, or none

    template <typename... BaseArguments>
    explicit TypedParameter (Reader textReader, BaseArguments&&... arguments)
        : Base (std::forward<BaseArguments> (arguments)...), reader (std::move (textReader))
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        if (const auto plain = reader (text))
            return this->convertTo0to1 (*plain);

        // The framework's kinds keep getValue private: ask through the interface every host uses.
        return static_cast<const juce::AudioProcessorParameter&> (*this).getValue();
    }

private:
    const Reader reader;
};
