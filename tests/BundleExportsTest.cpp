#include "PluginHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// What each built bundle's library offers the process that loads it: the format's entry points only,
// so nothing inside (the framework, its bundled LV2 libraries) can stand in for a host's own symbols.
namespace
{
std::set<std::string> exportedBy (const juce::File& bundle)
{
    const auto libraries = bundle.findChildFiles (juce::File::findFiles, true, "*.so");
    if (libraries.size() != 1)
        return { "<" + std::to_string (libraries.size()) + " libraries in " + bundle.getFullPathName().toStdString() + ">" };

    juce::ChildProcess nm;
    if (! nm.start (juce::StringArray { "nm", "-D", "--defined-only", libraries[0].getFullPathName() }))
        return { "<nm did not start>" };

    std::set<std::string> names;
    for (const auto& line : juce::StringArray::fromLines (nm.readAllProcessOutput()))
        if (const auto fields = juce::StringArray::fromTokens (line, false); fields.size() == 3)
            names.insert (fields[2].toStdString());
    return names;
}
} // namespace

TEST (BundleExports, EachBundleOffersOnlyItsEntryPoints)
{
    EXPECT_EQ (exportedBy (PluginHost::bundle()), (std::set<std::string> { "GetPluginFactory", "ModuleEntry", "ModuleExit" }));
    EXPECT_EQ (exportedBy (PluginHost::lv2Bundle()), (std::set<std::string> { "lv2_descriptor", "lv2ui_descriptor" }));
}
