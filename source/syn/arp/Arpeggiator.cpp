#include "Arpeggiator.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
namespace
{
constexpr int maxKeys = 256; // a malformed note byte can name up to 255
constexpr int maxOctaves = 4;
constexpr size_t outputBufferBytes = 8192; // room for several hundred events per block

// A truncated message is no note: its velocity byte is missing.
bool isNoteOn (const juce::MidiMessageMetadata& m)
{
    return m.numBytes >= 3 && (m.data[0] & 0xf0) == 0x90 && m.data[2] != 0;
}

bool isNoteOff (const juce::MidiMessageMetadata& m)
{
    return m.numBytes >= 3 && ((m.data[0] & 0xf0) == 0x80 || ((m.data[0] & 0xf0) == 0x90 && m.data[2] == 0));
}

// All notes off and all sound off, the panic a host sends on stop: no key stays held after it.
bool isAllNotesOff (const juce::MidiMessageMetadata& m)
{
    return m.numBytes >= 3 && (m.data[0] & 0xf0) == 0xb0 && (m.data[1] == 123 || m.data[1] == 120);
}

bool isSustainPedal (const juce::MidiMessageMetadata& m)
{
    return m.numBytes >= 3 && (m.data[0] & 0xf0) == 0xb0 && m.data[1] == 64;
}

// Copies without growing the host's buffer more than once: its storage is kept and reused.
void copyInto (juce::MidiBuffer& destination, const juce::MidiBuffer& source)
{
    destination.data.clearQuick();
    destination.data.addArray (source.data);
}
} // namespace

Arpeggiator::Arpeggiator()
{
    held.reserve (maxKeys);
    ordered.reserve (maxKeys);
    seq.reserve (maxKeys * maxOctaves);
    output.ensureSize (outputBufferBytes);
}

void Arpeggiator::process (juce::MidiBuffer& midi, double bpm, bool playing, double ppqPosition, int numSamples)
{
    // Where the synthesiser last heard the pedal stand, before this block's events.
    const auto pedalBefore = pedalDown;
    trackHeldKeys (midi);

    if (! enabled)
    {
        trackPassedThroughNotes (midi);

        // Nothing else would ever end the note we were playing when switched off, and the pedal held
        // meanwhile goes back to the synthesiser.
        if (wasEnabled && (currentNote >= 0 || pedalBefore.any()))
        {
            output.clear();
            if (currentNote >= 0)
                addNoteOff (0);
            addPedalEvents (pedalBefore, true);
            output.addEvents (midi, 0, -1, 0);
            copyInto (midi, output);
        }

        wasEnabled = false;
        return;
    }

    output.clear();

    if (! wasEnabled)
    {
        // The synthesiser lets go of the pedal first, or it would keep the notes ended here.
        addPedalEvents (pedalBefore, false);
        endPassedThroughNotes();
        gridStepTaken = false;
    }

    wasEnabled = true;

    for (const auto m : midi)
        if (! isNoteOn (m) && ! isNoteOff (m) && ! isSustainPedal (m))
            output.addEvent (m.data, m.numBytes, m.samplePosition);

    buildSeq();

    constexpr double divBeats[] = { 1.0, 0.5, 0.25, 0.125, 1.0 / 3.0, 1.0 / 6.0 };
    const auto tempo = bpm > 0.0 ? bpm : 120.0;
    const auto div = divBeats[(int) rate];
    const auto samplesPerStep = (60.0 / tempo) * div * sampleRate;
    const auto beatsPerSample = (tempo / 60.0) / sampleRate;

    for (int s = 0; s < numSamples; ++s)
    {
        bool step = false;

        if (playing)
        {
            const auto p = ((double) s / sampleRate) * (tempo / 60.0) + ppqPosition;
            const auto g = (juce::int64) std::floor (p / div);

            // Until its first grid step since being switched on, a step needs a grid line at this
            // sample or since the one before: a start at position 0 plays at once, one inside a cell waits.
            const auto reachedLine = p - (double) g * div < beatsPerSample;

            if (gridStepTaken ? g != lastGridStep : reachedLine)
            {
                lastGridStep = g;
                gridStepTaken = true;
                step = true;
            }
        }
        else if (samplesToNextStep <= 0.0)
        {
            // Keeping the fraction of a step in the countdown stops the clock drifting across blocks.
            samplesToNextStep += samplesPerStep - 1.0;
            step = true;
        }
        else
        {
            samplesToNextStep -= 1.0;
        }

        if (step)
            startStep (s, samplesPerStep);

        if (currentNote >= 0)
        {
            const auto count = gateSamplesLeft;
            gateSamplesLeft = count - 1;

            if (count <= 1)
                addNoteOff (s);
        }
    }

    copyInto (midi, output);
}

void Arpeggiator::buildSeq()
{
    seq.clear();
    ordered.assign (held.begin(), held.end());

    if (mode != Mode::asPlayed)
        std::sort (ordered.begin(), ordered.end(), [] (const Note& a, const Note& b) { return a.number < b.number; });

    for (int o = 0; o < octaves; ++o)
        for (const auto& note : ordered)
            seq.push_back ({ note.number + 12 * o, note.velocity, false, note.channel });
}

