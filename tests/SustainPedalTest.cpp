#include "AudioMeasure.h"
#include "NimboProcessor.h"
#include "StateHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

// The sustain pedal as a player uses it, in every voice mode with the arpeggiator off and on: what
// sounds after each moment is read from the audio.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 240; // a whole number of blocks to an arpeggio step
constexpr int pedal = 1000; // stands for the pedal in a moment's events: +pedal down, -pedal up
constexpr int stepSamples = 6000; // the arpeggio's sixteenths at 120 BPM

double hz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

struct Instrument
{
    Instrument (float voiceMode, bool arpeggiator)
    {
        for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f }, { "drive", 0.0f },
                                  { "cutoff", 20000.0f }, { "envamt", 0.0f }, { "aatk", 0.001f }, { "asus", 1.0f },
                                  { "arel", 0.01f }, { "glide", 0.0f }, { "arpgate", 0.5f } })
            StateHarness::setPlainValue (processor, id, value);
        StateHarness::setPlainValue (processor, "voicemode", voiceMode);
        StateHarness::setPlainValue (processor, "arpon", arpeggiator ? 1.0f : 0.0f);
        processor.prepareToPlay (rate, blockSize);
    }

    // Plays a moment's events at once, then renders the seconds after it (left channel).
    std::vector<float> moment (const std::vector<int>& events, double seconds)
    {
        juce::MidiBuffer midi;
        for (auto e : events)
        {
            if (e == pedal || e == -pedal)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, e > 0 ? 127 : 0), 0);
            else
                midi.addEvent (e > 0 ? juce::MidiMessage::noteOn (1, e, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, -e), 0);
        }

        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int done = 0; done < (int) (seconds * rate); done += blockSize)
        {
            processor.processBlock (buffer, midi);
            midi.clear();
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return out;
    }

    NimboProcessor processor;
};

// The keys among the candidates that sound steadily from 50 ms after the moment on.
std::set<int> sounding (const std::vector<float>& out, const std::vector<int>& candidates)
{
    std::set<int> keys;
    for (auto key : candidates)
        if (AudioMeasure::toneAmplitude (out.data(), 2400, (int) out.size(), hz (key), rate) > 0.02)
            keys.insert (key);
    return keys;
}

// The pitch of each arpeggio step in a render that starts on a step, read from the step's gate.
std::set<int> arpeggioKeys (const std::vector<float>& out)
{
    std::set<int> keys;
    for (int start = 0; start + stepSamples <= (int) out.size(); start += stepSamples)
    {
        const auto frequency = AudioMeasure::zeroCrossingFrequency (out.data(), start + 500, start + 2900, rate);
        if (frequency > 0.0)
            keys.insert ((int) std::lround (69.0 + 12.0 * std::log2 (frequency / 440.0)));
    }
    return keys;
}

struct Moment
{
    std::vector<int> events;
    std::set<int> poly, line; // what sounds after it: in Poly, and in Mono and Legato
};

const char* modeName (float mode) { return mode == 0.0f ? "Poly" : mode == 1.0f ? "Mono" : "Legato"; }
} // namespace

TEST (SustainPedal, KeysReleasedUnderThePedalSoundOnInEveryVoiceMode)
{
    const struct
    {
        const char* name;
        std::vector<Moment> moments;
    } cases[] = {
        { "the newest key released, the pedal lifted over the older one",
          { { { 60, 64 }, { 60, 64 }, { 64 } },
            { { pedal, -64 }, { 60, 64 }, { 64 } },
            { { -pedal }, { 60 }, { 60 } },
            { { -60 }, {}, {} } } },
        { "the only key released, the pedal lifted over nothing",
          { { { 60 }, { 60 }, { 60 } },
            { { pedal, -60 }, { 60 }, { 60 } },
            { { -pedal }, {}, {} } } },
        { "a key struck and released under the pedal",
          { { { 60, pedal, -60 }, { 60 }, { 60 } },
            { { 67, -67 }, { 60, 67 }, { 67 } },
            { { -pedal }, {}, {} } } },
        { "the pedal lifted over a key pressed under it",
          { { { 60, pedal, -60, 64 }, { 60, 64 }, { 64 } },
            { { -pedal }, { 64 }, { 64 } },
            { { -64 }, {}, {} } } },
    };

    for (const auto mode : { 0.0f, 1.0f, 2.0f })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (modeName (mode)) + ": " + c.name);
            Instrument instrument (mode, false);
            for (size_t m = 0; m < c.moments.size(); ++m)
            {
                const auto& moment = c.moments[m];
                const auto out = instrument.moment (moment.events, 0.3);
                EXPECT_EQ (sounding (out, { 60, 64, 67 }), mode == 0.0f ? moment.poly : moment.line) << "after moment " << m;
            }
            EXPECT_EQ (instrument.processor.countActiveVoices(), 0);
        }
    }
}

// The pedal keeps released keys in the arpeggio until it lifts, and never holds the arpeggio's own
// notes past their gate.
TEST (SustainPedal, TheArpeggioKeepsReleasedKeysUntilThePedalLifts)
{
    for (const auto mode : { 0.0f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (modeName (mode));
        Instrument instrument (mode, true);
        EXPECT_EQ (arpeggioKeys (instrument.moment ({ 60, 64, 67 }, 0.75)), (std::set<int> { 60, 64, 67 }));

        const auto held = instrument.moment ({ pedal, -60, -64, -67 }, 1.5);
        EXPECT_EQ (arpeggioKeys (held), (std::set<int> { 60, 64, 67 })) << "released under the pedal";
        for (int start = 0; start + stepSamples <= (int) held.size(); start += stepSamples)
            EXPECT_LT (AudioMeasure::peak (held.data(), start + 3800, start + 5900), 1.0e-4f) << "a gate held by the pedal at " << start;

        // A key pressed under the pedal joins; the lifted pedal leaves only it.
        EXPECT_EQ (arpeggioKeys (instrument.moment ({ 72 }, 1.5)), (std::set<int> { 60, 64, 67, 72 }));
        EXPECT_EQ (arpeggioKeys (instrument.moment ({ -pedal }, 0.75)), (std::set<int> { 72 }));
        instrument.moment ({ -72 }, 0.5);
        EXPECT_EQ (instrument.processor.countActiveVoices(), 0);
    }
}

// The pedal changes hands with the arpeggiator: held down while it is switched on or off, it neither
// strands a note nor stops holding the keys it should.
TEST (SustainPedal, SwitchingTheArpeggiatorUnderThePedalLeavesNothingStuck)
{
    Instrument instrument (0.0f, false);
    instrument.moment ({ 60, pedal, -60 }, 0.2);
    StateHarness::setPlainValue (instrument.processor, "arpon", 1.0f);
    instrument.moment ({}, 0.5);
    StateHarness::setPlainValue (instrument.processor, "arpon", 0.0f);
    // The pedal, still down, holds a key released after the switch, until it lifts.
    EXPECT_EQ (sounding (instrument.moment ({ 64, -64 }, 0.3), { 60, 64 }), (std::set<int> { 64 }));
    EXPECT_EQ (sounding (instrument.moment ({ -pedal }, 0.3), { 60, 64 }), (std::set<int> {}));
    EXPECT_EQ (instrument.processor.countActiveVoices(), 0);
}
