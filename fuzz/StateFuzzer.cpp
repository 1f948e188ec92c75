// Feeds arbitrary bytes to the instrument as a saved state, as a damaged project would, and aborts
// when any parameter ends up non-finite or outside its range, or when a state saved after the restore
// does not restore to the same values.
#include "NimboProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Made once and never destroyed: the framework's shutdown, run from a static destructor at exit,
// would come after the statics it still needs are gone.
NimboProcessor* instrument = nullptr;

std::vector<float> plainValues (NimboProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto& range = ranged.getNormalisableRange();
        const auto plain = p.apvts.getRawParameterValue (ranged.getParameterID())->load();
        const auto proportion = ranged.getValue();

        if (! std::isfinite (plain) || plain < range.start || plain > range.end
            || ! std::isfinite (proportion) || proportion < 0.0f || proportion > 1.0f)
        {
            std::fprintf (stderr, "%s = %g (proportion %g)\n", ranged.getParameterID().toRawUTF8(), plain, proportion);
            std::abort();
        }
        values.push_back (plain);
    }
    return values;
}
} // namespace

// libFuzzer's entry points, which it finds by these names.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    instrument = new NimboProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    instrument->setStateInformation (data, (int) size);
    const auto restored = plainValues (*instrument);

    juce::MemoryBlock saved;
    instrument->getStateInformation (saved);
    instrument->setStateInformation (saved.getData(), (int) saved.getSize());
    if (plainValues (*instrument) != restored)
    {
        std::fprintf (stderr, "a saved state did not restore to the values it was saved from\n");
        std::abort();
    }
    return 0;
}
