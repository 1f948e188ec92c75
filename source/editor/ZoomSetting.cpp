#include "ZoomSetting.h"

#include "files/BoundedXml.h"
#include "files/StrictNumber.h"
#include "files/UserFolders.h"

#include <algorithm>
#include <cmath>

namespace ZoomSetting
{
namespace
{
const juce::String rootTag { "NIMBO_EDITOR" };
const BoundedXml::Limits limits { "an editor settings file", 64 * 1024, 2 };
} // namespace

juce::File defaultFile()
{
    return UserFolders::config().getChildFile ("Editor.xml");
}

float load (const juce::File& file)
{
    const auto read = BoundedXml::read (file, limits);
    if (read.xml == nullptr || ! read.xml->hasTagName (rootTag))
        return 1.0f;
    const auto zoom = StrictNumber::read (read.xml->getStringAttribute ("zoom"));
    return zoom.has_value() && std::isfinite (*zoom) ? nearest (*zoom) : 1.0f;
}

juce::String save (float zoom, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("zoom", (double) nearest (zoom));
    return BoundedXml::write (root, file);
}

float nearest (float zoom)
{
    zoom = std::clamp (zoom, steps.front(), steps.back());
    return *std::min_element (steps.begin(), steps.end(),
                              [zoom] (float a, float b) { return std::abs (a - zoom) < std::abs (b - zoom); });
}

float step (float zoom, int direction)
{
    const auto at = std::find (steps.begin(), steps.end(), nearest (zoom)) - steps.begin();
    return steps[(size_t) std::clamp<long> (at + direction, 0, (long) steps.size() - 1)];
}

juce::String percent (float zoom)
{
    return juce::String (juce::roundToInt (zoom * 100.0f)) + " %";
}
} // namespace ZoomSetting
