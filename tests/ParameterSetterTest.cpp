#include "StateHarness.h"
#include "editor/EditHistory.h"

#include <functional>
#include <set>

using namespace StateHarness;

namespace
{
// What a host's wrapper hears of the parameters: gestures opening and closing, and each new value,
// inside an open gesture or not.
struct HostEar : juce::AudioProcessorListener
{
    explicit HostEar (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEar() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        ++(open.count (index) > 0 ? inside : outside);
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { open.insert (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { open.erase (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::set<int> open;
    int inside = 0, outside = 0;
};
} // namespace

// Programs, presets, A/B and undo all reach the host as a musician's hand would: every value between
// a gesture's begin and end, and no gesture left open.
TEST (ParameterSetter, EveryChangeFromCodeReachesTheHostInsideAGesture)
{
    using Step = std::function<void (NimboProcessor&, EditHistory&)>;
    const struct
    {
        const char* what;
        Step before, change;
    } cases[] = {
        { "program", [] (NimboProcessor&, EditHistory&) {}, [] (NimboProcessor& p, EditHistory&) { p.setCurrentProgram (3); } },
        { "user preset", [] (NimboProcessor&, EditHistory&) {},
          [] (NimboProcessor& p, EditHistory&) { p.loadUserPreset ("Bright", { "Bright", { { "cutoff", 15000.0f }, { "reso", 0.1f } }, {}, {} }); } },
        { "A/B", [] (NimboProcessor& p, EditHistory&) { p.slots.swap(); setPlainValue (p, "cutoff", 300.0f); },
          [] (NimboProcessor& p, EditHistory&) { p.slots.swap(); } },
        { "undo", [] (NimboProcessor& p, EditHistory& h) { h.recordAsOneStep ([&p] { p.setCurrentProgram (5); }); },
          [] (NimboProcessor&, EditHistory& h) { h.undo(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NimboProcessor processor;
        EditHistory history (processor);
        c.before (processor, history);

        HostEar ear (processor);
        c.change (processor, history);
        EXPECT_GT (ear.inside, 0) << "nothing changed";
        EXPECT_EQ (ear.outside, 0);
        EXPECT_TRUE (ear.open.empty());
    }
}

// A parameter named by its ID takes a value in its own range; an ID this build does not have changes
// nothing.
TEST (ParameterSetter, PlainValuesByID)
{
    NimboProcessor processor;
    const ParameterSetter setter (processor.getParameters());
    const auto before = plainValues (processor);

    setter.setPlain ("wobble", 1.0f);
    EXPECT_EQ (plainValues (processor), before);

    setter.setPlain ("cutoff", 1234.0f);
    EXPECT_NEAR (plainValue (processor, "cutoff"), 1234.0f, 0.5f);
    EXPECT_EQ (setter.indexOf ("cutoff"), indexOf ("cutoff"));
    EXPECT_EQ (setter.indexOf ("wobble"), -1);
}
