#include "WavetableOsc.h"

// next() is defined inline in the header: the voice calls it for six oscillators on every sample.
