#include "AudioMeasure.h"
#include "EditorHarness.h"
#include "HostStateBlocks.h"
#include "PluginHost.h"
#include "ScopedVariable.h"
#include "TuningBadFiles.h"
#include "learn/CcMapping.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <iostream>

// Learned controllers through the built VST3 and LV2, as a host sees them: the parameter's values and,
// for VST3, the begin and end of each gesture. The mappings arrive as a new instance's defaults, from
// a config folder of the test's own. Named as the LV2 tests are, because they load the LV2 in this
// process: the sanitizer run leaves those out, as the framework's bundled LV2 reader trips its checks.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Format
{
    const char* name;
    std::function<std::unique_ptr<juce::AudioPluginInstance>()> load;
};

const Format formats[] = { { "VST3", [] { return PluginHost::load (rate, blockSize); } },
                           { "LV2", [] { return PluginHost::loadLv2 (rate, blockSize); } } };

struct ConfigHome
{
    explicit ConfigHome (const char* mappings)
    {
        file().getParentDirectory().createDirectory();
        file().replaceWithText (juce::String ("<MIDI_MAPPINGS list=\"") + mappings + "\"/>");
    }
    juce::File file() const { return folder.file.getChildFile ("LUM/NIMBO/MidiMappings.xml"); }

    ScratchFolder folder;
    ScopedVariable home { "XDG_CONFIG_HOME", folder.file };
};

struct Hosted : juce::AudioProcessorParameter::Listener
{
    Hosted (const Format& format, const char* watched) : plugin (format.load()), lv2 (juce::String (format.name) == "LV2")
    {
        if (plugin == nullptr)
            return;
        plugin->prepareToPlay (rate, blockSize);
        parameter = find (watched);
        if (parameter != nullptr)
            parameter->addListener (this);
    }
    ~Hosted() override
    {
        if (parameter != nullptr)
            parameter->removeListener (this);
    }

    juce::AudioProcessorParameter* find (const juce::String& id)
    {
        for (auto* hosted : plugin->getParameters())
            if (hosted->getName (100) == reference.apvts.getParameter (id)->getName (100))
                return hosted;
        return nullptr;
    }

    // The watched parameter's value as the instrument holds it, 0 to 1. The framework's LV2 hosting
    // spreads the plain range evenly over 0 to 1.
    float value (const juce::String& id)
    {
        auto* own = reference.apvts.getParameter (id);
        const auto hosted = find (id)->getValue();
        if (! lv2)
            return hosted;
        const auto& range = own->getNormalisableRange();
        return own->convertTo0to1 (range.start + hosted * (range.end - range.start));
    }

    void play (const std::vector<juce::MidiMessage>& messages)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        plugin->processBlock (buffer, midi);
    }

    // The instrument hands values to the host from its message thread; blocks keep running meanwhile,
    // as they do in a host.
    bool waitFor (const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && ! done(); ++i)
        {
            play ({});
            pumpMessages (25);
        }
        return done();
    }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    NimboProcessor reference;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    bool lv2;
    juce::AudioProcessorParameter* parameter = nullptr;
    std::atomic<int> begins { 0 }, ends { 0 };
};

juce::MidiMessage cc (int controller, int value) { return juce::MidiMessage::controllerEvent (1, controller, value); }

struct Row
{
    const char* what;
    std::vector<juce::MidiMessage> messages;
    const char* moved;
    float value; // 0 to 1
};

const Row rows[] = {
    { "7-bit: CC 74 to the top", { cc (74, 127) }, "cutoff", 1.0f },
    { "7-bit: CC 74 to the bottom", { cc (74, 0) }, "cutoff", 0.0f },
    { "14-bit: CC 7 with CC 39", { cc (7, 64), cc (39, 127) }, "reso", (64 * 128 + 127) / 16383.0f },
};
} // namespace

