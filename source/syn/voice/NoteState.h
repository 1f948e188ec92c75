#pragma once

#include "syn/filters/Svf.h"
#include "syn/modulation/ControlRamp.h"
#include "syn/oscillators/WavetableOsc.h"
#include "syn/voice/VoiceParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

namespace lum::syn
{
// Everything one note's sound carries from sample to sample: a stopped note's copy of it is the
// tail, which fades out under a short ramp while the new note starts.
struct NoteState
{
    static constexpr int maxUnison = 5;

    // What the filter's coefficients were last worked out from.
    struct FilterInputs
    {
        static constexpr float unset = std::numeric_limits<float>::quiet_NaN(); // equal to nothing

        float octaves = unset, cutoff = unset, damping = unset;

        bool operator== (const FilterInputs& other) const noexcept
        {
            return octaves == other.octaves && cutoff == other.cutoff && damping == other.damping;
        }
    };

    WavetableOsc osc1[maxUnison];
    WavetableOsc osc2;
    Svf filterL, filterR;
    FilterInputs filterInputs;
    juce::ADSR ampEnv, filterEnv;
    float velocity = 1.0f;
    float velocityGain = 1.0f;
    int key = 69; // the MIDI note number
    ControlRamp modWheel, pressure, timbre;
    double vibratoPhase = 0.0;
    double currentFreq = 0.0;
    double targetFreq = 440.0;
    double lfoPhase = 0.0;
    int coeffCounter = 0;
    float lastGain = 0.0f; // of the last sample rendered, to tell the louder of two notes

    // Set between note-off and the end of the note: a releasing envelope keeps the rate it
    // started its release with, so a low sustain cannot cut the tail at the next block.
    bool releasing = false;

    void followEnvelopes (const VoiceParams& params)
    {
        const auto& a = params.ampEnv;
        const auto& f = params.filterEnv;
        ampEnv.setParameters ({ a.attack, a.decay, a.sustain, a.release });
        filterEnv.setParameters ({ f.attack, f.decay, f.sustain, f.release });
    }
};
} // namespace lum::syn
