#include "NimboProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{
// The loudest sample the output stage can produce: the mean of tanh minus tanh(0.3) stays within
// 1 + tanh(0.3), 1 / tanh(k) is largest at k = 1, and the volume tops out at +6 dB.
// After it the effects may raise it further: the equaliser's three bands at +12 dB each where they
// overlap, and the phaser's feedback at 0.9 resonating up to ten times. A loop that ran away would
// still pass this in a second.
const float outputBound = (float) ((1.0 + std::tanh (0.3)) / std::tanh (1.0) * std::pow (10.0, 6.0 / 20.0)
                                   * std::pow (10.0, 36.0 / 20.0) * 10.0);

struct ScriptedTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }

    bool present = false, playing = false;
    double bpm = 120.0, ppq = 0.0;
};

// A player who does the worst a host and a musician can do, from a fixed seed.
struct WildPlayer
{
    explicit WildPlayer (NimboProcessor& p) : processor (p) {}

    void fillBlock (juce::MidiBuffer& midi, int numSamples)
    {
        const auto position = [&] { return numSamples > 0 ? random.nextInt (numSamples) : 0; };
        const auto events = random.nextInt (6);
        for (int e = 0; e < events; ++e)
        {
            const auto channel = 1 + random.nextInt (16);
            switch (random.nextInt (12))
            {
                case 0: case 1: case 2:
                    midi.addEvent (juce::MidiMessage::noteOn (channel, random.nextInt (128), (juce::uint8) random.nextInt (128)), position());
                    ++notes;
                    break;
                case 3: case 4:
                    midi.addEvent (juce::MidiMessage::noteOff (channel, random.nextInt (128)), position());
                    break;
                case 5:
                    midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextBool() ? 0 : 16383), position());
                    break;
                case 6:
                    if (random.nextInt (20) == 0)
                        for (int note = 0; note < 128; ++note, ++notes)
                            midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 127), 0);
                    break;
                case 7:
                    if (random.nextInt (10) == 0)
                        midi.addEvent (juce::MidiMessage::allNotesOff (channel), position());
                    break;
                case 8:
                {
                    const juce::uint8 junk[] = { (juce::uint8) (0x80 | random.nextInt (128)), (juce::uint8) random.nextInt (256),
                                                 (juce::uint8) random.nextInt (256) };
                    midi.addEvent (junk, 1 + random.nextInt (3), position());
                    break;
                }
                case 9:
                    midi.addEvent (juce::MidiMessage::midiClock(), position());
                    midi.addEvent (juce::MidiMessage::createSysExMessage ("nimbo", 5), position());
                    break;
                case 10:
                {
                    const auto value = random.nextInt (128);
                    const juce::MidiMessage moves[] = { juce::MidiMessage::controllerEvent (channel, random.nextInt (128), value),
                                                        juce::MidiMessage::channelPressureChange (channel, value),
                                                        juce::MidiMessage::aftertouchChange (channel, random.nextInt (128), value) };
                    midi.addEvent (moves[random.nextInt (3)], position());
                    break;
                }
                default:
                    jumpParameter();
                    break;
            }
        }
    }

    // Parameters leap between their extremes, as raw automation can.
    void jumpParameter()
    {
        const auto& parameters = processor.getParameters();
        auto* parameter = parameters[random.nextInt (parameters.size())];
        parameter->setValueNotifyingHost (random.nextBool() ? 0.0f : (random.nextBool() ? 1.0f : random.nextFloat()));
    }

    NimboProcessor& processor;
    juce::Random random { 20261212 };
    juce::int64 notes = 0;
};
} // namespace

TEST (Soak, MinutesOfWildPlayingStayFiniteBoundedAndEndSilent)
{
    NimboProcessor processor;
    ScriptedTransport transport;
    processor.setPlayHead (&transport);
    WildPlayer player (processor);

    const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    double rate = 44100.0;
    processor.prepareToPlay (rate, 4096);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::int64 blocks = 0;
    double seconds = 0.0;
    float loudest = 0.0f;

    auto renderBlock = [&] (int numSamples, juce::MidiBuffer& midi)
    {
        buffer.setSize (2, numSamples, false, false, true);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto sample = buffer.getSample (c, i);
                ASSERT_TRUE (std::isfinite (sample)) << "block " << blocks;
                ASSERT_LE (std::abs (sample), outputBound) << "block " << blocks;
                loudest = std::max (loudest, std::abs (sample));
            }
        ++blocks;
        seconds += numSamples / rate;
        transport.ppq += numSamples / rate * transport.bpm / 60.0;
    };

    while (seconds < 240.0)
    {
        if (player.random.nextInt (400) == 0)
        {
            rate = rates[player.random.nextInt (6)];
            processor.prepareToPlay (rate, 4096);
        }
        if (player.random.nextInt (100) == 0)
        {
            transport.present = player.random.nextBool();
            transport.playing = player.random.nextBool();
            transport.bpm = 40.0 + player.random.nextInt (200);
            transport.ppq = player.random.nextInt (64);
        }
        if (player.random.nextInt (150) == 0)
            processor.apvts.getParameter ("arpon")->setValueNotifyingHost (player.random.nextBool() ? 1.0f : 0.0f);

        const auto numSamples = player.random.nextInt (8) == 0 ? 0 : 1 + player.random.nextInt (4096);
        juce::MidiBuffer midi;
        player.fillBlock (midi, numSamples);
        renderBlock (numSamples, midi);
        if (HasFatalFailure())
            return;
    }

    // Everything off, the effects too, then the longest release: silence, and not one voice left,
    // with the arpeggiator still on and keys still held in its list.
    for (const auto* effect : { "eqon", "choruson", "phaseron", "delayon", "reverbon" })
        processor.apvts.getParameter (effect)->setValueNotifyingHost (0.0f);
    processor.apvts.getParameter ("arpon")->setValueNotifyingHost (1.0f);
    juce::MidiBuffer held;
    held.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), 0);
    renderBlock (512, held);
    juce::MidiBuffer allOff;
    for (int channel = 1; channel <= 16; ++channel)
        allOff.addEvent (juce::MidiMessage::allNotesOff (channel), 0);
    renderBlock (512, allOff);
    for (int block = 0; block < (int) (8.5 * rate / 1024); ++block)
    {
        juce::MidiBuffer none;
        renderBlock (1024, none);
    }
    EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
    EXPECT_EQ (processor.countActiveVoices(), 0);

    std::cout << "[ soak     ] " << blocks << " blocks, " << player.notes << " note-ons, " << seconds
              << " s of audio, loudest sample " << loudest << " (bound " << outputBound << ")\n";
    processor.setPlayHead (nullptr);
}
