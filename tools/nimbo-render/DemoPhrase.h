#pragma once

#include "NotePlan.h"

namespace DemoPhrase
{
// Two bars in A minor that show the instrument: a held chord, a bass line and a melody on top.
NotePlan create (double bpm = 120.0);
} // namespace DemoPhrase
