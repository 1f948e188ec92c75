#include "AudioMeasure.h"
#include "LilvRun.h"
#include "NimboProcessor.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

// The LV2 as Ardour plays it: run through lilv (tests/lilv-host) with the transport in Ardour's terms (bar
// and beat in the bar, no song position in beats) sent only where it jumps, as the LV2 time extension
// allows, compared with the VST3 under a host that reports the position in every block.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 150;

// One block's transport: where a host with a continuous position puts its first sample.
struct BlockTransport
{
    juce::int64 frame;
    double ppq;
    float bpm;
    bool jumps; // transport start, locate or tempo change: the blocks a host must send time:Position in
};

// The transport starts at the first bar at 120 BPM, is located to beat 2.5 of bar 7 at block 50 and
// changes to 150 BPM at block 100, rolling on in between. Positions advance as the LV2 wrapper advances
// them; at a jump, as the plug-in reads Ardour's bar and beat in the bar (a float).
std::vector<BlockTransport> ardourSession()
{
    struct Change { int block; std::optional<double> locateTo; float bpm; };
    const Change changes[] = { { 0, 0.0, 120.0f }, { 50, 26.5, 120.0f }, { 100, std::nullopt, 150.0f } };

    std::vector<BlockTransport> blocks;
    int anchorBlock = 0;
    double anchorPpq = 0.0;
    float bpm = 120.0f;
    juce::int64 frame = 0;
    for (int block = 0; block < numBlocks; ++block, frame += blockSize)
    {
        auto ppq = anchorPpq + (double) ((block - anchorBlock) * blockSize) * bpm / (60.0 * sampleRate);
        const auto change = std::find_if (std::begin (changes), std::end (changes), [block] (auto& c) { return c.block == block; });
        const auto jumps = change != std::end (changes);
        if (jumps)
        {
            if (change->locateTo.has_value())
            {
                ppq = *change->locateTo;
                frame = (juce::int64) (ppq * 60.0 / change->bpm * sampleRate);
            }
            const auto barStart = std::floor (ppq / 4.0) * 4.0;
            ppq = barStart + (double) (float) (ppq - barStart);
            anchorBlock = block;
            anchorPpq = ppq;
            bpm = change->bpm;
        }
        blocks.push_back ({ frame, ppq, bpm, jumps });
    }
    return blocks;
}

// A chord held from the second block to the end.
juce::MidiBuffer heldChord()
{
    juce::MidiBuffer midi;
    for (const auto note : { 60, 64, 67 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 700);
    return midi;
}

struct ContinuousTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (block.bpm);
        info.setPpqPosition (block.ppq);
        info.setIsPlaying (true);
        return info;
    }

    BlockTransport block {};
};

juce::AudioBuffer<float> renderVst3 (bool arpeggiator)
{
    auto plugin = PluginHost::load (sampleRate, blockSize);
    if (plugin == nullptr)
        return {};
    PluginHost::setParameter (*plugin, "arpon", arpeggiator ? 1.0f : 0.0f);
    ContinuousTransport transport;
    plugin->setPlayHead (&transport);
    plugin->prepareToPlay (sampleRate, blockSize);

    const auto chord = heldChord();
    const auto session = ardourSession();
    juce::AudioBuffer<float> output (2, numBlocks * blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int index = 0; index < numBlocks; ++index)
    {
        transport.block = session[(size_t) index];
        juce::MidiBuffer midi;
        midi.addEvents (chord, index * blockSize, blockSize, -index * blockSize);
        block.clear();
        plugin->processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, index * blockSize, block, channel, 0, blockSize);
    }
    plugin->setPlayHead (nullptr);
    return output;
}

enum class PositionMessages { atJumps, everyBlockWithBeat };

// Ardour's time:Position: bar, beat in the bar and tempo; the other kind of host adds the song position in beats.
juce::String positionLine (const BlockTransport& block, PositionMessages messages)
{
    const auto bar = std::floor (block.ppq / 4.0);
    auto line = juce::String::formatted ("position %lld 1 %lld %.9g 4 4 %.9g", (long long) block.frame, (long long) bar,
                                         (double) (float) (block.ppq - bar * 4.0), (double) block.bpm);
    if (messages == PositionMessages::everyBlockWithBeat)
        line << juce::String::formatted (" %.17g", block.ppq);
    return line;
}

