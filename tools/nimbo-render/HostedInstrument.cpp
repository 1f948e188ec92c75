#include "HostedInstrument.h"

#include "RenderError.h"
#include "params/ParameterLayout.h"

namespace
{
[[noreturn]] void failPlugin (const juce::File& bundle, const juce::String& problem)
{
    throw RenderError (RenderError::badPlugin, (bundle.getFullPathName() + ": " + problem).toStdString());
}

[[noreturn]] void failArgument (const juce::String& message)
{
    throw RenderError (RenderError::badArguments, message.toStdString());
}
} // namespace

HostedInstrument::HostedInstrument (const juce::File& bundle, double sampleRate, int blockSize, bool mono)
    : channels (mono ? 1 : 2)
{
    if (! bundle.exists())
        failPlugin (bundle, "no such VST3 bundle");

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    if (found.isEmpty())
        failPlugin (bundle, "does not load as a VST3 plug-in");

    juce::String error;
    instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        failPlugin (bundle, "could not be instantiated" + (error.isNotEmpty() ? " (" + error + ")" : juce::String()));

    const auto& expected = Params::table();
    const auto& hosted = instance->getParameters();
    if ((size_t) hosted.size() < expected.size() || ! instance->acceptsMidi())
        failPlugin (bundle, "is not a NIMBO instrument");
    for (int i = 0; i < Params::count; ++i)
        if (hosted[i]->getName (100) != juce::String (juce::CharPointer_UTF8 (expected[(size_t) i].name)))
            failPlugin (bundle, "is not a NIMBO instrument (parameter " + juce::String (i) + " is \""
                                    + hosted[i]->getName (100) + "\")");

    juce::AudioProcessor::BusesLayout buses;
    buses.outputBuses.add (mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    if (! instance->setBusesLayout (buses))
        failPlugin (bundle, mono ? "does not offer a mono output" : "does not offer a stereo output");

    instance->setNonRealtime (true);
}

juce::StringArray HostedInstrument::presetNames()
{
    juce::StringArray names;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        names.add (instance->getProgramName (i));
    return names;
}

int HostedInstrument::findPreset (const juce::String& nameOrIndex)
{
    const auto names = presetNames();
    const auto trimmed = nameOrIndex.trim();
    if (trimmed.containsOnly ("0123456789") && trimmed.isNotEmpty())
    {
        const auto index = trimmed.getIntValue();
        if (trimmed.length() <= 3 && index < names.size())
            return index;
        failArgument ("preset index " + trimmed + " is out of range (0 to " + juce::String (names.size() - 1) + ")");
    }

    const auto index = names.indexOf (trimmed, true);
    if (index < 0)
        failArgument ("unknown preset \"" + trimmed + "\"; the presets are: " + names.joinIntoString (", "));
    return index;
}

void HostedInstrument::selectPreset (int index)
{
    instance->setCurrentProgram (index);
}

const Params::Spec* HostedInstrument::specOf (const juce::String& id)
{
    for (const auto& spec : Params::table())
        if (id == spec.id)
            return &spec;
    return nullptr;
}

void HostedInstrument::setPlain (const Params::Spec& spec, float value)
{
    const auto index = (int) (&spec - Params::table().data());
    instance->getParameters()[index]->setValue (Params::rangeOf (spec).convertTo0to1 (value));
}

void HostedInstrument::setParameter (const juce::String& id, double plainValue)
{
    const auto* spec = specOf (id);
    if (spec == nullptr)
    {
        juce::StringArray ids;
        for (const auto& each : Params::table())
            ids.add (each.id);
        failArgument ("unknown parameter \"" + id + "\"; the IDs are: " + ids.joinIntoString (", "));
    }

    // Compared as the parameter stores it: the double 0.001 lies just below the float 0.001f.
    const auto value = (float) plainValue;
    if (value < spec->minimum || value > spec->maximum)
        failArgument (id + " = " + juce::String (plainValue) + " is out of range (" + juce::String (spec->minimum)
                      + " to " + juce::String (spec->maximum) + ")");

    setPlain (*spec, value);
}

void HostedInstrument::applyPreset (const Presets::Preset& preset)
{
    for (const auto& [id, value] : preset.values)
        if (const auto* spec = specOf (id); spec != nullptr)
            setPlain (*spec, value);
}

void HostedInstrument::setQuality (InstanceSettings::Quality quality)
{
    changeSettings ([quality] (InstanceSettings& settings) { settings.quality = quality; });
}

void HostedInstrument::setTuning (const juce::String& scaleText, const juce::String& mappingText)
{
    changeSettings ([&] (InstanceSettings& settings)
    {
        settings.tuningScale = scaleText;
        settings.tuningMapping = mappingText;
    });
}

// The framework's VST3 host keeps the instrument's own block, in base64, in an "IComponent" element.
void HostedInstrument::changeSettings (const std::function<void (InstanceSettings&)>& change)
{
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
        throw RenderError (RenderError::badPlugin, "the instrument's state cannot be read");

    juce::MemoryBlock block;
    block.fromBase64Encoding (component->getAllSubText());
    // The framework's private trailer follows the instrument's tree and stays as it is.
    juce::MemoryInputStream in (block, false);
    auto tree = juce::ValueTree::readFromStream (in);
    auto settings = InstanceSettings::readFrom (tree);
    change (settings);
    settings.writeTo (tree);
    juce::MemoryOutputStream edited;
    tree.writeToStream (edited);
    edited.writeFromInputStream (in, -1);
    component->deleteAllTextElements();
    component->addTextElement (edited.getMemoryBlock().toBase64Encoding());

    juce::AudioProcessor::copyXmlToBinary (*xml, saved);
    instance->setStateInformation (saved.getData(), (int) saved.getSize());
}
