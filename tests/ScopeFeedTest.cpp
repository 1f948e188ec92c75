#include "EditorHarness.h"
#include "processor/ScopeFeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Left rises, right falls: their mean is a ramp at a quarter of the left's slope.
juce::AudioBuffer<float> ramps (int numSamples, int offset = 0)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        buffer.setSample (0, i, (float) (i + offset));
        buffer.setSample (1, i, -0.5f * (float) (i + offset));
    }
    return buffer;
}

// Consecutive blocks of one long ramp.
void pushRamps (ScopeFeed& feed, int blocks, int blockSize)
{
    for (int block = 0; block < blocks; ++block)
        feed.push (ramps (blockSize, blockSize * block), blockSize);
}

std::vector<float> pullAll (ScopeFeed& feed)
{
    std::vector<float> out (ScopeFeed::capacity * 2);
    out.resize ((size_t) feed.pull (out.data(), (int) out.size()));
    return out;
}
} // namespace

TEST (ScopeFeed, WritesNothingUntilOpenedAndAfterClosed)
{
    ScopeFeed feed;
    feed.push (ramps (256), 256);
    EXPECT_TRUE (pullAll (feed).empty());

    feed.open();
    feed.push (ramps (256), 256);
    feed.close();
    feed.push (ramps (256), 256);
    EXPECT_EQ (pullAll (feed).size(), 256u);
}

TEST (ScopeFeed, HandsOverTheChannelsMeanInOrder)
{
    ScopeFeed feed;
    feed.open();
    pushRamps (feed, 3, 100);

    const auto out = pullAll (feed);
    ASSERT_EQ (out.size(), 300u);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ (out[i], 0.25f * (float) i) << i;
}

// A reader that falls behind loses the newest samples; the writer never waits for it.
TEST (ScopeFeed, AFullRingDropsWhatDoesNotFit)
{
    ScopeFeed feed;
    feed.open();
    pushRamps (feed, 3, 4096);

    const auto out = pullAll (feed);
    ASSERT_EQ (out.size(), (size_t) ScopeFeed::capacity - 1);
    EXPECT_FLOAT_EQ (out.back(), 0.25f * (float) (ScopeFeed::capacity - 2));
}

TEST (ScopeFeed, ReopeningDropsWhatTheLastReaderLeft)
{
    ScopeFeed feed;
    feed.open();
    feed.push (ramps (256), 256);
    feed.close();
    feed.open();
    EXPECT_TRUE (pullAll (feed).empty());
}

// The processor feeds the scope only while an editor is open.
TEST (ScopeFeed, TheProcessorFeedsItWhileAnEditorIsOpen)
{
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;

    {
        auto editor = openAsHost (processor);
        processor.processBlock (audio, midi);
        EXPECT_EQ (pullAll (processor.scopeFeed).size(), 256u);
    }

    processor.processBlock (audio, midi);
    EXPECT_TRUE (pullAll (processor.scopeFeed).empty());
}
