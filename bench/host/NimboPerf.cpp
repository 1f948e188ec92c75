// Drives a NimboProcessor the way a host does (48 kHz, 256-sample stereo blocks, a running transport)
// and prints, per case, the CPU time as a fraction of the audio's duration and the worst single block
// as a fraction of its own duration. An argument runs only the steady cases whose name contains it;
// "--fresh" is the child run that measures a process whose wavetable bank has not been touched yet.

#include "NimboProcessor.h"
#include "ThreadClock.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double blockSeconds = blockSize / sampleRate;
constexpr int warmUpBlocks = 200;   // past every attack of the patches measured
constexpr int measuredBlocks = 1875; // ten seconds of audio
constexpr int repetitions = 5;
constexpr int freshRuns = 5;

const int chord[] = { 36, 43, 48, 55, 60, 64, 67, 72 };

const auto clockCost = ThreadClock::readingCost();

// A transport that plays at 120 BPM from the start, advancing by the blocks rendered.
class RunningTransport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / sampleRate * 2.0);
        return info;
    }

    juce::int64 samples = 0;
};

struct Host
{
    Host()
    {
        processor.setPlayHead (&transport);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // CPU seconds of one processBlock with whatever events are queued in midi.
    double block()
    {
        const auto start = ThreadClock::seconds();
        processor.processBlock (audio, midi);
        const auto spent = ThreadClock::since (start, clockCost);
        midi.clear();
        transport.samples += blockSize;
        return spent;
    }

    void holdChord (int transpose = 0)
    {
        for (auto note : chord)
            midi.addEvent (juce::MidiMessage::noteOn (1, note + transpose, (juce::uint8) 100), 0);
    }

    RunningTransport transport;
    NimboProcessor processor;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
};

struct Figures
{
    double cpu = 0.0;   // CPU time over audio time
    double worst = 0.0; // the slowest block over its duration
};

struct Case
{
    std::string name;
    std::function<void (Host&)> setUp; // parameters and the notes of the first block
    std::function<void (Host&, int block)> play = [] (Host&, int) {}; // notes of the blocks that follow
};

Figures measure (const Case& c)
{
    Host host;
    c.setUp (host);
    for (int i = 0; i < warmUpBlocks; ++i)
    {
        c.play (host, i);
        host.block();
    }

    Figures figures;
    double total = 0.0;
    for (int i = 0; i < measuredBlocks; ++i)
    {
        c.play (host, warmUpBlocks + i);
        const auto spent = host.block();
        total += spent;
        figures.worst = std::max (figures.worst, spent / blockSeconds);
    }
    figures.cpu = total / (measuredBlocks * blockSeconds);
    return figures;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

void printLine (const std::string& name, double cpu, double worst, double worstOfAll)
{
    std::printf ("%-34s cpu %7.3f %%   worst block %7.3f %% (of all runs %7.3f %%)\n", name.c_str(), cpu * 100.0, worst * 100.0,
                 worstOfAll * 100.0);
    std::fflush (stdout);
}

void worstCasePatch (Host& host, bool arpeggiator)
{
    host.set ("unison", 5.0f);
    host.set ("fm", 0.6f);
    host.set ("o2level", 0.5f);
    host.set ("lfo2cut", 0.5f);
    host.set ("lfo2morph", 0.5f);
    host.set ("reso", 0.8f);
    host.set ("drive", 1.0f);
    host.set ("arpon", arpeggiator ? 1.0f : 0.0f);
    // The playing row too: vibrato from a raised mod wheel, velocity and pressure on the cutoff.
    host.set ("mwvib", 1.0f);
    host.set ("velcut", 0.5f);
    host.set ("atcut", 0.5f);
    host.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 0);
    host.midi.addEvent (juce::MidiMessage::channelPressureChange (1, 90), 0);
    host.holdChord();
}

std::vector<Case> steadyCases()
{
    std::vector<Case> cases {
        { "worst-case patch, 8 notes", [] (Host& h) { worstCasePatch (h, false); } },
        { "worst-case patch, 8 notes, arp", [] (Host& h) { worstCasePatch (h, true); } },
        // MPE: the same eight notes each on a member channel of its own, every note bending, pressing
        // and sliding through the timbre routes at every block.
        { "worst-case patch, 8 notes, MPE", [] (Host& h)
          {
              worstCasePatch (h, false);
              h.midi.clear();
              h.set ("tmbcut", 0.5f);
              h.set ("tmbmorph", 0.5f);
              h.processor.setMpeLayout ({ MpeLayout::Mode::lower, 15, 48.0f });
              for (int i = 0; i < 8; ++i)
                  h.midi.addEvent (juce::MidiMessage::noteOn (2 + i, chord[i], (juce::uint8) 100), 0);
          },
          [] (Host& h, int block)
          {
              for (int i = 0; i < 8; ++i)
              {
                  const auto swing = (block * 37 + i * 101) % 256;
                  h.midi.addEvent (juce::MidiMessage::pitchWheel (2 + i, 8192 - 512 + 4 * swing), 8 * i);
                  h.midi.addEvent (juce::MidiMessage::channelPressureChange (2 + i, swing / 2), 8 * i + 1);
                  h.midi.addEvent (juce::MidiMessage::controllerEvent (2 + i, 74, 127 - swing / 2), 8 * i + 2);
              }
          } },
        // The cutoff automated at every block, as a host's sweep sends it: the filters' coefficients
        // travel across each block instead of holding still.
        { "worst-case patch, cutoff swept", [] (Host& h) { worstCasePatch (h, false); },
          [] (Host& h, int block) { h.set ("cutoff", 300.0f + 40.0f * (float) std::abs (block % 400 - 200)); } },
        // A new chord every quarter second over a two-second release: each takes all eight voices
        // from sounding notes, whose tails fade out in the block that steals them.
        { "worst-case patch, chords stealing", [] (Host& h)
          {
              worstCasePatch (h, false);
              h.set ("arel", 2.0f);
          },
          [] (Host& h, int block)
          {
              if (block % 47 == 0)
                  h.holdChord ((block / 47) % 2 == 0 ? 0 : 2);
          } },
    };

    // Every factory sound in both qualities, one beside the other; the warm-up covers the crossfade.
    NimboProcessor names;
    for (int program = 0; program < names.getNumPrograms(); ++program)
        for (const auto quality : { NimboProcessor::Quality::standard, NimboProcessor::Quality::high })
            cases.push_back ({ names.getProgramName (program).toStdString() + ", 8 notes"
                                   + (quality == NimboProcessor::Quality::high ? ", high" : ""),
                               [program, quality] (Host& h)
                               {
                                   h.processor.setCurrentProgram (program);
                                   h.processor.setQuality (quality);
                                   h.holdChord();
                               } });

    // The default sound again with all five effects on at their defaults: what the chain adds to it.
    cases.push_back ({ "Nimbo Lead, 8 notes, five effects", [] (Host& h)
                       {
                           for (const auto* id : { "eqon", "choruson", "phaseron", "delayon", "reverbon" })
                               h.set (id, 1.0f);
                           h.holdChord();
                       } });
    cases.push_back ({ "idle (no notes)", [] (Host&) {} });
    cases.push_back ({ "idle (no notes), high", [] (Host& h) { h.processor.setQuality (NimboProcessor::Quality::high); } });
    cases.push_back ({ "single note", [] (Host& h) { h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0); } });
    return cases;
}

