#include "OutputStage.h"

#include "syn/maths/VectorMath.h"

#include <algorithm>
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

    pieceLength = juce::jmax (1, maxBlockSize);
    highRate.assign ((size_t) pieceLength * Oversampler::factor * 2, 0.0f);
    incoming.assign ((size_t) pieceLength * 2, 0.0f);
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
    return 1.0f + 23.0f * drive;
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

    // The ramp and the inputs first, then ln(cosh) of them all, several to a register, then the
    // slopes: only the last pass carries anything from sample to sample.
    constexpr int span = 64;
    double driven[span], logCoshDriven[span];
    float makeUps[span];
    auto amount = std::numeric_limits<float>::quiet_NaN();
    float makeUp = 1.0f;
    for (int start = 0; start < numSamples; start += span)
    {
        const auto length = juce::jmin (span, numSamples - start);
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
        const auto lanes = (length + 3) & ~3;
        std::fill (driven + length, driven + lanes, driven[length - 1]);
        VectorMath::logCosh (driven, logCoshDriven, lanes);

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

// The first and second channel side by side (slots 0 and 1), or one channel alone (samples[1] null).
// numSamples is at most the prepared piece length when quality is high.
void OutputStage::driveChannels (Quality quality, int firstSlot, float* const samples[2], int numSamples) noexcept
{
    const auto numLanes = samples[1] != nullptr ? 2 : 1;
    if (quality == Quality::standard)
    {
        for (int lane = 0; lane < numLanes; ++lane)
            shape (standard, firstSlot + lane, samples[lane], numSamples);
        return;
    }

    // A channel at rest skips the shaper; its oversampler, cleared exactly, turns silence into silence.
    const auto highSamples = numSamples * Oversampler::factor;
    bool resting[2] { true, true };
    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto slot = firstSlot + lane;
        resting[lane] = high.lastDriven[slot] == restDriven && isSilent (samples[lane], numSamples) && oversamplers[slot].settle();
    }
    if (resting[0] && resting[1])
    {
        for (int lane = 0; lane < numLanes; ++lane)
            high.drive.skip (highSamples);
        return;
    }

    float* const highs[2] = { highRate.data(), numLanes == 2 ? highRate.data() + highRate.size() / 2 : nullptr };
    if (numLanes == 2)
        Oversampler::up (oversamplers[0], oversamplers[1], samples, highs, numSamples);
    else
        oversamplers[firstSlot].up (samples[0], highs[0], numSamples);

    for (int lane = 0; lane < numLanes; ++lane)
    {
        if (resting[lane])
            high.drive.skip (highSamples);
        else
            shape (high, firstSlot + lane, highs[lane], highSamples);
    }

    if (numLanes == 2)
        Oversampler::down (oversamplers[0], oversamplers[1], highs, samples, numSamples);
    else
        oversamplers[firstSlot].down (highs[0], samples[0], numSamples);
}

// samples holds the mode faded out, fadingIn the mode faded in; the fade is the same for every channel.
void OutputStage::crossfade (float* samples, const float* fadingIn, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto in = juce::jmin (1.0f, (float) (fadePosition + i) / (float) fadeLength);
        samples[i] += in * (fadingIn[i] - samples[i]);
    }
}

void OutputStage::process (juce::AudioBuffer<float>& buffer, int numOutputChannels, float drive, float volumeDb) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto target = driveAmount (drive);
    standard.drive.setTargetValue (target);
    high.drive.setTargetValue (target);

    // Before prepare there is nowhere to run high quality.
    const auto wanted = pieceLength == 0 ? Quality::standard : requested;
    if (! fading && wanted != current)
    {
        fading = true;
        fadingTo = wanted;
        fadePosition = 0;
        enter (fadingTo);
    }

    // Standard on its own takes the block whole, as it always has; the rest goes in prepared pieces.
    // The first two channels run side by side, any further ones one by one on the second slot.
    const auto numChannels = buffer.getNumChannels();
    const auto piece = fading || current == Quality::high ? pieceLength : juce::jmax (1, numSamples);
    for (int start = 0; start < numSamples; start += piece)
    {
        const auto length = juce::jmin (piece, numSamples - start);
        for (int channel = 0; channel < numChannels; channel += channel == 0 ? 2 : 1)
        {
            const auto numLanes = channel == 0 ? juce::jmin (2, numChannels) : 1;
            const auto firstSlot = channel == 0 ? 0 : 1;
            float* const samples[2] = { buffer.getWritePointer (channel, start),
                                        numLanes == 2 ? buffer.getWritePointer (1, start) : nullptr };
            float* const fadingIn[2] = { incoming.data(), numLanes == 2 ? incoming.data() + pieceLength : nullptr };
            if (fading)
                for (int lane = 0; lane < numLanes; ++lane)
                    std::copy (samples[lane], samples[lane] + length, fadingIn[lane]);

            driveChannels (current, firstSlot, samples, length);

            if (fading)
            {
                driveChannels (fadingTo, firstSlot, fadingIn, length);
                for (int lane = 0; lane < numLanes; ++lane)
                    crossfade (samples[lane], fadingIn[lane], length);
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
