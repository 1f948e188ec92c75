#include "AudioMeasure.h"
#include "PluginHost.h"
#include "StateHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Automation as a host sends it through the built VST3, one value at the start of every block: a fast
// cutoff sweep must sound the same at any block size, with no step at the block edges nor within them.
namespace
{
constexpr double rate = 48000.0;

// A 110 Hz sine at resonance 0.8, undriven, the cutoff automated from 0.3 to 0.9 (of its host range,
// 290 Hz to 13.7 kHz) over a tenth of a second, or held at 0.6; channel 0 of the sweep.
std::vector<float> sweep (int blockSize, bool still = false)
{
    auto plugin = PluginHost::load (rate, blockSize);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (rate, blockSize);
    for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "unison", 1.0f }, { "o2level", 0.0f }, { "reso", 0.8f },
                              { "envamt", 0.0f }, { "lfo2cut", 0.0f }, { "velcut", 0.0f }, { "drive", 0.0f } })
        PluginHost::setParameter (*plugin, id, value);
    auto* cutoff = plugin->getParameters()[StateHarness::indexOf ("cutoff")];

    const auto start = (int) (0.2 * rate), length = (int) (0.1 * rate);
    std::vector<float> out;
    juce::AudioBuffer<float> block (2, blockSize);
    for (int done = 0; done < start + length; done += blockSize)
    {
        const auto progress = juce::jlimit (0.0, 1.0, (double) (done - start) / length);
        cutoff->setValueNotifyingHost (still ? 0.6f : (float) (0.3 + 0.6 * progress));
        juce::MidiBuffer midi;
        if (done == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 0);
        plugin->processBlock (block, midi);
        if (done >= start)
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
    }
    return out;
}
} // namespace

// The sine's own curvature peaks at 1.4 times its median; through a still filter it stays near that.
// A cutoff that steps, even every 32 samples, rings the resonance and roughly doubles the figure.
TEST (HostAutomation, ACutoffSweepHasNoStepsAtAnyBlockSize)
{
    const auto unswept = AudioMeasure::zipper (sweep (32, true));
    const auto reference = AudioMeasure::zipper (sweep (32));
    ASSERT_GT (unswept, 0.0);
    std::printf ("cutoff sweep, largest second difference over its median: %.1f at 32-sample blocks, %.1f held still\n",
                 reference, unswept);
    EXPECT_LE (reference, 1.5 * unswept);
    for (const auto blockSize : { 64, 256, 1024, 2048 })
    {
        const auto figure = AudioMeasure::zipper (sweep (blockSize));
        std::printf ("  %.1f at %d-sample blocks\n", figure, blockSize);
        EXPECT_LE (figure, 2.0 * reference) << blockSize << "-sample blocks";
        EXPECT_LE (figure, 1.5 * unswept) << blockSize << "-sample blocks";
    }
}
