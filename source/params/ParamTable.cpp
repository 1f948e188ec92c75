/*
 * Builds the instrument's parameter table once. Small helpers turn each entry's kind, range,
 * default and unit into a Spec tagged with its Index, and stamp the state format the parameter
 * arrived in. build lists every entry, checks the count against Index and puts each Spec at its
 * own index, and table keeps the result in a static built on first call. The IDs come from the
 * same macro list as Index, and the effects' ranges and defaults come from the effect classes' own
 * settings.
 */
#include "ParamTable.h"

#include "TypedValues.h"
#include "params/ParameterLayout.h"
#include "syn/effects/Chorus.h"
#include "syn/effects/EffectOrder.h"
#include "syn/effects/Equaliser.h"
#include "syn/effects/Phaser.h"
#include "syn/effects/Reverb.h"
#include "syn/effects/StereoDelay.h"

#include <cmath>
#include <iterator>

namespace Params
{
namespace
{
    // How a floating parameter's value reads as text, and how typed text reads back.
    struct Unit
    {
        StringFromValue toText;
        ValueFromText fromText;
    };

    // Each unit pairs a formatter with a parser, so a value shown as text reads back through the
    // matching parser; real copies both into the Spec.
    const Unit percent { percentText, TypedValues::percent };
    const Unit time { timeText, TypedValues::seconds };
    const Unit cutoffHz { cutoffText, TypedValues::hertz };
    const Unit rateHz { lfoRateText, TypedValues::hertz };
    const Unit level { decibelText, TypedValues::decibels };
    const Unit plain { plainText, TypedValues::plainNumber };

    // The ID of each position, from the same list as the positions.
    constexpr const char* ids[] = {
#define NIMBO_PARAMETER_ID(id) #id,
        NIMBO_PARAMETER_IDS (NIMBO_PARAMETER_ID)
#undef NIMBO_PARAMETER_ID
    };
    // The array and Index expand the same macro, so the assert holds while they stay in step, and
    // ids[i] is the string form of Index i.
    static_assert (std::size (ids) == count);

    // An entry knows its position until the table puts it there.
    struct Entry
    {
        // The position the Spec takes in build, so the entry's place in the list does not decide
        // where it lands.
        Index index;
        Spec spec;
    };

    // Floating parameters step by 0.0001 unless told otherwise; a skew below 1 gives the low end
    // more of the knob's travel, as the envelopes' 0.3 does.
    Entry real (Index index, const char* name, const char* caption, float minimum, float maximum,
                float defaultValue, float skew, Unit unit, float interval = 0.0001f)
    {
        return { index, { ids[index], name, caption, Kind::floating, minimum, maximum, defaultValue, interval, skew,
                          unit.toText, unit.fromText } };
    }

    // Integers step by 1 and keep skew 1, with both text functions left null.
    Entry whole (Index index, const char* name, const char* caption, int minimum, int maximum, int defaultValue)
    {
        return { index,
                 { ids[index], name, caption, Kind::integer, (float) minimum, (float) maximum, (float) defaultValue, 1.0f } };
    }

    // A choice's value is its index: three choices give a range of 0 to 2 in steps of 1, and the
    // default is an index into the list.
    Entry choice (Index index, const char* name, const char* caption, juce::StringArray choices, int defaultIndex)
    {
        const auto last = (float) (choices.size() - 1);
        return { index, { ids[index], name, caption, Kind::choice, 0.0f, last, (float) defaultIndex, 1.0f, 1.0f, nullptr,
                          nullptr, std::move (choices) } };
    }

    // A switch is 0 or 1 and starts off.
    Entry toggle (Index index, const char* name, const char* caption)
    {
        return { index, { ids[index], name, caption, Kind::toggle, 0.0f, 1.0f, 0.0f, 1.0f } };
    }

