// Feeds arbitrary bytes to the readers of the files people share and keep, through their real entry
// points as a file on disk: a preset, the browser's memory, the editor's zoom, the app's settings file,
// a scale or keyboard mapping (also loaded into an instance's tuning), and a MIDI file as the renderer
// reads it. Besides libFuzzer's own edits, a third of the inputs get one of the tricks hostile XML
// files carry (XmlTricks). Aborts when a tuning that loads gives any key a frequency that is not finite
// or lies outside what the voices are made for.
#include "XmlTricks.h"
#include "app/AppSettingsFile.h"
#include "editor/ZoomSetting.h"
#include "nimbo-render/MidiFileInput.h"
#include "nimbo-render/RenderError.h"
#include "params/ParamTable.h"
#include "presets/BrowserMemory.h"
#include "presets/PresetFile.h"
#include "tuning/InstanceTuning.h"
#include "tuning/TuningFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Made once and never destroyed, like the state fuzzer's instrument: the framework is never shut down.
InstanceTuning* tuning = nullptr;
juce::File* input = nullptr;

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
extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    tuning = new InstanceTuning();
    input = new juce::File (juce::File::createTempFile ("nimbo-file-fuzz"));
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    juce::Random random ((juce::int64) seed);
    if (random.nextInt (3) != 0)
        return LLVMFuzzerMutate (data, size, maxSize);
    const auto text = XmlTricks::apply (std::string (reinterpret_cast<const char*> (data), size), random, maxSize);
    std::memcpy (data, text.data(), text.size());
    return text.size();
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    input->replaceWithData (data, size);
    const auto& table = Params::table();
    PresetFile::read (*input, table);
    BrowserMemory memory (*input);
    ZoomSetting::load (*input);
    try
    {
        MidiFileInput::load (*input);
    }
    catch (const RenderError&)
    {
    }

    tuning->reset();
    tuning->loadScale (TuningFile::readScale (*input).text);
    expectPlayableTable();
    tuning->loadMapping (TuningFile::readMapping (*input).text);
    expectPlayableTable();
    // As the text comes back from saved state, unchecked by any file reader.
    const auto text = juce::String::createStringFromData (data, (int) size);
    tuning->restore (text, text);
    expectPlayableTable();

    // Last: a refused file is renamed aside.
    AppSettingsFile::setAsideIfUnreadable (*input);
    return 0;
}
