#include "EditorHarness.h"

#include <gtest/gtest.h>
#include <malloc.h>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #include <sanitizer/allocator_interface.h>
  #define NIMBO_SANITIZER_HEAP 1
 #endif
#endif

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace
{
// Bytes the C allocator has handed out and not had back, over all threads' arenas.
std::size_t heapInUse()
{
   #if NIMBO_SANITIZER_HEAP
    // A sanitizer's allocator replaces the C library's, whose figures then read 0.
    return __sanitizer_get_current_allocated_bytes();
   #else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
   #endif
}

// Plays short notes through the processor on its own thread for as long as it lives, as a host would.
class AudioThread
{
public:
    explicit AudioThread (NimboProcessor& p) : processor (p), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int blocksRendered() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        int note = 48;

        while (running)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 200);
            note = 48 + (note - 47) % 24;
            processor.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1)); // leave a core for the editor
        }
    }

    NimboProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

// Opens the editor as a host does, lets it run and paint once, and closes it.
bool openPaintAndClose (NimboProcessor& processor)
{
    auto editor = openAsHost (processor);
    if (editor == nullptr || processor.getActiveEditor() != editor.get())
        return false;

    pumpMessages (10);
    return editor->createComponentSnapshot (editor->getLocalBounds()).isValid();
}
} // namespace

TEST (EditorLifetime, OpeningAndClosingWhileAudioRendersLeavesNothingBehind)
{
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    AudioThread audio (processor);

    // The framework fills its font, glyph and image caches over the first paints (about 120 kB here,
    // growing over the first few dozen cycles); they stay by design and are not counted.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE (openPaintAndClose (processor));
    pumpMessages();
    const auto before = heapInUse();

    std::size_t footprint = 0;
    {
        auto editor = openAsHost (processor);
        pumpMessages (10);
        footprint = heapInUse() - before;
    }
    pumpMessages();

    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE (openPaintAndClose (processor)) << "cycle " << i;
    pumpMessages();
    const auto after = heapInUse();
    const auto growth = after > before ? after - before : 0;
    std::cout << "one open editor holds " << footprint << " bytes; 50 more open-close cycles left " << growth
              << " bytes\n";

    EXPECT_GT (footprint, 10000u);
    EXPECT_LT (growth, footprint / 2); // a single leaked editor would exceed this
    EXPECT_EQ (processor.getActiveEditor(), nullptr);

    // Every keyboard has left the shared state: notes through it now reach no freed listener.
    processor.keyboardState.noteOn (1, 60, 1.0f);
    processor.keyboardState.allNotesOff (1);
    EXPECT_GT (audio.blocksRendered(), 50);
}