    // An effect's setting over the sound piece's own range, times the scale that turns the piece's unit
    // into the parameter's (times are seconds, as the envelopes' are). A logarithmic range puts the
    // knob's centre at the geometric mean, where frequencies and times read best.
    Entry effect (Index index, const char* name, const char* caption, lum::syn::EffectRange range, Unit unit,
                  float scale = 1.0f)
    {
        auto skew = 1.0f;
        // The skew makes ((mean - min) / (max - min)) ^ skew equal 0.5. For 20 to 20000 Hz the
        // mean is about 632.5 and the proportion about 0.0307, so the skew is log 0.5 / log
        // 0.0307, about 0.199. A linear range keeps skew 1.
        if (range.logarithmic)
            skew = std::log (0.5f) / std::log ((std::sqrt (range.min * range.max) - range.min) / (range.max - range.min));
        // Scaling min, max and mean alike leaves that proportion unchanged, so the skew worked out
        // on the unscaled range still fits the scaled one.
        auto entry = real (index, name, caption, range.min * scale, range.max * scale, range.initial * scale, skew, unit);
        // The default as the parameter holds it once snapped to its steps, so a fresh instance saves it as is.
        entry.spec.defaultValue = rangeOf (entry.spec).snapToLegalValue (entry.spec.defaultValue);
        // Every effect setting is stamped with the fourth state format, as effects stamps the
        // switches, choices and whole numbers.
        entry.spec.sinceFormat = 4;
        return entry;
    }

    // The effects' switches, choices and whole numbers came with the fourth format, all off or neutral.
    Entry effects (Entry entry)
    {
        entry.spec.sinceFormat = 4;
        return entry;
    }

    juce::StringArray effectOrderNames()
    {
        // Names are looked up by each effect's enum value, so this list must follow that enum's
        // order.
        static const char* const names[] = { "EQ", "Chorus", "Phaser", "Delay", "Reverb" };
        juce::StringArray orders;
        // One name per order, in index order, so fxorder's choice i names order i; each name is
        // its effects joined by " > ".
        for (int i = 0; i < lum::syn::numEffectOrders; ++i)
        {
            juce::StringArray order;
            for (auto effect : lum::syn::effectOrderAt (i))
                order.add (names[(int) effect]);
            orders.add (order.joinIntoString (" > "));
        }
        return orders;
    }

    // The playing controls came with the second format.
    Entry playing (Entry entry)
    {
        // Stamps the five playing controls, voicemode to atcut, with format 2.
        entry.spec.sinceFormat = 2;
        return entry;
    }

    // The timbre routes came with the third.
    Entry timbre (Entry entry)
    {
        // Stamps the two timbre routes with format 3.
        entry.spec.sinceFormat = 3;
        return entry;
    }

    using Equaliser = lum::syn::Equaliser::Settings;
    using Chorus = lum::syn::Chorus::Settings;
    using Phaser = lum::syn::Phaser::Settings;
    using Delay = lum::syn::StereoDelay::Settings;
    using Reverb = lum::syn::Reverb::Settings;

