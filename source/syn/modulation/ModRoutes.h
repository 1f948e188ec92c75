#pragma once

#include "syn/modulation/NoteSources.h"
#include "syn/voice/VoiceParams.h"

#include <iterator>
#include <utility>

namespace lum::syn
{
// Where a note's sources go: each row takes a source to a destination, the patch's amount times a
// scale at the source's full travel. A new route is one row here; its destination already adds up
// whatever rows reach it.
class ModRoutes
{
public:
    enum Destination
    {
        pitchSemitones,
        vibratoOctaves, // the depth of the wheel's vibrato, either way
        cutoffOctaves,
        morphShift // added to both oscillators' morph, within its range
    };

    struct Row
    {
        Destination to;
        NoteSources::Source from;
        float VoiceParams::*amount;
        float scale;
    };

    static constexpr Row rows[] {
        { pitchSemitones, NoteSources::bend, &VoiceParams::bendrange, 1.0f },
        { vibratoOctaves, NoteSources::wheel, &VoiceParams::mwvib, (float) (0.5 / 12.0) }, // half a semitone
        { cutoffOctaves, NoteSources::velocity, &VoiceParams::velcut, 4.0f },
        { cutoffOctaves, NoteSources::pressure, &VoiceParams::atcut, 4.0f },
        { pitchSemitones, NoteSources::noteBend, &VoiceParams::memberBendRange, 1.0f },
        { cutoffOctaves, NoteSources::timbre, &VoiceParams::tmbcut, 4.0f },
        { morphShift, NoteSources::timbre, &VoiceParams::tmbmorph, 1.0f },
    };
    static constexpr int numRows = (int) std::size (rows);

    ModRoutes (const VoiceParams& params, const NoteSources& noteSources) noexcept : sources (noteSources)
    {
        for (int r = 0; r < numRows; ++r)
            depths[r] = rows[r].scale * (params.*rows[r].amount);
    }

    // What the rows to a destination add up to at a sample of the call, in T's precision: the first
    // row's share, then each next one added in the rows' order.
    template <Destination to, typename T = float>
    [[gnu::always_inline]] T at (int sample) const noexcept
    {
        constexpr auto first = firstRow (to);
        static_assert (first < numRows, "a destination that no row reaches");
        return addRows<to, first + 1> (share<T> (first, sample), sample, std::make_index_sequence<numRows>());
    }

    // total with the rows to a destination added, in the rows' order.
    template <Destination to>
    [[gnu::always_inline]] float add (float total, int sample) const noexcept
    {
        return addRows<to, 0> (total, sample, std::make_index_sequence<numRows>());
    }

    // Whether any row moves the destination in this call: a zero amount or a source at rest at both
    // ends adds exactly nothing.
    template <Destination to>
    bool moves() const noexcept
    {
        auto any = false;
        for (int r = 0; r < numRows; ++r)
        {
            const auto& source = sources[rows[r].from];
            any = any || (rows[r].to == to && depths[r] != 0.0f && (source.start != 0.0f || source.end != 0.0f));
        }
        return any;
    }

private:
    static constexpr int firstRow (Destination to) noexcept
    {
        int r = 0;
        while (r < numRows && rows[r].to != to)
            ++r;
        return r;
    }

    template <typename T>
    [[gnu::always_inline]] T share (int row, int sample) const noexcept
    {
        return (T) depths[row] * (T) sources[rows[row].from].at (sample);
    }

    template <Destination to, int from, typename T, std::size_t... r>
    [[gnu::always_inline]] T addRows (T total, int sample, std::index_sequence<r...>) const noexcept
    {
        ((total = ((int) r >= from && rows[r].to == to) ? total + share<T> ((int) r, sample) : total), ...);
        return total;
    }

    const NoteSources& sources;
    float depths[numRows] {};
};
} // namespace lum::syn
