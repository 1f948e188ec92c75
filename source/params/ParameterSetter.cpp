#include "ParameterSetter.h"

ParameterSetter::ParameterSetter (const juce::Array<juce::AudioProcessorParameter*>& all)
{
    for (auto* parameter : all)
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        parameters.push_back (&ranged);
        idList.add (ranged.getParameterID());
    }
}

std::vector<float> ParameterSetter::values() const
{
    std::vector<float> all;
    all.reserve (parameters.size());
    for (auto* parameter : parameters)
        all.push_back (parameter->getValue());
    return all;
}

void ParameterSetter::set (int index, float value) const
{
    begin (index);
    move (index, value);
    end (index);
}

void ParameterSetter::setPlain (const juce::String& id, float plainValue) const
{
    if (const auto index = indexOf (id); index >= 0)
        set (index, parameters[(size_t) index]->convertTo0to1 (plainValue));
}
