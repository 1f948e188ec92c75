#include "MidiFileInput.h"

#include "RenderError.h"

namespace MidiFileInput
{
namespace
{
    [[noreturn]] void fail (const juce::File& file, const juce::String& problem)
    {
        throw RenderError (RenderError::badMidi, (file.getFullPathName() + ": " + problem).toStdString());
    }

    // Ticks per quarter note, or for a time-code file ticks per second read as quarter notes at 120 BPM.
    double ticksPerQuarter (short timeFormat)
    {
        if (timeFormat > 0)
            return timeFormat;
        const auto framesPerSecond = -(timeFormat >> 8);
        const auto ticksPerFrame = timeFormat & 0xff;
        return framesPerSecond * ticksPerFrame / 2.0;
    }
} // namespace

NotePlan load (const juce::File& file)
{
    if (! file.existsAsFile())
        fail (file, "no such MIDI file");

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        fail (file, "cannot be read (" + stream.getStatus().getErrorMessage() + ")");

    juce::MidiFile midi;
    int fileType = -1;
    if (! midi.readFrom (stream, true, &fileType))
        fail (file, "is damaged or not a standard MIDI file");
    if (fileType != 0 && fileType != 1)
        fail (file, "is a type " + juce::String (fileType) + " MIDI file; only types 0 and 1 can be played");

    const auto timeFormat = midi.getTimeFormat();
    if (timeFormat == 0)
        fail (file, "has no time division");
    const auto ticks = ticksPerQuarter (timeFormat);

    std::vector<TempoMap::Change> changes;
    NotePlan plan { {}, TempoMap(), file.getFileName() };
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        for (const auto* holder : *midi.getTrack (t))
        {
            auto message = holder->message;
            const auto ppq = message.getTimeStamp() / ticks;
            if (message.isTempoMetaEvent())
            {
                if (timeFormat > 0 && message.getTempoSecondsPerQuarterNote() > 0.0)
                    changes.push_back ({ ppq, 60.0 / message.getTempoSecondsPerQuarterNote() });
            }
            else if (! message.isMetaEvent() && ! message.isSysEx())
            {
                message.setTimeStamp (ppq);
                plan.events.addEvent (message);
            }
        }
    }

    plan.events.sort();
    plan.events.updateMatchedPairs();
    bool hasNotes = false;
    for (const auto* holder : plan.events)
        hasNotes = hasNotes || holder->message.isNoteOn();
    if (! hasNotes)
        fail (file, "has no notes to play");

    plan.tempo = TempoMap (std::move (changes));
    return plan;
}
} // namespace MidiFileInput
