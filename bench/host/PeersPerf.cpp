// Plays the same eight held notes on NIMBO and on two synthesisers from Debian (synthv1 and ZynAddSubFX,
// their LV2 builds), each with its default sound, loaded through the framework's plug-in hosting as a DAW
// loads them, in one process, one after the other, round after round. Prints every plug-in's CPU time as
// a share of the audio's duration, its slowest block, the level it played at, and NIMBO's ratio to each.
// scripts/perf.sh installs the two peers when they are missing; a plug-in that is not installed is
// listed as missing and skipped.

#include "ThreadClock.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double blockSeconds = blockSize / sampleRate;
constexpr int warmUpBlocks = 200;
constexpr int measuredBlocks = 1875; // ten seconds of audio
constexpr int releaseBlocks = 940;   // five seconds between rounds for every tail to die
constexpr int rounds = 5;

const int chord[] = { 36, 43, 48, 55, 60, 64, 67, 72 };

const auto clockCost = ThreadClock::readingCost();

double clockSeconds (clockid_t clock)
{
    timespec t {};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

struct Peer
{
    Peer (std::string peerName, std::unique_ptr<juce::AudioPluginFormat> pluginFormat, juce::String id)
        : name (std::move (peerName)), format (std::move (pluginFormat)), identifier (std::move (id))
    {
    }

    std::string name;
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::String identifier; // a bundle's path for VST3, a URI for LV2
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> audio;
    std::vector<double> cpu, process, worst;
    double level = 0.0;
};

std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, identifier);
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    if (plugin == nullptr)
        return nullptr;

    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    return plugin;
}

// One round: the chord held through the warm-up and the measured blocks, then released.
void play (Peer& peer)
{
    auto& plugin = *peer.plugin;
    juce::MidiBuffer midi;
    for (auto note : chord)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    for (int i = 0; i < warmUpBlocks; ++i)
    {
        peer.audio.clear();
        plugin.processBlock (peer.audio, midi);
        midi.clear();
    }

    double threadTotal = 0.0, worst = 0.0, squares = 0.0;
    const auto processStart = clockSeconds (CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < measuredBlocks; ++i)
    {
        peer.audio.clear();
        const auto start = ThreadClock::seconds();
        plugin.processBlock (peer.audio, midi);
        const auto spent = ThreadClock::since (start, clockCost);
        threadTotal += spent;
        worst = std::max (worst, spent / blockSeconds);
        squares += std::pow (peer.audio.getRMSLevel (0, 0, blockSize), 2.0);
    }
    const auto processSpent = clockSeconds (CLOCK_PROCESS_CPUTIME_ID) - processStart;

    const auto audioSeconds = measuredBlocks * blockSeconds;
    peer.cpu.push_back (threadTotal / audioSeconds);
    peer.process.push_back (processSpent / audioSeconds);
    peer.worst.push_back (worst);
    peer.level = std::sqrt (squares / measuredBlocks);

    for (auto note : chord)
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    for (int i = 0; i < releaseBlocks; ++i)
    {
        peer.audio.clear();
        plugin.processBlock (peer.audio, midi);
        midi.clear();
    }
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main()
{
    // synthv1 starts a Qt application when it is loaded: without a display it needs Qt's windowless platform.
    setenv ("QT_QPA_PLATFORM", "offscreen", 0);

    // ZynAddSubFX prints a line on the standard output for every block it renders without an editor:
    // the figures go to a copy of it, and what the plug-ins print goes nowhere.
    std::fflush (stdout);
    auto* figures = stdout;
    if (const auto copy = dup (STDOUT_FILENO); copy >= 0)
    {
        if (auto* file = fdopen (copy, "w"); file != nullptr)
        {
            figures = file;
            std::setvbuf (figures, nullptr, _IOLBF, 0);
            if (const auto nowhere = open ("/dev/null", O_WRONLY); nowhere >= 0)
                dup2 (nowhere, STDOUT_FILENO);
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;

    double loadAverage = 0.0;
    if (auto* file = std::fopen ("/proc/loadavg", "r"))
    {
        if (std::fscanf (file, "%lf", &loadAverage) != 1)
            loadAverage = 0.0;
        std::fclose (file);
    }
    std::fprintf (figures, "8 held notes, each plug-in's default sound; 48 kHz, %d-sample stereo blocks; median of %d rounds of %d "
                 "blocks; load average %.2f; the clock's own %.2f us a block taken off\n",
                 blockSize, rounds, measuredBlocks, loadAverage, clockCost * 1e6);

    std::vector<Peer> peers;
    peers.emplace_back ("NIMBO (VST3)", std::make_unique<juce::VST3PluginFormat>(), NIMBO_VST3_BUNDLE);
    peers.emplace_back ("NIMBO (LV2)", std::make_unique<juce::LV2PluginFormat>(), "urn:lum-audio:nimbo");
    peers.emplace_back ("synthv1 (LV2)", std::make_unique<juce::LV2PluginFormat>(), "http://synthv1.sourceforge.net/lv2");
    peers.emplace_back ("ZynAddSubFX (LV2)", std::make_unique<juce::LV2PluginFormat>(), "http://zynaddsubfx.sourceforge.net");

    for (auto& peer : peers)
    {
        peer.plugin = instantiate (*peer.format, peer.identifier);
        if (peer.plugin == nullptr)
            std::fprintf (figures, "%-20s missing (%s)\n", peer.name.c_str(), peer.identifier.toRawUTF8());
        else
            peer.audio.setSize (juce::jmax (2, peer.plugin->getTotalNumOutputChannels()), blockSize);
    }
    peers.erase (std::remove_if (peers.begin(), peers.end(), [] (const Peer& p) { return p.plugin == nullptr; }), peers.end());

    // Round after round across the plug-ins, so a change in the machine's load falls on all of them.
    for (int round = 0; round < rounds; ++round)
        for (auto& peer : peers)
            play (peer);

    for (const auto& peer : peers)
        std::fprintf (figures, "%-20s cpu %7.3f %%   worst block %7.3f %%   whole process %7.3f %%   level %6.1f dBFS\n", peer.name.c_str(),
                     median (peer.cpu) * 100.0, *std::min_element (peer.worst.begin(), peer.worst.end()) * 100.0,
                     median (peer.process) * 100.0, juce::Decibels::gainToDecibels (peer.level, -200.0));

    if (peers.empty() || peers.front().name.rfind ("NIMBO", 0) != 0)
        return 1;

    const auto nimbo = median (peers.front().cpu);
    for (const auto& peer : peers)
        if (peer.name.rfind ("NIMBO", 0) != 0)
            std::fprintf (figures, "NIMBO (VST3) costs %.2f times what %s costs\n", nimbo / median (peer.cpu), peer.name.c_str());
    return 0;
}
