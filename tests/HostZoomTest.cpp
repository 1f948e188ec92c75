#include "EditorHarness.h"
#include "PluginHost.h"
#include "PresetHarness.h"
#include "ZoomCases.h"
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

    for (const auto& c : ZoomCases::onFourKScreen)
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
