#include "EditorHarness.h"
#include "MpeScript.h"
#include "mpe/MpeMenu.h"
#include "ui/SettingsMenu.h"

#include <gtest/gtest.h>

namespace
{
// Whether the header shows the "MPE" sign, as a user looking at the window sees it.
bool showsMpe (MpeMenu& sign)
{
    auto* label = findChild<juce::Label> (sign);
    return sign.isVisible() && ! sign.getBounds().isEmpty() && label != nullptr && label->isVisible()
           && label->getText() == "MPE";
}
} // namespace

// The settings menu switches MPE and sets the member range; the header says "MPE" while it is on,
// including when the player's controller switched it from the audio thread.
TEST (EditorMpe, MenuSwitchesItAndTheHeaderShowsIt)
{
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto editor = openAsHost (processor);
    auto& menu = *findChild<lum::ui::SettingsMenu> (*editor);
    auto& sign = *findChild<MpeMenu> (*editor);
    EXPECT_FALSE (showsMpe (sign));

    ASSERT_TRUE (chooseItem (menu.menu(), "MPE Upper Zone"));
    EXPECT_EQ (processor.getMpeLayout().mode, MpeLayout::Mode::upper);
    EXPECT_TRUE (showsMpe (sign));
    ASSERT_TRUE (chooseItem (menu.menu(), "24 semitones"));
    EXPECT_EQ (processor.getMpeLayout().memberRange, 24.0f);

    // The controller's configuration message ends the zone on its master channel.
    juce::AudioBuffer<float> audio (2, 256);
    auto off = MpeScript (48000.0, 1).zone (16, 0).midi;
    processor.processBlock (audio, off);
    EXPECT_FALSE (processor.getMpeLayout().isOn());
    EXPECT_TRUE (waitUntil ([&] { return ! showsMpe (sign); })) << "the sign still shows MPE";

    ASSERT_TRUE (chooseItem (menu.menu(), "MPE Lower Zone"));
    EXPECT_TRUE (showsMpe (sign));
    ASSERT_TRUE (chooseItem (menu.menu(), "MPE Off"));
    EXPECT_FALSE (showsMpe (sign));
}
