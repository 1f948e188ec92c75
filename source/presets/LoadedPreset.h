#pragma once

#include "params/ParameterSetter.h"
#include "processor/ChangeSignal.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// Which sound was loaded last (a factory program or a user preset by name) and the parameter values
// it left, so the editor can mark the sound as changed whether the musician or automation changed it,
// and show the same after being closed and opened again. Kept by the processor.
class LoadedPreset : private juce::AudioProcessorParameter::Listener
{
public:
    explicit LoadedPreset (const ParameterSetter& parameters);
    ~LoadedPreset() override;

    // Any thread, even the audio thread (a host may change programs there): no allocation, no lock but
    // the framework's message queue, which it posts to only while a window shows the preset.
    void rememberFactory (int index);
    // Message thread or the host's state thread.
    void rememberUser (const juce::String& name);
    // The loaded user preset's file was renamed: the reference stays.
    void renameUser (const juce::String& name);
    // The loaded user preset was deleted: the sound is no preset's any more.
    void forget();

    enum class Source { factory, user, none };
    Source source() const { return from.load(); }
    bool isUser() const { return source() == Source::user; }
    int factoryProgram() const { return program.load(); }
    juce::String userName() const;

    // What was loaded and the values it left, kept by the editor's undo so that undoing a load names
    // the sound that was loaded before. Message thread.
    struct Memory
    {
        Source source;
        int program;
        juce::String name;
        std::vector<float> reference;
    };
    Memory remembered() const;
    void recall (const Memory& memory);

    // True once any parameter differs from what the load left.
    bool isModified() const;

    // After a restore, with the user preset the saved sound came from (empty when none did) and the
    // factory program that names it otherwise: the restored values become the reference. A block from
    // before programs were kept names none: the program stays, but is not saved as the sound's.
    void restore (const juce::String& userPreset, std::optional<int> factoryIndex);
    // The program to save with the sound, when known.
    std::optional<int> savedProgram() const;

    // Heard on the message thread when the loaded sound, its name or its mark may have changed: after
    // a load and after any parameter moves, from whichever thread moved it.
    ChangeSignal changes;

private:
    void snapshot();
    float currentValue (int index) const;
    void parameterValueChanged (int, float) override { changes.signal(); }
    void parameterGestureChanged (int, bool) override {}

    const ParameterSetter& parameters;
    const int count;
    std::unique_ptr<std::atomic<float>[]> reference;
    std::atomic<Source> from { Source::factory };
    std::atomic<int> program { 0 };
    std::atomic<bool> programKnown { true };
    juce::String name;
    juce::CriticalSection nameLock; // never taken on the audio thread
};
