#include "StandardMidiFile.h"

#include <optional>

namespace StandardMidiFile
{
namespace
{
// The bytes not yet read; every read checks that they hold what it takes.
struct Cursor
{
    const juce::uint8* at;
    const juce::uint8* end;

    size_t left() const { return (size_t) (end - at); }

    std::optional<juce::uint32> bigEndian (int bytes)
    {
        if (left() < (size_t) bytes)
            return std::nullopt;
        juce::uint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | *at++;
        return value;
    }

    // At most four bytes of seven bits each, as the format allows.
    std::optional<juce::uint32> variableLength()
    {
        juce::uint32 value = 0;
        for (int i = 0; i < 4 && at < end; ++i)
        {
            const auto byte = *at++;
            value = (value << 7) | (byte & 0x7fu);
            if ((byte & 0x80) == 0)
                return value;
        }
        return std::nullopt;
    }

    bool skip (size_t count)
    {
        if (left() < count)
            return false;
        at += count;
        return true;
    }
};

constexpr juce::uint32 chunkId (const char (&id)[5])
{
    return (juce::uint32) (juce::uint8) id[0] << 24 | (juce::uint32) (juce::uint8) id[1] << 16
         | (juce::uint32) (juce::uint8) id[2] << 8 | (juce::uint32) (juce::uint8) id[3];
}

// Returns false when the track's bytes are no sequence of events.
bool readTrack (Cursor track, std::vector<TimedMessage>& messages)
{
    juce::int64 tick = 0;
    juce::uint8 running = 0;
    while (track.left() > 0)
    {
        const auto delta = track.variableLength();
        if (! delta.has_value() || track.left() == 0)
            return false;
        tick += *delta;

        const auto first = *track.at;
        if (first == 0xff || first == 0xf0 || first == 0xf7)
        {
            ++track.at;
            const auto metaType = first == 0xff ? track.bigEndian (1) : std::optional<juce::uint32> (0);
            const auto length = track.variableLength();
            if (! metaType.has_value() || ! length.has_value() || track.left() < *length)
                return false;
            if (first == 0xff && *metaType == 0x2f)
                return true; // the end of the track: what follows is no part of it
            if (first == 0xff && *metaType == 0x51 && *length == 3)
                messages.push_back ({ tick, juce::MidiMessage::tempoMetaEvent ((int) (track.at[0] << 16 | track.at[1] << 8 | track.at[2])) });
            track.skip (*length);
            continue;
        }

        if ((first & 0x80) != 0)
        {
            // System common and real-time messages have no place in a file.
            if (first >= 0xf0)
                return false;
            running = first;
            ++track.at;
        }
        if (running == 0)
            return false;
        const auto dataBytes = juce::MidiMessage::getMessageLengthFromFirstByte (running) - 1;
        if (track.left() < (size_t) dataBytes)
            return false;
        juce::uint8 data[2] = {};
        for (int i = 0; i < dataBytes; ++i)
            if ((data[i] = *track.at++) >= 0x80)
                return false;
        messages.push_back ({ tick, juce::MidiMessage (running, data[0], data[1]) });
    }
    return true;
}
} // namespace

Contents read (const juce::MemoryBlock& bytes)
{
    const auto* start = static_cast<const juce::uint8*> (bytes.getData());
    Cursor file { start, start + bytes.getSize() };
    Contents contents;
    const auto damaged = [&contents]
    {
        contents.messages.clear();
        contents.error = "is damaged or not a standard MIDI file";
        return contents;
    };

    // A RIFF file (.rmi) carries the standard file in its data chunk.
    if (file.left() >= 20 && file.bigEndian (4) == chunkId ("RIFF") && file.skip (4) && file.bigEndian (4) == chunkId ("RMID")
        && file.bigEndian (4) == chunkId ("data"))
        file.skip (4);
    else
        file.at = start;

    const auto id = file.bigEndian (4);
    const auto headerLength = file.bigEndian (4);
    if (id != chunkId ("MThd") || ! headerLength.has_value() || *headerLength < 6 || file.left() < *headerLength)
        return damaged();
    Cursor header { file.at, file.at + *headerLength };
    file.skip (*headerLength);
    contents.type = (int) *header.bigEndian (2);
    const auto declaredTracks = *header.bigEndian (2);
    contents.timeFormat = (short) *header.bigEndian (2);

    juce::uint32 tracks = 0;
    // Fewer than eight bytes left hold no chunk: padding that some writers leave.
    while (file.left() >= 8)
    {
        const auto chunk = *file.bigEndian (4);
        const auto length = *file.bigEndian (4);
        if (file.left() < length)
            return damaged();
        // Chunks of any other kind are passed over, as the format asks of readers.
        if (chunk == chunkId ("MTrk"))
        {
            if (! readTrack ({ file.at, file.at + length }, contents.messages))
                return damaged();
            ++tracks;
        }
        file.skip (length);
    }
    if (tracks < declaredTracks || tracks == 0)
        return damaged();
    return contents;
}
} // namespace StandardMidiFile
