/*
 * Parses a float with strtof and accepts it only when the whole trimmed text is used and the
 * result is not NaN.
 */
#include "StrictNumber.h"

#include <cmath>
#include <cstdlib>

namespace StrictNumber
{
std::optional<float> read (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    char* end = nullptr;
    const auto value = std::strtof (utf8.c_str(), &end);
    // For "1.5x", strtof stops at the 'x', so end falls short and the value is refused.
    if (utf8.empty() || end != utf8.c_str() + utf8.size() || std::isnan (value))
        return std::nullopt;
    return value;
}
} // namespace StrictNumber
