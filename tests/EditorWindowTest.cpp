#include "EditorHarness.h"
#include "Pixels.h"
#include "ui/Theme.h"

namespace
{
// A screenshot by the X server itself (ImageMagick's import), so it shows what reached the screen.
juce::Image grab (const juce::String& window, const juce::File& file)
{
    file.deleteFile();
    juce::ChildProcess import;
    if (! import.start (juce::StringArray { "import", "-window", window, file.getFullPathName() }))
        return {};
    import.readAllProcessOutput();
    import.waitForProcessToFinish (30000);
    return juce::ImageFileFormat::loadFrom (file);
}

const juce::Colour glowCentre = lum::ui::mutableTheme().background.overlaidWith (
    lum::ui::mutableTheme().accent2.withAlpha ((juce::uint8) 0x1a));

bool showsTheEditor (const juce::Image& shot)
{
    return shot.isValid() && shot.getWidth() == 900 && shot.getHeight() == 660
        && coloursMatch (shot.getPixelAt (2, 657), lum::ui::mutableTheme().background, 0)
        && coloursMatch (shot.getPixelAt (450, 110), glowCentre, 3);
}
} // namespace

TEST (EditorWindow, OpensInARealWindowAtItsFixedSize)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";

    NimboProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setName ("LUM NIMBO"); // the title a host would give its window
    editor->setTopLeftPosition (60, 60);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    editor->setVisible (true);

    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto windowId = "0x" + juce::String::toHexString ((juce::int64) (juce::pointer_sized_int) peer->getNativeHandle());

    // The window manager maps the window and the framework paints it when its messages run.
    const auto clientShot = buildDirectory().getChildFile ("editor-window-client.png");
    juce::Image shot;
    for (int attempt = 0; attempt < 30 && ! showsTheEditor (shot); ++attempt)
    {
        pumpMessages (100);
        shot = grab (windowId, clientShot);
    }

    EXPECT_EQ (peer->getBounds().getWidth(), 900);
    EXPECT_EQ (peer->getBounds().getHeight(), 660);
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getWidth(), 900);
    EXPECT_EQ (shot.getHeight(), 660);
    EXPECT_TRUE (coloursMatch (shot.getPixelAt (2, 657), lum::ui::mutableTheme().background, 0));
    EXPECT_TRUE (coloursMatch (shot.getPixelAt (450, 110), glowCentre, 3));

    int titlePixels = 0;
    for (int y = 28; y < 58; ++y)
        for (int x = 20; x < 250; ++x)
            titlePixels += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (titlePixels, 100);

    // The whole screen, title bar and all, for a person to look at.
    EXPECT_TRUE (grab ("root", buildDirectory().getChildFile ("editor-window.png")).isValid());
}
