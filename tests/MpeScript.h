#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

// A MIDI phrase written in seconds, as a player's controller sends it, each message spaced from the
// last by samplesPerMessage. Through the framework's VST3 hosting the spacing must be a whole block:
// it hands a plug-in each block's controllers at the block's start, one value per controller and
// channel, in an order of its own, where a DAW keeps their order and their sample positions.
struct MpeScript
{
    MpeScript (double sampleRate, int samplesPerMessage) : rate (sampleRate), spacing (samplesPerMessage) {}

    MpeScript& at (double seconds)
    {
        next = std::max (next, (int) std::lround (seconds * rate));
        return *this;
    }

    // The messages that follow are spaced by this many samples; 0 sends them in one instant, as a DAW
    // or a controller starting up sends a burst of controllers.
    MpeScript& spacedBy (int samples)
    {
        spacing = samples;
        return *this;
    }

    MpeScript& send (const juce::MidiMessage& message)
    {
        midi.addEvent (message, next);
        next += spacing;
        return *this;
    }

    // A registered parameter: its number, then its value's coarse part.
    MpeScript& rpn (int channel, int number, int coarse)
    {
        return send (juce::MidiMessage::controllerEvent (channel, 101, number >> 7))
            .send (juce::MidiMessage::controllerEvent (channel, 100, number & 127))
            .send (juce::MidiMessage::controllerEvent (channel, 6, coarse));
    }

    // The MPE configuration message: a zone of members on master channel 1 or 16 (0 members: off).
    MpeScript& zone (int masterChannel, int members) { return rpn (masterChannel, 6, members); }
    MpeScript& on (int channel, int note) { return send (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100)); }
    MpeScript& off (int channel, int note) { return send (juce::MidiMessage::noteOff (channel, note)); }
    // A bend in semitones over a range: 8192 at rest, 8192 / range a semitone.
    MpeScript& bend (int channel, double semitones, double range)
    {
        return send (juce::MidiMessage::pitchWheel (channel, juce::jlimit (0, 16383, (int) std::lround (8192.0 + semitones * 8192.0 / range))));
    }
    MpeScript& pressure (int channel, int value) { return send (juce::MidiMessage::channelPressureChange (channel, value)); }
    MpeScript& cc (int channel, int number, int value) { return send (juce::MidiMessage::controllerEvent (channel, number, value)); }

    double rate;
    int spacing;
    int next = 0;
    juce::MidiBuffer midi;
};
