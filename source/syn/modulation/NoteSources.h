#pragma once

#include "syn/modulation/ControlRamp.h"

namespace lum::syn
{
// What a note's modulation reads besides the patch and the voice's own LFO and envelopes, for one
// render call: each source as a line over the call, the note's velocity, key and bend held, the
// controllers ramping. A new source is a name here and a line where the voice fills the record.
struct NoteSources
{
    enum Source
    {
        velocity, // 0..1
        key,      // the MIDI note number
        bend,     // -1..1 of the bend range
        wheel,    // 0..1
        pressure, // 0..1
        noteBend, // -1..1 of the member bend range: the note's own bend under MPE
        timbre,   // 0..1, CC 74
        count
    };

    ControlRamp::Segment values[count];

    const ControlRamp::Segment& operator[] (Source source) const noexcept { return values[source]; }

    static ControlRamp::Segment held (float value) noexcept { return { value, 0.0f, value, 0 }; }
};
} // namespace lum::syn