juce::AudioBuffer<float> renderLv2 (bool arpeggiator, PositionMessages messages)
{
    juce::StringArray script;
    if (arpeggiator)
        script.add ("set arpon 1");

    const auto chord = heldChord();
    const auto session = ardourSession();
    for (int index = 0; index < numBlocks; ++index)
    {
        const auto& block = session[(size_t) index];
        if (block.jumps || messages == PositionMessages::everyBlockWithBeat)
            script.add (positionLine (block, messages));
        for (const auto event : chord)
            if (event.samplePosition / blockSize == index)
                script.add (juce::String::formatted ("midi %d %d %d %d", event.samplePosition % blockSize,
                                                     event.data[0], event.data[1], event.data[2]));
        script.add ("run " + juce::String (blockSize));
    }
    return runLilvHost (script, sampleRate, blockSize).audio;
}

// The loudest sample in each stretch between the transport's jumps.
std::vector<float> peaksBetweenJumps (const juce::AudioBuffer<float>& audio)
{
    std::vector<float> peaks;
    const auto session = ardourSession();
    for (int block = 0; block < numBlocks; ++block)
    {
        if (session[(size_t) block].jumps)
            peaks.push_back (0.0f);
        peaks.back() = std::max (peaks.back(), audio.getMagnitude (0, block * blockSize, blockSize));
    }
    return peaks;
}
} // namespace

TEST (LilvHost, ArpeggiatorFollowsArdoursTransportThroughALocateAndATempoChange)
{
    const auto vst3 = renderVst3 (true);
    const auto lv2 = renderLv2 (true, PositionMessages::atJumps);
    ASSERT_EQ (lv2.getNumSamples(), vst3.getNumSamples());

    for (const auto peak : peaksBetweenJumps (vst3))
        EXPECT_GT (peak, 0.01f);
    EXPECT_LE (AudioMeasure::largestDifference (lv2, vst3), 1.0e-6f);

    // Position messages in every block, with the song position in beats, give the same steps.
    const auto everyBlock = renderLv2 (true, PositionMessages::everyBlockWithBeat);
    ASSERT_EQ (everyBlock.getNumSamples(), lv2.getNumSamples());
    EXPECT_LE (AudioMeasure::largestDifference (everyBlock, lv2), 1.0e-6f);
}

TEST (LilvHost, WithoutTheArpeggiatorSoundsAsTheVst3)
{
    const auto vst3 = renderVst3 (false);
    const auto lv2 = renderLv2 (false, PositionMessages::atJumps);
    ASSERT_EQ (lv2.getNumSamples(), vst3.getNumSamples());
    EXPECT_GT (vst3.getMagnitude (0, vst3.getNumSamples()), 0.01f);
    EXPECT_LE (AudioMeasure::largestDifference (lv2, vst3), 1.0e-6f);
}

