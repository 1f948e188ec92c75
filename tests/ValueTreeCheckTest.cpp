#include "NimboProcessor.h"
#include "state/ValueTreeCheck.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Hand-made blocks in the framework's binary tree format.
struct Bytes
{
    std::vector<uint8_t> data;

    Bytes& text (const char* s)
    {
        do
            data.push_back ((uint8_t) *s);
        while (*s++ != 0);
        return *this;
    }

    Bytes& raw (std::initializer_list<int> values)
    {
        for (auto v : values)
            data.push_back ((uint8_t) v);
        return *this;
    }

    // The framework's compressed int: a byte count with the sign in its top bit, then the magnitude.
    Bytes& num (int value)
    {
        auto magnitude = (uint32_t) (value < 0 ? -value : value);
        std::vector<uint8_t> digits;
        for (; magnitude > 0; magnitude >>= 8)
            digits.push_back ((uint8_t) magnitude);
        data.push_back ((uint8_t) (digits.size() | (value < 0 ? 0x80u : 0u)));
        data.insert (data.end(), digits.begin(), digits.end());
        return *this;
    }

    Bytes& repeat (int times, const Bytes& part)
    {
        for (int i = 0; i < times; ++i)
            data.insert (data.end(), part.data.begin(), part.data.end());
        return *this;
    }
};

// A count of 2^31 - 1 in the compressed form: four bytes follow.
const std::initializer_list<int> hugeCount { 4, 0xff, 0xff, 0xff, 0x7f };

bool check (const Bytes& b) { return isReadableValueTree (b.data.data(), b.data.size()); }

juce::MemoryBlock written (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

juce::ValueTree nested (int depth)
{
    juce::ValueTree root ("N");
    auto leaf = root;
    for (int i = 1; i < depth; ++i)
    {
        juce::ValueTree child ("N");
        leaf.appendChild (child, nullptr);
        leaf = child;
    }
    return root;
}
} // namespace

TEST (ValueTreeCheck, AcceptsEverythingTheFrameworkWrites)
{
    NimboProcessor processor;
    processor.setCurrentProgram (5);

    juce::ValueTree everyKind ("KINDS");
    juce::MemoryBlock binary ("\x00\x01\x02\xff", 4);
    juce::Array<juce::var> inner { 1, "two", 3.5 };
    juce::Array<juce::var> outer { juce::var (inner), juce::var(), true, juce::var (binary) };
    everyKind.setProperty ("int", -123456, nullptr)
        .setProperty ("int64", -((juce::int64) 1 << 40), nullptr)
        .setProperty ("yes", true, nullptr)
        .setProperty ("no", false, nullptr)
        .setProperty ("double", -1.0e300, nullptr)
        .setProperty ("nan", std::numeric_limits<double>::quiet_NaN(), nullptr)
        .setProperty ("string", juce::String (juce::CharPointer_UTF8 ("LFO\xe2\x86\x92" "Cut")), nullptr)
        .setProperty ("empty", juce::String(), nullptr)
        .setProperty ("void", juce::var(), nullptr)
        .setProperty ("binary", binary, nullptr)
        .setProperty ("emptyBinary", juce::MemoryBlock(), nullptr)
        .setProperty ("array", outer, nullptr);
    everyKind.appendChild (processor.apvts.copyState(), nullptr);

    const struct { const char* name; juce::ValueTree tree; } cases[] = {
        { "saved state", processor.apvts.copyState() },
        { "every kind of value", everyKind },
        { "bare root", juce::ValueTree ("PARAMETERS") },
        { "nested 32 deep", nested (32) },
    };
    for (const auto& c : cases)
    {
        const auto block = written (c.tree);
        EXPECT_TRUE (isReadableValueTree (block.getData(), block.getSize())) << c.name;

        // Bytes after the tree are ignored, as the framework ignores them.
        auto padded = block;
        padded.append ("\xff\xff\xff", 3);
        EXPECT_TRUE (isReadableValueTree (padded.getData(), padded.getSize())) << c.name;
    }
}

TEST (ValueTreeCheck, RefusesEveryTruncationOfASavedState)
{
    NimboProcessor processor;
    const auto block = written (processor.apvts.copyState());
    ASSERT_TRUE (isReadableValueTree (block.getData(), block.getSize()));

    for (size_t length = 0; length < block.getSize(); ++length)
        EXPECT_FALSE (isReadableValueTree (block.getData(), length)) << length << " of " << block.getSize();
}

