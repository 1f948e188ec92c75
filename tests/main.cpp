#include "FrameworkAssertions.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The framework's message manager must exist for parameters, hosting and components.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    FrameworkAssertions assertions;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
