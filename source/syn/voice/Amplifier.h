#pragma once

#include "syn/voice/Piece.h"

namespace lum::syn
{
// The last stage of a voice: each sample's filtered pair times its gain, added to the output.
struct Amplifier
{
    // filtered holds the piece's left and right samples side by side; right may be null.
    [[gnu::always_inline]] static void add (const float* filtered, const float* gains, const Piece& piece, float* left,
                                            float* right) noexcept
    {
        auto* pieceLeft = left + piece.start;
        for (int i = 0; i < piece.length; ++i)
            pieceLeft[i] += filtered[2 * i] * gains[i];
        if (right != nullptr)
        {
            auto* pieceRight = right + piece.start;
            for (int i = 0; i < piece.length; ++i)
                pieceRight[i] += filtered[2 * i + 1] * gains[i];
        }
    }
};
} // namespace lum::syn
