#pragma once

#include "ParamTable.h"
#include "syn/VoiceParams.h"

#include <array>

// Plain values of every parameter in table order, the table's defaults until set: a patch without a
// processor, for code that drives the voices directly.
class PlainValues
{
public:
    PlainValues();

    float operator[] (Params::Index index) const noexcept { return values[(size_t) index]; }

    // Unknown IDs are a programming error: they throw std::logic_error.
    void set (const char* id, float value);

private:
    std::array<float, Params::count> values {};
};

// The voice's snapshot of the patch, from the live values or from plain ones. The fields of VoiceParams
// follow the table's order.
template <typename Values>
lum::syn::VoiceParams voicePatch (const Values& v)
{
    using namespace Params;
    return { v[morph1], v[morph2], v[o2coarse], v[o2level], v[fm], v[unison], v[detune], v[spread],
             v[cutoff], v[reso], v[fmode], v[envamt], { v[fatk], v[fdec], v[fsus], v[frel] },
             { v[aatk], v[adec], v[asus], v[arel] }, v[lforate], v[lfo2cut], v[lfo2morph], v[glide],
             v[voicemode], v[bendrange], v[velcut], v[mwvib], v[atcut] };
}
