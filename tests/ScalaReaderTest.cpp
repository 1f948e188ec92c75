#include "TuningBadFiles.h"
#include "syn/tuning/TuningTable.h"
#include "tuning/TuningFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

using lum::syn::KeyboardMapping;
using lum::syn::ScalaScale;

// Every way the format allows a pitch to be written: cents with a period (even a bare one), a ratio,
// a whole number, with remarks after the value and spaces or tabs around it.
TEST (ScalaReader, ReadsEveryFormOfPitch)
{
    const auto read = ScalaScale::parse ("! forms.scl\n!\n  Forms of pitch\r\n 9\n!\n81/64\n408.0\n408.\n5\n-5.0\n"
                                         "10/20\n100.0 cents\n\t100.0 C#\n 5/4   E\\\n\n");
    ASSERT_TRUE (read.scale.has_value()) << read.error;
    EXPECT_EQ (read.scale->description, "Forms of pitch");
    const double expected[] = { 1200.0 * std::log2 (81.0 / 64.0), 408.0, 408.0, 1200.0 * std::log2 (5.0), -5.0, -1200.0, 100.0, 100.0,
                                1200.0 * std::log2 (5.0 / 4.0) };
    ASSERT_EQ (read.scale->cents.size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_NEAR (read.scale->cents[i], expected[i], 1e-9) << i;

    // Lines ended as each family of editors ends them read alike, and a refusal names the line the
    // editor shows.
    for (const auto* ending : { "\n", "\r\n", "\r" })
    {
        const auto text = juce::String ("! ends.scl") + ending + "Line ends" + ending + "2" + ending + "!" + ending + "700.0" + ending + "2/1" + ending;
        const auto ends = ScalaScale::parse (text);
        ASSERT_TRUE (ends.scale.has_value()) << ends.error;
        EXPECT_EQ (ends.scale->description, "Line ends");
        EXPECT_EQ (ends.scale->cents, (std::vector<double> { 700.0, 1200.0 }));
        EXPECT_TRUE (ScalaScale::parse (text.replace ("2/1", "two")).error.contains ("line 6")) << ending;
    }

    // No pitches at all: the implicit 1/1 on every key.
    const auto none = ScalaScale::parse ("\n0\n");
    ASSERT_TRUE (none.scale.has_value());
    EXPECT_EQ (none.scale->centsOf (7), 0.0);
}

// A mapping of size 0 maps every key to the next degree; a pattern may stop short of its size, the
// rest unmapped; the formal octave 0 means the scale's own period; degrees may be negative.
TEST (ScalaReader, MappingsRepeatTheirPatternByTheFormalOctave)
{
    const auto linear = KeyboardMapping::parse ("0\n0\n127\n60\n69\n440.0\n0\n");
    ASSERT_TRUE (linear.mapping.has_value()) << linear.error;
    EXPECT_EQ (linear.mapping->degreeOf (45, 7), -15);

    const auto pattern = KeyboardMapping::parse ("! short\n5\n0\n127\n60\n60\n261.6\n0\n0\nx\n-1\n");
    ASSERT_TRUE (pattern.mapping.has_value()) << pattern.error;
    const struct { int key; std::optional<long long> degree; } keys[] = {
        { 60, 0 }, { 61, std::nullopt }, { 62, -1 }, { 63, std::nullopt }, { 65, 7 }, { 67, 6 }, { 55, -7 },
    };
    for (const auto& k : keys)
        EXPECT_EQ (pattern.mapping->degreeOf (k.key, 7), k.degree) << k.key;
}

// Scala files of old are Latin-1; files saved by today's editors may start with a byte-order mark.
TEST (ScalaReader, FilesInLatin1OrWithAByteOrderMarkRead)
{
    ScratchFolder folder;
    const auto latin1 = folder.file.getChildFile ("latin1.scl");
    const char bytes[] = "Gamme de Zarlino, \xe9t\xe9\n1\n2/1\n";
    latin1.replaceWithData (bytes, sizeof (bytes) - 1);
    const auto bom = folder.file.getChildFile ("bom.scl");
    const char marked[] = "\xef\xbb\xbfMarked \xc3\xa9t\xc3\xa9\n1\n2/1\n";
    bom.replaceWithData (marked, sizeof (marked) - 1);

    for (const auto& [file, description] : { std::pair { latin1, juce::String (juce::CharPointer_UTF8 ("Gamme de Zarlino, \xc3\xa9t\xc3\xa9")) },
                                              std::pair { bom, juce::String (juce::CharPointer_UTF8 ("Marked \xc3\xa9t\xc3\xa9")) } })
    {
        const auto read = TuningFile::readScale (file);
        ASSERT_EQ (read.error, "") << file.getFileName();
        EXPECT_EQ (ScalaScale::parse (read.text).scale->description, description);
    }
}

// Keys a tuning sends out of hearing play nothing, and nothing it does gives a frequency that is not a
// number.
TEST (ScalaReader, TablesHoldOnlyAudibleFrequencies)
{
    const auto wide = ScalaScale::parse ("Wide\n1\n1.0e300\n").scale;
    const auto tritave = ScalaScale::parse ("Tritave\n1\n3/1\n").scale;
    ASSERT_TRUE (wide.has_value() && tritave.has_value());
    const lum::syn::TuningTable tables[] = { { *wide, {} }, { *tritave, {} } };
    for (const auto& table : tables)
    {
        for (int key = 0; key < 128; ++key)
        {
            const auto hz = table.frequency (key);
            EXPECT_TRUE (hz == 0.0 || (hz >= 1.0 && hz <= 20000.0)) << key << ": " << hz;
        }
    }
    EXPECT_TRUE (tables[1].isMapped (60) && ! tables[1].isMapped (70) && ! tables[1].isMapped (40));
}

// A host may run in a locale that writes numbers with a decimal comma: the files still read as written.
TEST (ScalaReader, NumbersReadTheSameInALocaleWithADecimalComma)
{
    ScratchFolder locales;
    juce::ChildProcess localedef;
    const auto german = locales.file.getChildFile ("de_DE.UTF-8").getFullPathName();
    ASSERT_TRUE (localedef.start ({ "localedef", "-i", "de_DE", "-f", "UTF-8", german }));
    localedef.waitForProcessToFinish (60000);
    setenv ("LOCPATH", locales.file.getFullPathName().toRawUTF8(), 1);
    ASSERT_NE (std::setlocale (LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ (std::strtod ("1.5", nullptr), 1.0) << "the locale reads 1.5 as 1";

    const auto scale = ScalaScale::parse ("Comma\n2\n408.5\n2/1\n").scale;
    const auto keys = KeyboardMapping::parse ("0\n0\n127\n60\n69\n432.5\n0\n").mapping;
    std::setlocale (LC_NUMERIC, "C");
    unsetenv ("LOCPATH");
    ASSERT_TRUE (scale.has_value() && keys.has_value());
    EXPECT_EQ (scale->cents[0], 408.5);
    EXPECT_EQ (keys->referenceHz, 432.5);
}
