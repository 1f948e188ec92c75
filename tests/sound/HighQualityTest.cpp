#include "AudioMeasure.h"
#include "Spectrum.h"
#include "StateHarness.h"

#include <cstdio>

using namespace StateHarness;
using Quality = NimboProcessor::Quality;

namespace
{
constexpr int blockSize = 512;
constexpr int windowSize = 1 << 15;

double midiHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

// A sawtooth through the open filter, or the "Nimbo Lead" program on one unison voice.
struct Sound
{
    const char* name;
    int note;
    float drive;
    bool lead;
    double issueFiguresDb; // Standard at 44.1 kHz, as reported when high quality was asked for
};

void setUp (NimboProcessor& processor, const Sound& sound)
{
    if (sound.lead)
    {
        processor.setCurrentProgram (0);
        setPlainValue (processor, "unison", 1.0f);
        return;
    }
    setPlainValue (processor, "morph1", 2.0f / 3.0f);
    setPlainValue (processor, "o2level", 0.0f);
    setPlainValue (processor, "unison", 1.0f);
    setPlainValue (processor, "cutoff", 20000.0f);
    setPlainValue (processor, "reso", 0.0f);
    setPlainValue (processor, "envamt", 0.0f);
    setPlainValue (processor, "asus", 1.0f);
    setPlainValue (processor, "drive", sound.drive);
}

// Channel 0 of a held note, from after the envelopes have settled.
std::vector<float> heldNote (const Sound& sound, Quality quality, double rate)
{
    NimboProcessor processor;
    setUp (processor, sound);
    processor.setQuality (quality);
    processor.prepareToPlay (rate, blockSize);

    const auto settle = (int) rate;
    const auto total = settle + windowSize;
    juce::AudioBuffer<float> block (2, blockSize);
    std::vector<float> out;
    for (int start = 0; start < total; start += blockSize)
    {
        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, sound.note, (juce::uint8) 100), 0);
        processor.processBlock (block, midi);
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
    }
    return { out.begin() + settle, out.begin() + total };
}

double inharmonicDb (const Sound& sound, Quality quality, double rate)
{
    // The lead's second oscillator sounds an octave below the key.
    const auto hz = midiHz (sound.note) * (sound.lead ? 0.5 : 1.0);
    return Spectrum::loudestBetweenHarmonicsDb (heldNote (sound, quality, rate), hz, rate);
}
} // namespace

// Worst non-harmonic component against the strongest harmonic. Standard keeps what it always
// measured; high quality takes at least 20 dB off at every note and drive.
TEST (HighQuality, FoldedBackComponentsFallAtLeast20Db)
{
    const Sound sounds[] = {
        { "saw", 60, 0.0f, false, -72.0 },   { "saw", 72, 0.0f, false, -66.0 },   { "saw", 84, 0.0f, false, -60.0 },
        { "saw", 96, 0.0f, false, -54.0 },   { "saw", 72, 0.3f, false, -45.0 },   { "saw", 84, 0.3f, false, -39.0 },
        { "saw", 96, 0.3f, false, -34.0 },   { "lead", 60, 0.3f, true, -52.0 },   { "lead", 72, 0.3f, true, -46.0 },
        { "lead", 84, 0.3f, true, -40.0 },
    };

    for (const auto rate : { 44100.0, 48000.0 })
    {
        for (const auto& sound : sounds)
        {
            const auto standard = inharmonicDb (sound, Quality::standard, rate);
            const auto high = inharmonicDb (sound, Quality::high, rate);
            std::printf ("%5.1f kHz  %-4s  note %3d  drive %.1f  standard %6.1f dB  high %6.1f dB\n", rate / 1000.0,
                         sound.name, sound.note, (double) sound.drive, standard, high);

            const auto context = std::string (sound.name) + " note " + std::to_string (sound.note) + " at "
                               + std::to_string ((int) rate);
            if (rate == 44100.0)
            {
                EXPECT_NEAR (standard, sound.issueFiguresDb, 3.0) << context;
            }
            EXPECT_LE (high, standard - 20.0) << context;
            if (sound.note == 96 && sound.drive == 0.3f)
            {
                EXPECT_LE (high, -60.0) << context;
            }
        }
    }
}

// Where nothing folded back, high quality sounds as standard does.
TEST (HighQuality, LowNoteKeepsItsLevel)
{
    const Sound low { "saw", 36, 0.0f, false, 0.0 };
    for (const auto rate : { 44100.0, 48000.0 })
    {
        const auto standard = heldNote (low, Quality::standard, rate);
        const auto high = heldNote (low, Quality::high, rate);
        const auto rms = [] (const std::vector<float>& s)
        {
            double sum = 0.0;
            for (auto x : s)
                sum += (double) x * x;
            return std::sqrt (sum / (double) s.size());
        };
        EXPECT_NEAR (juce::Decibels::gainToDecibels (rms (high) / rms (standard)), 0.0, 0.1) << rate;
    }
}
