#include "RenderPicture.h"

#include "OutputFiles.h"
#include "Spectrogram.h"
#include "ui/Theme.h"

#include <array>

namespace RenderPicture
{
namespace
{
    constexpr double lowestHz = 30.0;
    constexpr float floorDb = -96.0f; // quieter than this is drawn as the background
    constexpr float topDb = -6.0f;    // a partial this loud is drawn white: a full chord spreads its level

    const juce::Rectangle<int> titleArea { 16, 0, width - 32, 40 };
    const juce::Rectangle<int> spectrumArea { 64, 48, width - 80, 372 };
    const juce::Rectangle<int> waveArea { 64, 432, width - 80, 168 };
    const juce::Rectangle<int> timeArea { 64, 604, width - 80, 24 };

    // Level to colour, built once: a gradient lookup per pixel would cost more than the transforms.
    juce::Colour heat (float db)
    {
        static const auto colours = []
        {
            const auto& theme = lum::ui::mutableTheme();
            juce::ColourGradient gradient (theme.background, 0.0f, 0.0f, juce::Colours::white, 1.0f, 0.0f, false);
            gradient.addColour (0.45, juce::Colour (0xff3b1f4f));
            gradient.addColour (0.7, juce::Colour (0xffb5473a));
            gradient.addColour (0.87, theme.accent);
            gradient.addColour (0.96, theme.accentBright);
            std::array<juce::Colour, 256> table;
            for (size_t i = 0; i < table.size(); ++i)
                table[i] = gradient.getColourAtPosition ((double) i / (double) (table.size() - 1));
            return table;
        }();
        const auto position = juce::jlimit (0.0f, 1.0f, (db - floorDb) / (topDb - floorDb));
        return colours[(size_t) juce::roundToInt (position * (float) (colours.size() - 1))];
    }

    double frequencyAtRow (double row, double highestHz)
    {
        return highestHz * std::pow (lowestHz / highestHz, row / spectrumArea.getHeight());
    }

    void drawSpectrogram (juce::Image& image, const juce::AudioBuffer<float>& audio, double sampleRate, double highestHz)
    {
        const Spectrogram spectrogram (audio, sampleRate, spectrumArea.getWidth());
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int x = 0; x < spectrumArea.getWidth(); ++x)
            for (int y = 0; y < spectrumArea.getHeight(); ++y)
            {
                const auto level = spectrogram.levelBetween (x, frequencyAtRow (y + 1, highestHz), frequencyAtRow (y, highestHz));
                pixels.setPixelColour (spectrumArea.getX() + x, spectrumArea.getY() + y, heat (level));
            }
    }

