#include "AudioMeasure.h"
#include "StateHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// One live instance prepared again at each new rate, as a host does when the session's rate changes:
// the pitch, the envelope's times, the arpeggio's grid and the meter are right from the first block.
namespace
{
constexpr int blockSize = 512;

struct Transport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (true);
        return info;
    }

    double ppq = 0.0;
};

// Renders seconds of channel 0 from a transport at position 0: key A4 pressed at once and let go at
// offSeconds.
std::vector<float> play (NimboProcessor& processor, double rate, double seconds, double offSeconds)
{
    Transport transport;
    processor.setPlayHead (&transport);
    std::vector<float> out;
    juce::AudioBuffer<float> block (2, blockSize);
    const auto off = (int) std::lround (offSeconds * rate);
    for (int start = 0; start < (int) (seconds * rate); start += blockSize)
    {
        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 40), 0);
        if (off >= start && off < start + blockSize)
            midi.addEvent (juce::MidiMessage::noteOff (1, 69), off - start);
        processor.processBlock (block, midi);
        if (start == 0)
        {
            EXPECT_EQ (processor.meterLevels.output.load(), block.getMagnitude (0, blockSize)) << "the meter's reading";
        }
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        transport.ppq += blockSize / rate * 2.0;
    }
    processor.setPlayHead (nullptr);
    return out;
}

// Seconds from the note-off until the level (peak over a 5 ms window) falls under half its level just
// before, to the millisecond.
double releaseSeconds (const std::vector<float>& out, double rate, double offSeconds)
{
    const auto window = (int) (0.005 * rate);
    const auto off = (int) (offSeconds * rate);
    const auto before = AudioMeasure::peak (out.data(), off - window, off);
    for (auto i = off; i + window < (int) out.size(); i += window / 5)
        if (AudioMeasure::peak (out.data(), i, i + window) < 0.5f * before)
            return (i + window - off) / rate;
    return -1.0;
}

// Sample positions where sound starts after at least 10 ms of silence.
std::vector<int> onsets (const std::vector<float>& out, double rate)
{
    std::vector<int> found;
    int quiet = 0;
    for (int i = 0; i < (int) out.size(); ++i)
    {
        if (std::abs (out[(size_t) i]) > 1.0e-4f)
        {
            if (found.empty() || quiet > (int) (0.01 * rate))
                found.push_back (i);
            quiet = 0;
        }
        else
            ++quiet;
    }
    return found;
}
} // namespace

TEST (SampleRateChange, ALiveInstanceIsRightAtEveryNewRate)
{
    for (const auto quality : { NimboProcessor::Quality::standard, NimboProcessor::Quality::high })
    {
        NimboProcessor processor;
        processor.setQuality (quality);
        for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f }, { "cutoff", 20000.0f }, { "drive", 0.0f },
                                  { "envamt", 0.0f }, { "aatk", 0.001f }, { "asus", 1.0f }, { "arel", 0.2f }, { "arpgate", 0.5f } })
            StateHarness::setPlainValue (processor, id, value);

        for (const auto rate : { 44100.0, 96000.0, 48000.0 })
        {
            SCOPED_TRACE (juce::String (rate) + (quality == NimboProcessor::Quality::high ? " Hz, high quality" : " Hz"));
            processor.prepareToPlay (rate, blockSize);

            StateHarness::setPlainValue (processor, "arpon", 0.0f);
            const auto note = play (processor, rate, 1.0, 0.5);
            EXPECT_NEAR (AudioMeasure::zeroCrossingFrequency (note.data(), (int) (0.1 * rate), (int) (0.5 * rate), rate), 440.0, 0.22);
            // A straight line down over 200 ms passes half at 100 ms.
            EXPECT_NEAR (releaseSeconds (note, rate, 0.5), 0.1, 0.005);

            // The arpeggio's sixteenths at 120 BPM start on the transport's grid: at the first sample on
            // or after each line, which the oversampler's filters delay by a few samples.
            StateHarness::setPlainValue (processor, "arpon", 1.0f);
            StateHarness::setPlainValue (processor, "arel", 0.01f);
            const auto steps = onsets (play (processor, rate, 1.0, 0.9), rate);
            StateHarness::setPlainValue (processor, "arel", 0.2f);
            ASSERT_EQ (steps.size(), 8u);
            for (size_t s = 0; s < steps.size(); ++s)
            {
                const auto late = steps[s] - (double) s * 0.125 * rate;
                EXPECT_TRUE (late >= 0.0 && late <= 6.0) << "step " << s << " " << late << " samples late";
            }
        }
    }
}
