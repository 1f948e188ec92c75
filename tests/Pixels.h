#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

// Colour comparison for pixels read back from an image; anti-aliasing and premultiplied storage
// leave a few levels of rounding in each channel.
inline testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "got 0x" << actual.toDisplayString (true) << ", expected 0x"
                                       << expected.toDisplayString (true) << " (tolerance " << tolerance << ")";
}

inline juce::Image blankImage (int width, int height, juce::Colour fill)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (fill);
    return image;
}

// The same size, and every pixel within the tolerance in each channel: what a screen shows against what
// a fresh paint would draw.
inline testing::AssertionResult samePixels (const juce::Image& actual, const juce::Image& expected, int tolerance = 0)
{
    if (actual.getBounds() != expected.getBounds())
        return testing::AssertionFailure() << "size " << actual.getBounds().toString().toStdString() << " against "
                                           << expected.getBounds().toString().toStdString();

    int differing = 0;
    juce::Point<int> first;
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
            if (! coloursMatch (actual.getPixelAt (x, y), expected.getPixelAt (x, y), tolerance) && differing++ == 0)
                first = { x, y };

    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, the first at " << first.toString().toStdString();
}
