#pragma once

#include "ParamTable.h"
#include "syn/voice/VoiceParams.h"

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

// The voice's snapshot of the patch, from the live values or from plain ones, field by field by name,
// so that neither the table's order nor the snapshot's can put a value in the wrong place.
template <typename Values>
lum::syn::VoiceParams voicePatch (const Values& v)
{
    using namespace Params;
    lum::syn::VoiceParams p;
    p.morph1 = v[morph1];
    p.morph2 = v[morph2];
    p.o2coarse = v[o2coarse];
    p.o2level = v[o2level];
    p.fm = v[fm];
    p.unison = v[unison];
    p.detune = v[detune];
    p.spread = v[spread];
    p.cutoff = v[cutoff];
    p.reso = v[reso];
    p.fmode = choiceOf (v[fmode], lum::syn::FilterMode::highPass);
    p.envamt = v[envamt];
    p.filterEnv = { v[fatk], v[fdec], v[fsus], v[frel] };
    p.ampEnv = { v[aatk], v[adec], v[asus], v[arel] };
    p.lforate = v[lforate];
    p.lfo2cut = v[lfo2cut];
    p.lfo2morph = v[lfo2morph];
    p.glide = v[glide];
    p.bendrange = v[bendrange];
    p.velcut = v[velcut];
    p.mwvib = v[mwvib];
    p.atcut = v[atcut];
    p.tmbcut = v[tmbcut];
    p.tmbmorph = v[tmbmorph];
    return p;
}
