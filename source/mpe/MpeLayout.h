#pragma once

// Which channels an MPE controller plays one note each on: a zone of member channels next to its
// master channel (1 for the lower zone, 16 for the upper), and how far a member channel's bend reaches.
struct MpeLayout
{
    enum class Mode { off, lower, upper };

    static constexpr int maxMembers = 15;
    static constexpr float defaultMemberRange = 48.0f; // semitones
    static constexpr float maxMemberRange = 96.0f;     // semitones

    Mode mode = Mode::off;
    int members = maxMembers;
    float memberRange = defaultMemberRange;

    bool isOn() const noexcept { return mode != Mode::off; }
    int masterChannel() const noexcept { return mode == Mode::upper ? 16 : 1; }

    bool isMember (int channel) const noexcept
    {
        if (mode == Mode::lower)
            return channel >= 2 && channel <= 1 + members;
        return mode == Mode::upper && channel <= 15 && channel >= 16 - members;
    }

    bool isMaster (int channel) const noexcept { return isOn() && channel == masterChannel(); }
    bool inZone (int channel) const noexcept { return isMaster (channel) || isMember (channel); }

    bool operator== (const MpeLayout& other) const noexcept
    {
        return mode == other.mode && members == other.members && memberRange == other.memberRange;
    }
    bool operator!= (const MpeLayout& other) const noexcept { return ! (*this == other); }
};
