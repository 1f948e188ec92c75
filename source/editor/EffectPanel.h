#pragma once

#include "EffectPicture.h"
#include "learn/LearnOverlay.h"
#include "params/ParamTable.h"
#include "syn/effects/EffectOrder.h"
#include "ui/TwoStateSwitch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// One effect on the effects page: its name and on switch on a title strip, and a control for each of
// its settings below, and under them a picture of what they do where one helps. The title strip is the handle a drag moves the effect in the chain by.
class EffectPanel : public juce::Component
{
public:
    // The effect's parameters are the table's from its on switch (first) up to end, not included.
    EffectPanel (juce::AudioProcessorValueTreeState& state, lum::syn::Effect effect, Params::Index first, Params::Index end);

    lum::syn::Effect effect() const noexcept { return shownEffect; }
    // The on switch and each control with the ID of the parameter it sets.
    LearnOverlay::Controls learnable();

    // A drag that began on the title strip, as it moves and where it ends.
    std::function<void (const juce::MouseEvent&)> onTitleDrag, onTitleDrop;
    // Outlined while it is carried.
    void setCarried (bool carried);
    bool isCarried() const noexcept { return carried; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    static constexpr int titleHeight = 32; // pixels

private:
    const lum::syn::Effect shownEffect;
    const juce::String onId;
    lum::ui::TwoStateSwitch onSwitch { "OFF", "ON" };
    std::vector<std::pair<std::unique_ptr<juce::Component>, juce::String>> controls;
    std::unique_ptr<EffectPicture> picture; // none for some effects
    bool fromTitle = false, carried = false;
    // Declared last so it is destroyed first: no parameter change reaches a half-destroyed switch.
    std::unique_ptr<juce::ParameterAttachment> onAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPanel)
};
