#include "DemoPhrase.h"

namespace DemoPhrase
{
NotePlan create (double bpm)
{
    struct Note
    {
        int key;
        double start;  // quarter notes
        double length; // quarter notes
        float velocity;
    };

    static constexpr Note notes[] = {
        // Chord: A minor for a bar, then F and G for half a bar each.
        { 57, 0.0, 3.9, 0.6f }, { 60, 0.0, 3.9, 0.6f }, { 64, 0.0, 3.9, 0.6f },
        { 53, 4.0, 1.9, 0.6f }, { 57, 4.0, 1.9, 0.6f }, { 60, 4.0, 1.9, 0.6f },
        { 55, 6.0, 1.9, 0.6f }, { 59, 6.0, 1.9, 0.6f }, { 62, 6.0, 1.9, 0.6f },
        // Bass: roots on the beat, octaves off it.
        { 33, 0.0, 0.45, 0.8f }, { 45, 1.0, 0.45, 0.7f }, { 33, 2.0, 0.45, 0.8f }, { 45, 3.0, 0.45, 0.7f },
        { 29, 4.0, 0.45, 0.8f }, { 41, 5.0, 0.45, 0.7f }, { 31, 6.0, 0.45, 0.8f }, { 43, 7.0, 0.45, 0.7f },
        // Melody.
        { 76, 0.0, 0.95, 0.75f }, { 79, 1.0, 0.45, 0.75f }, { 81, 1.5, 1.45, 0.8f }, { 79, 3.0, 0.45, 0.7f },
        { 76, 3.5, 0.45, 0.7f }, { 77, 4.0, 0.95, 0.75f }, { 76, 5.0, 0.95, 0.7f }, { 74, 6.0, 0.95, 0.75f },
        { 71, 7.0, 1.0, 0.7f },
    };

    NotePlan plan { {}, TempoMap (bpm), "demo" };
    for (const auto& note : notes)
    {
        plan.events.addEvent (juce::MidiMessage::noteOn (1, note.key, note.velocity), note.start);
        plan.events.addEvent (juce::MidiMessage::noteOff (1, note.key), note.start + note.length);
    }
    plan.events.updateMatchedPairs();
    return plan;
}
} // namespace DemoPhrase
