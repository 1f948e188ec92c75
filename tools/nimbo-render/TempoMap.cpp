/*
 * Converts between quarter-note positions and seconds through a sorted list of segments. Each
 * segment holds its start in ppq, its start in seconds and its tempo. Lookups binary-search for
 * the segment that contains a position and work linearly within it.
 */
#include "TempoMap.h"

#include <algorithm>

TempoMap::TempoMap (double bpm) : TempoMap (std::vector<Change> { { 0.0, bpm } }) {}

TempoMap::TempoMap (std::vector<Change> changes)
{
    // A stable sort keeps changes at equal positions in their given order, so the later one
    // overwrites the earlier.
    std::stable_sort (changes.begin(), changes.end(), [] (const Change& a, const Change& b) { return a.ppq < b.ppq; });

    // A file without a tempo at its start plays at 120 until its first change, as MIDI defines.
    segments.push_back ({ 0.0, 0.0, 120.0 });
    for (const auto& change : changes)
    {
        // A tempo of zero or below is dropped, since dividing by it would break the conversions.
        if (change.bpm <= 0.0)
            continue;
        auto& last = segments.back();
        // A change at ppq 0 replaces the default 120 rather than adding a segment.
        if (change.ppq <= last.ppq)
        {
            last.bpm = change.bpm; // the later of two changes at one position wins
            continue;
        }
        // Each start time adds up the time spent in the segment before it: 8 quarters at 120 bpm
        // add 8 * 60 / 120 = 4 seconds.
        const auto seconds = last.seconds + (change.ppq - last.ppq) * 60.0 / last.bpm;
        segments.push_back ({ change.ppq, seconds, change.bpm });
    }
}

double TempoMap::secondsAt (double ppq) const
{
    auto it = std::upper_bound (segments.begin(), segments.end(), ppq,
                                [] (double value, const Segment& s) { return value < s.ppq; });
    // A position before the first segment extrapolates from it. A position exactly on a boundary
    // falls in the segment starting there.
    const auto& segment = it == segments.begin() ? segments.front() : *std::prev (it);
    return segment.seconds + (ppq - segment.ppq) * 60.0 / segment.bpm;
}

const TempoMap::Segment& TempoMap::segmentAtSeconds (double seconds) const
{
    auto it = std::upper_bound (segments.begin(), segments.end(), seconds,
                                [] (double value, const Segment& s) { return value < s.seconds; });
    return it == segments.begin() ? segments.front() : *std::prev (it);
}

double TempoMap::ppqAt (double seconds) const
{
    const auto& segment = segmentAtSeconds (seconds);
    return segment.ppq + (seconds - segment.seconds) * segment.bpm / 60.0;
}

double TempoMap::bpmAt (double seconds) const
{
    return segmentAtSeconds (seconds).bpm;
}
