#include "EffectPanel.h"

#include "ParameterControl.h"
#include "ui/Theme.h"

namespace
{
constexpr int inset = 6;          // pixels between the panel's edge and what it holds
constexpr int switchWidth = 64;   // pixels
constexpr int cellHeight = 90;    // pixels, as the first page's grid
constexpr int columns = 2;
constexpr float cornerSize = 4.0f; // pixels
constexpr int pictureHeight = 80;  // pixels, at the panel's foot, below the fourth row of controls
} // namespace

EffectPanel::EffectPanel (juce::AudioProcessorValueTreeState& state, lum::syn::Effect effect, Params::Index first,
                          Params::Index end)
    : shownEffect (effect), onId (Params::table()[(size_t) first].id)
{
    // The on switch's caption is the effect's name.
    setTitle (Params::table()[(size_t) first].caption);
    // Picking the panel up leaves the keyboard's focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (onSwitch);
    for (auto index = first + 1; index < end; ++index)
    {
        const auto& spec = Params::table()[(size_t) index];
        controls.emplace_back (makeParameterControl (state, spec), spec.id);
        addAndMakeVisible (*controls.back().first);
    }
    if ((picture = EffectPicture::make (state, effect)))
        addAndMakeVisible (*picture);

    auto& parameter = *state.getParameter (onId);
    onAttachment = std::make_unique<juce::ParameterAttachment> (parameter, [this] (float value) { onSwitch.setOn (value >= 0.5f); });
    onSwitch.onChange = [this] (bool on) { onAttachment->setValueAsCompleteGesture (on ? 1.0f : 0.0f); };
    onAttachment->sendInitialUpdate();
}

LearnOverlay::Controls EffectPanel::learnable()
{
    LearnOverlay::Controls all { { &onSwitch, onId } };
    for (const auto& [control, id] : controls)
        all.emplace_back (control.get(), id);
    return all;
}

void EffectPanel::setCarried (bool shouldBeCarried)
{
    if (carried == shouldBeCarried)
        return;
    carried = shouldBeCarried;
    repaint();
}

void EffectPanel::resized()
{
    auto area = getLocalBounds().reduced (inset, 0);
    auto title = area.removeFromTop (titleHeight);
    if (picture != nullptr)
        picture->setBounds (area.removeFromBottom (pictureHeight + inset).withTrimmedBottom (inset));
    onSwitch.setBounds (title.removeFromRight (switchWidth).reduced (0, 7));

    const auto cellWidth = area.getWidth() / columns;
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i].first->setBounds (area.getX() + cellWidth * ((int) i % columns), area.getY() + cellHeight * ((int) i / columns),
                                      cellWidth, cellHeight);
}

void EffectPanel::paint (juce::Graphics& g)
{
    const auto& theme = lum::ui::currentTheme();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (theme.panel);
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (theme.surface);
    g.fillRoundedRectangle (bounds.withHeight ((float) titleHeight), cornerSize);
    g.setColour (carried ? theme.accent : theme.outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, carried ? 1.5f : 1.0f);

    g.setColour (theme.text);
    g.setFont (lum::ui::monoFont (theme.labelSize + 1.0f));
    g.drawText (getTitle(), bounds.withHeight ((float) titleHeight).reduced ((float) inset + 2.0f, 0.0f),
                juce::Justification::centredLeft, true);
}

void EffectPanel::mouseDown (const juce::MouseEvent& event)
{
    fromTitle = event.y < titleHeight && ! event.mods.isPopupMenu();
}

void EffectPanel::mouseDrag (const juce::MouseEvent& event)
{
    if (fromTitle && onTitleDrag)
        onTitleDrag (event);
}

void EffectPanel::mouseUp (const juce::MouseEvent& event)
{
    if (fromTitle && onTitleDrop)
        onTitleDrop (event);
    fromTitle = false;
}
