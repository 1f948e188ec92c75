#include "files/FileGate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

// Whatever stands where a file should be, the gate answers at once: the bytes of a regular file (through
// a link too), or one line saying what is there instead.
TEST (FileGate, ReadsRegularFilesAndRefusesWhatIsNoFileAtOnceWithOneLine)
{
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto path = [&folder] (const char* name) { return folder.getChildFile (name).getFullPathName().toStdString(); };

    ASSERT_TRUE (folder.getChildFile ("plain.txt").replaceWithText ("twelve bytes"));
    ASSERT_TRUE (folder.getChildFile ("large.txt").replaceWithText (juce::String::repeatedString ("x", 101)));
    std::filesystem::create_symlink (path ("plain.txt"), path ("link.txt"));
    std::filesystem::create_symlink ("/dev/zero", path ("zero.txt"));
    std::filesystem::create_symlink ("/dev/urandom", path ("random.txt"));
    std::filesystem::create_symlink (path ("nowhere.txt"), path ("dangling.txt"));
    ASSERT_EQ (::mkfifo (path ("pipe.txt").c_str(), 0600), 0);
    {
        // Sparse: 100 MB that take no room, refused after the limit's worth of reading.
        juce::FileOutputStream huge (folder.getChildFile ("huge.txt"));
        ASSERT_TRUE (huge.openedOk() && huge.setPosition (100 << 20) && huge.writeByte ('x'));
    }

    const struct
    {
        const char* name;
        const char* text; // what a regular file holds
        const char* error;
    } cases[] = {
        { "plain.txt", "twelve bytes", "" },
        { "link.txt", "twelve bytes", "" },
        { "large.txt", "", "over the limit" },
        { "huge.txt", "", "over the limit" },
        { "missing.txt", "", "the file does not exist" },
        { "dangling.txt", "", "the file does not exist" },
        { "", "", "it is a folder, not a file" },
        { "zero.txt", "", "it is a device, not a file" },
        { "random.txt", "", "it is a device, not a file" },
        { "pipe.txt", "", "it is a pipe, not a file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = FileGate::read (folder.getChildFile (c.name), 100, "over the limit");
        EXPECT_EQ (read.error, c.error);
        EXPECT_EQ (read.bytes.toString(), c.text);
    }
}
