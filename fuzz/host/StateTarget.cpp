#include "StateTarget.h"

#include "HostStateBlocks.h"
#include "PluginHost.h"

#include <cstdlib>

using namespace HostStateBlocks;

namespace
{
// What the instrument would play on reopening a block it saved: all of it finite and in range. (A block
// can keep junk in a child that no parameter reads, such as a second "cutoff"; the instrument's reader
// is what judges it.)
juce::String outOfRangeOnReopening (NimboProcessor& instrument, const juce::MemoryBlock& saved)
{
    instrument.setStateInformation (saved.getData(), (int) saved.getSize());
    std::vector<float> values;
    for (auto* parameter : instrument.getParameters())
        values.push_back (instrument.apvts.getRawParameterValue (dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID())->load());
    return outOfRange (values);
}

// The VST3 layer: the host hands the bundle an "IComponent" block, our bytes and the trailer after them.
std::unique_ptr<StateTarget> vst3()
{
    std::shared_ptr<juce::AudioPluginInstance> plugin = PluginHost::load();
    if (plugin == nullptr)
        return nullptr;

    auto target = std::make_unique<StateTarget>();
    target->seedsFrom = [plugin] (const juce::MemoryBlock& state)
    {
        // The bare bytes, and the block a VST3 host saves after restoring them.
        restoreComponentState (*plugin, state);
        return std::vector<juce::MemoryBlock> { state, componentState (*plugin) };
    };
    auto instrument = std::make_shared<NimboProcessor>();
    target->restore = [plugin, instrument] (const juce::MemoryBlock& input)
    {
        restoreComponentState (*plugin, input);
        // What the host shows: it reads the parameters back after a restore.
        for (int i = 0; i < instrument->getParameters().size(); ++i)
            if (const auto proportion = plugin->getParameters()[i]->getValue(); ! (proportion >= 0.0f && proportion <= 1.0f))
                return plugin->getParameters()[i]->getName (64) + " at proportion " + juce::String (proportion);
        return outOfRangeOnReopening (*instrument, componentState (*plugin));
    };
    return target;
}

// The text between the quotes of the state string's literal in an LV2 host's saved state.
juce::Range<int> stateLiteral (const juce::String& saved)
{
    const auto property = saved.indexOf (":StateString>");
    auto start = saved.indexOfChar (juce::jmax (property, 0), '"');
    while (start >= 0 && saved[start] == '"')
        ++start;
    const auto end = start > 0 ? saved.indexOfChar (start, '"') : -1;
    return property >= 0 && end >= 0 ? juce::Range<int> (start, end) : juce::Range<int>();
}

// The LV2 layer: an LV2 host restores the state string it saved (the instrument's bytes in base64) as
// part of its own Turtle text. The input is that string, so damage reaches the layer's decoding too.
std::unique_ptr<StateTarget> lv2()
{
    std::shared_ptr<juce::AudioPluginInstance> plugin = PluginHost::loadLv2();
    if (plugin == nullptr)
        return nullptr;

    const auto savedText = [plugin]
    {
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        return saved.toString();
    };
    const auto templateText = savedText();
    const auto literal = stateLiteral (templateText);
    if (literal.isEmpty())
        return nullptr;

    auto target = std::make_unique<StateTarget>();
    target->seedsFrom = [] (const juce::MemoryBlock& state)
    {
        const auto text = state.toBase64Encoding();
        return std::vector<juce::MemoryBlock> { juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) };
    };
    auto instrument = std::make_shared<NimboProcessor>();
    target->restore = [plugin, templateText, literal, savedText, instrument] (const juce::MemoryBlock& input)
    {
        // Escaped as the Turtle writer escapes it, so the host's parser passes it on.
        juce::String text;
        for (size_t i = 0; i < input.getSize(); ++i)
        {
            const auto c = (char) input[i];
            text << (c == '"' ? "\\\"" : c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == 0 ? "" : juce::String::charToString ((juce::juce_wchar) (juce::uint8) c));
        }
        const auto hostText = templateText.replaceSection (literal.getStart(), literal.getLength(), text);
        plugin->setStateInformation (hostText.toRawUTF8(), (int) hostText.getNumBytesAsUTF8());

        const auto saved = savedText();
        juce::MemoryBlock state;
        state.fromBase64Encoding (saved.substring (stateLiteral (saved).getStart(), stateLiteral (saved).getEnd()));
        return outOfRangeOnReopening (*instrument, state);
    };
    return target;
}

// The Standalone app: started by a user whose settings file is damaged. It must come up and keep
// running; each input is one start of the built app.
std::unique_ptr<StateTarget> standalone (const juce::File& workFolder)
{
    const juce::File app (NIMBO_STANDALONE_APP);
    const auto home = workFolder.getChildFile ("standalone-home");
    if (! app.existsAsFile() || ! home.getChildFile (".config").createDirectory())
        return nullptr;
    // The app finds its settings under the home folder; the fuzzer's own run uses no other.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto settingsFile = home.getChildFile (".config/LUM NIMBO.settings");

    auto target = std::make_unique<StateTarget>();
    target->seedsFrom = [settingsFile] (const juce::MemoryBlock& state)
    {
        // Written as the app writes it: the sound and an audio setup naming a card that is not there.
        settingsFile.deleteFile();
        {
            juce::PropertiesFile settings (settingsFile, {});
            settings.setValue ("filterState", state.toBase64Encoding());
            const auto setup = juce::parseXML ("<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Unplugged\" "
                                               "audioDeviceRate=\"48000.0\" audioDeviceBufSize=\"256\"/>");
            settings.setValue ("audioSetup", setup.get());
        }
        juce::MemoryBlock bytes;
        settingsFile.loadFileAsData (bytes);
        return std::vector<juce::MemoryBlock> { bytes };
    };
    target->restore = [app, settingsFile] (const juce::MemoryBlock& input)
    {
        settingsFile.replaceWithData (input.getData(), input.getSize());
        juce::ChildProcess process;
        if (! process.start (app.getFullPathName(), 0))
            return juce::String ("the app did not start");
        // Long enough to read its settings, build the sound and open its window on a loaded machine.
        for (int i = 0; i < 25 && process.isRunning(); ++i)
            juce::Thread::sleep (100);
        const auto stillRunning = process.isRunning();
        process.kill();
        process.waitForProcessToFinish (5000);
        return stillRunning ? juce::String() : "the app stopped (exit code " + juce::String (process.getExitCode()) + ")";
    };
    return target;
}
} // namespace

std::unique_ptr<StateTarget> StateTarget::create (const juce::String& name, const juce::File& workFolder)
{
    if (name == "vst3")
        return vst3();
    if (name == "lv2")
        return lv2();
    if (name == "standalone")
        return standalone (workFolder);
    return nullptr;
}
