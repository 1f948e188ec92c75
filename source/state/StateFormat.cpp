#include "StateFormat.h"

#include "ValueTreeCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace StateFormat
{
const juce::Identifier versionProperty ("formatVersion");

int currentVersion (const std::vector<Params::Spec>& table)
{
    int version = 1;
    for (const auto& spec : table)
        version = juce::jmax (version, spec.sinceFormat);
    return version;
}

int versionOf (const juce::ValueTree& tree)
{
    // Read as a double first: a damaged block may hold anything, and not every double fits an int.
    const auto version = (double) tree.getProperty (versionProperty, 1);
    if (! std::isfinite (version) || version < 1.0)
        return 1;
    return (int) juce::jmin (version, (double) std::numeric_limits<int>::max());
}

void write (const juce::ValueTree& state, const std::vector<Params::Spec>& table, juce::MemoryBlock& destData)
{
    if (! state.isValid())
        return;

    auto marked = state.createCopy();
    marked.setProperty (versionProperty, currentVersion (table), nullptr);
    juce::MemoryOutputStream stream (destData, false);
    marked.writeToStream (stream);
}

namespace
{
bool isParameter (const std::vector<Params::Spec>& table, const juce::String& id)
{
    return std::any_of (table.begin(), table.end(), [&id] (const Params::Spec& spec) { return id == spec.id; });
}
} // namespace

juce::ValueTree read (const void* data, size_t numBytes, const std::vector<Params::Spec>& table,
                      const std::function<float (const Params::Spec&)>& currentValue)
{
    // A damaged project must not hang the host: the framework's reader trusts the counts it finds.
    if (! isReadableValueTree (data, numBytes))
        return {};

    auto tree = juce::ValueTree::readFromData (data, numBytes);
    if (! tree.isValid())
        return {};

    // Not a number would pass straight through to a parameter: take it as no value at all. Every child
    // counts, since the framework applies each one whose "id" matches.
    for (auto child : tree)
        if (child.hasProperty ("value") && std::isnan ((double) child["value"]))
            child.removeProperty ("value", nullptr);

    // The framework applies every child with a parameter's "id" in turn, so the last one wins. An
    // earlier one would only move the parameter away and back, and the way back rounds differently:
    // the state saved after such a restore would not restore to the same values. Keep the last.
    std::set<juce::String> named;
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto id = tree.getChild (i)["id"].toString();
        if (isParameter (table, id) && ! named.insert (id).second)
            tree.removeChild (i, nullptr);
    }

    // The framework would reset a parameter the block does not mention to its default.
    const auto version = versionOf (tree);
    for (const auto& spec : table)
    {
        if (! tree.getChildWithProperty ("id", spec.id).isValid())
        {
            const auto value = spec.sinceFormat <= version ? currentValue (spec) : spec.defaultValue;
            tree.appendChild (juce::ValueTree ("PARAM", { { "id", spec.id }, { "value", value } }), nullptr);
        }
    }

    return tree;
}
} // namespace StateFormat
