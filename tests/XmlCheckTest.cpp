/*
 * Checks that XmlCheck::problemIn passes well-formed XML within a nesting limit and returns a
 * message for too-deep nesting, a document type, a processing instruction or text the XML reader
 * cannot read. Each case gives a text, the levels allowed and a fragment the message must contain,
 * so one case can fix a whole message and later ones only the part that tells them apart.
 */
#include "files/XmlCheck.h"

#include <gtest/gtest.h>

TEST (XmlCheck, PassesWellFormedShallowXmlAndRefusesDepthDocumentTypesInstructionsAndDamage)
{
    const auto deepBehindAttribute = "<x=\">" + juce::String::repeatedString ("<a>", 30000);
    // It opens 100000 levels and closes them all, so the text is well-formed and only the limit
    // decides: it passes at 100000 and is refused at 8.
    const auto closedDeep = juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000);
    const struct
    {
        juce::String text;
        int levels;
        const char* problem; // empty: passes
    } cases[] = {
        { "<a><b/></a>", 2, "" },
        { "<a><b/></a>", 1, "the file is damaged (its elements are nested too deeply)" }, // a self-closed child is a level too
        { "<a><b></b><c><d/></c></a>", 2, "nested too deeply" },
        { "<a><b></b><c></c></a>", 2, "" }, // siblings close before the next opens
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- <x><y><z> --><a/>", 1, "" },
        { "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", 1, "" }, // the text is UTF-8 whatever it declares
        { "<a><![CDATA[<x><y><z>]]></a>", 1, "" },
        { "<a title=\"1 &gt; 0 &lt;x&gt;\" other='&#x3c;z&#62;'/>", 1, "" },
        { closedDeep, 100000, "" }, // read without recursion, however deep
        { closedDeep, 8, "nested too deeply" },
        { deepBehindAttribute, 100000, "the file is damaged or not a test file (no readable XML: not well-formed (invalid token) at line 1)" },
        { "<!DOCTYPE a><a/>", 8, "the file is damaged (it declares a document type, which no NIMBO file has)" },
        { "<!DOCTYPE X [<!ENTITY a \"&a;\">]><X b=\"&a;\"/>", 8, "declares a document type" },
        { "<!DOCTYPE X SYSTEM \"/dev/zero\"><X/>", 8, "declares a document type" },
        { "<a b=\"&a;\"/>", 8, "(no readable XML: undefined entity at line 1)" },
        { "<a><?pi?>text</a>", 8, "the file is damaged (a processing instruction, which no NIMBO file has)" },
        { "<?pi?><a/>", 8, "processing instruction" },
        { "<a></b>", 8, "(no readable XML: mismatched tag at line 1)" },
        { "<a>\n<b>\n</a>", 8, "mismatched tag at line 3" },
        { "<a\"><b\"><c/>", 8, "no readable XML" },
        { "<a/><b/>", 8, "no readable XML: junk after document element" },
        { "<a><b", 8, "no readable XML" },
        { "no markup at all", 8, "no readable XML" },
        { "", 8, "no readable XML" },
    };
    for (const auto& c : cases)
    {
        // The expected messages show this description, as in "not a test file".
        const auto problem = XmlCheck::problemIn (c.text, c.levels, "a test file");
        // Only the first 80 characters are traced, so the 100000-level texts do not flood the
        // failure output.
        SCOPED_TRACE (c.text.substring (0, 80) + " against " + juce::String (c.levels) + ": " + problem);
        if (juce::String (c.problem).isEmpty())
            EXPECT_TRUE (problem.isEmpty());
        else
            EXPECT_TRUE (problem.contains (c.problem));
        // Every result, empty or not, must fit on one line.
        EXPECT_EQ (problem.indexOfChar ('\n'), -1);
    }
}
