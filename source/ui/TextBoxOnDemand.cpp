#include "TextBoxOnDemand.h"

namespace lum::ui
{
TextBoxOnDemand::TextBoxOnDemand (juce::Component& ownerComponent, std::function<void (juce::TextEditor&)> setUpBox)
    : owner (ownerComponent),
      setUp (std::move (setUpBox))
{
}

juce::TextEditor& TextBoxOnDemand::show()
{
    if (editor == nullptr)
    {
        editor = std::make_unique<juce::TextEditor>();
        setUp (*editor);
        editor->setText (kept, false);
        owner.addChildComponent (*editor);
    }
    editor->setVisible (true);
    return *editor;
}

void TextBoxOnDemand::hide()
{
    if (editor == nullptr)
        return;
    editor->setVisible (false);
    // The box is this owner's member, so while the owner lives, so does this.
    juce::MessageManager::callAsync ([this, alive = juce::Component::SafePointer<juce::Component> (&owner)]
                                     {
                                         if (alive != nullptr)
                                             release();
                                     });
}

void TextBoxOnDemand::release()
{
    if (editor == nullptr || editor->isVisible())
        return;
    kept = editor->getText();
    editor.reset();
}
} // namespace lum::ui
