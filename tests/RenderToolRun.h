#pragma once

#include "ScratchFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// nimbo-render run as a user runs it: a separate process, judged by its exit status, what it prints
// and the files it writes.
struct ToolRun
{
    int exitCode = -1;
    juce::String output; // stdout and stderr together

    static ToolRun of (const juce::StringArray& arguments)
    {
        juce::StringArray command { NIMBO_RENDER_TOOL };
        command.addArray (arguments);

        juce::ChildProcess process;
        ToolRun result;
        if (! process.start (command))
            return result;
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (-1);
        result.exitCode = (int) process.getExitCode();
        return result;
    }
};


struct Wav
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    unsigned int bits = 0;
    bool floatSamples = false;
};

inline Wav readWav (const juce::File& file)
{
    Wav wav;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return wav;
    wav.sampleRate = reader->sampleRate;
    wav.bits = reader->bitsPerSample;
    wav.floatSamples = reader->usesFloatingPointData;
    wav.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&wav.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return wav;
}
