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
// Every parameter's ID, in host order. The positions below and the table's IDs are both made from this
// one list, and each entry of the table names its position, so an ID and its place cannot part.
#define NIMBO_PARAMETER_IDS(X)                                                                                \
    X (morph1) X (morph2) X (o2coarse) X (o2level) X (fm) X (unison) X (detune) X (spread) X (cutoff)         \
    X (reso) X (fmode) X (envamt) X (fatk) X (fdec) X (fsus) X (frel) X (aatk) X (adec) X (asus) X (arel)     \
    X (lforate) X (lfo2cut) X (lfo2morph) X (glide) X (drive) X (volume) X (arpon) X (arpmode) X (arprate)  \
    X (arpoct) X (arpgate) X (voicemode) X (bendrange) X (velcut) X (mwvib) X (atcut) X (tmbcut) X (tmbmorph)   \
    X (eqon) X (eqlowgain) X (eqlowfreq) X (eqmidgain) X (eqmidfreq) X (eqmidq) X (eqhighgain) X (eqhighfreq)  \
    X (choruson) X (chorusmode) X (chorusrate) X (chorusdepth) X (chorusmix)                                   \
    X (phaseron) X (phaserstages) X (phaserrate) X (phasersync) X (phaserdepth) X (phaserfb) X (phasermix)      \
    X (delayon) X (delaytime) X (delaysync) X (delayfb) X (delaylowcut) X (delayhighcut) X (delaypp)           \
    X (delaymix) X (reverbon) X (reverbsize) X (reverbdecay) X (reverbdamp) X (reverbpre) X (reverbwidth)      \
    X (reverbmix) X (fxorder)

// Positions in the table, for code that reads one parameter by name.
enum Index : int
{
#define NIMBO_PARAMETER_INDEX(id) id,
    NIMBO_PARAMETER_IDS (NIMBO_PARAMETER_INDEX)
#undef NIMBO_PARAMETER_INDEX
    count
};

// A choice parameter's value as the enum that names its choices in the table's order, held to its range.
template <typename Choice>
Choice choiceOf (float value, Choice last) noexcept
{
    return static_cast<Choice> (juce::jlimit (0, static_cast<int> (last), static_cast<int> (value)));
}

// The first state format held these 31 parameters.
constexpr int firstFormatCount = 31;

// The editor's first page shows the parameters before the effects'; the effects have a page of their own.
constexpr int firstEffectIndex = eqon;

// A synced phaser's or delay's choices: "Off" (free, in its own unit), then the note values 1/32 to
// 1/1, each plain, dotted ("D") and triplet ("T").
const juce::StringArray& syncChoices();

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
