#include "AudioMeasure.h"
#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

using namespace VoiceRigs;

namespace
{
double cents (double ratio) { return 1200.0 * std::log2 (ratio); }
double decibels (double level) { return 20.0 * std::log10 (level); }

// A controller message on a channel: the pitch wheel, CC 1 and 33, channel pressure, or aftertouch on
// the probe key.
enum class Control { wheel, modWheel, modWheelFine, pressure, keyPressure, timbre };

juce::MidiMessage message (Control control, int channel, int value, int note)
{
    switch (control)
    {
        case Control::wheel: return juce::MidiMessage::pitchWheel (channel, value);
        case Control::modWheel: return juce::MidiMessage::controllerEvent (channel, 1, value);
        case Control::modWheelFine: return juce::MidiMessage::controllerEvent (channel, 33, value);
        case Control::pressure: return juce::MidiMessage::channelPressureChange (channel, value);
        case Control::keyPressure: return juce::MidiMessage::aftertouchChange (channel, note, value);
        case Control::timbre: return juce::MidiMessage::controllerEvent (channel, 74, value);
    }
    return {};
}

struct Move
{
    Control control;
    int value;
    int channel = 1;
};

// A note on channel 1 after (or, for aftertouch, with) the controllers' moves.
juce::AudioBuffer<float> playAfter (VoiceRig& rig, int note, int numSamples, const std::vector<Move>& moves,
                                    juce::uint8 velocity = 127)
{
    juce::MidiBuffer midi;
    for (const auto& m : moves)
        if (m.control != Control::keyPressure)
            midi.addEvent (message (m.control, m.channel, m.value, note), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);
    for (const auto& m : moves)
        if (m.control == Control::keyPressure)
            midi.addEvent (message (m.control, m.channel, m.value, note), 0);
    return rig.render (numSamples, midi);
}

// The filter's movement is read from the level of a 1760 Hz sine through a gentle low-pass at 55 Hz,
// against notes whose cutoff is moved by hand a quarter octave at a time.
constexpr int probeNote = 93;
constexpr double probeHz = 1760.0;
constexpr float probeCutoff = 55.0f;

double probeLevel (const juce::AudioBuffer<float>& out)
{
    return AudioMeasure::toneAmplitude (out.getReadPointer (0), (int) (0.1 * rate), (int) (0.3 * rate), probeHz, rate);
}

void probePatch (VoiceRig& rig) { rig.set ({ { "cutoff", probeCutoff }, { "reso", 0.0f } }); }

double octavesMoved (double level, juce::uint8 velocity)
{
    const auto reference = [velocity] (double octaves)
    {
        VoiceRig rig;
        probePatch (rig);
        rig.set ("cutoff", probeCutoff * (float) std::exp2 (octaves));
        return decibels (probeLevel (playAfter (rig, probeNote, (int) (0.3 * rate), {}, velocity)));
    };

    const auto target = decibels (level);
    auto below = reference (0.0);
    if (target <= below)
        return 0.0;
    for (double octaves = 0.25; octaves <= 5.0; octaves += 0.25)
    {
        const auto above = reference (octaves);
        if (target <= above)
            return octaves - 0.25 + 0.25 * (target - below) / (above - below);
        below = above;
    }
    return 99.0;
}
} // namespace

TEST (PlayingControls, BendRangeSetsTheWheelsReach)
{
    const struct { float range; int wheel; double semitones; } cases[] = {
        { 12.0f, 16383, 12.0 }, { 12.0f, 0, -12.0 }, { 24.0f, 16383, 24.0 }, { 1.0f, 0, -1.0 }, { 7.0f, 12288, 3.5 },
        { 2.0f, 16383, 2.0 }, // the default, as the wheel always reached
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.set ("bendrange", c.range);
        const auto out = playAfter (rig, 57, (int) rate, { { Control::wheel, c.wheel } });
        const auto measured = AudioMeasure::zeroCrossingFrequency (out.getReadPointer (0), 4410, (int) rate, rate);
        const auto error = cents (measured / 220.0) - 100.0 * c.semitones;
        std::cout << "[ bend     ] range " << c.range << ", wheel " << c.wheel << ": " << error << " cents off\n";
        EXPECT_LT (std::abs (error), 1.0) << c.range << " " << c.wheel;
    }
}

