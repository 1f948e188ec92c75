#include "DesktopScale.h"

namespace DesktopScale
{
std::optional<double> xftDpiIn (const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines (resources))
    {
        const auto colon = line.indexOfChar (':');
        if (colon < 0 || line.substring (0, colon).trim() != "Xft.dpi")
            continue;
        const auto text = line.substring (colon + 1).trim();
        const auto dpi = text.getDoubleValue();
        // Between a quarter and eight times the usual 96: anything else is a typing error.
        if (text.containsOnly ("0123456789.") && dpi >= 24.0 && dpi <= 768.0)
            return dpi;
    }
    return std::nullopt;
}
} // namespace DesktopScale
