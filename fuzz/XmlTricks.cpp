/*
 * Each call to apply makes one edit to the text, chosen at random from ten kinds, and then cuts
 * the result to maxBytes. The cut can remove part of the inserted markup.
 */
#include "XmlTricks.h"

#include <algorithm>

namespace XmlTricks
{
namespace
{
// Returns a value from 0 to size inclusive, so the insertion point can also be the end of the
// text.
size_t anywhere (const std::string& text, juce::Random& random) { return (size_t) random.nextInt ((int) text.size() + 1); }

// Just after an element's name, where an attribute would stand; anywhere when there is no element.
size_t afterAName (const std::string& text, juce::Random& random)
{
    // Searches from a random point onward. In "<abc x>", an open at 0 gives end 4, the space after
    // the name.
    const auto open = text.find ('<', anywhere (text, random));
    if (open == std::string::npos)
        return anywhere (text, random);
    const auto end = text.find_first_of (" />", open + 1);
    return end == std::string::npos ? text.size() : end;
}

std::string repeated (const std::string& piece, int times)
{
    std::string result;
    result.reserve (piece.size() * (size_t) times);
    // Appends exactly times copies: times 3 runs the loop body for 2, 1 and 0.
    while (--times >= 0)
        result += piece;
    return result;
}
} // namespace

std::string apply (std::string text, juce::Random& random, size_t maxBytes)
{
    // Drawn on every call, whichever case is chosen, but only cases 4 and 5 use the depth of 1 to
    // 20000.
    const auto deep = 1 + random.nextInt (20000);
    switch (random.nextInt (10))
    {
        case 0: text.insert (0, "<!DOCTYPE X [<!ENTITY a \"&a;\">]>"); break;
        case 1: text.insert (anywhere (text, random), random.nextBool() ? "&a;" : "&#0;"); break;
        case 2: text.insert (0, random.nextBool() ? "<!DOCTYPE X SYSTEM \"/dev/zero\">" : "<!DOCTYPE X PUBLIC \"p\" \"/dev/urandom\">"); break;
        case 3: text.insert (afterAName (text, random), random.nextBool() ? "=\"" : "\""); break;
        case 4: text.insert (anywhere (text, random), repeated (random.nextBool() ? "<a>" : "<a b=\"", deep)); break;
        case 5:
        {
            const auto at = anywhere (text, random);
            // Opens and closes the same number of elements, so the nesting is deep but balanced.
            text.insert (at, repeated ("<a>", deep) + repeated ("</a>", deep));
            break;
        }
        case 6: text.insert (anywhere (text, random), random.nextBool() ? "<?x?>" : "<![CDATA["); break;
        case 7:
        {
            const auto closing = text.find ("</", anywhere (text, random));
            // Adds "x" right after "</", so the closing name no longer matches its opening tag.
            // When no closing tag follows, the "x" goes at the end.
            text.insert (closing == std::string::npos ? text.size() : closing + 2, "x");
            break;
        }
        case 8: text.insert (anywhere (text, random), random.nextBool() ? "&#x110000;" : "&#xD800;"); break;
        default: std::replace (text.begin(), text.end(), '\n', '\r'); break;
    }
    if (text.size() > maxBytes)
        text.resize (maxBytes);
    return text;
}
} // namespace XmlTricks