TEST (ValueTreeCheck, HandMadeBlocks)
{
    const struct { const char* name; Bytes bytes; bool readable; } cases[] = {
        { "type only", Bytes().text ("T").num (0).num (0), true },
        { "string property", Bytes().text ("T").num (1).text ("p").num (5).raw ({ 5 }).text ("abc").num (0), true },
        { "int property", Bytes().text ("T").num (1).text ("p").num (5).raw ({ 1, 0xff, 0xff, 0xff, 0xff }).num (0), true },
        { "one child", Bytes().text ("T").num (0).num (1).text ("C").num (0).num (0), true },
        { "unknown marker skipped by its length", Bytes().text ("T").num (1).text ("p").num (3).raw ({ 42, 1, 2 }).num (0), true },
        { "empty value", Bytes().text ("T").num (1).text ("p").num (0).num (0), true },

        { "nothing", Bytes(), false },
        { "empty type", Bytes().num (0).num (0).num (0), false },
        { "type without terminator", Bytes().raw ({ 'P', 'A', 'R' }), false },
        { "no counts", Bytes().text ("T"), false },
        { "no child count", Bytes().text ("T").num (0), false },
        { "huge property count", Bytes().text ("T").raw (hugeCount).num (0), false },
        { "huge child count", Bytes().text ("T").num (0).raw (hugeCount), false },
        { "child count one past the data", Bytes().text ("T").num (0).num (2).text ("C").num (0).num (0), false },
        { "negative property count", Bytes().text ("T").num (-1).num (0), false },
        { "negative child count", Bytes().text ("T").num (0).num (-1), false },
        { "count of five bytes", Bytes().text ("T").raw ({ 5, 1, 0, 0, 0, 0 }).num (0), false },
        { "count above the int range", Bytes().text ("T").raw ({ 4, 0, 0, 0, 0x80 }).num (0), false },
        { "negative count of the int's lowest", Bytes().text ("T").raw ({ 0x84, 0, 0, 0, 0x80 }).num (0), false },
        { "huge negative child count", Bytes().text ("T").num (0).raw ({ 0x84, 0xff, 0xff, 0xff, 0x7f }), false },
        { "count cut short", Bytes().text ("T").num (0).raw ({ 2, 1 }), false },
        { "empty property name", Bytes().text ("T").num (1).num (0).num (0).num (0), false },
        { "child with empty type", Bytes().text ("T").num (0).num (1).num (0).num (0).num (0), false },
        { "huge string length", Bytes().text ("T").num (1).text ("p").raw (hugeCount).raw ({ 5 }).text ("abc").num (0), false },
        { "huge binary length", Bytes().text ("T").num (1).text ("p").raw (hugeCount).raw ({ 8, 1, 2, 3 }).num (0), false },
        { "huge array count", Bytes().text ("T").num (1).text ("p").num (6).raw ({ 7 }).raw (hugeCount).num (0), false },
        { "negative value length", Bytes().text ("T").num (1).text ("p").num (-9).num (0), false },
        { "double cut short", Bytes().text ("T").num (1).text ("p").num (9).raw ({ 4, 0, 0, 0x40 }), false },
        { "value missing", Bytes().text ("T").num (1).text ("p"), false },
        { "value marker missing", Bytes().text ("T").num (1).text ("p").num (1), false },
        { "children nested 100000 deep", Bytes().repeat (100000, Bytes().text ("N").num (0).num (1)), false },
        { "arrays nested 100000 deep", Bytes().text ("T").num (1).text ("p").repeat (100000, Bytes().num (1).raw ({ 7 }).num (1)), false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (check (c.bytes), c.readable) << c.name;

        // What passes must also be a tree to the framework's reader.
        if (c.readable)
        {
            EXPECT_TRUE (juce::ValueTree::readFromData (c.bytes.data.data(), c.bytes.data.size()).isValid()) << c.name;
        }
    }
    EXPECT_FALSE (isReadableValueTree (nullptr, 10));
}

TEST (ValueTreeCheck, RefusesNestingFarBeyondASavedState)
{
    for (int depth : { 100, 1000 })
    {
        const auto block = written (nested (depth));
        EXPECT_FALSE (isReadableValueTree (block.getData(), block.getSize())) << depth;
    }
}
