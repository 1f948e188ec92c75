#pragma once

#include "syn/voice/VoiceParams.h"

namespace lum::syn
{
// A block's patch reached across the block instead of at its first sample: automation at large host
// blocks would otherwise move the sound in audible steps, one a block. The continuous values travel
// from the last block's patch to this one's, piece by piece; choices, whole numbers, envelope times and
// glide take the new value at once. A block whose continuous values all hold still renders whole, as
// if there were no glide at all.
class PatchGlide
{
public:
    static constexpr int pieceSamples = 64;

    // The next block's patch applies at once, with nothing to travel from: after a prepare.
    void reset() noexcept { started = false; }
    // Takes the block's patch; false when every continuous value is where the last block left it.
    bool moveTo (const VoiceParams& patch) noexcept;
    // The patch of the piece that ends at sample end of a block of numSamples.
    VoiceParams at (int end, int numSamples) const noexcept;
    const VoiceParams& target() const noexcept { return to; }

private:
    VoiceParams from, to;
    bool started = false;
};
} // namespace lum::syn
