#include "EffectsPage.h"

namespace
{
constexpr int panelGap = 6; // pixels between two panels

// Each effect's parameters run in the table from its on switch to the next effect's, in the chain's own
// numbering of the effects; the order parameter closes the list.
constexpr Params::Index firstParameter[] = { Params::eqon, Params::choruson, Params::phaseron, Params::delayon,
                                             Params::reverbon, Params::fxorder };
static_assert (std::size (firstParameter) == lum::syn::numEffects + 1);
} // namespace

EffectsPage::EffectsPage (juce::AudioProcessorValueTreeState& state, std::function<void (int)> setOrderTo)
    : setOrder (std::move (setOrderTo))
{
    for (int i = 0; i < lum::syn::numEffects; ++i)
    {
        auto& panel = *(panels[(size_t) i] = std::make_unique<EffectPanel> (state, static_cast<lum::syn::Effect> (i),
                                                                            firstParameter[i], firstParameter[i + 1]));
        panel.onTitleDrag = [this, &panel] (const juce::MouseEvent& event) { carry (panel, event); };
        panel.onTitleDrop = [this, &panel] (const juce::MouseEvent& event) { drop (panel, event); };
        addAndMakeVisible (panel);
    }

    auto& orderParameter = *state.getParameter (Params::table()[Params::fxorder].id);
    orderFollower = std::make_unique<juce::ParameterAttachment> (orderParameter, [this] (float index) { showOrder ((int) index); });
    orderFollower->sendInitialUpdate();
}

LearnOverlay::Controls EffectsPage::learnable()
{
    LearnOverlay::Controls all;
    for (auto& panel : panels)
        for (auto& control : panel->learnable())
            all.push_back (control);
    return all;
}

void EffectsPage::showOrder (int orderIndex)
{
    order = lum::syn::effectOrderAt (orderIndex);
    resized();
}

void EffectsPage::resized()
{
    const auto width = (getWidth() - panelGap * (lum::syn::numEffects - 1)) / lum::syn::numEffects;
    for (int place = 0; place < lum::syn::numEffects; ++place)
        panels[(size_t) order[(size_t) place]]->setBounds ((width + panelGap) * place, 0, width, getHeight());
}

int EffectsPage::placeAt (int x) const
{
    const auto pitch = (getWidth() + panelGap) / lum::syn::numEffects;
    return juce::jlimit (0, lum::syn::numEffects - 1, x / juce::jmax (1, pitch));
}

// The panel follows the pointer along the row, over its neighbours.
void EffectsPage::carry (EffectPanel& panel, const juce::MouseEvent& event)
{
    if (! panel.isCarried())
    {
        carriedFromX = panel.getX();
        panel.setCarried (true);
        panel.toFront (false);
    }
    panel.setTopLeftPosition (carriedFromX + event.getDistanceFromDragStartX(), 0);
}

void EffectsPage::drop (EffectPanel& panel, const juce::MouseEvent& event)
{
    panel.setCarried (false);
    const auto moved = lum::syn::movedEffect (order, panel.effect(), placeAt (event.getEventRelativeTo (this).x));
    if (moved != order)
        setOrder (lum::syn::effectOrderIndex (moved));
    // In its place in the order as it now stands, the old one when nothing changed.
    resized();
}
