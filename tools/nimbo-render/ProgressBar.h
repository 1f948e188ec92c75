#pragma once

#include <juce_core/juce_core.h>

// A one-line bar on stderr for renders that take more than a second; silent when stderr is not a
// terminal, so logs and pipes get only the summary.
class ProgressBar
{
public:
    explicit ProgressBar (juce::String label);
    ~ProgressBar();

    void update (double fraction);

private:
    juce::String label;
    bool enabled;
    double startMs;
    double lastDrawMs = 0.0;
    bool drawn = false;
};
