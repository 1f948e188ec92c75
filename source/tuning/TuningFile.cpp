#include "TuningFile.h"

#include "files/FileGate.h"

#include "syn/tuning/KeyboardMapping.h"
#include "syn/tuning/ScalaScale.h"

#include <string>

namespace TuningFile
{
namespace
{
bool isText (const juce::MemoryBlock& bytes)
{
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        const auto byte = (juce::uint8) bytes[i];
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
    }
    return true;
}

juce::String decode (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }
    if (juce::CharPointer_UTF8::isValidString (data, (int) size))
        return juce::String::fromUTF8 (data, (int) size);

    // Latin-1 as UTF-8 in one pass: appending to a string a character at a time copies it whole each
    // time, which a megabyte of text turns into minutes.
    std::string utf8;
    utf8.reserve (size * 2);
    for (size_t i = 0; i < size; ++i)
    {
        const auto byte = (unsigned char) data[i];
        if (byte < 0x80)
        {
            utf8 += (char) byte;
            continue;
        }
        utf8 += (char) (0xc0 | (byte >> 6));
        utf8 += (char) (0x80 | (byte & 0x3f));
    }
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}

template <typename Parse>
Read readChecked (const juce::File& file, Parse&& parseError)
{
    auto read = readText (file);
    if (read.error.isEmpty())
        read.error = parseError (read.text);
    if (read.error.isNotEmpty())
        read.text = {};
    return read;
}
} // namespace

Read readText (const juce::File& file)
{
    const auto read = FileGate::read (file, maxBytes, "the file is larger than " + juce::String (maxBytes / 1024) + " KB, more than any tuning needs");
    if (read.error.isNotEmpty())
        return { {}, read.error };
    if (! isText (read.bytes))
        return { {}, "not a text file" };
    return { decode (read.bytes), {} };
}

Read readScale (const juce::File& file)
{
    return readChecked (file, [] (const juce::String& text) { return lum::syn::ScalaScale::parse (text).error; });
}

Read readMapping (const juce::File& file)
{
    return readChecked (file, [] (const juce::String& text) { return lum::syn::KeyboardMapping::parse (text).error; });
}
} // namespace TuningFile
