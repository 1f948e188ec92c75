// Opens the editor in a real window (run it under an X server with a window manager, as
// scripts/editor-cost.sh does) and prints the message thread's CPU time as a share of the wall time, over
// a fixed time per case: nothing moving, a held note moving the meter, and a knob dragged to and fro.

#include "NimboEditor.h"
#include "NimboProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int caseMilliseconds = 10000;
constexpr int dragFramesPerSecond = 60; // mouse moves a drag delivers

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The host's audio thread: one block every block's duration, as a sound card asks for them.
class AudioThread
{
public:
    explicit AudioThread (NimboProcessor& p) : processor (p), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    void play (int note) { pending = note; }

private:
    void run()
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            if (const auto note = pending.exchange (0); note > 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            processor.processBlock (audio, midi);
            midi.clear();
            next += std::chrono::microseconds ((long long) (1.0e6 * blockSize / sampleRate));
            std::this_thread::sleep_until (next);
        }
    }

    NimboProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> pending { 0 };
    std::thread thread;
};

// Moves a knob as a mouse drag does, one value change per frame.
class KnobDrag : private juce::Timer
{
public:
    explicit KnobDrag (juce::Slider& s) : slider (s) { startTimerHz (dragFramesPerSecond); }
    ~KnobDrag() override { stopTimer(); }

private:
    void timerCallback() override
    {
        phase = std::fmod (phase + 0.02, 2.0);
        const auto proportion = phase < 1.0 ? phase : 2.0 - phase;
        slider.setValue (slider.proportionOfLengthToValue (proportion), juce::sendNotificationSync);
    }

    juce::Slider& slider;
    double phase = 0.0;
};

void measure (const char* name)
{
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    const auto cpuStart = threadSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (caseMilliseconds);
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1.0e-3;
    std::printf ("%-28s message thread %6.1f %% of a core\n", name, 100.0 * (threadSeconds() - cpuStart) / wall);
    std::fflush (stdout);
}

juce::Slider* firstKnob (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            return slider;
        if (auto* found = firstKnob (*child))
            return found;
    }
    return nullptr;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI framework;
    NimboProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

    std::printf ("%d s per case, editor %d x %d\n", caseMilliseconds / 1000, editor->getWidth(), editor->getHeight());
    {
        AudioThread audio (processor);
        measure ("idle");
        audio.play (60);
        measure ("held note, meter moving");
        KnobDrag drag (*firstKnob (*editor));
        measure ("knob dragged");
    }
    return 0;
}
