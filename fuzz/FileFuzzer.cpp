// Feeds arbitrary bytes to the readers of the files people share, as their text: a preset file (whose
// bounded reader also reads the browser's favourites and the app's settings), and a
// scale or keyboard mapping loaded into an instance's tuning. Aborts when a tuning that loads gives
// any key a frequency that is not finite or lies outside what the voices are made for.
#include "params/ParamTable.h"
#include "presets/PresetFile.h"
#include "tuning/InstanceTuning.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Made once and never destroyed, like the state fuzzer's instrument: the framework is never shut down.
InstanceTuning* tuning = nullptr;

void expectPlayableTable()
{
    const auto& table = tuning->forAudio();
    for (int key = 0; key < lum::syn::TuningTable::numKeys; ++key)
    {
        const auto hz = table.frequency (key);
        if (! std::isfinite (hz) || hz < 0.0 || hz > lum::syn::TuningTable::highestHz)
        {
            std::fprintf (stderr, "key %d plays %g Hz\n", key, hz);
            std::abort();
        }
    }
}
} // namespace

// libFuzzer's entry points, which it finds by these names.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    tuning = new InstanceTuning();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // As the files are read from disk: byte-order marks and UTF-16 recognised, the rest taken as UTF-8.
    const auto text = juce::String::createStringFromData (data, (int) size);

    PresetFile::parse (text, Params::table());

    tuning->reset();
    tuning->loadScale (text);
    expectPlayableTable();
    tuning->loadMapping (text);
    expectPlayableTable();
    tuning->restore (text, text);
    expectPlayableTable();
    return 0;
}
