#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// Hands objects built elsewhere to the audio thread whole, without a lock or an allocation there. The
// audio thread takes a waiting object only once the one it gave back before has been freed, so it
// never has to free one itself; whoever hands over the next object frees the last one given back.
template <typename Object>
class HandOver
{
public:
    HandOver() = default;

    ~HandOver()
    {
        delete waiting.load();
        delete givenBack.load();
        delete playing;
    }

    // Any thread but the audio thread, one at a time.
    void handOver (std::unique_ptr<Object> next)
    {
        delete givenBack.exchange (nullptr, std::memory_order_acq_rel);
        // One the audio thread never took is no longer wanted.
        delete waiting.exchange (next.release(), std::memory_order_acq_rel);
    }

    // Audio thread: the object to use, a newly handed-over one from the first call after.
    const Object& current() noexcept
    {
        if (givenBack.load (std::memory_order_acquire) == nullptr)
        {
            if (auto* next = waiting.exchange (nullptr, std::memory_order_acq_rel))
            {
                givenBack.store (playing, std::memory_order_release);
                playing = next;
            }
        }
        return *playing;
    }

private:
    std::atomic<Object*> waiting { nullptr }, givenBack { nullptr };
    Object* playing = new Object();

    JUCE_DECLARE_NON_COPYABLE (HandOver)
};
