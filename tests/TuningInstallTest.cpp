#include "ScopedVariable.h"
#include "TuningBadFiles.h"
#include "tuning/TuningLibrary.h"

#include <gtest/gtest.h>

// A build from source (scripts/build.sh) offers the instrument's own tunings in the menu, as the
// package does, without listing twice what the package installed or replacing the user's own file.
TEST (TuningInstall, TheBuildPutsTheInstrumentsTuningsWhereTheMenuLooks)
{
    const auto script = juce::File (NIMBO_TUNINGS).getParentDirectory().getParentDirectory().getChildFile ("scripts/install-tunings.sh");
    const juce::StringArray shipped { "19 equal steps to the octave", "31 equal steps to the octave",
                                      "Bohlen-Pierce: 13 equal steps to the tritave (3/1)", "Just intonation major scale (5-limit)",
                                      "bohlen-pierce", "white-keys" };
    const struct
    {
        const char* what;
        const char* userFile;    // already in the user's folder, with its title
        const char* packageFile; // already installed by the package
        juce::StringArray listed; // the menu's titles
    } cases[] = {
        { "a clean build", nullptr, nullptr, shipped },
        { "the user's own 19-edo.scl stays", "My 19", nullptr,
          { "My 19", "31 equal steps to the octave", "Bohlen-Pierce: 13 equal steps to the tritave (3/1)",
            "Just intonation major scale (5-limit)", "bohlen-pierce", "white-keys" } },
        { "the package's 19-edo.scl is not copied", nullptr, "Package 19",
          { "Package 19", "31 equal steps to the octave", "Bohlen-Pierce: 13 equal steps to the tritave (3/1)",
            "Just intonation major scale (5-limit)", "bohlen-pierce", "white-keys" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScratchFolder folder;
        const auto home = folder.file.getChildFile ("home"), share = folder.file.getChildFile ("share");
        const auto place = [] (const juce::File& data, const char* title)
        {
            const auto file = data.getChildFile ("LUM/NIMBO/Tunings/19-edo.scl");
            return title == nullptr || (file.create().wasOk() && file.replaceWithText (juce::String ("! 19-edo.scl\n") + title + "\n1\n2/1\n"));
        };
        ASSERT_TRUE (place (home, c.userFile) && place (share, c.packageFile));

        const ScopedVariable dataHome ("XDG_DATA_HOME", home);
        const ScopedVariable dataDirs ("XDG_DATA_DIRS", share);
        juce::ChildProcess install;
        ASSERT_TRUE (install.start (juce::StringArray { "bash", script.getFullPathName() }));
        ASSERT_TRUE (install.waitForProcessToFinish (30000));
        ASSERT_EQ (install.getExitCode(), 0u);

        // What the menu offers, in any order.
        juce::StringArray listed, expected = c.listed;
        for (const auto& entry : TuningLibrary::Listing().entries())
            listed.add (entry.title);
        listed.sort (false);
        expected.sort (false);
        EXPECT_EQ (listed, expected);
    }
}
