#include "ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace
{
constexpr double delayMs = 1000.0;  // short renders finish before a bar would help
constexpr double redrawMs = 100.0;
constexpr int width = 40;           // characters
} // namespace

ProgressBar::ProgressBar (juce::String name)
    : label (std::move (name)),
      enabled (isatty (fileno (stderr)) != 0),
      startMs (juce::Time::getMillisecondCounterHiRes())
{
}

ProgressBar::~ProgressBar()
{
    if (drawn)
    {
        std::fputs ("\r\033[K", stderr);
        std::fflush (stderr);
    }
}

void ProgressBar::update (double fraction)
{
    if (! enabled)
        return;

    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (now - startMs < delayMs || now - lastDrawMs < redrawMs)
        return;
    lastDrawMs = now;
    drawn = true;

    const auto filled = juce::jlimit (0, width, (int) (fraction * width));
    const auto bar = juce::String::repeatedString ("#", filled) + juce::String::repeatedString ("-", width - filled);
    const auto line = "\r[" + bar + "] " + juce::String (juce::jlimit (0, 100, (int) (fraction * 100.0))) + "% " + label;
    std::fputs (line.toRawUTF8(), stderr);
    std::fflush (stderr);
}