// A host offering a choice's labels sets the value listed with the label: it must be the plain value
// whose text the instrument shows. Choices, switches and whole-number parameters are marked as integers,
// so that hosts step them instead of sliding through values between, and typed as such (switches as
// atom:Bool, the others as atom:Int): Ardour steps and switches a parameter only by its type.
TEST (LilvHost, LabelledValuesAreThePlainValuesOfTheirTexts)
{
    NimboProcessor instrument;
    juce::StringArray script, expected;
    for (auto* parameter : instrument.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();
        const auto isInteger = ranged->isDiscrete() || dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr;
        script.add ("describe " + id);
        expected.add ("integer " + id + (isInteger ? " 1" : " 0"));
        expected.add ("range " + id + (ranged->isBoolean() ? " Bool" : isInteger ? " Int" : " Float"));
        if (! ranged->isDiscrete())
            continue;

        const auto maxIndex = ranged->getNumSteps() - 1;
        for (int i = 0; i <= maxIndex; ++i)
        {
            const auto normalised = (float) i / (float) maxIndex;
            expected.add ("point " + id + " " + juce::String (ranged->convertFrom0to1 (normalised)) + " "
                          + ranged->getText (normalised, 100));
        }
    }
    ASSERT_TRUE (expected.contains ("point fmode 2 HP")) << expected.joinIntoString ("\n");

    // lilv prints values in the shortest form and lists the points in no set order.
    juce::StringArray described;
    for (const auto& line : runLilvHost (script, sampleRate, blockSize).printed)
    {
        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        if (tokens[0] == "point")
            tokens.set (2, juce::String (tokens[2].getFloatValue()));
        described.add (tokens.joinIntoString (" "));
    }
    described.sort (false);
    expected.sort (false);
    EXPECT_EQ (described.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

// LV2 hosts know a parameter's value only from the instrument's patch:Set messages (jalv's controls,
// Ardour's generic editor and automation lanes start from them). After the start, a restored state and
// a preset chosen in the host, every value is sent with the next block, and a patch:Get is answered
// with every parameter's plain value.
TEST (LilvHost, HostsAreToldEveryParameterValueAfterStartRestoreAndPreset)
{
    // The same steps on the instrument itself give the values the host must be told.
    NimboProcessor instrument;
    const auto setPlain = [&instrument] (const char* id, float value)
    {
        auto* parameter = instrument.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    const auto currentValues = [&instrument]
    {
        std::map<juce::String, float> values;
        for (auto* parameter : instrument.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
            values[id] = instrument.apvts.getRawParameterValue (id)->load();
        }
        return values;
    };
    int morphingPad = 0;
    while (instrument.getProgramName (morphingPad) != "Morphing Pad")
        ASSERT_LT (++morphingPad, instrument.getNumPrograms());

    std::vector<std::pair<juce::String, std::map<juce::String, float>>> reports;
    reports.push_back ({ "start", currentValues() });
    reports.push_back ({ "get after start", currentValues() });
    setPlain ("cutoff", 253.0f);
    setPlain ("envamt", -0.42f);
    setPlain ("fmode", 2.0f);
    juce::MemoryBlock saved;
    instrument.getStateInformation (saved);
    setPlain ("cutoff", 5000.0f);
    setPlain ("fmode", 0.0f);
    instrument.setStateInformation (saved.getData(), (int) saved.getSize());
    reports.push_back ({ "restore", currentValues() });
    reports.push_back ({ "get after restore", currentValues() });
    instrument.setCurrentProgram (morphingPad);
    reports.push_back ({ "preset", currentValues() });
    reports.push_back ({ "get after preset", currentValues() });

    const juce::StringArray script {
        "run 64", "report", "run 64", "get", "run 64", "report",
        "set cutoff 253", "set envamt -0.42", "set fmode 2", "run 64", "save",
        "set cutoff 5000", "set fmode 0", "run 64", "report", "restore", "run 64", "report", "get", "run 64", "report",
        "preset Morphing Pad", "run 64", "report", "run 64", "get", "run 64", "report",
    };
    const auto printed = runLilvHost (script, sampleRate, blockSize).printed;

    // Each "report" line opens the values received since the one before; the host's own changes
    // (set, in the third) are not sent back.
    std::vector<std::map<juce::String, float>> received;
    std::vector<int> counts;
    for (const auto& line : printed)
    {
        const auto tokens = juce::StringArray::fromTokens (line, " ", "");
        if (tokens[0] == "report")
        {
            received.emplace_back();
            counts.push_back (0);
        }
        else if (tokens[0] == "value" && ! received.empty())
        {
            received.back()[tokens[1]] = tokens[2].getFloatValue();
            ++counts.back();
        }
    }
    ASSERT_EQ (received.size(), 7u) << printed.joinIntoString ("\n");
    EXPECT_EQ (counts[2], 0) << "the host's own changes came back";
    received.erase (received.begin() + 2);
    counts.erase (counts.begin() + 2);

    for (size_t i = 0; i < reports.size(); ++i)
    {
        SCOPED_TRACE (reports[i].first);
        EXPECT_EQ (counts[i], Params::count) << "each parameter once";
        EXPECT_EQ (received[i], reports[i].second);
    }
    EXPECT_NE (reports[2].second["cutoff"], reports[0].second["cutoff"]);
    EXPECT_NE (reports[4].second["unison"], reports[2].second["unison"]);
}
