#pragma once

#include <juce_core/juce_core.h>

// Built with JUCE_LOG_ASSERTIONS, the framework reports a failed jassert through the logger and carries
// on; while one of these is installed, that fails the running test. A loaded bundle has its own copy of
// the logger and prints its reports, which scripts/sanitize.sh looks for in the output.
struct FrameworkAssertions : juce::Logger
{
    FrameworkAssertions() { juce::Logger::setCurrentLogger (this); }
    ~FrameworkAssertions() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override;
};
