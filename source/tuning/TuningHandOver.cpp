#include "TuningHandOver.h"

TuningHandOver::~TuningHandOver()
{
    delete waiting.load();
    delete givenBack.load();
    delete playing;
}

void TuningHandOver::handOver (std::unique_ptr<lum::syn::TuningTable> next)
{
    delete givenBack.exchange (nullptr, std::memory_order_acq_rel);
    // One the audio thread never took is no longer wanted.
    delete waiting.exchange (next.release(), std::memory_order_acq_rel);
}

const lum::syn::TuningTable& TuningHandOver::current() noexcept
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
