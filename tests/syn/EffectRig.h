#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Runs an effect over stereo signals in blocks, as the processor will, and makes the signals.
namespace EffectRig
{
constexpr double rate = 48000.0;
constexpr int block = 512;

inline int samples (double seconds)
{
    return (int) std::lround (seconds * rate);
}

// Processes the buffer in place in blocks of the given size, with the same settings for every block.
template <typename Effect>
void run (Effect& effect, juce::AudioBuffer<float>& buffer, const typename Effect::Settings& settings, int blockSize = block)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        effect.process (buffer.getWritePointer (0, start), buffer.getWritePointer (1, start), length, settings);
    }
}

// A fresh effect, prepared at the tests' rate or another.
template <typename Effect>
Effect prepared (double sampleRate = rate)
{
    Effect effect;
    effect.prepare (sampleRate, block);
    return effect;
}

inline juce::AudioBuffer<float> impulse (double seconds, float left = 1.0f, float right = 1.0f, double sampleRate = rate)
{
    juce::AudioBuffer<float> buffer (2, (int) std::lround (seconds * sampleRate));
    buffer.clear();
    buffer.setSample (0, 0, left);
    buffer.setSample (1, 0, right);
    return buffer;
}

inline juce::AudioBuffer<float> sine (double hz, double seconds, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> buffer (2, samples (seconds));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
    return buffer;
}

// Uniform noise in +-amplitude on both channels, different on each, for the first noiseSeconds.
inline juce::AudioBuffer<float> noise (double seconds, double noiseSeconds, float amplitude, int seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, samples (seconds));
    buffer.clear();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < juce::jmin (buffer.getNumSamples(), samples (noiseSeconds)); ++i)
            buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

inline double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}
} // namespace EffectRig
