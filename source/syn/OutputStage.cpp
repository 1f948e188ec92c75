#include "OutputStage.h"

#include "VectorMath.h"

#include <cmath>

namespace lum::syn
{
namespace
{
constexpr double nearlyEqual = 1e-6;

bool isSilent (const float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}
} // namespace

OutputStage::OutputStage()
{
    restAtBias (standard);
    restAtBias (high);
}

void OutputStage::prepare (double sampleRate, int maxBlockSize, float drive, float volumeDb)
{
    standard.drive.reset (sampleRate, rampSeconds);
    standard.drive.setCurrentAndTargetValue (driveAmount (drive));
    high.drive.reset (sampleRate * Oversampler::factor, rampSeconds);
    high.drive.setCurrentAndTargetValue (driveAmount (drive));
    volumeSmoothed.reset (sampleRate, rampSeconds);
    volumeSmoothed.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (volumeDb));
    restAtBias (standard);
    restAtBias (high);

    const auto pieceLength = (size_t) juce::jmax (1, maxBlockSize);
    highRate.assign (pieceLength * Oversampler::factor, 0.0f);
    incoming.assign (pieceLength, 0.0f);
    for (auto& oversampler : oversamplers)
        oversampler.reset();

    fadeLength = juce::jmax (1, (int) (sampleRate * rampSeconds));
    fading = false;
    current = requested;
}

void OutputStage::setQuality (Quality quality) noexcept
{
    requested = quality;
}

float OutputStage::driveAmount (float drive) noexcept
{
    return 1.0f + 23.0f * ((drive * 100.0f) / 100.0f);
}

// Silence sits at the bias, so the memory starts there: the first silent sample then comes out 0,
// not a click.
void OutputStage::restAtBias (Shaper& shaper) noexcept
{
    for (int slot = 0; slot < 2; ++slot)
    {
        shaper.lastDriven[slot] = restDriven;
        shaper.lastLogCosh[slot] = VectorMath::logCosh (restDriven);
    }
}

// A mode faded in starts at rest, on the drive the other one has reached.
void OutputStage::enter (Quality quality) noexcept
{
    auto& from = quality == Quality::high ? standard : high;
    auto& to = quality == Quality::high ? high : standard;
    to.drive.setCurrentAndTargetValue (from.drive.getCurrentValue());
    restAtBias (to);
    if (quality == Quality::high)
        for (auto& oversampler : oversamplers)
            oversampler.reset();
}

// The channels draw on one drive ramp, one after the other.
void OutputStage::shape (Shaper& shaper, int slot, float* samples, int numSamples) noexcept
{
    const auto restLevel = std::tanh (restDriven);
    auto previousDriven = shaper.lastDriven[slot];
    auto previousLogCosh = shaper.lastLogCosh[slot];

    // Silence on a shaper at rest comes out as exact silence whatever the drive: only the ramp
    // has to move on. An idle instance then costs almost nothing.
    if (previousDriven == restDriven && isSilent (samples, numSamples))
    {
        for (int i = 0; i < numSamples; ++i)
            shaper.drive.getNextValue();
        return;
    }

    // The ramp and the inputs first, then ln(cosh) two at a time, then the slopes: only the last pass
    // carries anything from sample to sample.
    constexpr int pieceLength = 64;
    alignas (16) double driven[pieceLength], logCoshDriven[pieceLength];
    float makeUps[pieceLength];
    auto amount = std::numeric_limits<float>::quiet_NaN();
    float makeUp = 1.0f;
    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const auto length = juce::jmin (pieceLength, numSamples - start);
        auto* piece = samples + start;
        for (int i = 0; i < length; ++i)
        {
            const auto k = shaper.drive.getNextValue();
            if (k != amount)
            {
                amount = k;
                makeUp = (float) (1.0 / std::tanh ((double) k));
            }
            makeUps[i] = makeUp;
            driven[i] = (double) piece[i] * k + (double) outputBias;
        }
        if (length % 2 != 0)
            driven[length] = driven[length - 1];
        for (int i = 0; i < length; i += 2)
            _mm_store_pd (logCoshDriven + i, VectorMath::logCosh (_mm_load_pd (driven + i)));

        for (int i = 0; i < length; ++i)
        {
            // The mean of tanh over the step from the previous input: its antiderivative's slope.
            const auto shaped = std::abs (driven[i] - previousDriven) < nearlyEqual
                                    ? std::tanh ((previousDriven + driven[i]) * 0.5)
                                    : (logCoshDriven[i] - previousLogCosh) / (driven[i] - previousDriven);

            piece[i] = makeUps[i] * (float) (shaped - restLevel);
            previousDriven = driven[i];
            previousLogCosh = logCoshDriven[i];
        }
    }

    shaper.lastDriven[slot] = previousDriven;
    shaper.lastLogCosh[slot] = previousLogCosh;
}

