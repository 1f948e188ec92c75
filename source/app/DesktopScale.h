#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The desktop's scale as its toolkits set it: the Xft.dpi resource over 96, so 144 is 150 %. The
// framework's own guess on Linux takes whole numbers only and misses fractional scaling.
namespace DesktopScale
{
// The dots per inch given by the Xft.dpi line of the X server's resource text ("Xft.dpi:\t144");
// empty when there is none or it is no sensible number.
std::optional<double> xftDpiIn (const juce::String& resources);
} // namespace DesktopScale
