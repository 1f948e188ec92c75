#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The instrument's parameters in the order the host sees them: the layout, the live values the audio
// thread reads, the editor's grid and the state reader all come from this one table. IDs, order, ranges
// and defaults are part of every saved project: never rename, reorder or re-range an entry; new ones
// are appended with the next state format and a default that leaves the sound as it was.
namespace Params
{
// Positions in the table, for code that reads one parameter by name.
enum Index : int
{
    morph1, morph2, o2coarse, o2level, fm, unison, detune, spread, cutoff, reso, fmode, envamt,
    fatk, fdec, fsus, frel, aatk, adec, asus, arel, lforate, lfo2cut, lfo2morph, glide,
    drive, volume, arpon, arpmode, arprate, arpoct, arpgate,
    voicemode, bendrange, velcut, mwvib, atcut,
    count
};

// The first state format held these 31 parameters.
constexpr int firstFormatCount = 31;

enum class Kind { floating, integer, choice, toggle };

using StringFromValue = juce::String (*) (float, int);
using ValueFromText = std::optional<float> (*) (const juce::String&); // plain value, or none

struct Spec
{
    const char* id;
    const char* name;       // UTF-8, as the host lists it
    const char* caption;    // above the editor's control
    Kind kind;
    float minimum, maximum, defaultValue;
    float interval = 0.0001f, skew = 1.0f;
    StringFromValue toText = nullptr;   // floating parameters: the value box's text
    ValueFromText fromText = nullptr;   // and the text a user may type
    juce::StringArray choices = {};
    int sinceFormat = 1;    // the state format that first saved this parameter
};

// Every entry, in host order; entry i is Index i.
const std::vector<Spec>& table();
} // namespace Params
