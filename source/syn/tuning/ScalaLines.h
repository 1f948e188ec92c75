#pragma once

#include <juce_core/juce_core.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace lum::syn
{
// What the Scala readers share: the text's lines with comments passed over, the leading value of a
// line, and numbers read the same in every locale (from_chars knows no decimal comma).
class ScalaLines
{
public:
    struct Line
    {
        int number = 0; // counted from 1, as an editor shows it
        std::string_view text;
    };

    explicit ScalaLines (const juce::String& text) : utf8 (text.toStdString()), rest (utf8) {}

    // The next line that is not a comment; blank lines too unless skipBlank. Nothing at the end.
    std::optional<Line> next (bool skipBlank)
    {
        while (! rest.empty())
        {
            // Lines end in LF, CR LF, or CR alone as old Mac editors wrote them.
            const auto end = rest.find_first_of ("\r\n");
            const auto line = rest.substr (0, end);
            const auto ending = end == std::string_view::npos ? 0 : rest.compare (end, 2, "\r\n") == 0 ? 2 : 1;
            rest = end == std::string_view::npos ? std::string_view() : rest.substr (end + (size_t) ending);
            ++lineNumber;
            if (line.substr (0, 1) == "!" || (skipBlank && value (line).empty()))
                continue;
            return Line { lineNumber, line };
        }
        return std::nullopt;
    }

    // The line's first run of characters after its spaces and tabs: what follows is a remark.
    static std::string_view value (std::string_view line)
    {
        const auto start = line.find_first_not_of (" \t");
        if (start == std::string_view::npos)
            return {};
        line.remove_prefix (start);
        return line.substr (0, line.find_first_of (" \t"));
    }

    template <typename Number>
    static std::optional<Number> number (std::string_view text)
    {
        Number result {};
        const auto* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars (text.data(), end, result);
        if (text.empty() || error != std::errc() || stop != end)
            return std::nullopt;
        return result;
    }

    // For messages: the line as the user wrote it, shortened when long.
    static juce::String quoted (std::string_view text)
    {
        auto shown = juce::String::fromUTF8 (text.data(), (int) std::min<size_t> (text.size(), 40)).trim();
        return "\"" + shown + (text.size() > 40 ? "...\"" : "\"");
    }

private:
    std::string utf8;
    std::string_view rest;
    int lineNumber = 0;
};
} // namespace lum::syn
