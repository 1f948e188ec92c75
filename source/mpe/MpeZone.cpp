#include "MpeZone.h"

#include <cmath>

namespace
{
constexpr int configurationRpn = 6;
constexpr int bendRangeRpn = 0;
} // namespace

// Mode in bits 0-1, members in bits 2-5, the member range in cents from bit 6: one word, so a reader
// never sees half of a change.
std::uint32_t MpeZone::pack (const MpeLayout& layout) noexcept
{
    const auto cents = (std::uint32_t) std::lround (juce::jlimit (0.0f, MpeLayout::maxMemberRange, layout.memberRange) * 100.0f);
    const auto members = (std::uint32_t) juce::jlimit (1, MpeLayout::maxMembers, layout.members);
    return (std::uint32_t) layout.mode | members << 2 | cents << 6;
}

MpeLayout MpeZone::unpack (std::uint32_t packed) noexcept
{
    MpeLayout layout;
    layout.mode = (MpeLayout::Mode) juce::jmin (2u, packed & 3u);
    layout.members = juce::jlimit (1, MpeLayout::maxMembers, (int) (packed >> 2 & 15u));
    layout.memberRange = (float) (packed >> 6) / 100.0f;
    return layout;
}

void MpeZone::set (MpeLayout layout)
{
    const auto packed = pack (layout);
    if (shared.exchange (packed) != packed)
        changes.signal();
}

MpeLayout MpeZone::get() const noexcept { return unpack (shared.load()); }

bool MpeZone::follow() noexcept
{
    const auto layout = get();
    if (layout == now)
        return false;
    now = layout;
    return true;
}

bool MpeZone::apply (const MpeLayout& layout)
{
    const auto held = unpack (pack (layout)); // in the steps the shared word keeps
    if (held == now)
        return false;
    now = held;
    shared.store (pack (held));
    changes.signal();
    return true;
}

bool MpeZone::controller (int channel, int number, int value)
{
    // A data byte above 127 is no message a controller sends: a damaged stream is passed over.
    if (! juce::isPositiveAndBelow (number, 128) || ! juce::isPositiveAndBelow (value, 128))
        return false;
    juce::MidiRPNMessage rpn {};
    if (! rpns.parseControllerMessage (juce::jlimit (1, 16, channel), number, value, rpn) || rpn.isNRPN)
        return false;

    const auto coarse = rpn.is14BitValue ? rpn.value >> 7 : rpn.value;
    const auto fine = rpn.is14BitValue ? rpn.value & 127 : 0;

    if (rpn.parameterNumber == configurationRpn && (rpn.channel == 1 || rpn.channel == 16))
    {
        const auto mode = rpn.channel == 1 ? MpeLayout::Mode::lower : MpeLayout::Mode::upper;
        // No members ends the zone of that master; one that is not on has nothing to end.
        if (coarse == 0)
            return now.mode == mode && apply ({});
        // A new zone starts with the default member range, as controllers expect before their RPN 0.
        return apply ({ mode, juce::jmin (coarse, MpeLayout::maxMembers), MpeLayout::defaultMemberRange });
    }

    if (rpn.parameterNumber == bendRangeRpn && now.isMember (rpn.channel))
    {
        auto layout = now;
        layout.memberRange = juce::jlimit (0.0f, MpeLayout::maxMemberRange, (float) coarse + (float) juce::jmin (fine, 99) / 100.0f);
        return apply (layout);
    }

    return false;
}
