#include "PatchGlide.h"

#include <cmath>

namespace lum::syn
{
namespace
{
// The values a knob moves smoothly through; the rest change the sound only in whole steps or shape
// what happens at the next note.
constexpr float VoiceParams::* continuous[] = {
    &VoiceParams::morph1, &VoiceParams::morph2, &VoiceParams::o2level, &VoiceParams::fm,
    &VoiceParams::detune, &VoiceParams::spread, &VoiceParams::reso, &VoiceParams::envamt,
    &VoiceParams::lforate, &VoiceParams::lfo2cut, &VoiceParams::lfo2morph, &VoiceParams::velcut,
    &VoiceParams::mwvib, &VoiceParams::atcut, &VoiceParams::tmbcut, &VoiceParams::tmbmorph,
};
} // namespace

bool PatchGlide::moveTo (const VoiceParams& patch) noexcept
{
    from = started ? to : patch;
    to = patch;
    started = true;

    if (from.cutoff != to.cutoff)
        return true;
    for (auto field : continuous)
        if (from.*field != to.*field)
            return true;
    return false;
}

VoiceParams PatchGlide::at (int end, int numSamples) const noexcept
{
    if (end >= numSamples)
        return to;

    const auto fraction = (float) end / (float) numSamples;
    auto patch = to;
    for (auto field : continuous)
        patch.*field = from.*field + (to.*field - from.*field) * fraction;
    // The cutoff moves in octaves, as the ear hears it.
    if (from.cutoff > 0.0f && to.cutoff > 0.0f)
        patch.cutoff = from.cutoff * std::pow (to.cutoff / from.cutoff, fraction);
    return patch;
}
} // namespace lum::syn
