#pragma once

#include "syn/filters/Svf.h"

namespace lum::syn
{
// What one voice reads of the patch: plain values in their plain units, taken once per block, so the
// sound code never touches a parameter object or an atomic.
struct VoiceParams
{
    struct Envelope
    {
        float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f; // seconds; sustain 0..1
    };

    float morph1 = 0.0f, morph2 = 0.0f;     // 0..1 across sine, triangle, saw, square
    float o2coarse = 0.0f;                  // semitones
    float o2level = 0.0f;
    float fm = 0.0f;                        // oscillator 2 into oscillator 1, 0..1
    float unison = 1.0f;                    // copies of oscillator 1, 1..5
    float detune = 0.0f, spread = 0.0f;     // 0..1
    float cutoff = 20000.0f;                // hertz
    float reso = 0.0f;                      // 0..1
    FilterMode fmode = FilterMode::lowPass;
    float envamt = 0.0f;                    // -1..1 of five octaves
    Envelope filterEnv, ampEnv;
    float lforate = 1.0f;                   // hertz
    float lfo2cut = 0.0f, lfo2morph = 0.0f; // -1..1
    float glide = 0.0f;                     // 0..1, a time constant of up to 400 ms
    float bendrange = 2.0f;                 // semitones at either end of the pitch wheel
    float velcut = 0.0f;                    // 0..1 of four octaves of cutoff at full velocity
    float mwvib = 0.0f;                     // 0..1 of a half-semitone vibrato at full mod wheel
    float atcut = 0.0f;                     // 0..1 of four octaves of cutoff at full pressure
    float tmbcut = 0.0f;                    // 0..1 of four octaves of cutoff at full timbre
    float tmbmorph = 0.0f;                  // 0..1 of the morphs' whole travel at full timbre
    // Semitones at either end of a note's own bend under MPE: the instance's setting, not a parameter.
    float memberBendRange = 48.0f;
};
} // namespace lum::syn