// One fresh process: the first block after prepare, then the first note ever played.
int runFresh()
{
    juce::ScopedJuceInitialiser_GUI juce;
    Host host;
    const auto firstBlock = host.block();
    for (int i = 0; i < 20; ++i)
        host.block();
    host.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto firstNote = host.block();
    std::printf ("%.9f %.9f\n", firstBlock / blockSeconds, firstNote / blockSeconds);
    return 0;
}

void reportFresh (const char* self)
{
    std::vector<double> firstBlocks, firstNotes;
    for (int run = 0; run < freshRuns; ++run)
    {
        const auto command = std::string ("'") + self + "' --fresh";
        if (auto* child = popen (command.c_str(), "r"))
        {
            double block = 0.0, note = 0.0;
            if (std::fscanf (child, "%lf %lf", &block, &note) == 2)
            {
                firstBlocks.push_back (block);
                firstNotes.push_back (note);
            }
            pclose (child);
        }
    }

    if (firstBlocks.empty())
        return;

    const auto maxOf = [] (const std::vector<double>& v) { return *std::max_element (v.begin(), v.end()); };
    printLine ("first block of a fresh process", median (firstBlocks), median (firstBlocks), maxOf (firstBlocks));
    printLine ("first note ever played", median (firstNotes), median (firstNotes), maxOf (firstNotes));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc > 1 && std::string (argv[1]) == "--fresh")
        return runFresh();

    double load = 0.0;
    if (auto* file = std::fopen ("/proc/loadavg", "r"))
    {
        if (std::fscanf (file, "%lf", &load) != 1)
            load = 0.0;
        std::fclose (file);
    }
    std::printf ("48 kHz, %d-sample stereo blocks; cpu: median of %d rounds of %d blocks; load average %.2f; the clock's own "
                 "%.2f us a block taken off\n",
                 blockSize, repetitions, measuredBlocks, load, clockCost * 1e6);

    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty())
        reportFresh (std::filesystem::read_symlink ("/proc/self/exe").c_str());

    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<Case> cases;
    for (const auto& c : steadyCases())
        if (c.name.find (only) != std::string::npos)
            cases.push_back (c);

    // The cases take turns, round after round: a slow spell of the machine then spreads over all of
    // them instead of landing on the few measured during it.
    std::vector<std::vector<double>> cpu (cases.size()), worst (cases.size());
    for (int round = 0; round < repetitions; ++round)
    {
        for (size_t i = 0; i < cases.size(); ++i)
        {
            const auto figures = measure (cases[i]);
            cpu[i].push_back (figures.cpu);
            worst[i].push_back (figures.worst);
        }
    }

    // Another process taking the core shows up as a lone slow block in one run: the least disturbed
    // run's worst block is the instrument's own.
    for (size_t i = 0; i < cases.size(); ++i)
        printLine (cases[i].name, median (cpu[i]), *std::min_element (worst[i].begin(), worst[i].end()),
                   *std::max_element (worst[i].begin(), worst[i].end()));
    return 0;
}
