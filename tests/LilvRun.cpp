#include "LilvRun.h"

#include "PluginHost.h"

#include <gtest/gtest.h>

LilvResult runLilvHost (const juce::StringArray& script, double sampleRate, int blockSize)
{
    juce::TemporaryFile scriptFile (".txt"), audioFile (".f32");
    scriptFile.getFile().replaceWithText (script.joinIntoString ("\n") + "\n");

    juce::ChildProcess process;
    const juce::StringArray command { NIMBO_LILV_HOST, PluginHost::lv2Bundle().getFullPathName(), PluginHost::lv2Uri,
                                      juce::String (sampleRate), juce::String (blockSize),
                                      scriptFile.getFile().getFullPathName(), audioFile.getFile().getFullPathName() };
    if (! process.start (command))
        return {};
    const auto printed = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (60000) || process.getExitCode() != 0)
    {
        ADD_FAILURE() << "lilv host: " << printed;
        return {};
    }

    juce::MemoryBlock data;
    audioFile.getFile().loadFileAsData (data);
    const auto numFrames = (int) (data.getSize() / (2 * sizeof (float)));
    const auto* interleaved = static_cast<const float*> (data.getData());
    juce::AudioBuffer<float> audio (2, numFrames);
    for (int i = 0; i < numFrames; ++i)
        for (int channel = 0; channel < 2; ++channel)
            audio.setSample (channel, i, interleaved[2 * i + channel]);
    return { audio, juce::StringArray::fromLines (printed.trim()) };
}
