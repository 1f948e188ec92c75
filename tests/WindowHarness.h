#pragma once

#include "EditorHarness.h"
#include "Pixels.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <optional>

// Real windows on the test run's X display, looked at by the X server and driven by real input events
// (xdotool), as a person sees and uses them.
namespace WindowHarness
{
inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

inline juce::String runAndWait (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return {};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    return output;
}

// A screenshot by the X server itself (ImageMagick's import), so it shows what reached the screen.
inline juce::Image grab (const juce::String& window, const juce::File& file)
{
    file.deleteFile();
    runAndWait ({ "import", "-window", window, file.getFullPathName() });
    return juce::ImageFileFormat::loadFrom (file);
}

inline juce::Colour glowCentre()
{
    const auto& theme = lum::ui::currentTheme();
    return theme.background.overlaidWith (theme.accent2.withAlpha ((juce::uint8) 0x1a));
}

inline bool showsTheEditor (const juce::Image& shot)
{
    return shot.isValid() && shot.getWidth() == 900 && shot.getHeight() == 660
        && coloursMatch (shot.getPixelAt (2, 657), lum::ui::currentTheme().background, 0)
        && coloursMatch (shot.getPixelAt (450, 110), glowCentre(), 3);
}

// Puts the editor in a window of its own, as a host does, and returns the window's X id once the
// window manager has mapped it and the framework has painted it. A window that never shows the editor
// fails the test and gives no id.
inline juce::String showInWindow (juce::AudioProcessorEditor& editor, const juce::File& clientShot)
{
    editor.setName ("LUM NIMBO"); // the title a host would give its window
    editor.setTopLeftPosition (60, 60);
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    editor.setVisible (true);

    auto* peer = editor.getPeer();
    if (peer == nullptr)
    {
        ADD_FAILURE() << "the editor got no window on the display";
        return {};
    }

    const auto windowId = "0x" + juce::String::toHexString ((juce::int64) (juce::pointer_sized_int) peer->getNativeHandle());
    if (! waitUntil ([&] { return showsTheEditor (grab (windowId, clientShot)); }))
    {
        ADD_FAILURE() << "the editor never appeared in its window " << windowId << " (the last look: "
                      << clientShot.getFullPathName() << ")";
        return {};
    }
    return windowId;
}

// A real click of a button (the left by default, 3 for the right) on a point of a component (its
// centre by default), wherever the component is on the screen.
inline void click (juce::Component& component, std::optional<juce::Point<int>> local = {}, int button = 1)
{
    const auto at = component.localPointToGlobal (local.value_or (component.getLocalBounds().getCentre()));
    // xdotool's --sync waits for the pointer to move: when it is there already, that takes 15 seconds.
    if (juce::Desktop::getMousePosition() != at)
        runAndWait ({ "xdotool", "mousemove", "--sync", juce::String (at.x), juce::String (at.y) });
    runAndWait ({ "xdotool", "click", juce::String (button) });
    pumpMessages (300);
}

// A real drag with the left button from a point of one component to a point of another (or the same),
// moved in steps as a hand moves: the framework hears a drag from motion with the button held.
inline void drag (juce::Component& from, juce::Point<int> start, juce::Component& to, juce::Point<int> end)
{
    const auto a = from.localPointToGlobal (start), b = to.localPointToGlobal (end);
    if (juce::Desktop::getMousePosition() != a) // see click: --sync waits long for a pointer that is there
        runAndWait ({ "xdotool", "mousemove", "--sync", juce::String (a.x), juce::String (a.y) });
    runAndWait ({ "xdotool", "mousedown", "1" });
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step)
    {
        const auto at = a + (b - a) * step / steps;
        runAndWait ({ "xdotool", "mousemove", "--sync", juce::String (at.x), juce::String (at.y) });
    }
    runAndWait ({ "xdotool", "mouseup", "1" });
}

// Typed key by key, then the keys named (for example "Return" or "ctrl+z").
inline void type (const juce::String& text)
{
    runAndWait ({ "xdotool", "type", "--delay", "20", text });
    pumpMessages (200);
}

inline void press (const juce::String& keys)
{
    runAndWait ({ "xdotool", "key", keys });
    pumpMessages (200);
}

// The component on the screen whose accessible title is the given text: how a screen reader, and
// this test, find an item of an open pop-up menu.
inline juce::Component* findOnScreen (const juce::String& title)
{
    std::function<juce::Component* (juce::Component&)> search = [&] (juce::Component& c) -> juce::Component*
    {
        if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && c.isShowing() && handler->getTitle() == title)
            return &c;
        for (auto* child : c.getChildren())
            if (auto* found = search (*child))
                return found;
        return nullptr;
    };

    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* found = search (*desktop.getComponent (i)))
            return found;
    return nullptr;
}

// Clicks the item of that name in an open pop-up menu (never the component `opener`, which may carry
// the same title); false when none shows. The menu ignores a release in its first quarter second, which
// a loaded machine may reach, so the item is clicked once the menu has been up longer, and again if
// the menu is still open after the click.
inline bool clickMenuItem (const juce::String& item, const juce::Component* opener = nullptr)
{
    const auto itemShowing = [&] { auto* found = findOnScreen (item); return found != opener ? found : nullptr; };
    // A menu that has not opened by then was lost with its click, which the caller may make again.
    if (! waitUntil ([&] { return itemShowing() != nullptr; }, 1500))
        return false;

    pumpMessages (300);
    for (int attempt = 0; attempt < 2; ++attempt)
        if (auto* found = itemShowing())
            click (*found);
    return true;
}

// Opens the box with a click, then clicks the item of that name; false when the menu has none. A
// loaded machine may lose the first click into a window that has just appeared, so a menu that has
// not opened after a while is clicked for again, as a person would.
inline bool chooseFromBox (juce::ComboBox& box, const juce::String& item)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (! box.isPopupActive())
            click (box);
        if (clickMenuItem (item, &box))
            return true;
    }
    return false;
}
} // namespace WindowHarness
