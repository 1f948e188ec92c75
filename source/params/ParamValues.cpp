#include "ParamValues.h"

#include <stdexcept>

ParamValues::ParamValues (juce::AudioProcessorValueTreeState& state)
{
    const auto& specs = Params::table();
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = state.getRawParameterValue (specs[i].id);
        if (values[i] == nullptr)
            throw std::logic_error (std::string ("no parameter with the ID ") + specs[i].id);
    }
}