    void drawFrequencyAxis (juce::Graphics& g, double highestHz)
    {
        const auto& theme = lum::ui::mutableTheme();
        g.setFont (lum::ui::sansFont (theme.smallSize + 1.0f, false));
        for (const auto hz : { 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
        {
            if (hz > highestHz)
                break;
            const auto y = (float) spectrumArea.getY()
                           + (float) (spectrumArea.getHeight() * std::log (highestHz / hz) / std::log (highestHz / lowestHz));
            g.setColour (theme.text.withAlpha (0.12f));
            g.drawHorizontalLine ((int) y, (float) spectrumArea.getX(), (float) spectrumArea.getRight());
            g.setColour (theme.textDim);
            const auto label = hz >= 1000.0 ? juce::String (hz / 1000.0) + " kHz" : juce::String (hz) + " Hz";
            g.drawText (label, 0, (int) y - 7, spectrumArea.getX() - 6, 14, juce::Justification::centredRight);
        }
    }

    void drawWaveform (juce::Graphics& g, const juce::AudioBuffer<float>& audio)
    {
        const auto& theme = lum::ui::mutableTheme();
        const auto channels = audio.getNumChannels();
        const auto length = audio.getNumSamples();
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto lane = waveArea.withHeight (waveArea.getHeight() / channels)
                                  .withY (waveArea.getY() + ch * waveArea.getHeight() / channels)
                                  .reduced (0, 3);
            g.setColour (theme.panel);
            g.fillRect (lane);
            const auto centre = (float) lane.getCentreY();
            const auto halfHeight = (float) lane.getHeight() * 0.5f;
            g.setColour (theme.outline);
            g.drawHorizontalLine ((int) centre, (float) lane.getX(), (float) lane.getRight());

            for (int x = 0; x < lane.getWidth(); ++x)
            {
                const auto start = (int) ((juce::int64) x * length / lane.getWidth());
                const auto end = juce::jmax (start + 1, (int) ((juce::int64) (x + 1) * length / lane.getWidth()));
                if (start >= length)
                    break;
                const auto range = juce::FloatVectorOperations::findMinAndMax (audio.getReadPointer (ch, start),
                                                                              juce::jmin (end, length) - start);
                const auto clipped = range.getStart() <= -1.0f || range.getEnd() >= 1.0f;
                g.setColour (clipped ? theme.danger : theme.accent);
                const auto top = centre - juce::jlimit (-1.0f, 1.0f, range.getEnd()) * halfHeight;
                const auto bottom = centre - juce::jlimit (-1.0f, 1.0f, range.getStart()) * halfHeight;
                g.fillRect ((float) (lane.getX() + x), top, 1.0f, juce::jmax (1.0f, bottom - top));
            }

            if (channels > 1)
            {
                g.setColour (theme.textDim);
                g.setFont (lum::ui::sansFont (theme.smallSize + 1.0f, true));
                g.drawText (ch == 0 ? "L" : "R", 0, lane.getY(), spectrumArea.getX() - 6, lane.getHeight(),
                            juce::Justification::centredRight);
            }
        }
    }

    void drawTimeAxis (juce::Graphics& g, double seconds)
    {
        const auto& theme = lum::ui::mutableTheme();
        auto step = 0.1;
        for (const auto candidate : { 0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 30.0, 60.0, 300.0, 600.0 })
        {
            step = candidate;
            if (seconds / candidate <= 12.0)
                break;
        }

        g.setFont (lum::ui::sansFont (theme.smallSize + 1.0f, false));
        for (auto t = step; t < seconds; t += step)
        {
            const auto x = (float) timeArea.getX() + (float) (t / seconds) * (float) timeArea.getWidth();
            g.setColour (theme.text.withAlpha (0.12f));
            g.drawVerticalLine ((int) x, (float) spectrumArea.getY(), (float) waveArea.getBottom());
            g.setColour (theme.textDim);
            g.drawText (juce::String (t, step < 1.0 ? 2 : 0) + " s", (int) x - 30, timeArea.getY(), 60,
                        timeArea.getHeight(), juce::Justification::centred);
        }
    }
} // namespace

juce::Image draw (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::String& title,
                  const juce::String& figures)
{
    const auto& theme = lum::ui::mutableTheme();
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    const auto highestHz = juce::jmin (20000.0, sampleRate * 0.5);

    drawSpectrogram (image, audio, sampleRate, highestHz);

    juce::Graphics g (image);
    g.saveState();
    g.excludeClipRegion (spectrumArea);
    g.fillAll (theme.background);
    g.restoreState();

    drawFrequencyAxis (g, highestHz);
    drawWaveform (g, audio);
    drawTimeAxis (g, audio.getNumSamples() / sampleRate);

    g.setColour (theme.text);
    g.setFont (lum::ui::sansFont (theme.titleSize * 0.8f, true));
    g.drawText (title, titleArea, juce::Justification::centredLeft);
    g.setColour (theme.textDim);
    g.setFont (lum::ui::monoFont (theme.labelSize));
    g.drawText (figures, titleArea, juce::Justification::centredRight);
    return image;
}

void write (const juce::File& target, const juce::Image& image)
{
    OutputFiles::write (target, [&] (const juce::File& file)
    {
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream) && (stream.flush(), ! stream.getStatus().failed());
    });
}
} // namespace RenderPicture
