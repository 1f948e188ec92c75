#include "NimboProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <utility>

namespace
{
// Each thread must get through this many rounds, so a thread that a lock or the scheduler starves fails
// the test instead of passing on the others' work. The editors keep opening until every thread is there,
// for at most maxSeconds: a sanitized build on a busy machine needs far more time than a release build.
constexpr int minimumRounds = 20;
constexpr int maxSeconds = 30;

// Counts what the message thread dispatches while the editors open and close.
struct TimerTicks : juce::Timer
{
    void timerCallback() override { ++count; }
    int count = 0;
};
} // namespace

// What a busy host does at once: the audio thread renders while other threads save and restore the
// state, switch programs and automate every parameter, and the message thread opens and closes the
// editor and plays its keyboard.
TEST (Concurrency, HostThreadsAndEditorWhileAudioRenders)
{
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, nonFinite { 0 }, restores { 0 }, programChanges { 0 }, automations { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::Random random (1);
        while (running)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), 36 + random.nextInt (60), (juce::uint8) 100), random.nextInt (256));
            midi.addEvent (juce::MidiMessage::noteOff (1 + random.nextInt (16), 36 + random.nextInt (60)), random.nextInt (256));
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        ++nonFinite;
            ++blocks;
        }
    });

    std::thread state ([&]
    {
        while (running)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
            ++restores;
        }
    });

    std::thread programs ([&]
    {
        juce::Random random (2);
        while (running)
        {
            processor.setCurrentProgram (random.nextInt (8));
            ++programChanges;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    std::thread automation ([&]
    {
        juce::Random random (3);
        const auto& parameters = processor.getParameters();
        while (running)
        {
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (random.nextFloat());
            ++automations;
        }
    });

    TimerTicks ticks;
    ticks.startTimer (5);
    const auto everyThreadProgressed = [&]
    {
        return std::min ({ blocks.load(), restores.load(), programChanges.load(), automations.load(), ticks.count })
            >= minimumRounds;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (maxSeconds);

    int editors = 0;
    for (; editors < 30 || (! everyThreadProgressed() && std::chrono::steady_clock::now() < deadline); ++editors)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setVisible (true);
        processor.keyboardState.noteOn (1, 60 + editors % 12, 0.8f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        processor.keyboardState.noteOff (1, 60 + editors % 12, 0.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    ticks.stopTimer();

    running = false;
    for (auto* thread : { &audio, &state, &programs, &automation })
        thread->join();

    EXPECT_EQ (nonFinite.load(), 0);
    const std::pair<const char*, int> rounds[] = {
        { "audio blocks", blocks }, { "state round trips", restores }, { "program changes", programChanges },
        { "automation passes", automations }, { "message thread timer ticks", ticks.count },
    };
    for (const auto& [what, count] : rounds)
        EXPECT_GE (count, minimumRounds) << what;
    std::cout << "[ threads  ] " << blocks << " blocks, " << restores << " state round trips, " << programChanges
              << " program changes, " << automations << " passes over every parameter, " << editors << " editors, "
              << ticks.count << " timer ticks\n";
}