void Arpeggiator::trackHeldKeys (const juce::MidiBuffer& midi)
{
    for (const auto m : midi)
    {
        if (isNoteOn (m))
        {
            const int number = m.data[1];
            const auto channel = (m.data[0] & 0x0f) + 1;
            const auto existing = std::find_if (held.begin(), held.end(), [number] (const Note& n) { return n.number == number; });

            if (existing != held.end())
                *existing = { number, (int) m.data[2], false, channel };
            else
                held.push_back ({ number, (int) m.data[2], false, channel });
        }
        else if (isNoteOff (m))
        {
            const int number = m.data[1];

            if (pedalDown.any())
            {
                for (auto& note : held)
                    if (note.number == number)
                        note.sustained = true;
            }
            else
            {
                held.erase (std::remove_if (held.begin(), held.end(), [number] (const Note& n) { return n.number == number; }),
                            held.end());
            }
        }
        else if (isSustainPedal (m))
        {
            pedalMoved (m.data[0] & 0x0f, m.data[2] >= 64);
        }
        else if (isAllNotesOff (m))
        {
            held.clear();
        }
    }
}

void Arpeggiator::pedalMoved (int channel, bool down)
{
    pedalDown[(size_t) channel] = down;

    if (pedalDown.none())
        held.erase (std::remove_if (held.begin(), held.end(), [] (const Note& n) { return n.sustained; }), held.end());
}

void Arpeggiator::addPedalEvents (std::bitset<16> channels, bool down)
{
    for (size_t channel = 0; channel < channels.size(); ++channel)
    {
        if (channels[channel])
        {
            const juce::uint8 bytes[] = { (juce::uint8) (0xb0 | channel), 64, (juce::uint8) (down ? 127 : 0) };
            output.addEvent (bytes, 3, 0);
        }
    }
}

void Arpeggiator::trackPassedThroughNotes (const juce::MidiBuffer& midi)
{
    for (const auto m : midi)
    {
        if (isAllNotesOff (m))
            passedThrough[(size_t) (m.data[0] & 0x0f)].reset();

        if ((! isNoteOn (m) && ! isNoteOff (m)) || m.data[1] > 127)
            continue;

        passedThrough[(size_t) (m.data[0] & 0x0f)][m.data[1]] = isNoteOn (m);
    }
}

void Arpeggiator::endPassedThroughNotes()
{
    for (size_t channel = 0; channel < passedThrough.size(); ++channel)
    {
        for (size_t number = 0; number < 128; ++number)
        {
            if (passedThrough[channel][number])
            {
                const juce::uint8 bytes[] = { (juce::uint8) (0x80 | channel), (juce::uint8) number, 0 };
                output.addEvent (bytes, 3, 0);
            }
        }

        passedThrough[channel].reset();
    }
}

int Arpeggiator::nextIndex (int n)
{
    int index = 0;

    switch (mode)
    {
        case Mode::down:
            index = n - 1 - (stepCounter % n);
            ++stepCounter;
            break;

        case Mode::upDown:
        {
            index = bouncePos;
            const auto next = bouncePos + bounceDir;

            if (next >= n - 1)
            {
                bouncePos = n - 1;
                bounceDir = -1;
            }
            else if (next <= 0)
            {
                bouncePos = 0;
                bounceDir = 1;
            }
            else
            {
                bouncePos = next;
            }
            break;
        }

        case Mode::random:
            rngState = rngState * 1664525u + 1013904223u;
            index = (int) ((rngState >> 16) % (juce::uint32) n);
            break;

        case Mode::up:
        case Mode::asPlayed: // on its unsorted sequence
            index = stepCounter % n;
            ++stepCounter;
            break;
    }

    // The sequence may have shrunk below the bounce position: play its last entry.
    return juce::jlimit (0, n - 1, index);
}

void Arpeggiator::startStep (int sample, double samplesPerStep)
{
    if (currentNote >= 0)
        addNoteOff (sample);

    if (seq.empty())
        return;

    const auto& note = seq[(size_t) nextIndex ((int) seq.size())];

    // An octave above the keyboard's top plays an octave lower, so the rhythm goes on.
    auto number = note.number;

    while (number > 127)
        number -= 12;

    currentChannel = keepChannels ? note.channel : 1;
    const juce::uint8 bytes[] = { (juce::uint8) (0x90 | (currentChannel - 1)), (juce::uint8) number,
                                  (juce::uint8) std::min (note.velocity, 127) };
    output.addEvent (bytes, 3, sample);
    currentNote = number;
    gateSamplesLeft = (int) std::max (1.0, (double) gate * samplesPerStep);
}

void Arpeggiator::addNoteOff (int sample)
{
    const juce::uint8 bytes[] = { (juce::uint8) (0x80 | (currentChannel - 1)), (juce::uint8) currentNote, 0 };
    output.addEvent (bytes, 3, sample);
    currentNote = -1;
}
} // namespace lum::syn