// numSamples is at most the prepared piece length when quality is high.
void OutputStage::driveChannel (Quality quality, int slot, float* samples, int numSamples) noexcept
{
    if (quality == Quality::standard)
    {
        shape (standard, slot, samples, numSamples);
        return;
    }

    auto& oversampler = oversamplers[slot];
    const auto highSamples = numSamples * Oversampler::factor;
    if (high.lastDriven[slot] == restDriven && isSilent (samples, numSamples) && oversampler.settle())
    {
        high.drive.skip (highSamples);
        return;
    }

    oversampler.up (samples, highRate.data(), numSamples);
    shape (high, slot, highRate.data(), highSamples);
    oversampler.down (highRate.data(), samples, numSamples);
}

// samples holds the mode faded out, incoming the mode faded in; the fade is the same for every channel.
void OutputStage::crossfade (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto in = juce::jmin (1.0f, (float) (fadePosition + i) / (float) fadeLength);
        samples[i] += in * (incoming[(size_t) i] - samples[i]);
    }
}

void OutputStage::process (juce::AudioBuffer<float>& buffer, int numOutputChannels, float drive, float volumeDb) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto target = driveAmount (drive);
    standard.drive.setTargetValue (target);
    high.drive.setTargetValue (target);

    // Before prepare there is nowhere to run high quality.
    const auto wanted = incoming.empty() ? Quality::standard : requested;
    if (! fading && wanted != current)
    {
        fading = true;
        fadingTo = wanted;
        fadePosition = 0;
        enter (fadingTo);
    }

    // Standard on its own takes the block whole, as it always has; the rest goes in prepared pieces.
    const auto pieceLength = fading || current == Quality::high ? (int) incoming.size() : juce::jmax (1, numSamples);
    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const auto length = juce::jmin (pieceLength, numSamples - start);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto slot = channel == 0 ? 0 : 1;
            auto* samples = buffer.getWritePointer (channel, start);
            if (fading)
                std::copy (samples, samples + length, incoming.begin());

            driveChannel (current, slot, samples, length);

            if (fading)
            {
                driveChannel (fadingTo, slot, incoming.data(), length);
                crossfade (samples, length);
            }
        }

        if (fading && (fadePosition += length) >= fadeLength)
        {
            fading = false;
            current = fadingTo;
        }
    }

    applyVolume (buffer, numOutputChannels, volumeDb);
}

void OutputStage::applyVolume (juce::AudioBuffer<float>& buffer, int numOutputChannels, float volumeDb) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    volumeSmoothed.setTargetValue (juce::Decibels::decibelsToGain (volumeDb));
    const auto volumeChannels = juce::jmin (numOutputChannels, buffer.getNumChannels());
    auto* const* channels = buffer.getArrayOfWritePointers();
    // One step per sample frame: every channel gets the same gain at the same position.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = volumeSmoothed.getNextValue();
        for (int channel = 0; channel < volumeChannels; ++channel)
            channels[channel][i] *= gain;
    }
}
} // namespace lum::syn
