#pragma once

#include "params/ParamValues.h"
#include "syn/effects/EffectChain.h"

#include <optional>

// A sync choice past "Off" as milliseconds at the tempo; nothing for "Off".
std::optional<double> syncedMilliseconds (float choice, double bpm) noexcept;

// What the effects' parameters ask of the chain this block. Synced times follow the host's tempo
// (120 BPM when it tells none) and are held to what the delay line can reach.
lum::syn::EffectChain::Settings effectSettings (const ParamValues& values, double bpm) noexcept;

// How long the effects may sound on after their input falls silent, for the host's tail: the reverb
// until it falls 90 dB, the delay until its repeats do.
double effectTailSeconds (const ParamValues& values) noexcept;
