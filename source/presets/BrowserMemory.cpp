/*
 * Keeps the browser's favourites and its last-saved category and author in one XML file, read
 * through BoundedXml with a size and nesting limit. The constructor reads at once. Each setter
 * calls reload before it changes a field and writes, so the file on disk is the base of every
 * change and edits made by another instance survive. A missing file leaves everything empty with
 * no problem. A file that fails to read, or has another root tag, also leaves everything empty and
 * records why.
 */
#include "BrowserMemory.h"

#include "PresetLibrary.h"
#include "files/BoundedXml.h"
#include "presets/FactorySounds.h"

namespace
{
const juce::String rootTag { "NIMBO_BROWSER" };
const juce::String favouriteTag { "FAVOURITE" };
const BoundedXml::Limits limits { "a browser file", BrowserMemory::maxFileBytes, BrowserMemory::maxNesting };
} // namespace

juce::File BrowserMemory::defaultFile()
{
    return PresetLibrary::defaultFolder().getSiblingFile ("Browser.xml");
}

BrowserMemory::BrowserMemory (juce::File fileToUse) : file (std::move (fileToUse)) { reload(); }

void BrowserMemory::reload()
{
    favourite.clear();
    // Everything is cleared before reading, so any early return leaves the memory empty rather
    // than holding the last read.
    category = author = readProblem = {};
    // A missing file is not a problem, so readProblem stays empty.
    if (! file.existsAsFile())
        return;

    const auto loaded = BoundedXml::read (file, limits);
    if (loaded.xml == nullptr || ! loaded.xml->hasTagName (rootTag))
    {
        readProblem = loaded.xml == nullptr ? loaded.error : "the file is not a NIMBO browser file";
        return;
    }
    // Entries whose sound attribute is empty or absent are skipped, and duplicates collapse in the
    // set.
    for (const auto* entry : loaded.xml->getChildWithTagNameIterator (favouriteTag))
        if (const auto key = entry->getStringAttribute ("sound"); key.isNotEmpty())
            favourite.insert (key);
    // A saved category is matched in any case to its listed spelling, and unknown text becomes
    // none.
    category = Presets::categoryNamed (loaded.xml->getStringAttribute ("lastCategory"));
    author = loaded.xml->getStringAttribute ("lastAuthor");
}

juce::String BrowserMemory::write() const
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("lastCategory", category);
    root.setAttribute ("lastAuthor", author);
    for (const auto& key : favourite)
        root.createNewChildElement (favouriteTag)->setAttribute ("sound", key);
    return BoundedXml::write (root, file);
}

juce::String BrowserMemory::setFavourite (const juce::String& key, bool isOne)
{
    // Because reload clears a file that could not be read, the write that follows holds only this
    // change.
    reload();
    if (isOne)
        favourite.insert (key);
    else
        favourite.erase (key);
    return write();
}

juce::String BrowserMemory::rememberSaved (const juce::String& categorySaved, const juce::String& authorSaved)
{
    reload();
    category = categorySaved;
    author = authorSaved;
    return write();
}
