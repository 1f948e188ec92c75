/*
 * Reads and writes the program's small XML files in stages. FileGate fetches the bytes up to the
 * size limit. textOf turns them into a string only if they are valid UTF-8 or begin with a UTF-16
 * byte order mark. XmlCheck's expat pass refuses malformed or too deeply nested text, and text
 * with a document type or a processing instruction. Only then does juce::parseXML build the tree.
 * read and parse return a Result that holds either the element or a one-line error, never both;
 * write creates the parent folder and goes through a temporary file.
 */
#include "BoundedXml.h"

#include "FileGate.h"
#include "XmlCheck.h"

#include <optional>

namespace BoundedXml
{
namespace
{
// Bytes that are not UTF-8 never become a string: the framework's string code walks past the end of a
// broken sequence. A byte order mark is allowed, UTF-16's included, as the framework's own reader
// allows it.
std::optional<juce::String> textOf (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int) bytes.getSize();
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
        return juce::String::createStringFromData (data, size);
    // The three mark bytes are skipped, so both the validity check and the conversion see only the
    // text after them.
    const auto bom = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data) ? 3 : 0;
    if (! juce::CharPointer_UTF8::isValidString (data + bom, size - bom))
        return std::nullopt;
    return juce::String::fromUTF8 (data + bom, size - bom);
}
} // namespace

Result read (const juce::File& file, Limits limits)
{
    // The gate's own refusals (a missing file, something that is not a regular file, or more than
    // maxBytes) come back as its line, passed on unchanged.
    const auto read = FileGate::read (file, limits.maxBytes, "the file is too large to be " + limits.kind);
    if (read.error.isNotEmpty())
        return { nullptr, read.error };
    const auto text = textOf (read.bytes);
    if (! text.has_value())
        return { nullptr, "the file is damaged (its text is not UTF-8)" };
    return parse (*text, limits);
}

Result parse (const juce::String& text, const Limits& limits)
{
    // Whitespace-only text gets its own message here, instead of expat's generic parse error.
    if (text.trim().isEmpty())
        return { nullptr, "the file is empty" };
    if (const auto problem = XmlCheck::problemIn (text, limits.maxLevels, limits.kind); problem.isNotEmpty())
        return { nullptr, problem };

    // This is reached only after the check, so the framework's reader sees bounded, well-formed
    // text; a null result is still reported rather than assumed away.
    auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return { nullptr, "the file is damaged or not " + limits.kind + " (no readable XML)" };
    return { std::move (xml), {} };
}

juce::String write (const juce::XmlElement& xml, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return "cannot create the folder " + file.getParentDirectory().getFullPathName();

    // writeTo and the overwrite are joined by a short-circuit, so if writing fails the real file
    // is never touched and keeps its old contents.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    if (! xml.writeTo (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
        return "cannot write " + file.getFullPathName() + " (is the folder read-only?)";
    return {};
}
} // namespace BoundedXml
