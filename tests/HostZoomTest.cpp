#include "EditorHarness.h"
#include "PluginHost.h"
#include "PresetHarness.h"
#include "editor/ZoomSetting.h"

#include <gtest/gtest.h>

// The editor's size on screen as a host shows it through the built bundles: the zoom the musician chose
// last times the scale the host reports, never larger than the screen.
namespace
{
// The host's window around the plug-in's view, on the test run's display, scaled as a host with a
// high-resolution screen would; returns its size once the view has settled.
juce::Rectangle<int> shownSize (juce::AudioPluginInstance& plugin, float hostScale)
{
    std::unique_ptr<juce::AudioProcessorEditor> window (plugin.createEditor());
    if (window == nullptr)
        return {};
    window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window->setVisible (true);
    pumpMessages (100);
    window->setScaleFactor (hostScale);

    auto size = window->getLocalBounds();
    for (int unchanged = 0; unchanged < 4;)
    {
        pumpMessages (100);
        const auto now = window->getLocalBounds();
        unchanged = now == size ? unchanged + 1 : 0;
        size = now;
    }
    return size;
}

bool screenIsFourK()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr && display->userArea == juce::Rectangle<int> (0, 0, 3840, 2160) && display->scale == 1.0;
}
} // namespace

TEST (HostZoom, TheVst3sWindowIsTheZoomTimesTheHostsScaleAndNeverLargerThanTheScreen)
{
    if (! screenIsFourK())
        GTEST_SKIP() << "needs the 3840 x 2160 display that scripts/in-display.sh starts";
    const ScopedUserFolder config ("XDG_CONFIG_HOME");

    const struct
    {
        float zoom, hostScale;
        int width, height; // on the 3840 x 2160 screen
    } cases[] = {
        { 0.75f, 1.0f, 675, 495 },   { 1.0f, 1.0f, 900, 660 },    { 1.5f, 1.0f, 1350, 990 },
        { 2.0f, 1.0f, 1800, 1320 },  { 3.0f, 1.0f, 2700, 1980 },
        { 0.75f, 1.5f, 1013, 743 },  { 1.0f, 1.5f, 1350, 990 },   { 1.5f, 1.5f, 2025, 1485 },
        { 2.0f, 1.5f, 2700, 1980 },  { 3.0f, 1.5f, 2700, 1980 },  // 300 % would be 4050 x 2970: 200 % fits
        { 0.75f, 2.0f, 1350, 990 },  { 1.0f, 2.0f, 1800, 1320 },  { 1.5f, 2.0f, 2700, 1980 },
        { 2.0f, 2.0f, 2700, 1980 },  { 3.0f, 2.0f, 2700, 1980 },  // both capped to 150 %
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.zoom) + " x " + juce::String (c.hostScale));
        ASSERT_TRUE (ZoomSetting::save (c.zoom).isEmpty());
        const auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);
        const auto size = shownSize (*plugin, c.hostScale);
        EXPECT_NEAR (size.getWidth(), c.width, 1);
        EXPECT_NEAR (size.getHeight(), c.height, 1);
    }
}

TEST (Lv2Zoom, TheLv2sWindowIsTheZoomTimesTheHostsScaleFactorOption)
{
    if (! screenIsFourK())
        GTEST_SKIP() << "needs the 3840 x 2160 display that scripts/in-display.sh starts";
    const ScopedUserFolder config ("XDG_CONFIG_HOME");
    ASSERT_TRUE (ZoomSetting::save (1.25f).isEmpty());

    const auto plugin = PluginHost::loadLv2();
    ASSERT_NE (plugin, nullptr);
    const auto size = shownSize (*plugin, 2.0f);
    EXPECT_NEAR (size.getWidth(), 2250, 1);
    EXPECT_NEAR (size.getHeight(), 1650, 1);
}
