/*
 * Checks that the built VST3, as PluginHost loads it, shows a host the listing, buses, MIDI flags,
 * editor, tail length, output layouts and parameters the instrument means it to. Each test loads
 * its own instance, so no state carries from one test to the next. The hosted instance is compared
 * with a NimboProcessor built in this process: its parameter values are the reference, and it
 * alone can be handed a layout the VST3 wrapper would never pass through.
 */
#include "NimboProcessor.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

TEST (HostLoad, DescriptionIsWhatAHostLists)
{
    const auto description = PluginHost::describe();
    // The failure message prints the bundle's path, so a bundle that was not built or was not
    // found shows where it was looked for.
    ASSERT_NE (description, nullptr) << PluginHost::bundle().getFullPathName();

    EXPECT_EQ (description->name, "LUM NIMBO");
    EXPECT_EQ (description->manufacturerName, "LUM Audio");
    EXPECT_EQ (description->version, "0.1.0");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->category, "Instrument|Synth");
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST (HostLoad, InstanceShowsItsBusesMidiAndTail)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "LUM NIMBO");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // The tail is read only after prepareToPlay; with no effects switched on it is 8 seconds
    // exactly.
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 8.0);
    plugin->releaseResources();
}

TEST (HostLoad, OutputLayoutsMonoAndStereoOnly)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    // Mono and stereo outputs pass, and any layout wider than stereo is refused.
    const struct { juce::AudioChannelSet set; bool accepted; } cases[] = {
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::quadraphonic(), false },
    };
    for (const auto& c : cases)
    {
        // The layout has one output bus and no input bus, matching the instrument's zero input
        // buses checked above.
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.set);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted) << c.set.getDescription();
    }

    // A VST3 host switches a bus off by deactivating it, so a layout without output channels only
    // reaches the processor itself.
    NimboProcessor processor;
    juce::AudioProcessor::BusesLayout silent;
    silent.outputBuses.add (juce::AudioChannelSet::disabled());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (silent));
}

TEST (HostLoad, ParametersAsTheHostReadsThem)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    // At least, not exactly: the wrapper adds parameters of its own after the instrument's, and
    // the loop below reads the first Params::count of them by index.
    ASSERT_GE (parameters.size(), Params::count);

    // Name and default text of each of our parameters, in order; the wrapper's own follow.
    const char* expected[][2] = {
        { "Osc1 Morph", "66 %" },    { "Osc2 Morph", "33 %" },   { "Osc2 Coarse", "-12" },   { "Osc2 Level", "40 %" },
        { "FM 2\xe2\x86\x92" "1", "0 %" }, { "Unison", "3" },    { "Detune", "30 %" },       { "Spread", "70 %" },
        { "Cutoff", "9.00 kHz" },    { "Resonance", "15 %" },    { "Filter", "LP" },         { "Env Amt", "35 %" },
        { "F.Atk", "10 ms" },        { "F.Dec", "350 ms" },      { "F.Sus", "30 %" },        { "F.Rel", "400 ms" },
        { "A.Atk", "5 ms" },         { "A.Dec", "400 ms" },      { "A.Sus", "80 %" },        { "A.Rel", "350 ms" },
        { "LFO Rate", "1.00 Hz" },   { "LFO\xe2\x86\x92" "Cut", "0 %" }, { "LFO\xe2\x86\x92Morph", "0 %" },
        { "Glide", "0 %" },          { "Drive", "20 %" },        { "Volume", "-9.0 dB" },    { "Arp", "Off" },
        { "Arp Mode", "Up" },        { "Arp Rate", "1/16" },     { "Arp Octaves", "1" },     { "Arp Gate", "70 %" },
        { "Voice Mode", "Poly" },    { "Bend Range", "2" },      { "Vel\xe2\x86\x92" "Cut", "0 %" },
        { "MW\xe2\x86\x92" "Vib", "0 %" }, { "AT\xe2\x86\x92" "Cut", "0 %" },
        { "Timbre\xe2\x86\x92" "Cut", "0 %" }, { "Timbre\xe2\x86\x92Morph", "0 %" },
        { "EQ On", "Off" },          { "EQ Low Gain", "0.0 dB" }, { "EQ Low Freq", "120 Hz" }, { "EQ Mid Gain", "0.0 dB" },
        { "EQ Mid Freq", "1.00 kHz" }, { "EQ Mid Q", "0.70" },    { "EQ High Gain", "0.0 dB" }, { "EQ High Freq", "8.00 kHz" },
        { "Chorus On", "Off" },      { "Chorus Mode", "Classic" }, { "Chorus Rate", "0.60 Hz" }, { "Chorus Depth", "50 %" },
        { "Chorus Mix", "50 %" },    { "Phaser On", "Off" },      { "Phaser Stages", "6" },   { "Phaser Rate", "0.40 Hz" },
        { "Phaser Sync", "Off" },    { "Phaser Depth", "70 %" },  { "Phaser Feedback", "30 %" }, { "Phaser Mix", "50 %" },
        { "Delay On", "Off" },       { "Delay Time", "375 ms" },  { "Delay Sync", "Off" },    { "Delay Feedback", "35 %" },
        { "Delay Low Cut", "60 Hz" }, { "Delay High Cut", "9.00 kHz" }, { "Delay Ping-Pong", "Off" }, { "Delay Mix", "30 %" },
        { "Reverb On", "Off" },      { "Reverb Size", "50 %" },   { "Reverb Decay", "2.00 s" }, { "Reverb Damping", "40 %" },
        { "Reverb Pre-Delay", "10 ms" }, { "Reverb Width", "100 %" }, { "Reverb Mix", "25 %" },
        { "FX Order", "EQ > Chorus > Phaser > Delay > Reverb" },
    };
    // Adding or removing a parameter without changing this table stops the build rather than
    // shifting every row.
    static_assert (std::size (expected) == Params::count);
    // The values are a fresh instance's: program 0 on top of the defaults.
    NimboProcessor fresh;
    for (int i = 0; i < Params::count; ++i)
    {
        auto* p = parameters[i];
        // Some names hold arrows written as UTF-8 bytes, so the expected text is decoded as UTF-8
        // before comparing.
        EXPECT_EQ (p->getName (100), juce::String (juce::CharPointer_UTF8 (expected[i][0]))) << i;
        // This is the text of the default value, not of the current value, which program 0 may
        // have moved.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), expected[i][1]) << i;
        // Index i must name the same parameter in the host's list and in the processor's, so the
        // hosted order has to follow the processor's own order.
        EXPECT_FLOAT_EQ (p->getValue(), fresh.getParameters()[i]->getValue()) << i;
    }
    // Osc1 Morph shows "66 %" as its default but "70 %" now, which proves program 0 was applied
    // over the defaults.
    EXPECT_EQ (parameters[0]->getText (parameters[0]->getValue(), 100), "70 %");
}
