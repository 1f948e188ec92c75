#pragma once

#include "syn/tuning/TuningTable.h"

#include <atomic>
#include <memory>

// Hands tables built elsewhere to the audio thread without a lock or an allocation there. The audio
// thread takes a waiting table only once the one it gave back before has been freed, so it never has
// to free one itself; whoever hands over the next table frees the last one given back.
class TuningHandOver
{
public:
    TuningHandOver() = default;
    ~TuningHandOver();

    // Any thread but the audio thread.
    void handOver (std::unique_ptr<lum::syn::TuningTable> next);

    // Audio thread: the table to play, a newly handed-over one from the first call after.
    const lum::syn::TuningTable& current() noexcept;

private:
    std::atomic<lum::syn::TuningTable*> waiting { nullptr }, givenBack { nullptr };
    lum::syn::TuningTable* playing = new lum::syn::TuningTable();

    JUCE_DECLARE_NON_COPYABLE (TuningHandOver)
};
