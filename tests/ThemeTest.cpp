#include "Pixels.h"
#include "ui/Theme.h"

namespace
{
// Ink coverage of a word: how much of the canvas the glyphs darken.
double inkOf (const juce::Font& font, const juce::String& text)
{
    auto image = blankImage (200, 40, juce::Colours::transparentBlack);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (text, 0, 0, 200, 40, juce::Justification::centred, false);
    }

    double ink = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ink += image.getPixelAt (x, y).getFloatAlpha();
    return ink;
}
} // namespace

TEST (Theme, SharedRecordHoldsTheObsidianPaletteAndSizes)
{
    const auto& theme = lum::ui::currentTheme();
    EXPECT_EQ (&theme, &lum::ui::mutableTheme());

    struct Case { const char* name; juce::Colour actual; juce::uint32 argb; };
    const Case colours[] = {
        { "background", theme.background, 0xff0c0c0e }, { "panel", theme.panel, 0xff141417 },
        { "surface", theme.surface, 0xff1a1a1e },       { "track", theme.track, 0xff26262b },
        { "outline", theme.outline, 0xff34343b },       { "accent", theme.accent, 0xffe8b24c },
        { "accentBright", theme.accentBright, 0xfff3d38a }, { "accent2", theme.accent2, 0xff37b9a8 },
        { "text", theme.text, 0xffeceae6 },             { "textDim", theme.textDim, 0xffa6988a },
        { "textMuted", theme.textMuted, 0xff6f6357 },   { "danger", theme.danger, 0xffff5c4d },
        { "valueBoxOutline", theme.valueBoxOutline, 0xff4a4239 },
    };
    for (const auto& c : colours)
        EXPECT_EQ (c.actual.getARGB(), c.argb) << c.name;

    EXPECT_FLOAT_EQ (theme.knobThickness, 0.16f);
    EXPECT_FLOAT_EQ (theme.titleSize, 22.0f);
    EXPECT_FLOAT_EQ (theme.labelSize, 12.0f);
    EXPECT_FLOAT_EQ (theme.smallSize, 10.0f);

    const auto fresh = lum::ui::obsidianTheme();
    EXPECT_EQ (fresh.accent, theme.accent);
    EXPECT_EQ (fresh.danger, theme.danger);
}

TEST (Theme, AlphaVariantsReplaceOnlyTheTopByte)
{
    const auto& theme = lum::ui::mutableTheme();
    EXPECT_EQ (theme.accent.withAlpha ((juce::uint8) 0x40).getARGB(), 0x40e8b24cu);
    EXPECT_EQ (theme.accent2.withAlpha ((juce::uint8) 0x1a).getARGB(), 0x1a37b9a8u);
}

TEST (Theme, FontsHaveTheRequestedHeightsAndStyles)
{
    struct Case { const char* name; juce::Font font; float height; bool bold; };
    const Case cases[] = {
        { "monoFont(10)", lum::ui::monoFont (10.0f), 10.0f, true },
        { "monoFont(12)", lum::ui::monoFont (12.0f), 12.0f, true },
        { "sansFont(22, true)", lum::ui::sansFont (22.0f, true), 22.0f, true },
        { "sansFont(11, false)", lum::ui::sansFont (11.0f, false), 11.0f, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.name;
        EXPECT_EQ (c.font.isBold(), c.bold) << c.name;
        EXPECT_FALSE (c.font.isItalic()) << c.name;
    }
}

TEST (Theme, MonoFontResolvesToAFixedPitchFaceAndSansToAProportionalOne)
{
    const auto mono = lum::ui::monoFont (10.0f);
    const auto sans = lum::ui::sansFont (11.0f, false);

    EXPECT_NEAR (mono.getStringWidthFloat ("iiiiiiii"), mono.getStringWidthFloat ("MMMMMMMM"), 0.01f);
    EXPECT_LT (sans.getStringWidthFloat ("iiiiiiii") * 1.5f, sans.getStringWidthFloat ("MMMMMMMM"));
}

TEST (Theme, BoldFontsPutMoreInkOnScreenThanPlainOnes)
{
    const auto bold = inkOf (lum::ui::sansFont (22.0f, true), "NIMBO");
    const auto plain = inkOf (lum::ui::sansFont (22.0f, false), "NIMBO");
    EXPECT_GT (plain, 20.0);
    EXPECT_GT (bold, plain * 1.2);

    const auto monoBold = inkOf (lum::ui::monoFont (12.0f), "OUT");
    const auto monoPlain = inkOf (juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain), "OUT");
    EXPECT_GT (monoBold, monoPlain * 1.2);
}
