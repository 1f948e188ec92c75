#include "EditorWake.h"

#include "ui/MeterComponent.h"
#include "ui/ScopeView.h"

#include <sys/eventfd.h>
#include <unistd.h>

EditorWake::EditorWake (juce::AudioProcessor& p, juce::MidiKeyboardState& k)
    : processor (p), keys (k), eventFd (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    jassert (eventFd >= 0);
    processor.addListener (this);
    // Before any editor's keyboard: the state tells the last listener added first, so the keyboard has
    // marked a key as changed by the time the wake makes it look.
    keys.addListener (this);
}

EditorWake::~EditorWake()
{
    keys.removeListener (this);
    processor.removeListener (this);
    stopListening();
    if (eventFd >= 0)
        close (eventFd);
}

void EditorWake::raise (unsigned clocks) noexcept
{
    if ((sleeping.load (std::memory_order_acquire) & clocks) == 0)
        return;

    // Only the raise that finds the clocks asleep writes: the others see them awake.
    if ((sleeping.fetch_and (~clocks, std::memory_order_acq_rel) & clocks) != 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write (eventFd, &one, sizeof one);
    }
}

// The same thresholds the clocks sleep by, so that a sound too quiet to keep one awake never wakes it.
void EditorWake::heard (float peak) noexcept
{
    raise ((lum::ui::MeterComponent::isBelowScale (peak) ? 0u : (unsigned) levelClock)
           | (lum::ui::ScopeView::isSilent (peak) ? 0u : (unsigned) pictureClock));
}

void EditorWake::sleep (unsigned clocks) noexcept
{
    sleeping.fetch_or (clocks, std::memory_order_acq_rel);
}

void EditorWake::listen (std::function<void()> onWake)
{
    stopListening();
    if (eventFd < 0)
        return;

    listener = std::move (onWake);
    juce::LinuxEventLoop::registerFdCallback (eventFd, [this] (int fd)
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto taken = read (fd, &count, sizeof count);
        if (listener)
            listener();
    });
}

void EditorWake::stopListening()
{
    if (! listener)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (eventFd);
    listener = nullptr;
    sleeping.store (0, std::memory_order_release);
}
