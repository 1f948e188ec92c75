/*
 * Writes a buffer as a WAV file inside OutputFiles::write, whose callback reports success or
 * failure.
 */
#include "WavOutput.h"

#include "OutputFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace WavOutput
{
void write (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate, bool floatSamples)
{
    OutputFiles::write (target, [&] (const juce::File& file)
    {
        // Returning false hands the failure to OutputFiles::write.
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        if (! stream->openedOk())
            return false;

        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
            stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), floatSamples ? 32 : 24, {}, 0));
        if (writer == nullptr)
            return false;
        // The stream is released only once a writer exists. Otherwise the unique_ptr still deletes
        // it on return.
        stream.release(); // the writer owns it now, and completes the header when it is deleted

        // Both the write and the flush must succeed for the file to count as written.
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()) && writer->flush();
    });
}
} // namespace WavOutput