// Velocity, pressure and timbre open the filter by up to four octaves; a channel's pressure and timbre
// reach only its notes.
TEST (PlayingControls, VelocityPressureAndTimbreOpenTheFilter)
{
    const struct { const char* amount; float value; juce::uint8 velocity; std::vector<Move> moves; double octaves; } cases[] = {
        { "velcut", 1.0f, 127, {}, 4.0 },
        { "velcut", 0.5f, 127, {}, 2.0 },
        { "velcut", 1.0f, 64, {}, 4.0 * 64.0 / 127.0 },
        { "velcut", 0.0f, 127, {}, 0.0 },
        { "atcut", 1.0f, 100, { { Control::pressure, 127 } }, 4.0 },
        { "atcut", 1.0f, 100, { { Control::pressure, 64 } }, 4.0 * 64.0 / 127.0 },
        { "atcut", 0.5f, 100, { { Control::keyPressure, 127 } }, 2.0 },
        { "atcut", 1.0f, 100, { { Control::pressure, 127, 2 } }, 0.0 },
        { "atcut", 0.0f, 100, { { Control::pressure, 127 }, { Control::keyPressure, 127 } }, 0.0 },
        { "tmbcut", 1.0f, 100, { { Control::timbre, 127 } }, 4.0 },
        { "tmbcut", 0.5f, 100, { { Control::timbre, 64 } }, 2.0 * 64.0 / 127.0 },
        { "tmbcut", 1.0f, 100, { { Control::timbre, 127, 2 } }, 0.0 },
        { "tmbcut", 0.0f, 100, { { Control::timbre, 127 } }, 0.0 },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        probePatch (rig);
        rig.set (c.amount, c.value);
        const auto level = probeLevel (playAfter (rig, probeNote, (int) (0.3 * rate), c.moves, c.velocity));
        const auto moved = octavesMoved (level, c.velocity);
        std::cout << "[ cutoff   ] " << c.amount << " " << c.value << ", velocity " << (int) c.velocity << ": moved "
                  << moved << " octaves (expected " << c.octaves << ")\n";
        EXPECT_NEAR (moved, c.octaves, 0.02) << c.amount << " " << c.value;
    }
}

// The mod wheel's vibrato: 5.5 Hz, half a semitone either way at full wheel and amount.
TEST (PlayingControls, ModWheelAddsVibrato)
{
    const struct { float amount; std::vector<Move> moves; double depthCents; } cases[] = {
        { 1.0f, { { Control::modWheel, 127 } }, 50.0 },
        { 0.5f, { { Control::modWheel, 127 } }, 25.0 },
        { 1.0f, { { Control::modWheel, 64 } }, 50.0 * 64.0 / 127.0 },
        { 1.0f, { { Control::modWheel, 64 }, { Control::modWheelFine, 64 } }, 50.0 * 64.5 / 127.0 },
        { 1.0f, { { Control::modWheel, 127 }, { Control::modWheelFine, 127 } }, 50.0 },
        { 1.0f, { { Control::modWheel, 127, 2 } }, 0.0 },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.set ("mwvib", c.amount);
        const auto out = playAfter (rig, 69, (int) (1.2 * rate), c.moves);
        const auto* left = out.getReadPointer (0);

        // Each cycle's own frequency, from one rising zero crossing to the next.
        std::vector<double> crossings;
        for (int i = (int) (0.05 * rate); i < out.getNumSamples(); ++i)
            if (left[i - 1] < 0.0f && left[i] >= 0.0f)
                crossings.push_back (i - 1 + left[i - 1] / (double) (left[i - 1] - left[i]));
        double highest = -1.0e9, lowest = 1.0e9;
        std::vector<double> upward; // where the pitch passes 440 Hz going up, in samples
        double previous = 0.0;
        for (size_t k = 1; k < crossings.size(); ++k)
        {
            const auto deviation = cents (rate / (crossings[k] - crossings[k - 1]) / 440.0);
            highest = std::max (highest, deviation);
            lowest = std::min (lowest, deviation);
            if (k > 1 && previous < 0.0 && deviation >= 0.0)
                upward.push_back (crossings[k]);
            previous = deviation;
        }
        std::cout << "[ vibrato  ] amount " << c.amount << ": +" << highest << " / " << lowest << " cents (expected "
                  << c.depthCents << ")\n";
        EXPECT_NEAR (highest, c.depthCents, 0.1);
        EXPECT_NEAR (lowest, -c.depthCents, 0.1);
        if (c.depthCents > 0.0)
        {
            ASSERT_GE (upward.size(), 3u);
            EXPECT_NEAR ((double) (upward.size() - 1) * rate / (upward.back() - upward.front()), 5.5, 0.02);
        }
    }

    // At amount 0 a moved wheel changes nothing at all.
    VoiceRig still, moved;
    EXPECT_EQ (AudioMeasure::largestDifference (playAfter (still, 69, 22050, {}),
                                                playAfter (moved, 69, 22050, { { Control::modWheel, 127 } })), 0.0f);
}

