#include "FrameworkAssertions.h"

#include <gtest/gtest.h>

// The sound pieces need no message thread and no display.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    FrameworkAssertions assertions;
    return RUN_ALL_TESTS();
}
