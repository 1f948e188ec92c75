#include "XmlNesting.h"

#include <algorithm>
#include <cstring>

namespace XmlNesting
{
namespace
{
    // The position just after the first occurrence of a marker, or the end.
    const char* after (const char* from, const char* end, const char* marker)
    {
        const auto length = std::strlen (marker);
        for (auto* p = from; p + length <= end; ++p)
            if (std::memcmp (p, marker, length) == 0)
                return p + length;
        return end;
    }

    // The position just after a tag's closing '>', passing over quoted attribute values (a quote opens
    // one only after an '=', as the reader takes it); sets selfClosing when the tag ends with "/>".
    const char* afterTag (const char* from, const char* end, bool& selfClosing)
    {
        char quote = 0, previous = 0;
        for (auto* p = from; p < end; ++p)
        {
            if (quote != 0)
                quote = *p == quote ? 0 : quote;
            else if ((*p == '"' || *p == '\'') && previous == '=')
                quote = *p;
            else if (*p == '>')
            {
                selfClosing = p > from && p[-1] == '/';
                return p + 1;
            }
            if (quote == 0 && ! juce::CharacterFunctions::isWhitespace (*p))
                previous = *p;
        }
        selfClosing = false;
        return end;
    }
} // namespace

Hazard hazardIn (const juce::String& text, int levels)
{
    const auto utf8 = text.toStdString();
    const auto* p = utf8.data();
    const auto* end = p + utf8.size();
    int depth = 0;
    bool elementSeen = false;
    while ((p = static_cast<const char*> (std::memchr (p, '<', (size_t) (end - p)))) != nullptr)
    {
        const auto rest = (size_t) (end - p);
        if (rest >= 4 && std::memcmp (p, "<!--", 4) == 0)
            p = after (p + 4, end, "-->");
        else if (rest >= 9 && std::memcmp (p, "<![CDATA[", 9) == 0)
            p = after (p + 9, end, "]]>");
        else if (rest >= 2 && p[1] == '?')
            p = after (p + 2, end, "?>");
        else if (rest >= 2 && p[1] == '!')
            p = after (p + 2, end, ">");
        else
        {
            // Instructions belong before the first element: one anywhere after its start is refused,
            // however the text around it reads.
            if (! elementSeen && memmem (p, rest, "<?", 2) != nullptr)
                return Hazard::instructionInsideElement;
            elementSeen = true;
            const auto closing = rest >= 2 && p[1] == '/';
            bool selfClosing = false;
            p = afterTag (p + 1, end, selfClosing);
            if (closing)
                depth = std::max (0, depth - 1);
            else if (depth + 1 > levels)
                return Hazard::tooDeep;
            else if (! selfClosing)
                ++depth;
        }
    }
    return Hazard::none;
}
} // namespace XmlNesting
