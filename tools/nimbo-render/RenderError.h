#pragma once

#include <stdexcept>
#include <string>

// What went wrong, as the one line the user reads, and the exit status that tells scripts which kind.
struct RenderError : std::runtime_error
{
    enum Kind
    {
        badArguments = 2, // unknown option, preset or parameter, value out of range
        badMidi = 3,      // missing, unreadable or empty MIDI file
        badOutput = 4,    // output path that cannot be written
        badPlugin = 5,    // bundle that does not load or is not this instrument
        badAudio = 6      // the instrument produced non-finite samples
    };

    RenderError (Kind k, const std::string& message) : std::runtime_error (message), kind (k) {}

    Kind kind;
};
