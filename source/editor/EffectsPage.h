#pragma once

#include "EffectPanel.h"

#include <array>
#include <functional>
#include <memory>

// The effects page: one panel per effect, side by side in the chain's order. The order is the order
// parameter's, followed whoever sets it (a drag here, automation, undo, a preset); a panel dragged by
// its title to another place asks for the order with its effect moved there.
class EffectsPage : public juce::Component
{
public:
    // setOrder sets the order parameter to an order's number as one edit of the musician's.
    EffectsPage (juce::AudioProcessorValueTreeState& state, std::function<void (int)> setOrder);

    // Every panel's on switch and controls with the IDs of the parameters they set.
    LearnOverlay::Controls learnable();

    void resized() override;

private:
    void showOrder (int orderIndex);
    // The place under a point on the page, from 0 at the left.
    int placeAt (int x) const;
    void carry (EffectPanel& panel, const juce::MouseEvent& event);
    void drop (EffectPanel& panel, const juce::MouseEvent& event);

    std::function<void (int)> setOrder;
    lum::syn::EffectOrder order = lum::syn::effectOrderAt (0);
    std::array<std::unique_ptr<EffectPanel>, lum::syn::numEffects> panels; // in the effects' own numbering
    int carriedFromX = 0; // where the carried panel sat when its drag began
    // Declared last so it is destroyed first: no order change reaches half-destroyed panels.
    std::unique_ptr<juce::ParameterAttachment> orderFollower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsPage)
};