// Pressure swept up and down faster than the smoothing: the filtered tone's level (which follows the
// cutoff at 48 dB across the four octaves) moves no faster than a full sweep in 20 ms allows.
TEST (PlayingControls, AFastPressureSweepMovesTheCutoffSmoothly)
{
    constexpr double rampSeconds = 0.02;
    constexpr int window = 64;

    VoiceRig rig;
    rig.set ({ { "cutoff", 20.0f }, { "reso", 0.0f }, { "atcut", 1.0f } });
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 96, (juce::uint8) 127), 0);
    const auto sweepStart = (int) (0.1 * rate);
    for (int step = 0; step <= 8; ++step)
    {
        const auto value = std::min (127, step * 16);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, value), sweepStart + 32 * step);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, 127 - value), sweepStart + (int) (0.05 * rate) + 32 * step);
    }
    const auto out = rig.render ((int) (0.2 * rate), midi);

    const auto hz = 440.0 * std::pow (2.0, 27.0 / 12.0);
    std::vector<double> levels;
    for (int start = (int) (0.08 * rate); start + window <= out.getNumSamples(); start += window)
        levels.push_back (decibels (AudioMeasure::toneAmplitude (out.getReadPointer (0), start, start + window, hz, rate)));

    double largestStep = 0.0;
    for (size_t k = 1; k < levels.size(); ++k)
        largestStep = std::max (largestStep, std::abs (levels[k] - levels[k - 1]));
    const auto highest = *std::max_element (levels.begin(), levels.end());
    const auto lowest = *std::min_element (levels.begin(), levels.end());
    const auto allowed = 48.16 * window / (rampSeconds * rate);
    std::cout << "[ sweep    ] level moved " << highest - lowest << " dB, largest step " << largestStep << " dB per "
              << window << " samples (the smoothing allows " << allowed << ")\n";

    EXPECT_GT (highest - lowest, 40.0) << "the sweep reached the top";
    EXPECT_LT (largestStep, allowed * 1.1);
}

// Timbre moves both oscillators' morph up by the amount's share of its travel, and no further than the
// morph's end: a sine slid halfway at amount two thirds is the triangle, at full amount from 0.9 the square.
TEST (PlayingControls, TimbreMovesTheMorphWithinItsRange)
{
    const struct { float morph, amount; int timbre; float sameAs; } cases[] = {
        { 0.0f, 2.0f / 3.0f, 127, 2.0f / 3.0f },
        { 0.0f, 1.0f, 64, 64.0f / 127.0f },
        { 0.9f, 1.0f, 127, 1.0f },
        { 0.5f, 0.0f, 127, 0.5f },
    };
    for (const auto& c : cases)
    {
        VoiceRig slid, reference;
        slid.set ({ { "morph1", c.morph }, { "tmbmorph", c.amount } });
        reference.set ("morph1", c.sameAs);
        const auto heard = playAfter (slid, 57, 8192, { { Control::timbre, c.timbre } });
        const auto expected = playAfter (reference, 57, 8192, {});
        EXPECT_LT (AudioMeasure::largestDifference (heard, expected), 1.0e-5f) << c.morph << " " << c.amount;
    }
}

// Under MPE the master channel's mod wheel reaches the notes of every member channel as their own
// wheel would, and a member channel's wheel only its own notes.
TEST (PlayingControls, UnderMpeTheMasterChannelsModWheelReachesEveryNote)
{
    const auto play = [] (int wheelChannel)
    {
        VoiceRig rig;
        rig.set ("mwvib", 1.0f);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 101, 0), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 100, 6), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 6, 15), 0);
        if (wheelChannel > 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (wheelChannel, 1, 127), 0);
        midi.addEvent (juce::MidiMessage::noteOn (2, 69, (juce::uint8) 100), 0);
        return rig.render (22050, midi);
    };
    const auto fromMaster = play (1), fromItsOwnChannel = play (2), fromAnotherMember = play (3), still = play (0);
    EXPECT_EQ (AudioMeasure::largestDifference (fromMaster, fromItsOwnChannel), 0.0f);
    EXPECT_EQ (AudioMeasure::largestDifference (fromAnotherMember, still), 0.0f);
    EXPECT_GT (AudioMeasure::largestDifference (fromMaster, still), 0.1f);
}

// A sudden slide with TMB>MRPH sweeps the wave from sine to triangle along the controllers' 20 ms ramp:
// no sample steps further than the steeper of the two waves' own steps, where switching the shape in
// one go mid-cycle would step several times as far.
TEST (PlayingControls, ASuddenSlideMovesTheMorphWithoutAClick)
{
    const auto steepest = [] (float morph, int timbre)
    {
        VoiceRig rig;
        rig.set ({ { "morph1", morph }, { "tmbmorph", 1.0f / 3.0f } });
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 127), 0);
        if (timbre >= 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, timbre), 4410);
        const auto out = rig.render (8820, midi);
        return AudioMeasure::largestStep (out.getReadPointer (0), 2205, 8820);
    };
    const auto sine = steepest (0.0f, -1), triangle = steepest (1.0f / 3.0f, -1), slid = steepest (0.0f, 127);
    std::cout << "[ slide    ] largest step " << slid << " (sine " << sine << ", triangle " << triangle << ")\n";
    EXPECT_LT (slid, 1.05f * std::max (sine, triangle));
}
