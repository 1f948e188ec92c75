#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

// The framework's VST3 hosting hands an instrument each controller, pitch bend and channel pressure as
// a parameter set at the start of the block, one value per controller and channel. The renderer starts
// a block at each sample that holds one, so every value arrives at its own sample and in its order.
namespace ControllerTiming
{
using Event = std::pair<juce::int64, juce::MidiMessage>; // the sample, the message

// Controllers, pitch bend and channel pressure: what reaches the instrument as a parameter.
bool travelsAsParameter (const juce::MidiMessage& message);

// A controller given a second value at one sample (an RPN closed by the null RPN in the same instant)
// would replace the first: it moves to the next sample, and the controllers after it with it. The
// events come sorted by sample and stay so.
void separateRepeats (std::vector<Event>& events);

// Where the block from start to end is cut: at the first controller after its start, from events[next].
juce::int64 pieceEnd (const std::vector<Event>& events, size_t next, juce::int64 start, juce::int64 end);
} // namespace ControllerTiming
