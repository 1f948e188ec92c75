#include "MidiFileInput.h"

#include "RenderError.h"
#include "StandardMidiFile.h"
#include "files/FileGate.h"

#include <algorithm>
#include <array>

namespace MidiFileInput
{
namespace
{
    // Far more than an hour of dense playing takes.
    constexpr juce::int64 maxBytes = 64 << 20;

    [[noreturn]] void fail (const juce::File& file, const juce::String& problem)
    {
        throw RenderError (RenderError::badMidi, (file.getFullPathName() + ": " + problem).toStdString());
    }

    // Ticks per quarter note, or for a time-code file ticks per second read as quarter notes at 120 BPM.
    double ticksPerQuarter (const juce::File& file, short timeFormat)
    {
        if (timeFormat > 0)
            return timeFormat;
        if (timeFormat == 0)
            fail (file, "has no time division");
        const auto framesPerSecond = -(timeFormat >> 8);
        const auto ticksPerFrame = timeFormat & 0xff;
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
            fail (file, "has a time code of " + juce::String (framesPerSecond) + " frames a second; only 24, 25, 29 and 30 exist");
        if (ticksPerFrame == 0)
            fail (file, "has a time code of no ticks a frame");
        return framesPerSecond * ticksPerFrame / 2.0;
    }
} // namespace

NotePlan load (const juce::File& file)
{
    if (! file.exists())
        fail (file, "no such MIDI file");
    const auto bytes = FileGate::read (file, maxBytes, "is larger than 64 MB, more than any MIDI file to render needs");
    if (bytes.error.isNotEmpty())
        fail (file, bytes.error);

    auto midi = StandardMidiFile::read (bytes.bytes);
    if (midi.error.isNotEmpty())
        fail (file, midi.error);
    if (midi.type != 0 && midi.type != 1)
        fail (file, "is a type " + juce::String (midi.type) + " MIDI file; only types 0 and 1 can be played");
    const auto ticks = ticksPerQuarter (file, midi.timeFormat);

    // Every track merged in time in one sort; a key released and struck at one instant is released first.
    std::stable_sort (midi.messages.begin(), midi.messages.end(), [] (const auto& a, const auto& b)
                      { return a.tick < b.tick || (a.tick == b.tick && a.message.isNoteOff() && ! b.message.isNoteOff()); });

    std::vector<TempoMap::Change> changes;
    NotePlan plan { {}, TempoMap(), file.getFileName() };
    std::array<bool, 16 * 128> held {};
    for (auto& [tick, message] : midi.messages)
    {
        const auto ppq = (double) tick / ticks;
        if (message.isTempoMetaEvent())
        {
            if (midi.timeFormat > 0 && message.getTempoSecondsPerQuarterNote() > 0.0)
                changes.push_back ({ ppq, 60.0 / message.getTempoSecondsPerQuarterNote() });
            continue;
        }
        // A key struck again while it sounds is released first, so every note-on has a note-off of its own.
        if (message.isNoteOn() || message.isNoteOff())
        {
            auto& keyHeld = held[(size_t) ((message.getChannel() - 1) * 128 + message.getNoteNumber())];
            if (message.isNoteOn() && keyHeld)
                plan.events.addEvent (juce::MidiMessage::noteOff (message.getChannel(), message.getNoteNumber()), ppq);
            keyHeld = message.isNoteOn();
        }
        // In time order, so each event is added at the end.
        message.setTimeStamp (ppq);
        plan.events.addEvent (message);
    }

    bool hasNotes = false;
    for (const auto* holder : plan.events)
        hasNotes = hasNotes || holder->message.isNoteOn();
    if (! hasNotes)
        fail (file, "has no notes to play");

    plan.tempo = TempoMap (std::move (changes));
    return plan;
}
} // namespace MidiFileInput