    std::vector<Spec> build()
    {
        // Entries follow Index order for reading, though build places them by index. The first 31,
        // morph1 to arpgate, keep sinceFormat 1, which matches firstFormatCount. Choice defaults
        // are indices: arprate's 2 is "1/16" and fmode's 0 is "LP".
        const Entry entries[] = {
            real (morph1, "Osc1 Morph", "MORPH 1", 0.0f, 1.0f, 0.66f, 1.0f, percent),
            real (morph2, "Osc2 Morph", "MORPH 2", 0.0f, 1.0f, 0.33f, 1.0f, percent),
            whole (o2coarse, "Osc2 Coarse", "O2 CRS", -24, 24, -12),
            real (o2level, "Osc2 Level", "O2 LVL", 0.0f, 1.0f, 0.4f, 1.0f, percent),
            real (fm, "FM 2\xe2\x86\x92" "1", "FM", 0.0f, 1.0f, 0.0f, 1.0f, percent),
            whole (unison, "Unison", "UNISON", 1, 5, 3),
            real (detune, "Detune", "DETUNE", 0.0f, 1.0f, 0.3f, 1.0f, percent),
            real (spread, "Spread", "SPREAD", 0.0f, 1.0f, 0.7f, 1.0f, percent),
            real (cutoff, "Cutoff", "CUTOFF", 20.0f, 20000.0f, 9000.0f, 0.28f, cutoffHz),
            real (reso, "Resonance", "RESO", 0.0f, 1.0f, 0.15f, 1.0f, percent),
            choice (fmode, "Filter", "FILTER", { "LP", "BP", "HP" }, 0),
            real (envamt, "Env Amt", "ENV AMT", -1.0f, 1.0f, 0.35f, 1.0f, percent),
            real (fatk, "F.Atk", "F.ATK", 0.001f, 5.0f, 0.01f, 0.3f, time),
            real (fdec, "F.Dec", "F.DEC", 0.001f, 5.0f, 0.35f, 0.3f, time),
            real (fsus, "F.Sus", "F.SUS", 0.0f, 1.0f, 0.3f, 1.0f, percent),
            real (frel, "F.Rel", "F.REL", 0.001f, 8.0f, 0.4f, 0.3f, time),
            real (aatk, "A.Atk", "A.ATK", 0.001f, 5.0f, 0.005f, 0.3f, time),
            real (adec, "A.Dec", "A.DEC", 0.001f, 5.0f, 0.4f, 0.3f, time),
            real (asus, "A.Sus", "A.SUS", 0.0f, 1.0f, 0.8f, 1.0f, percent),
            real (arel, "A.Rel", "A.REL", 0.001f, 8.0f, 0.35f, 0.3f, time),
            real (lforate, "LFO Rate", "LFO RATE", 0.02f, 15.0f, 1.0f, 0.35f, rateHz),
            real (lfo2cut, "LFO\xe2\x86\x92" "Cut", "LFO>CUT", -1.0f, 1.0f, 0.0f, 1.0f, percent),
            real (lfo2morph, "LFO\xe2\x86\x92Morph", "LFO>MRPH", -1.0f, 1.0f, 0.0f, 1.0f, percent),
            real (glide, "Glide", "GLIDE", 0.0f, 1.0f, 0.0f, 1.0f, percent),
            real (drive, "Drive", "DRIVE", 0.0f, 1.0f, 0.2f, 1.0f, percent),
            real (volume, "Volume", "VOLUME", -60.0f, 6.0f, -9.0f, 2.5f, level),
            toggle (arpon, "Arp", "ARP"),
            choice (arpmode, "Arp Mode", "A.MODE", { "Up", "Down", "Up-Down", "Random", "As Played" }, 0),
            choice (arprate, "Arp Rate", "A.RATE", { "1/4", "1/8", "1/16", "1/32", "1/8T", "1/16T" }, 2),
            whole (arpoct, "Arp Octaves", "A.OCT", 1, 4, 1),
            // The gate alone moves in steps of 0.001.
            real (arpgate, "Arp Gate", "A.GATE", 0.05f, 1.0f, 0.7f, 1.0f, percent, 0.001f),
            playing (choice (voicemode, "Voice Mode", "VOICE", { "Poly", "Mono", "Legato" }, 0)),
            playing (whole (bendrange, "Bend Range", "BEND", 1, 24, 2)),
            playing (real (velcut, "Vel\xe2\x86\x92" "Cut", "VEL>CUT", 0.0f, 1.0f, 0.0f, 1.0f, percent)),
            playing (real (mwvib, "MW\xe2\x86\x92" "Vib", "MW>VIB", 0.0f, 1.0f, 0.0f, 1.0f, percent)),
            playing (real (atcut, "AT\xe2\x86\x92" "Cut", "AT>CUT", 0.0f, 1.0f, 0.0f, 1.0f, percent)),
            timbre (real (tmbcut, "Timbre\xe2\x86\x92" "Cut", "TMB>CUT", 0.0f, 1.0f, 0.0f, 1.0f, percent)),
            timbre (real (tmbmorph, "Timbre\xe2\x86\x92Morph", "TMB>MRPH", 0.0f, 1.0f, 0.0f, 1.0f, percent)),

            effects (toggle (eqon, "EQ On", "EQ")),
            effect (eqlowgain, "EQ Low Gain", "LOW", Equaliser::gainRange, level),
            effect (eqlowfreq, "EQ Low Freq", "LOW FRQ", Equaliser::lowHzRange, cutoffHz),
            effect (eqmidgain, "EQ Mid Gain", "MID", Equaliser::gainRange, level),
            effect (eqmidfreq, "EQ Mid Freq", "MID FRQ", Equaliser::midHzRange, cutoffHz),
            effect (eqmidq, "EQ Mid Q", "MID Q", Equaliser::midQRange, plain),
            effect (eqhighgain, "EQ High Gain", "HIGH", Equaliser::gainRange, level),
            effect (eqhighfreq, "EQ High Freq", "HIGH FRQ", Equaliser::highHzRange, cutoffHz),

            effects (toggle (choruson, "Chorus On", "CHORUS")),
            effects (choice (chorusmode, "Chorus Mode", "MODE", { "Classic", "Ensemble" }, 0)),
            effect (chorusrate, "Chorus Rate", "RATE", Chorus::rateRange, rateHz),
            effect (chorusdepth, "Chorus Depth", "DEPTH", Chorus::depthRange, percent),
            effect (chorusmix, "Chorus Mix", "MIX", Chorus::mixRange, percent),

            effects (toggle (phaseron, "Phaser On", "PHASER")),
            effects (whole (phaserstages, "Phaser Stages", "STAGES", lum::syn::Phaser::minStages,
                            lum::syn::Phaser::maxStages, lum::syn::Phaser::initialStages)),
            effect (phaserrate, "Phaser Rate", "RATE", Phaser::rateRange, rateHz),
            effects (choice (phasersync, "Phaser Sync", "SYNC", syncChoices(), 0)),
            effect (phaserdepth, "Phaser Depth", "DEPTH", Phaser::depthRange, percent),
            effect (phaserfb, "Phaser Feedback", "FEEDBACK", Phaser::feedbackRange, percent),
            effect (phasermix, "Phaser Mix", "MIX", Phaser::mixRange, percent),

            effects (toggle (delayon, "Delay On", "DELAY")),
            effect (delaytime, "Delay Time", "TIME", Delay::timeRange, time, 0.001f),
            effects (choice (delaysync, "Delay Sync", "SYNC", syncChoices(), 0)),
            effect (delayfb, "Delay Feedback", "FEEDBACK", Delay::feedbackRange, percent),
            effect (delaylowcut, "Delay Low Cut", "LOW CUT", Delay::lowCutRange, cutoffHz),
            effect (delayhighcut, "Delay High Cut", "HIGH CUT", Delay::highCutRange, cutoffHz),
            effects (toggle (delaypp, "Delay Ping-Pong", "PING-PONG")),
            effect (delaymix, "Delay Mix", "MIX", Delay::mixRange, percent),

            effects (toggle (reverbon, "Reverb On", "REVERB")),
            effect (reverbsize, "Reverb Size", "SIZE", Reverb::sizeRange, percent),
            effect (reverbdecay, "Reverb Decay", "DECAY", Reverb::decayRange, time),
            effect (reverbdamp, "Reverb Damping", "DAMPING", Reverb::dampingRange, percent),
            effect (reverbpre, "Reverb Pre-Delay", "PRE-DLY", Reverb::preDelayRange, time, 0.001f),
            effect (reverbwidth, "Reverb Width", "WIDTH", Reverb::widthRange, percent),
            effect (reverbmix, "Reverb Mix", "MIX", Reverb::mixRange, percent),

            effects (choice (fxorder, "FX Order", "ORDER", effectOrderNames(), 0)),
        };
        // Only the count is checked here; each entry then lands at its own index in the vector.
        static_assert (std::size (entries) == count, "one entry for every position");

        // Starts with count default Specs, each then overwritten by the entry that names its
        // index.
        std::vector<Spec> specs (count);
        for (const auto& entry : entries)
            specs[(size_t) entry.index] = entry.spec;
        return specs;
    }
} // namespace

const juce::StringArray& syncChoices()
{
    // Built once on first call; C++ runs a function-local static's initialiser a single time, even
    // when several threads call at once.
    static const auto choices = []
    {
        // Off sits at index 0, the default both sync choices use.
        juce::StringArray names { "Off" };
        // Six notes times three feels give 18 names after Off, 19 in all: index 1 is "1/32", 2 is
        // "1/32D", 3 is "1/32T", 4 is "1/16", and 18 is "1/1T".
        for (const auto* note : { "1/32", "1/16", "1/8", "1/4", "1/2", "1/1" })
            for (const auto* feel : { "", "D", "T" })
                names.add (juce::String (note) + feel);
        return names;
    }();
    return choices;
}

const std::vector<Spec>& table()
{
    // Built on first call; every later caller gets the same vector, so references and pointers
    // into it stay valid.
    static const auto specs = build();
    return specs;
}
} // namespace Params
