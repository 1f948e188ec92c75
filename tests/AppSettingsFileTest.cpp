#include "app/AppSettingsFile.h"
#include "app/DesktopScale.h"

#include <gtest/gtest.h>

TEST (AppSettingsFile, ADamagedOrHostileFileIsSetAsideWithOneLineAndAGoodOneIsLeftAlone)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto settings = folder.getFile().getChildFile ("LUM NIMBO.settings");
    const juce::String good = "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"/></VALUE>"
                              "<VALUE name=\"filterState\" value=\"12.abc\"/></PROPERTIES>";
    const struct
    {
        const char* name;
        juce::String content;
        const char* problem; // nullptr: left alone
    } cases[] = {
        { "good", good, nullptr },
        { "audio setup kept as text", "<PROPERTIES><VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP deviceType=&quot;ALSA&quot;/&gt;\"/>"
                                      "<VALUE name=\"lastStateFile\" val=\"/home/ann/a &lt; b.xml\"/></PROPERTIES>", nullptr },
        { "deep", "<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 60000), "nested too deeply" },
        { "huge", good + juce::String::repeatedString (" ", (int) AppSettingsFile::maxBytes), "too large" },
        { "instruction", "<PROPERTIES><VALUE><?x?>text", "processing instruction" },
        { "not xml", "\x01\x02 not xml", "no readable XML" },
        { "entity naming itself", "<!DOCTYPE X [<!ENTITY a \"&a;\">]><PROPERTIES><VALUE name=\"x\" val=\"&a;\"/></PROPERTIES>",
          "the file is damaged (it declares a document type, which no NIMBO file has)" },
        { "document type naming a device", "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES/>", "declares a document type" },
        { "nesting behind a broken attribute", "<x=\">" + juce::String::repeatedString ("<a>", 30000),
          "the file is damaged or not a settings file (no readable XML: not well-formed (invalid token) at line 1)" },
        { "closed with another name", "<PROPERTIES></VALUE>", "mismatched tag" },
        { "audio setup nested deep in a value",
          "<PROPERTIES><VALUE name=\"audioSetup\" val=\"" + juce::String::repeatedString ("&lt;a&gt;", 30000) + "\"/></PROPERTIES>",
          "the file is damaged (its elements are nested too deeply)" },
        { "audio setup in a value with an entity", "<PROPERTIES><VALUE name=\"audioSetup\" val=\" &lt;!DOCTYPE a&gt;&lt;a/&gt;\"/></PROPERTIES>",
          "declares a document type" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (settings.replaceWithText (c.content));
        const auto line = AppSettingsFile::setAsideIfUnreadable (settings);
        const auto aside = settings.getSiblingFile ("LUM NIMBO.settings.damaged");
        if (c.problem == nullptr)
        {
            EXPECT_TRUE (line.isEmpty()) << line;
            EXPECT_EQ (settings.loadFileAsString(), c.content);
            continue;
        }
        EXPECT_TRUE (line.contains (c.problem)) << line;
        EXPECT_EQ (line.indexOfChar ('\n'), -1);
        EXPECT_FALSE (settings.exists());
        EXPECT_EQ (aside.getSize(), (juce::int64) c.content.getNumBytesAsUTF8()) << "the damaged file is kept";
    }
    EXPECT_TRUE (AppSettingsFile::setAsideIfUnreadable (settings).isEmpty()) << "no file is no problem";
}

TEST (DesktopScale, XftDpiIsReadFromTheResourcesAndNonsenseIsIgnored)
{
    const struct
    {
        const char* resources;
        std::optional<double> dpi;
    } cases[] = {
        { "Xft.dpi:\t144\n", 144.0 },
        { "*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120.0 },
        { "Xft.dpi: 96", 96.0 },
        { "Xft.dpi:\t1e9\n", std::nullopt },
        { "Xft.dpi:\t-144\n", std::nullopt },
        { "Xft.dpi:\tlarge\n", std::nullopt },
        { "Xft.dpi:\t0\n", std::nullopt },
        { "Xft.dpix:\t144\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DesktopScale::xftDpiIn (c.resources), c.dpi) << c.resources;
}
