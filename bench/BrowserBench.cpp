#include "NimboProcessor.h"
#include "editor/SoundBrowser.h"

#include <benchmark/benchmark.h>

// The sound browser with 2000 user presets: what opening it costs the first time (every file read),
// what it costs again (only changed files are read), and what each typed letter costs (the whole list
// filtered again).
namespace
{
constexpr int presetCount = 2000;

struct PresetFolder
{
    juce::TemporaryFile folder;
    PresetLibrary library { folder.getFile() };

    PresetFolder()
    {
        NimboProcessor processor;
        const auto& categories = Presets::categories();
        for (int i = 0; i < presetCount; ++i)
        {
            auto sound = processor.currentSound ("Sound " + juce::String (i));
            sound.category = categories[i % categories.size()];
            sound.author = "Author " + juce::String (i % 37);
            library.save (sound.name, sound);
        }
    }
};

PresetFolder& presets()
{
    static PresetFolder folder;
    return folder;
}
} // namespace

// What the first opening in a process does beyond listing the folder.
static void readTwoThousandPresets (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    auto& folder = presets();
    for (auto _ : state)
        for (const auto& name : folder.library.names())
            benchmark::DoNotOptimize (folder.library.load (name));
}
BENCHMARK (readTwoThousandPresets)->Unit (benchmark::kMillisecond);

static void openBrowserOnTwoThousandPresets (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    auto& folder = presets();
    NimboProcessor processor;
    BrowserMemory memory (folder.folder.getFile().getChildFile ("Browser.xml"));
    SoundBrowser browser (processor.loadedPreset, memory, folder.library);
    browser.setSize (864, 568);
    for (auto _ : state)
        browser.open();
}
BENCHMARK (openBrowserOnTwoThousandPresets)->Unit (benchmark::kMillisecond);

static void filterTwoThousandPresets (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const auto sounds = SoundCatalogue::gather (Presets::getFactoryPresets(), presets().library);
    const std::set<juce::String> favourites { "user/Sound 7", "user/Sound 1999" };
    const SoundSearch::Filter filter { "Pad", "author 1", true };
    for (auto _ : state)
        benchmark::DoNotOptimize (SoundSearch::order (sounds, filter, favourites));
}
BENCHMARK (filterTwoThousandPresets)->Unit (benchmark::kMicrosecond);
