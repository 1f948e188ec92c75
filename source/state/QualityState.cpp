#include "QualityState.h"

namespace QualityState
{
namespace
{
const juce::Identifier property { "quality" };
const juce::String highName { "high" };
} // namespace

void write (juce::ValueTree& state, Quality quality)
{
    if (quality == Quality::high)
        state.setProperty (property, highName, nullptr);
    else
        state.removeProperty (property, nullptr);
}

Quality read (const juce::ValueTree& state)
{
    return state[property].toString() == highName ? Quality::high : Quality::standard;
}
} // namespace QualityState
