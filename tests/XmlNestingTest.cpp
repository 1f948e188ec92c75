#include "presets/XmlNesting.h"

#include <gtest/gtest.h>

TEST (XmlNesting, CountsElementsAndPassesOverWhatIsNoElement)
{
    const struct
    {
        const char* text;
        int levels;
        bool deeper;
    } cases[] = {
        { "<a><b/></a>", 2, false },
        { "<a><b/></a>", 1, true },                                   // a self-closed child is a level too
        { "<a><b></b><c><d/></c></a>", 2, true },
        { "<a><b></b><c></c></a>", 2, false },                        // siblings close before the next opens
        { "<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>", 1, false },
        { "<a><![CDATA[<x><y><z>]]></a>", 1, false },
        { "<a title=\"1 > 0 <x><y>\" other='<z>'/>", 1, false },        // markup inside quoted values
        { "<!DOCTYPE a><a></a>", 1, false },
        { "no markup at all", 0, false },
        { "</a></a></a><b><c/></b>", 2, false },                      // stray closings never go below the root
        { "<a><b", 1, true },                                         // cut short inside a tag
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlNesting::deeperThan (c.text, c.levels), c.deeper) << c.text << " against " << c.levels;

    const auto deep = juce::String::repeatedString ("<a>", 100000);
    EXPECT_TRUE (XmlNesting::deeperThan (deep, 8));
    EXPECT_FALSE (XmlNesting::deeperThan (deep, 100000));
}
