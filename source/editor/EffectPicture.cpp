#include "EffectPicture.h"

#include "effects/EffectSettings.h"
#include "syn/effects/NoteLength.h"
#include "syn/effects/StereoDelay.h"
#include "ui/DelayTapsView.h"
#include "ui/EqCurveView.h"
#include "ui/ReverbDecayView.h"

std::unique_ptr<EffectPicture> EffectPicture::make (juce::AudioProcessorValueTreeState& state, lum::syn::Effect effect)
{
    using lum::syn::Effect;
    using namespace Params;
    if (effect == Effect::eq)
    {
        auto view = std::make_unique<lum::ui::EqCurveView>();
        auto show = [curve = view.get()] (const Read& read)
        {
            curve->setInput ({ read (eqlowgain), read (eqlowfreq), read (eqmidgain), read (eqmidfreq),
                               read (eqmidq), read (eqhighgain), read (eqhighfreq) });
        };
        return std::unique_ptr<EffectPicture> (new EffectPicture (
            state, std::move (view), std::move (show),
            { eqlowgain, eqlowfreq, eqmidgain, eqmidfreq, eqmidq, eqhighgain, eqhighfreq }));
    }
    if (effect == Effect::delay)
    {
        auto view = std::make_unique<lum::ui::DelayTapsView>();
        auto show = [taps = view.get()] (const Read& read)
        {
            // The host's tempo does not reach the editor: a synced time is shown at the fallback tempo,
            // held to what the line can reach as the sound's is.
            const auto synced = syncedMilliseconds (read (delaysync), lum::syn::fallbackBpm);
            const auto timeMs = synced ? lum::syn::StereoDelay::Settings::timeRange.clamp ((float) *synced) : read (delaytime) * 1000.0f;
            taps->setInput ({ timeMs, read (delayfb), read (delaypp) > 0.5f });
        };
        return std::unique_ptr<EffectPicture> (new EffectPicture (state, std::move (view), std::move (show),
                                                                  { delaytime, delaysync, delayfb, delaypp }));
    }
    if (effect == Effect::reverb)
    {
        auto view = std::make_unique<lum::ui::ReverbDecayView>();
        auto show = [decay = view.get()] (const Read& read) { decay->setInput ({ read (reverbdecay), read (reverbpre) }); };
        return std::unique_ptr<EffectPicture> (
            new EffectPicture (state, std::move (view), std::move (show), { reverbdecay, reverbpre }));
    }
    return nullptr;
}

EffectPicture::EffectPicture (juce::AudioProcessorValueTreeState& state, std::unique_ptr<juce::Component> shownView,
                              std::function<void (const Read&)> show, std::initializer_list<Params::Index> shownParameters)
    : view (std::move (shownView))
{
    addAndMakeVisible (*view);
    // Read from the parameters themselves, which hold a new value before any listener hears of it.
    const auto showAll = [&state, show]
    {
        show ([&state] (Params::Index index)
        {
            const auto& parameter = *state.getParameter (Params::table()[(size_t) index].id);
            return parameter.convertFrom0to1 (parameter.getValue());
        });
    };
    for (const auto index : shownParameters)
        followers.push_back (std::make_unique<juce::ParameterAttachment> (*state.getParameter (Params::table()[(size_t) index].id),
                                                                          [showAll] (float) { showAll(); }));
    showAll();
}

void EffectPicture::resized()
{
    view->setBounds (getLocalBounds());
}
