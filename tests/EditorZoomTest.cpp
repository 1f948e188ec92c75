#include "EditorHarness.h"
#include "PresetHarness.h"
#include "ZoomCases.h"
#include "editor/ZoomSetting.h"
#include "ui/Theme.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

// The zoom a musician chooses is the one the next editor opens at, whatever became of the file that
// keeps it; and the design is drawn at the zoom's resolution, not stretched.
namespace
{
struct EditorZoom : testing::Test
{
    ScopedUserFolder config { "XDG_CONFIG_HOME" };
    NimboProcessor processor;

    std::unique_ptr<NimboEditor> open() { return std::make_unique<NimboEditor> (processor); }
};
} // namespace

TEST_F (EditorZoom, TheZoomChosenOpensTheNextEditorAndADamagedFileMeansOneHundredPercent)
{
    const auto file = ZoomSetting::defaultFile();
    EXPECT_EQ (file, config.home().getChildFile ("LUM/NIMBO/Editor.xml"));

    auto first = open();
    EXPECT_EQ (first->getWidth(), 900) << "no file: 100 %";
    first->setZoom (1.5f, true);
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 1350, 990));
    auto second = open();
    EXPECT_FLOAT_EQ (second->zoom(), 1.5f);
    second->setZoom (2.0f, true);
    EXPECT_FLOAT_EQ (first->zoom(), 1.5f) << "an open editor keeps its own";

    // The keys step through the zooms and remember them too.
    for (const auto& [key, zoom] : { std::pair (juce::KeyPress ('=', juce::ModifierKeys::commandModifier, 0), 2.5f),
                                     std::pair (juce::KeyPress ('-', juce::ModifierKeys::commandModifier, 0), 2.0f),
                                     std::pair (juce::KeyPress ('0', juce::ModifierKeys::commandModifier, 0), 1.0f),
                                     std::pair (juce::KeyPress ('-', juce::ModifierKeys::commandModifier, 0), 0.75f),
                                     std::pair (juce::KeyPress ('-', juce::ModifierKeys::commandModifier, 0), 0.75f) })
    {
        EXPECT_TRUE (second->keyPressed (key));
        EXPECT_FLOAT_EQ (second->zoom(), zoom);
        EXPECT_FLOAT_EQ (ZoomSetting::load(), zoom);
    }

    const struct
    {
        const char* name;
        juce::String content;
        float zoom;
    } files[] = {
        { "step", "<NIMBO_EDITOR zoom=\"1.75\"/>", 1.75f },
        { "between steps", "<NIMBO_EDITOR zoom=\"1.6\"/>", 1.5f },
        { "far too large", "<NIMBO_EDITOR zoom=\"1e30\"/>", 3.0f },
        { "not a number", "<NIMBO_EDITOR zoom=\"nan\"/>", 1.0f },
        { "a word", "<NIMBO_EDITOR zoom=\"big\"/>", 1.0f },
        { "a number and a word", "<NIMBO_EDITOR zoom=\"2 times\"/>", 1.0f },
        { "closed with another name", "<NIMBO_EDITOR zoom=\"2\"></OTHER>", 1.0f },
        { "entity naming itself", "<!DOCTYPE X [<!ENTITY a \"&a;\">]><NIMBO_EDITOR zoom=\"&a;\"/>", 1.0f },
        { "nesting behind a broken attribute", "<x=\">" + juce::String::repeatedString ("<a>", 30000), 1.0f },
        { "empty", "", 1.0f },
        { "damaged", "<NIMBO_EDITOR zoom=\"2", 1.0f },
        { "deep", "<NIMBO_EDITOR zoom=\"2\">" + juce::String::repeatedString ("<a>", 60000), 1.0f },
        { "other", "<PRESET zoom=\"2\"/>", 1.0f },
    };
    for (const auto& f : files)
    {
        ASSERT_TRUE (file.replaceWithText (f.content));
        EXPECT_FLOAT_EQ (open()->zoom(), f.zoom) << f.name;
    }

    // A file that cannot be read means 100 %; a folder that cannot be written keeps the editor working.
    ASSERT_TRUE (file.replaceWithText ("<NIMBO_EDITOR zoom=\"2\"/>"));
    ASSERT_TRUE (file.setReadOnly (true));
    if (::chmod (file.getFullPathName().toRawUTF8(), 0) == 0 && ! file.hasReadAccess())
    {
        EXPECT_FLOAT_EQ (open()->zoom(), 1.0f) << "unreadable";
    }
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getParentDirectory().setReadOnly (true));
    auto editor = open();
    editor->setZoom (1.25f, true);
    EXPECT_FLOAT_EQ (editor->zoom(), 1.25f);
}

