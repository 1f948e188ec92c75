#pragma once

#include "syn/oscillators/WavetableLanes.h"

namespace lum::syn
{
// A stretch of one render call that the voice works through stage by stage, each stage one kind of
// work over all of its samples before the next begins.
struct Piece
{
    static constexpr int maxLength = WavetableLanes::maxRun;

    int start = 0, length = 0;

    // The vector maths works four values at a time.
    int roundedLength() const noexcept { return (length + 3) & ~3; }
};
} // namespace lum::syn
