#include "EffectSettings.h"

#include "syn/effects/NoteLength.h"

#include <cmath>

namespace
{
constexpr double tailFloorDb = -90.0;
constexpr double longestDelayTailSeconds = 60.0; // a loop held near full feedback rings for as long as anyone listens

bool isOn (const ParamValues& values, Params::Index index) noexcept { return values[index] > 0.5f; }

} // namespace

std::optional<double> syncedMilliseconds (float choice, double bpm) noexcept
{
    const auto index = (int) choice - 1;
    if (index < 0)
        return std::nullopt;
    using lum::syn::NoteDivision;
    static constexpr NoteDivision divisions[] = { NoteDivision::thirtySecond, NoteDivision::sixteenth, NoteDivision::eighth,
                                                  NoteDivision::quarter, NoteDivision::half, NoteDivision::whole };
    const auto division = divisions[juce::jlimit (0, 5, index / 3)];
    const auto feel = static_cast<lum::syn::NoteFeel> (index % 3);
    return lum::syn::noteMilliseconds (division, feel, bpm);
}

lum::syn::EffectChain::Settings effectSettings (const ParamValues& values, double bpm) noexcept
{
    using namespace Params;
    using lum::syn::Effect;

    lum::syn::EffectChain::Settings settings;
    settings.on[(size_t) Effect::eq] = isOn (values, eqon);
    settings.on[(size_t) Effect::chorus] = isOn (values, choruson);
    settings.on[(size_t) Effect::phaser] = isOn (values, phaseron);
    settings.on[(size_t) Effect::delay] = isOn (values, delayon);
    settings.on[(size_t) Effect::reverb] = isOn (values, reverbon);
    settings.order = lum::syn::effectOrderAt ((int) values[fxorder]);

    settings.eq = { values[eqlowgain], values[eqlowfreq], values[eqmidgain], values[eqmidfreq],
                    values[eqmidq], values[eqhighgain], values[eqhighfreq] };

    settings.chorus.mode = choiceOf (values[chorusmode], lum::syn::Chorus::Mode::ensemble);
    settings.chorus.rateHz = values[chorusrate];
    settings.chorus.depth = values[chorusdepth];
    settings.chorus.mix = values[chorusmix];

    settings.phaser.stages = juce::jlimit (lum::syn::Phaser::minStages, lum::syn::Phaser::maxStages, (int) values[phaserstages]);
    // A synced sweep takes one note value for a whole cycle.
    const auto phaserCycle = syncedMilliseconds (values[phasersync], bpm);
    settings.phaser.rateHz = phaserCycle ? lum::syn::Phaser::Settings::rateRange.clamp ((float) (1000.0 / *phaserCycle))
                                         : values[phaserrate];
    settings.phaser.depth = values[phaserdepth];
    settings.phaser.feedback = values[phaserfb];
    settings.phaser.mix = values[phasermix];

    const auto delayTime = syncedMilliseconds (values[delaysync], bpm);
    settings.delay.timeMs = delayTime ? lum::syn::StereoDelay::Settings::timeRange.clamp ((float) *delayTime)
                                      : values[delaytime] * 1000.0f;
    settings.delay.feedback = values[delayfb];
    settings.delay.lowCutHz = values[delaylowcut];
    settings.delay.highCutHz = values[delayhighcut];
    settings.delay.mix = values[delaymix];
    settings.delay.pingPong = isOn (values, delaypp);

    settings.reverb = { values[reverbsize], values[reverbdecay], values[reverbdamp],
                        values[reverbpre] * 1000.0f, values[reverbwidth], values[reverbmix] };
    return settings;
}

double effectTailSeconds (const ParamValues& values) noexcept
{
    using namespace Params;
    auto tail = 0.0;
    if (isOn (values, reverbon))
        tail = std::max (tail, (double) values[reverbpre] + values[reverbdecay] * tailFloorDb / -60.0);
    if (isOn (values, delayon))
    {
        // A synced time follows a tempo the host may change: count the longest the line can hold.
        const auto repeatSeconds = values[delaysync] >= 1.0f ? lum::syn::StereoDelay::maxTimeMs / 1000.0f : values[delaytime];
        const auto feedback = (double) values[delayfb];
        const auto repeats = feedback < 0.999 ? tailFloorDb / (20.0 * std::log10 (std::max (feedback, 1.0e-3))) : 1.0e6;
        tail = std::max (tail, std::min (longestDelayTailSeconds, repeatSeconds * (1.0 + repeats)));
    }
    return tail;
}
