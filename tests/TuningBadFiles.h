#pragma once

#include "ScratchFolder.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <vector>

// Tuning files no one should be able to load, written into a folder, with a fragment of the one line
// that must refuse each.
namespace TuningBadFiles
{

struct BadFile
{
    juce::File file;
    juce::String refusal;
};

inline std::vector<BadFile> writeInto (const juce::File& folder)
{
    const auto mapping = [] (const char* size, const char* first, const char* pattern)
    { return juce::String ("! bad\n") + size + "\n" + first + "\n127\n60\n69\n440.0\n12\n" + pattern; };
    const struct
    {
        const char* name;
        juce::String text;
        const char* refusal;
    } texts[] = {
        { "empty.scl", "", "the file is empty" },
        { "no-count.scl", "! only a description\nA scale without a count\n", "no count of pitches" },
        { "too-few.scl", "Three promised\n3\n100.0\n200.0\n", "the count says 3 pitches, the file holds 2" },
        { "too-many.scl", "One promised\n1\n100.0\n2/1\n", "more pitches than the count of 1" },
        { "zero-ratio.scl", "Zero\n1\n0/1\n", "is not a pitch" },
        { "negative-ratio.scl", "Negative\n1\n-3/2\n", "a ratio must be above zero" },
        { "no-number.scl", "Words\n2\n100.0\nfifth\n", "line 4: \"fifth\" is not a pitch" },
        { "huge-count.scl", "Too large\n1025\n100.0\n", "more than 1024 pitches" },
        { "key-out-of-range.kbm", mapping ("12", "130", "0\n"), "the first key must lie from 0 to 127" },
        { "size-disagrees.kbm", mapping ("2", "0", "0\n1\n2\n"), "more keys than the size of 2" },
        { "reference-unmapped.kbm", mapping ("12", "0", "0\n1\n2\n3\n4\n5\n6\n7\n8\nx\n"), "the reference key 69 is unmapped" },
    };

    std::vector<BadFile> files;
    for (const auto& t : texts)
    {
        const auto file = folder.getChildFile (t.name);
        file.replaceWithText (t.text);
        files.push_back ({ file, t.refusal });
    }

    const auto binary = folder.getChildFile ("binary.scl");
    const unsigned char bytes[] = { 0x7f, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0, 0x3e, 0 };
    binary.replaceWithData (bytes, sizeof (bytes));
    files.push_back ({ binary, "not a text file" });

    // Sparse: it takes no room on the disk, and is refused before a byte is read.
    const auto huge = folder.getChildFile ("huge.scl");
    huge.create();
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), 100u << 20);
    files.push_back ({ huge, "larger than 1024 KB" });
    return files;
}
} // namespace TuningBadFiles
