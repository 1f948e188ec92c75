#pragma once

#include "params/ParamTable.h"
#include "syn/effects/EffectOrder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// The picture under an effect's controls, where one helps: the EQ's response, the delay's taps, the
// reverb's decay. It follows the effect's parameters as each changes (mouse, automation, a preset), with
// no clock, so an idle editor sleeps.
class EffectPicture : public juce::Component
{
public:
    // Nothing for an effect whose knobs say it all.
    static std::unique_ptr<EffectPicture> make (juce::AudioProcessorValueTreeState& state, lum::syn::Effect effect);

    void resized() override;

private:
    using Read = std::function<float (Params::Index)>; // a parameter's plain value

    EffectPicture (juce::AudioProcessorValueTreeState& state, std::unique_ptr<juce::Component> view,
                   std::function<void (const Read&)> show, std::initializer_list<Params::Index> shownParameters);

    std::unique_ptr<juce::Component> view;
    // Declared last so they are destroyed first: no parameter change reaches a destroyed view.
    std::vector<std::unique_ptr<juce::ParameterAttachment>> followers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPicture)
};
