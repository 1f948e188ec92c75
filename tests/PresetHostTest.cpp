#include "AudioMeasure.h"
#include "HostStateBlocks.h"
#include "PluginHost.h"
#include "PresetHarness.h"
#include "WindowHarness.h"

// A sound saved in one instance's editor, chosen in the editor of a fresh VST3 and a fresh LV2
// instance: the VST3 holds exactly what was saved, and both play the same.
namespace
{
using namespace WindowHarness;

juce::MidiBuffer chord()
{
    juce::MidiBuffer midi;
    for (const auto note : { 48, 55, 60, 64 })
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 64);
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 30000);
    }
    return midi;
}

juce::AudioBuffer<float> play (juce::AudioProcessor& plugin)
{
    return PluginHost::render (plugin, 48000, 512, chord());
}

// Where the user preset's item lies relative to the box's top-left corner once the menu is open.
struct MenuPlace
{
    juce::Rectangle<int> box;  // in the editor
    juce::Point<int> item;     // from the box's top-left corner on the screen
};

// Opens the hosted instance's own editor in a window and chooses the item with two real clicks. The
// hosted editor is another copy of the framework behind an embedded window, invisible to this process's
// components, so the item is clicked where the same editor in this process puts it.
void chooseInHostedEditor (juce::AudioPluginInstance& plugin, const MenuPlace& place)
{
    auto editor = openAsHost (plugin);
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (showInWindow (*editor, buildDirectory().getChildFile ("preset-host-client.png")).isNotEmpty());

    // The first click into a freshly embedded window may only wake it, so it lands on the title. The
    // hosted copy of the framework opens its menu a moment later than this process would.
    click (*editor, juce::Point<int> (100, 40));
    click (*editor, place.box.getCentre());
    for (int wait = 0; wait < 15; ++wait)
        pumpMessages (100);
    const auto item = editor->localPointToGlobal (place.box.getTopLeft()) + place.item;
    runAndWait ({ "xdotool", "mousemove", "--sync", juce::String (item.x), juce::String (item.y), "click", "1" });
    for (int wait = 0; wait < 10; ++wait)
        pumpMessages (100);
    editor.reset();
    pumpMessages (200);
}
} // namespace

TEST (PresetHost, ASoundSavedInTheEditorLoadsInFreshVst3AndLv2InstancesWithEqualValuesAndAudio)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";

    ScopedPresetFolder presets;
    NimboProcessor processor;
    setFromHost (processor, "cutoff", 900.0f);
    setFromHost (processor, "reso", 0.7f);
    setFromHost (processor, "fm", 0.35f);
    setFromHost (processor, "fmode", 2.0f);
    setFromHost (processor, "morph2", 0.8f);

    MenuPlace place;
    {
        NimboEditor editor (processor);
        ASSERT_TRUE (showInWindow (editor, buildDirectory().getChildFile ("preset-host-client.png")).isNotEmpty());
        auto& box = *findChild<PresetBox> (editor);
        ASSERT_TRUE (chooseFromBox (box, "Save As..."));
        type ("Shared Sound");
        press ("Return");
        ASSERT_TRUE (presets.file ("Shared Sound").existsAsFile());

        click (box);
        auto* item = findOnScreen ("Shared Sound");
        ASSERT_NE (item, nullptr);
        place = { box.getBounds(), item->getScreenBounds().getCentre() - box.getScreenPosition() };
        press ("Escape");
    }
    const auto saved = HostStateBlocks::valuesOf (processor.apvts.copyState());

    auto vst3 = PluginHost::load();
    auto lv2 = PluginHost::loadLv2();
    auto untouched = PluginHost::load();
    ASSERT_TRUE (vst3 != nullptr && lv2 != nullptr && untouched != nullptr);
    // The LV2 host makes its instance anew in prepare, so every instance is prepared before its editor opens.
    for (auto* plugin : { vst3.get(), lv2.get(), untouched.get() })
        plugin->prepareToPlay (48000.0, 512);

    chooseInHostedEditor (*vst3, place);
    const auto vst3Values = HostStateBlocks::savedPlainValues (*vst3);
    ASSERT_EQ (vst3Values.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_NEAR (vst3Values[i], saved[i], std::abs (saved[i]) * 1e-6f + 1e-6f) << "parameter " << i;

    // The LV2 instance shows what it holds through what it plays: the same as the VST3, sample for sample.
    chooseInHostedEditor (*lv2, place);

    const auto vst3Audio = play (*vst3);
    EXPECT_LE (AudioMeasure::largestDifference (play (*lv2), vst3Audio), 1.0e-6f);
    EXPECT_GT (AudioMeasure::largestDifference (play (*untouched), vst3Audio), 0.01f) << "the preset changed nothing";
    EXPECT_GT (vst3Audio.getMagnitude (0, vst3Audio.getNumSamples()), 0.01f);
}
