#include "NimboProcessor.h"

#include "NimboEditor.h"
#include "NimboSound.h"
#include "NimboVoice.h"
#include "Presets.h"
#include "QualityState.h"
#include "syn/WavetableSet.h"
#include "ValueTreeCheck.h"

#include <cmath>

NimboProcessor::NimboProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", Params::createLayout()),
      paramPointers (Params::fetchParamPointers (apvts)),
      arpParams (Params::fetchArpParamPointers (apvts)),
      driveValue (apvts.getRawParameterValue ("drive")),
      volumeValue (apvts.getRawParameterValue ("volume"))
{
    synth.addSound (new NimboSound());
    for (int i = 0; i < numVoices; ++i)
        synth.addVoice (new NimboVoice (paramPointers));
    synth.setNoteStealingEnabled (true);

    // The bank takes milliseconds to build: do it here, not inside the first note on the audio thread.
    lum::syn::WavetableSet::instance();
}

NimboProcessor::~NimboProcessor() = default;

const juce::String NimboProcessor::getName() const { return "LUM NIMBO"; }

void NimboProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    synth.setCurrentPlaybackSampleRate (sampleRate);
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<NimboVoice*> (synth.getVoice (i)))
            voice->prepare (sampleRate);

    outputStage.setQuality (quality.load());
    outputStage.prepare (sampleRate, samplesPerBlock, driveValue->load(), volumeValue->load());
    arp.sampleRate = sampleRate;
}

void NimboProcessor::releaseResources() {}

void NimboProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    buffer.clear();
    // Before the arpeggiator, so the on-screen keyboard shows the keys held, not the arpeggio.
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    const auto transport = readTransport();
    configureArpeggiator();
    arp.process (midi, transport.bpm, transport.playing, transport.ppqPosition, numSamples);

    synth.renderNextBlock (buffer, midi, 0, numSamples);
    outputStage.setQuality (quality.load (std::memory_order_relaxed));
    outputStage.process (buffer, getTotalNumOutputChannels(), driveValue->load(), volumeValue->load());

    meterLevels.readings[1].store (buffer.getMagnitude (0, numSamples), std::memory_order_relaxed);
}

// Without a play head, a position or a tempo, the arpeggiator runs free at 120 BPM.
NimboProcessor::Transport NimboProcessor::readTransport()
{
    Transport transport;
    if (auto* playHead = getPlayHead())
    {
        if (const auto position = playHead->getPosition())
        {
            transport.bpm = position->getBpm().orFallback (120.0);
            transport.ppqPosition = position->getPpqPosition().orFallback (0.0);
            transport.playing = position->getIsPlaying();
        }
    }
    return transport;
}

void NimboProcessor::configureArpeggiator()
{
    arp.enabled = arpParams.arpon->load() > 0.5f;
    arp.mode = juce::jlimit (0, 4, (int) arpParams.arpmode->load());
    arp.rateIndex = juce::jlimit (0, 5, (int) arpParams.arprate->load());
    arp.octaves = juce::jlimit (1, 4, (int) arpParams.arpoct->load());
    arp.gate = juce::jlimit (0.05f, 1.0f, arpParams.arpgate->load());
}

double NimboProcessor::getTailLengthSeconds() const { return 8.0; }
bool NimboProcessor::acceptsMidi() const { return true; }
bool NimboProcessor::producesMidi() const { return false; }
bool NimboProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* NimboProcessor::createEditor()
{
    return new NimboEditor (*this);
}

bool NimboProcessor::hasEditor() const { return true; }

int NimboProcessor::getNumPrograms() { return static_cast<int> (Presets::getFactoryPresets().size()); }

int NimboProcessor::getCurrentProgram() { return currentProgram.load (std::memory_order_relaxed); }

void NimboProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    currentProgram.store (index, std::memory_order_relaxed);

    // A preset sets only what it lists, on top of the current sound.
    for (const auto& [id, value] : Presets::getFactoryPresets()[(size_t) index].values)
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

const juce::String NimboProcessor::getProgramName (int index)
{
    const auto& presets = Presets::getFactoryPresets();
    return juce::isPositiveAndBelow (index, (int) presets.size()) ? presets[(size_t) index].name : juce::String();
}

void NimboProcessor::changeProgramName (int, const juce::String&) {}

void NimboProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    if (state.isValid())
    {
        QualityState::write (state, getQuality());
        juce::MemoryOutputStream stream (destData, false);
        state.writeToStream (stream);
    }
}

void NimboProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A damaged project must not hang the host: the framework's reader trusts the counts it finds.
    const auto numBytes = (size_t) juce::jmax (0, sizeInBytes);
    if (! isReadableValueTree (data, numBytes))
        return;

    auto tree = juce::ValueTree::readFromData (data, numBytes);
    if (! tree.isValid())
        return;

    // Not a number would pass straight through to a parameter: take it as no value at all. Every child
    // counts, since the framework applies each one whose "id" matches.
    for (auto child : tree)
        if (child.hasProperty ("value") && std::isnan ((double) child["value"]))
            child.removeProperty ("value", nullptr);

    // The framework would reset a parameter the block does not mention; it keeps its value instead.
    for (auto* parameter : getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
        if (! tree.getChildWithProperty ("id", id).isValid())
        {
            const auto current = apvts.getRawParameterValue (id)->load();
            tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", current } }), nullptr);
        }
    }

    setQuality (QualityState::take (tree));
    apvts.replaceState (tree);
}

bool NimboProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

int NimboProcessor::countActiveVoices() const
{
    int count = 0;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (synth.getVoice (i)->isVoiceActive())
            ++count;
    return count;
}

void NimboProcessor::setQuality (Quality newQuality)
{
    if (quality.exchange (newQuality) != newQuality)
        qualityChanges.sendChangeMessage();
}

NimboProcessor::Quality NimboProcessor::getQuality() const { return quality.load(); }

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NimboProcessor();
}
