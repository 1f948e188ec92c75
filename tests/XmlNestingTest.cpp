#include "files/XmlNesting.h"

#include <gtest/gtest.h>

using XmlNesting::Hazard;

TEST (XmlNesting, FindsDeepElementsAndInstructionsInsideThemPassingOverWhatIsNoElement)
{
    const struct
    {
        const char* text;
        int levels;
        Hazard hazard;
    } cases[] = {
        { "<a><b/></a>", 2, Hazard::none },
        { "<a><b/></a>", 1, Hazard::tooDeep },                           // a self-closed child is a level too
        { "<a><b></b><c><d/></c></a>", 2, Hazard::tooDeep },
        { "<a><b></b><c></c></a>", 2, Hazard::none },                    // siblings close before the next opens
        { "<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>", 1, Hazard::none },
        { "<a><![CDATA[<x><y><z>]]></a>", 1, Hazard::none },
        { "<a title=\"1 > 0 <x><y>\" other='<z>'/>", 1, Hazard::none }, // markup inside quoted values
        { "<a\"><b\"><c/>", 2, Hazard::tooDeep },                         // a quote after no '=' opens no value
        { "<!DOCTYPE a><a></a>", 1, Hazard::none },
        { "no markup at all", 0, Hazard::none },
        { "</a></a></a><b><c/></b>", 2, Hazard::none },                 // stray closings never go below the root
        { "<a><b", 1, Hazard::tooDeep },                                // cut short inside a tag
        { "<a><?pi?>text</a>", 8, Hazard::instructionInsideElement },    // the framework's reader loops on it
        { "<a><!-- <?pi?> --></a>", 8, Hazard::instructionInsideElement }, // refused wherever it stands
        { "<a><P\"<?pi?>text", 8, Hazard::instructionInsideElement },      // after a quote that opens no value
        { "<a x=\"<?\"/>", 8, Hazard::instructionInsideElement },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlNesting::hazardIn (c.text, c.levels), c.hazard) << c.text << " against " << c.levels;

    const auto deep = juce::String::repeatedString ("<a>", 100000);
    EXPECT_EQ (XmlNesting::hazardIn (deep, 8), Hazard::tooDeep);
    EXPECT_EQ (XmlNesting::hazardIn (deep, 100000), Hazard::none);
}
