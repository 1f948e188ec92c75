#include "EditorHarness.h"
#include "NimboProcessor.h"
#include "compare/CompareBar.h"
#include "ui/SettingsMenu.h"
#include "ui/TwoStateSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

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

// What a musician does in the window meanwhile, one thing of each kind per editor opened: switches A
// and B, copies one to the other or takes a switch back, learns a controller (the audio thread's
// controllers complete it), changes MPE and swaps the tuning.
void playWithTheEditor (NimboProcessor& processor, juce::AudioProcessorEditor& editor, int round)
{
    auto& bar = *findChild<CompareBar> (editor);
    findChild<lum::ui::TwoStateSwitch> (bar)->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
    if (round % 2 == 0)
        findChild<juce::TextButton> (bar)->triggerClick();
    else
        editor.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));

    const auto& ids = processor.midiLearn.parameterIds();
    processor.midiLearn.startLearning (ids[round % ids.size()]);

    auto& menu = *findChild<lum::ui::SettingsMenu> (editor);
    const char* mpe[] = { "MPE Lower Zone", "48 semitones", "MPE Upper Zone", "MPE Off" };
    EXPECT_TRUE (chooseItem (menu.menu(), mpe[round % 4]));
    if (round % 3 == 0)
        EXPECT_TRUE (chooseItem (menu.menu(), "Standard Tuning"));
    else if (round % 3 == 1)
        EXPECT_EQ (processor.tuning.loadScale ("! five.scl\nFive equal steps\n5\n240.\n480.\n720.\n960.\n2/1\n"), "");
    else
        EXPECT_EQ (processor.tuning.loadMapping ("! low.kbm\n0\n0\n127\n60\n69\n432.0\n0\n"), "");
}
} // namespace

// What a busy host does at once: the audio thread renders notes and controllers while other threads
// save and restore the state, switch programs and automate every parameter, and the message thread
// opens and closes the editor, plays its keyboard and changes what the instance keeps (A and B, learned
// controllers, MPE, tuning). Every state saved meanwhile restores whole into a new instance.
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
            // Controllers that can be learned: the wheel, 14-bit volume, expression, timbre.
            const int controllers[] = { 1, 7, 39, 11, 74 };
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + random.nextInt (16), controllers[random.nextInt (5)], random.nextInt (128)),
                           random.nextInt (256));
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        ++nonFinite;
            ++blocks;
        }
    });

    std::vector<juce::MemoryBlock> savedStates;
    std::thread state ([&]
    {
        while (running)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
            savedStates.push_back (std::move (saved));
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
    // Controllers learned while an editor was open: the audio thread heard the one it waited for.
    int relearns = 0;
    const auto everyThreadProgressed = [&]
    {
        return std::min ({ blocks.load(), restores.load(), programChanges.load(), automations.load(), ticks.count, relearns })
            >= minimumRounds;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (maxSeconds);

    int editors = 0;
    for (; editors < 30 || (! everyThreadProgressed() && std::chrono::steady_clock::now() < deadline); ++editors)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setVisible (true);
        playWithTheEditor (processor, *editor, editors);
        processor.keyboardState.noteOn (1, 60 + editors % 12, 0.8f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        processor.keyboardState.noteOff (1, 60 + editors % 12, 0.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        relearns += processor.midiLearn.learning().isEmpty() ? 1 : 0;
    }
    ticks.stopTimer();

    running = false;
    for (auto* thread : { &audio, &state, &programs, &automation })
        thread->join();

    EXPECT_EQ (nonFinite.load(), 0);
    const std::pair<const char*, int> rounds[] = {
        { "audio blocks", blocks }, { "state round trips", restores }, { "program changes", programChanges },
        { "automation passes", automations }, { "message thread timer ticks", ticks.count }, { "relearns", relearns },
    };
    for (const auto& [what, count] : rounds)
        EXPECT_GE (count, minimumRounds) << what;
    // Whole: the new instance saves the same bytes again.
    int differ = 0;
    for (const auto& saved : savedStates)
    {
        NimboProcessor fresh;
        fresh.setStateInformation (saved.getData(), (int) saved.getSize());
        juce::MemoryBlock again;
        fresh.getStateInformation (again);
        differ += again == saved ? 0 : 1;
    }
    EXPECT_EQ (differ, 0) << "of " << savedStates.size() << " saved states restore otherwise";

    std::cout << "[ threads  ] " << blocks << " blocks, " << restores << " state round trips, " << programChanges
              << " program changes, " << automations << " passes over every parameter, " << editors << " editors, "
              << ticks.count << " timer ticks, " << relearns << " relearns, " << savedStates.size() << " saved states restored anew\n";
}