TEST (Lv2AndVst3Learn, ControllersMoveParametersTheHostSees)
{
    const ConfigHome home ("74:0:cutoff 7:0:reso");
    for (const auto& format : formats)
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (format.name) + ": " + row.what);
            Hosted hosted (format, row.moved);
            ASSERT_NE (hosted.parameter, nullptr);
            hosted.play (row.messages);
            const auto arrived = hosted.waitFor ([&] { return std::abs (hosted.value (row.moved) - row.value) < 1.0e-3f; });
            EXPECT_TRUE (arrived) << hosted.value (row.moved);
            if (! hosted.lv2)
            {
                EXPECT_TRUE (hosted.waitFor ([&] { return hosted.ends.load() > 0; }));
                EXPECT_EQ (hosted.begins.load(), 1);
                EXPECT_EQ (hosted.ends.load(), 1);
            }
        }
    }
}

// The mappings are the instance's: a saved session restores them into an instance that has none.
TEST (Lv2AndVst3Learn, MappingsSurviveSaveAndRestore)
{
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.name);
        juce::MemoryBlock session;
        {
            const ConfigHome home ("74:0:cutoff");
            Hosted saved (format, "cutoff");
            ASSERT_NE (saved.plugin, nullptr);
            saved.plugin->getStateInformation (session);
        }
        const ConfigHome empty ("");
        Hosted restored (format, "cutoff");
        restored.plugin->setStateInformation (session.getData(), (int) session.getSize());
        restored.play ({ cc (74, 127) });
        EXPECT_TRUE (restored.waitFor ([&] { return restored.value ("cutoff") == 1.0f; }));
    }
}

// A learned mod wheel no longer swings the pitch. The wheel's 5.5 Hz vibrato of half a semitone crests
// a quarter period after the note starts: without the mapping the note is there half a semitone up.
TEST (Lv2AndVst3Learn, ALearnedModWheelNoLongerVibratos)
{
    const double crest = blockSize / rate + 0.25 / 5.5;
    const double hz = 440.0;
    for (const auto& format : formats)
    {
        for (const auto* mappings : { "", "1:0:arel" })
        {
            SCOPED_TRACE (juce::String (format.name) + ", mappings: " + mappings);
            const ConfigHome home (mappings);
            auto plugin = format.load();
            ASSERT_NE (plugin, nullptr);
            for (const auto& [id, value] : { std::pair { "morph1", 0.0f }, { "morph2", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f },
                                             { "drive", 0.0f }, { "cutoff", 20000.0f }, { "reso", 0.0f }, { "envamt", 0.0f },
                                             { "asus", 1.0f }, { "mwvib", 1.0f } })
                PluginHost::setParameter (*plugin, id, value);
            plugin->prepareToPlay (rate, blockSize);
            juce::MidiBuffer midi;
            midi.addEvent (cc (1, 127), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), blockSize);
            const auto out = PluginHost::render (*plugin, (int) (0.3 * rate), blockSize, midi);
            const auto measured = AudioMeasure::frequencyNear (out.getReadPointer (0), (int) ((crest - 0.005) * rate),
                                                               (int) ((crest + 0.005) * rate), hz, rate);
            const auto cents = AudioMeasure::cents (hz, measured);
            std::cout << "[ learned mod wheel ] " << format.name << " mappings '" << mappings << "': " << cents << " cents at the crest\n";
            if (juce::String (mappings).isEmpty())
                EXPECT_GT (cents, 40.0);
            else
                EXPECT_LT (std::abs (cents), 1.0);
        }
    }
}

