#include "MpeScript.h"
#include "NimboProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

// A controller and a host at their worst under MPE, from a fixed seed: configuration messages with odd
// values on any channel, bend ranges out of reach, bends and pressure on channels outside the zone,
// the zone changed while notes sound, pedals, mono modes and the arpeggiator. Every note-on gets its
// note-off some time later: once they are all sent and the pedals are up, no voice may sound on.
TEST (MpeWildMidi, NoCrashNoNaNNoStuckNote)
{
    NimboProcessor processor;
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    processor.prepareToPlay (rate, blockSize);
    juce::Random random { 35350 };
    std::set<std::pair<int, int>> sounding; // channel, note
    juce::AudioBuffer<float> buffer (2, blockSize);

    const auto play = [&] (const juce::MidiBuffer& midi)
    {
        auto events = midi;
        processor.processBlock (buffer, events);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    };

    for (int block = 0; block < 4000; ++block)
    {
        MpeScript s (rate, 1);
        const auto channel = 1 + random.nextInt (16);
        switch (random.nextInt (14))
        {
            case 0: s.zone (random.nextBool() ? 1 : 16, random.nextInt (128)); break;
            case 1: s.rpn (channel, 0, random.nextInt (128)).cc (channel, 38, random.nextInt (128)); break;
            case 2: s.cc (channel, 38, random.nextInt (128)).rpn (channel, random.nextInt (16384), random.nextInt (128)); break;
            case 3: s.cc (channel, 6, random.nextInt (128)).cc (channel, 101, 0).cc (channel, 6, random.nextInt (128)); break;
            case 4: case 5:
            {
                const auto note = random.nextInt (128);
                s.bend (channel, random.nextInt (97) - 48, 48.0).on (channel, note);
                sounding.insert ({ channel, note });
                break;
            }
            case 6: case 7:
                if (! sounding.empty())
                {
                    auto it = sounding.begin();
                    std::advance (it, random.nextInt ((int) sounding.size()));
                    s.off (it->first, it->second);
                    sounding.erase (it);
                }
                break;
            case 8: s.send (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384))); break;
            case 9: s.pressure (channel, random.nextInt (128)).cc (channel, 74, random.nextInt (128)); break;
            case 10: s.cc (channel, 64, random.nextBool() ? 127 : 0).cc (channel, 1, random.nextInt (128)); break;
            case 11:
                processor.apvts.getParameter ("voicemode")->setValueNotifyingHost (random.nextFloat());
                processor.apvts.getParameter ("arpon")->setValueNotifyingHost (random.nextInt (8) == 0 ? 1.0f : 0.0f);
                break;
            case 12:
                processor.setMpeLayout ({ (MpeLayout::Mode) random.nextInt (3), 1 + random.nextInt (15), (float) random.nextInt (97) });
                break;
            default:
                processor.apvts.getParameter ("tmbcut")->setValueNotifyingHost (random.nextFloat());
                processor.apvts.getParameter ("tmbmorph")->setValueNotifyingHost (random.nextFloat());
                break;
        }
        play (s.midi);
        if (HasFatalFailure())
            return;
    }

    juce::MidiBuffer rest;
    for (int channel = 1; channel <= 16; ++channel)
        rest.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 0), 0);
    for (const auto& [channel, note] : sounding)
        rest.addEvent (juce::MidiMessage::noteOff (channel, note), 0);
    for (int at = 0; at < (int) (2.0 * rate); at += blockSize)
    {
        play (rest);
        rest.clear();
    }
    EXPECT_EQ (processor.countActiveVoices(), 0);
}
