#include "OutputStage.h"

#include <cmath>

namespace lum::syn
{
namespace
{
constexpr double nearlyEqual = 1e-6;

// ln(cosh(u)) in a form that cannot overflow: cosh itself is infinite beyond |u| of about 710.
double logCosh (double u) noexcept
{
    const auto a = std::abs (u);
    constexpr double ln2 = 0.69314718055994530942;
    return a + std::log1p (std::exp (-2.0 * a)) - ln2;
}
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
    restAtBias();
}

void OutputStage::prepare (double sampleRate, float drive, float volumeDb)
{
    driveSmoothed.reset (sampleRate, rampSeconds);
    driveSmoothed.setCurrentAndTargetValue (driveAmount (drive));
    volumeSmoothed.reset (sampleRate, rampSeconds);
    volumeSmoothed.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (volumeDb));
    restAtBias();
}

float OutputStage::driveAmount (float drive) noexcept
{
    return 1.0f + 23.0f * ((drive * 100.0f) / 100.0f);
}

// Silence sits at the bias, so the memory starts there: the first silent sample then comes out 0,
// not a click.
void OutputStage::restAtBias() noexcept
{
    for (int slot = 0; slot < 2; ++slot)
    {
        lastDriven[slot] = restDriven;
        lastLogCosh[slot] = logCosh (restDriven);
    }
}

void OutputStage::process (juce::AudioBuffer<float>& buffer, int numOutputChannels, float drive, float volumeDb) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    driveSmoothed.setTargetValue (driveAmount (drive));
    const auto restLevel = std::tanh (restDriven);

    // The channels draw on one drive ramp, one after the other.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto slot = channel == 0 ? 0 : 1;
        auto previousDriven = lastDriven[slot];
        auto previousLogCosh = lastLogCosh[slot];
        auto* samples = buffer.getWritePointer (channel);

        // Silence on a shaper at rest comes out as exact silence whatever the drive: only the ramp
        // has to move on. An idle instance then costs almost nothing.
        if (previousDriven == restDriven && isSilent (samples, numSamples))
        {
            for (int i = 0; i < numSamples; ++i)
                driveSmoothed.getNextValue();
            continue;
        }

        auto amount = std::numeric_limits<float>::quiet_NaN();
        float makeUp = 1.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto k = driveSmoothed.getNextValue();
            if (k != amount)
            {
                amount = k;
                makeUp = (float) (1.0 / std::tanh ((double) k));
            }

            const auto driven = (double) samples[i] * k + (double) outputBias;
            const auto logCoshDriven = logCosh (driven);

            // The mean of tanh over the step from the previous input: its antiderivative's slope.
            const auto shaped = std::abs (driven - previousDriven) < nearlyEqual
                                    ? std::tanh ((previousDriven + driven) * 0.5)
                                    : (logCoshDriven - previousLogCosh) / (driven - previousDriven);

            samples[i] = makeUp * (float) (shaped - restLevel);
            previousDriven = driven;
            previousLogCosh = logCoshDriven;
        }

        lastDriven[slot] = previousDriven;
        lastLogCosh[slot] = previousLogCosh;
    }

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