namespace
{
// The instrument's own block inside a session of the framework's LV2 hosting: a string in its Turtle
// text, in the framework's base64.
juce::String lv2Payload (const juce::MemoryBlock& session)
{
    return session.toString()
        .fromFirstOccurrenceOf ("StateString>", false, false)
        .fromFirstOccurrenceOf ("\"", false, false)
        .trimCharactersAtStart ("\"")
        .upToFirstOccurrenceOf ("\"", false, false);
}

// What the hosted instrument saves now, as its own block.
juce::MemoryBlock ownBlock (juce::AudioPluginInstance& plugin, bool lv2)
{
    if (! lv2)
        return HostStateBlocks::componentState (plugin);
    juce::MemoryBlock session, block;
    plugin.getStateInformation (session);
    block.fromBase64Encoding (lv2Payload (session));
    return block;
}

// Hands the hosted instrument a block of its own, as a host reopening a session does.
void restoreOwnBlock (juce::AudioPluginInstance& plugin, bool lv2, const juce::MemoryBlock& block)
{
    if (! lv2)
        return HostStateBlocks::restoreComponentState (plugin, block);
    juce::MemoryBlock session;
    plugin.getStateInformation (session);
    const auto text = session.toString().replace (lv2Payload (session), block.toBase64Encoding());
    plugin.setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}
} // namespace

// Both A/B slots and which one is shown travel through a session of each format and back.
TEST (Lv2AndVst3Learn, BothSlotsSurviveSaveAndRestore)
{
    NimboProcessor own;
    own.apvts.getParameter ("cutoff")->setValueNotifyingHost (0.25f);
    own.slots.swap();
    own.apvts.getParameter ("cutoff")->setValueNotifyingHost (0.75f);
    juce::MemoryBlock block;
    own.getStateInformation (block);
    const auto expected = juce::ValueTree::readFromData (block.getData(), block.getSize());
    ASSERT_EQ (expected["compareShown"].toString(), "B");

    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.name);
        Hosted first (format, "cutoff");
        ASSERT_NE (first.plugin, nullptr);
        restoreOwnBlock (*first.plugin, first.lv2, block);
        juce::MemoryBlock session;
        first.plugin->getStateInformation (session);

        Hosted second (format, "cutoff");
        second.plugin->setStateInformation (session.getData(), (int) session.getSize());
        const auto saved = ownBlock (*second.plugin, second.lv2);
        const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        ASSERT_TRUE (tree.isValid()) << session.toString();
        EXPECT_EQ (tree["compareShown"].toString(), "B");
        EXPECT_EQ (tree["compareOther"].toString(), expected["compareOther"].toString());
        // The framework's hosting may keep its own copy of the values from before a restore: the saved
        // block says what the instrument holds.
        EXPECT_EQ (tree.getChildWithProperty ("id", "cutoff")["value"].toString(),
                   expected.getChildWithProperty ("id", "cutoff")["value"].toString());
    }
}

// A new instance of either format starts with the saved default set and saves it with its project; a
// damaged defaults file means none, and the instance loads as usual.
TEST (Lv2AndVst3Learn, DefaultsReachANewInstanceAndDamagedOnesMeanNone)
{
    struct Case
    {
        const char* file;
        const char* saved; // the instance's mappings as its block holds them
    };
    const Case cases[] = { { "<MIDI_MAPPINGS list=\"74:0:cutoff 7:2:reso\"/>", "74:0:cutoff 7:2:reso" },
                           { "<MIDI_MAPPINGS list=\"74:0:cutoff", "" },
                           { "<MIDI_MAPPINGS list=\"0:0:cutoff 120:0:reso 74:0:nothing\"/>", "" },
                           { "\xff\xfe\x00\x01", "" } };
    for (const auto& format : formats)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (format.name) + ": " + c.file);
            const ConfigHome home ("");
            ASSERT_TRUE (home.file().replaceWithText (c.file));
            Hosted hosted (format, "cutoff");
            ASSERT_NE (hosted.plugin, nullptr);
            const auto block = ownBlock (*hosted.plugin, hosted.lv2);
            const auto tree = juce::ValueTree::readFromData (block.getData(), block.getSize());
            ASSERT_TRUE (tree.isValid());
            EXPECT_EQ (tree["midiMappings"].toString(), juce::String (c.saved));
        }
    }
}
