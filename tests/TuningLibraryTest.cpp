#include "ScopedVariable.h"
#include "TuningBadFiles.h"
#include "tuning/TuningFile.h"
#include "tuning/TuningLibrary.h"

#include <gtest/gtest.h>

// The settings menu lists the tuning folders at every open, but reads a scale only when it is new or
// has changed since: opening the menu again reads nothing.
TEST (TuningLibrary, AScaleIsReadAgainOnlyWhenItChanged)
{
    const ScratchFolder folder;
    const ScopedVariable home ("XDG_DATA_HOME", folder.file.getChildFile ("home"));
    const ScopedVariable dirs ("XDG_DATA_DIRS", folder.file.getChildFile ("share"));
    const auto tunings = folder.file.getChildFile ("home/LUM/NIMBO/Tunings");
    ASSERT_TRUE (tunings.createDirectory());
    const auto scale = [&] (const char* name, const char* description)
    { return tunings.getChildFile (name).replaceWithText (juce::String ("! ") + name + "\n" + description + "\n1\n2/1\n"); };
    ASSERT_TRUE (scale ("a.scl", "Alpha") && scale ("b.scl", "Beta"));
    ASSERT_TRUE (tunings.getChildFile ("keys.kbm").replaceWithText ("0\n0\n127\n60\n69\n440.0\n0\n"));

    int reads = 0;
    TuningLibrary::Listing listing ([&reads] (const juce::File& file)
    {
        ++reads;
        return TuningFile::readText (file).text;
    });

    const struct
    {
        const char* what;
        std::function<bool()> change;
        juce::StringArray titles; // as the menu lists them
        int reads;
    } steps[] = {
        { "the first open reads every scale, no mapping", [] { return true; }, { "Alpha", "Beta", "keys" }, 2 },
        { "the second reads nothing", [] { return true; }, { "Alpha", "Beta", "keys" }, 0 },
        { "a scale rewritten longer", [&] { return scale ("a.scl", "Alpha two"); }, { "Alpha two", "Beta", "keys" }, 1 },
        // Same size: only its time tells.
        { "a scale rewritten as long", [&]
          {
              const auto file = tunings.getChildFile ("a.scl");
              const auto before = file.getLastModificationTime();
              return scale ("a.scl", "Alpha 2ii") && file.setLastModificationTime (before + juce::RelativeTime::seconds (10));
          },
          { "Alpha 2ii", "Beta", "keys" }, 1 },
        { "a scale gone and one new", [&] { return tunings.getChildFile ("b.scl").deleteFile() && scale ("c.scl", "Gamma"); },
          { "Alpha 2ii", "Gamma", "keys" }, 1 },
        { "a scale named as one gone is new", [&] { return scale ("b.scl", "Beta"); }, { "Alpha 2ii", "Beta", "Gamma", "keys" }, 1 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        ASSERT_TRUE (step.change());
        reads = 0;
        juce::StringArray titles;
        for (const auto& entry : listing.entries())
            titles.add (entry.title);
        EXPECT_EQ (titles, step.titles);
        EXPECT_EQ (reads, step.reads);
    }
}