TEST_F (EditorZoom, AtTwoHundredPercentLinesAreDrawnTwiceAsThickNotStretched)
{
    auto editor = open();
    editor->setZoom (2.0f, false);
    ASSERT_EQ (editor->getWidth(), 1800);
    // The window's pixels as the host's window shows them at a scale of 1.
    const auto big = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    editor->setZoom (1.0f, false);
    const auto small = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (big.getWidth(), 1800);
    // Kept with the build output for a person to look at, and for the README.
    juce::FileOutputStream out (buildDirectory().getChildFile ("editor-200.png"));
    out.setPosition (0);
    out.truncate();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (big, out));

    // Across the first knob's arc, halfway up: the accent's run is twice as long at twice the size and
    // as sharp, with no more blurred pixels at its edges than at 100 %.
    auto& knob = *canvasOf (*editor).getChildComponent (0);
    const auto row = knob.getBounds().getCentreY();
    const auto countAcross = [] (const juce::Image& image, int y, int from, int to, float scale)
    {
        int solid = 0, edge = 0;
        const auto accent = lum::ui::currentTheme().accent;
        for (int x = juce::roundToInt ((float) from * scale); x < juce::roundToInt ((float) to * scale); ++x)
        {
            const auto pixel = image.getPixelAt (x, juce::roundToInt ((float) y * scale));
            const auto distance = std::abs (pixel.getRed() - accent.getRed()) + std::abs (pixel.getGreen() - accent.getGreen())
                                + std::abs (pixel.getBlue() - accent.getBlue());
            if (distance < 24)
                ++solid;
            else if (distance < 200 && pixel.getRed() > pixel.getBlue() + 20)
                ++edge;
        }
        return std::pair (solid, edge);
    };
    const auto [smallSolid, smallEdge] = countAcross (small, row, knob.getX(), knob.getRight(), 1.0f);
    const auto [bigSolid, bigEdge] = countAcross (big, row, knob.getX(), knob.getRight(), 2.0f);
    ASSERT_GT (smallSolid, 0);
    EXPECT_NEAR (bigSolid, 2 * smallSolid, 2);
    EXPECT_LE (bigEdge, smallEdge + 2);

    // Back at 100 % the window is the design's own pixels.
    EXPECT_EQ (small.getWidth(), 900);
}

// The host's scale (as the VST3 and LV2 wrappers hand it to the editor) multiplies the zoom, and the
// window never grows past the screen's work area: the largest zoom that fits is shown instead.
TEST_F (EditorZoom, TheWindowIsTheZoomTimesTheHostsScaleAndNeverLargerThanTheScreen)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr || display->userArea != juce::Rectangle<int> (0, 0, 3840, 2160) || display->scale != 1.0)
        GTEST_SKIP() << "needs the 3840 x 2160 display that scripts/in-display.sh starts";

    for (const auto& c : ZoomCases::onFourKScreen)
    {
        SCOPED_TRACE (juce::String (c.zoom) + " x " + juce::String (c.hostScale));
        ASSERT_TRUE (ZoomSetting::save (c.zoom).isEmpty());
        auto editor = open();
        editor->setScaleFactor (c.hostScale);
        // The window's size: the editor's bounds through the transform the host's scale put on it.
        const auto shown = editor->getBoundsInParent();
        EXPECT_NEAR (shown.getWidth(), c.width, 1);
        EXPECT_NEAR (shown.getHeight(), c.height, 1);
        EXPECT_FLOAT_EQ (editor->chosenZoom(), c.zoom) << "the choice is kept for a larger screen";
    }
}
