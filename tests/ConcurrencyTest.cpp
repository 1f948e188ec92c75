#include "NimboProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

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

    int editors = 0;
    for (; editors < 30; ++editors)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setVisible (true);
        processor.keyboardState.noteOn (1, 60 + editors % 12, 0.8f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        processor.keyboardState.noteOff (1, 60 + editors % 12, 0.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    running = false;
    for (auto* thread : { &audio, &state, &programs, &automation })
        thread->join();

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_GT (blocks.load(), 0);
    std::cout << "[ threads  ] " << blocks << " blocks, " << restores << " state round trips, " << programChanges
              << " program changes, " << automations << " passes over every parameter, " << editors << " editors\n";
}
