#pragma once

#include "NimboEditor.h"
#include "NimboProcessor.h"
#include "ui/DesignCanvas.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Lets queued messages run, as the host's message loop would: attachments and combo boxes deliver
// their changes asynchronously.
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Lets queued messages run until the condition holds; false if it still does not after the deadline,
// which only a broken editor misses (a sanitized build on a loaded machine paints in seconds).
template <typename Condition>
bool waitUntil (Condition&& condition, int deadlineMilliseconds = 10000)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + deadlineMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        pumpMessages (10);
    }
    return true;
}

// An editor opened and closed as a plug-in wrapper does: it is the processor's active editor, and the
// processor hears that it goes before it is deleted (the framework asserts otherwise).
struct CloseAsHost
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};
using HostEditor = std::unique_ptr<juce::AudioProcessorEditor, CloseAsHost>;

inline HostEditor openAsHost (juce::AudioProcessor& processor)
{
    return HostEditor (processor.createEditorIfNeeded());
}

// The first child of the given type, as a user would find a control by looking at the window.
template <typename Type>
Type* findChild (juce::Component& parent)
{
    // The parent's own children first, then theirs: the editor keeps its controls on a canvas.
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
    for (auto* child : parent.getChildren())
        if (auto* found = findChild<Type> (*child))
            return found;
    return nullptr;
}

// The editor's design, whose children are the controls in their order.
inline juce::Component& canvasOf (juce::Component& editor)
{
    return *findChild<lum::ui::DesignCanvas> (editor);
}

// Chooses a menu item by its text, in the menu or any of its submenus, as a click on it does.
inline bool chooseItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
    {
        auto& item = items.getItem();
        if (item.text == text && item.action != nullptr)
        {
            item.action();
            return true;
        }
    }
    return false;
}

// Where the test binary's build keeps its output (build/, one level above build/tests/), so pictures
// the tests take lie beside the build.
inline juce::File buildDirectory()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
}

// A processor that reports how often a program was selected, so tests can tell a load from none.
class CountingProcessor : public NimboProcessor
{
public:
    void setCurrentProgram (int index) override
    {
        ++programSelections;
        NimboProcessor::setCurrentProgram (index);
    }

    int programSelections = 0;
};

inline float plainValue (NimboProcessor& processor, const juce::String& paramId)
{
    auto* parameter = processor.apvts.getParameter (paramId);
    return parameter->convertFrom0to1 (parameter->getValue());
}

inline void setFromHost (NimboProcessor& processor, const juce::String& paramId, float plain)
{
    auto* parameter = processor.apvts.getParameter (paramId);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}
