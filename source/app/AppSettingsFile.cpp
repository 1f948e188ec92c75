#include "AppSettingsFile.h"

#include "files/BoundedXml.h"

namespace AppSettingsFile
{
juce::String setAsideIfUnreadable (const juce::File& settings)
{
    if (! settings.existsAsFile())
        return {};
    const auto read = BoundedXml::read (settings, { "a settings file", maxBytes, maxNesting });
    if (read.xml != nullptr)
        return {};

    const auto aside = settings.getSiblingFile (settings.getFileName() + ".damaged");
    aside.deleteFile();
    const auto moved = settings.moveFileTo (aside);
    return "The settings file " + settings.getFullPathName() + " was " + (moved ? "set aside as " + aside.getFileName() : "not read")
         + ": " + read.error;
}
} // namespace AppSettingsFile
