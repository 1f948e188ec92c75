#include "InstanceTuning.h"

#include "TuningFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
lum::syn::ScalaScale twelveEqualSteps()
{
    lum::syn::ScalaScale scale;
    scale.description = "12 equal steps";
    for (int step = 1; step <= 12; ++step)
        scale.cents.push_back (100.0 * step);
    return scale;
}
} // namespace

juce::String InstanceTuning::loadScale (const juce::String& text)
{
    const auto read = lum::syn::ScalaScale::parse (text);
    if (! read.scale.has_value())
        return read.error;
    apply (text, mappingText());
    return {};
}

juce::String InstanceTuning::loadMapping (const juce::String& text)
{
    const auto read = lum::syn::KeyboardMapping::parse (text);
    if (! read.mapping.has_value())
        return read.error;
    apply (scaleText(), text);
    return {};
}

void InstanceTuning::reset() { apply ({}, {}); }

void InstanceTuning::restore (const juce::String& scaleText, const juce::String& mappingText)
{
    // A damaged or foreign project may hold a text of any size: it gets a file's limit before the
    // readers spend time and memory on it.
    const auto fits = [] (const juce::String& text) { return (juce::int64) text.getNumBytesAsUTF8() <= TuningFile::maxBytes; };
    const auto scaleReads = fits (scaleText) && lum::syn::ScalaScale::parse (scaleText).scale.has_value();
    const auto mappingReads = fits (mappingText) && lum::syn::KeyboardMapping::parse (mappingText).mapping.has_value();
    apply (scaleReads ? scaleText : juce::String(), mappingReads ? mappingText : juce::String());
}

juce::String InstanceTuning::scaleText() const
{
    const std::lock_guard<std::mutex> held (mutex);
    return scale;
}

juce::String InstanceTuning::mappingText() const
{
    const std::lock_guard<std::mutex> held (mutex);
    return mapping;
}

bool InstanceTuning::isStandard() const
{
    const std::lock_guard<std::mutex> held (mutex);
    return scale.isEmpty() && mapping.isEmpty();
}

juce::String InstanceTuning::name() const
{
    const auto scaleRead = lum::syn::ScalaScale::parse (scaleText());
    const auto mappingRead = lum::syn::KeyboardMapping::parse (mappingText());
    juce::StringArray parts;
    if (scaleRead.scale.has_value())
        parts.add (scaleRead.scale->description.isNotEmpty() ? scaleRead.scale->description : "Unnamed scale");
    if (const auto& m = mappingRead.mapping)
        parts.add (juce::MidiMessage::getMidiNoteName (m->referenceKey, true, true, 4) + " = "
                   + juce::String (m->referenceHz, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + " Hz");
    return parts.joinIntoString (", ");
}

void InstanceTuning::apply (const juce::String& scaleToUse, const juce::String& mappingToUse)
{
    auto table = std::make_unique<lum::syn::TuningTable>();
    if (scaleToUse.isNotEmpty() || mappingToUse.isNotEmpty())
    {
        const auto scaleRead = lum::syn::ScalaScale::parse (scaleToUse);
        const auto mappingRead = lum::syn::KeyboardMapping::parse (mappingToUse);
        table = std::make_unique<lum::syn::TuningTable> (scaleRead.scale.value_or (twelveEqualSteps()),
                                                         mappingRead.mapping.value_or (lum::syn::KeyboardMapping()));
    }

    {
        const std::lock_guard<std::mutex> held (mutex);
        if (scale == scaleToUse && mapping == mappingToUse)
            return;
        scale = scaleToUse;
        mapping = mappingToUse;
        handOver.handOver (std::move (table));
    }
    changes.signal();
}
