#include "Renderer.h"

#include "ControllerTiming.h"
#include "ProgressBar.h"
#include "TransportPlayHead.h"

#include <cstring>
#include <ctime>

namespace Renderer
{
namespace
{
    constexpr double silenceToStopSeconds = 0.25; // after the notes, this much silence ends the render

    // The plan's events at sample positions; note-offs first at equal positions, so a note repeated
    // back to back is released before it starts again.
    std::vector<ControllerTiming::Event> scheduled (const NotePlan& plan, double sampleRate)
    {
        std::vector<ControllerTiming::Event> events;
        for (const auto* holder : plan.events)
        {
            const auto seconds = plan.tempo.secondsAt (holder->message.getTimeStamp());
            events.emplace_back ((juce::int64) std::llround (seconds * sampleRate), holder->message);
        }
        std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b)
                          { return a.first < b.first || (a.first == b.first && a.second.isNoteOff() && ! b.second.isNoteOff()); });
        ControllerTiming::separateRepeats (events);
        return events;
    }

    // MidiBuffer::addEvent seeks an event's place from the buffer's first event, so a block of many
    // events at one sample would cost the square of their number. The events come sorted, so each is
    // written at the end, in the layout addEvent writes: the sample, the size, the bytes.
    void appendInOrder (juce::MidiBuffer& midi, const juce::MidiMessage& message, int sample)
    {
        const auto size = (juce::uint16) message.getRawDataSize();
        const auto at = midi.data.size();
        midi.data.insertMultiple (at, 0, (int) (sizeof (juce::int32) + sizeof (juce::uint16) + size));
        auto* d = midi.data.begin() + at;
        juce::writeUnaligned<juce::int32> (d, sample);
        juce::writeUnaligned<juce::uint16> (d + sizeof (juce::int32), size);
        std::memcpy (d + sizeof (juce::int32) + sizeof (juce::uint16), message.getRawData(), size);
    }

    juce::int64 lastLoudSample (const juce::AudioBuffer<float>& block, int numSamples, juce::int64 blockStart)
    {
        for (int i = numSamples; --i >= 0;)
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                if (std::abs (block.getSample (ch, i)) >= silenceLevel)
                    return blockStart + i;
        return -1;
    }
} // namespace

Result render (HostedInstrument& instrument, const NotePlan& plan, double sampleRate, int blockSize, bool playing,
               std::optional<double> lengthSeconds, const juce::String& label)
{
    auto& plugin = instrument.plugin();
    const auto events = scheduled (plan, sampleRate);
    const auto notesEnd = events.empty() ? (juce::int64) 0 : events.back().first + 1;

    const auto fixedLength = lengthSeconds.has_value();
    const auto total = fixedLength ? (juce::int64) std::llround (*lengthSeconds * sampleRate)
                                   : notesEnd + (juce::int64) std::ceil (plugin.getTailLengthSeconds() * sampleRate);
    const auto silenceToStop = (juce::int64) (silenceToStopSeconds * sampleRate);

    TransportPlayHead playHead (plan.tempo, sampleRate, playing);
    plugin.setPlayHead (&playHead);
    // Once its sound is set, as a host starts a loaded project: the first note plays at that sound's level.
    plugin.prepareToPlay (sampleRate, blockSize);

    Result result;
    result.sampleRate = sampleRate;
    result.audio.setSize (instrument.numChannels(), (int) total);
    result.audio.clear();

    juce::AudioBuffer<float> block (instrument.numChannels(), blockSize);
    juce::MidiBuffer midi;
    ProgressBar progress (label);
    size_t next = 0;
    juce::int64 position = 0, lastLoud = -1;
    const auto cpuStart = std::clock();

    while (position < total)
    {
        // The host's block, cut where a controller falls inside it.
        const auto blockEnd = std::min (position - position % blockSize + blockSize, total);
        const auto n = (int) (ControllerTiming::pieceEnd (events, next, position, blockEnd) - position);
        midi.clear();
        for (; next < events.size() && events[next].first < position + n; ++next)
            appendInOrder (midi, events[next].second, (int) (events[next].first - position));

        playHead.moveTo (position);
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();
        plugin.processBlock (block, midi);

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            result.audio.copyFrom (ch, (int) position, block, ch, 0, n);

        lastLoud = std::max (lastLoud, lastLoudSample (block, n, position));
        position += n;
        progress.update ((double) position / (double) total);

        if (! fixedLength && position >= notesEnd && position - std::max (lastLoud, notesEnd) >= silenceToStop)
            break;
    }

    result.cpuSeconds = (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
    plugin.setPlayHead (nullptr);

    if (! fixedLength)
        result.audio.setSize (result.audio.getNumChannels(), (int) std::max (notesEnd, lastLoud + 1), true);
    return result;
}
} // namespace Renderer
