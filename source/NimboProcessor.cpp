#include "NimboProcessor.h"

#include "NimboSound.h"
#include "NimboVoice.h"
#include "effects/EffectSettings.h"
#include "learn/DefaultMappings.h"
#include "params/ParameterLayout.h"
#include "params/VoicePatch.h"
#include "playing/RpnBursts.h"
#include "presets/FactorySounds.h"
#include "state/ExactRestore.h"
#include "state/InstanceSettings.h"
#include "state/StateFormat.h"
#include "syn/maths/VectorMath.h"
#include "syn/oscillators/WavetableSet.h"

NimboProcessor::NimboProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", Params::createLayout()),
      values (apvts)
{
    synth.addSound (new NimboSound());
    for (int i = 0; i < numVoices; ++i)
        synth.addVoice (new NimboVoice (synth.patch, synth.controllers, synth.tuning));
    synth.setNoteStealingEnabled (true);

    // A fresh instance reports program 0 to the host and the editor, so it plays it too. The
    // parameters' defaults stay what a reset gives; saved states hold every value and restore as before.
    setCurrentProgram (0);

    synth.learned = &midiLearn.router;
    midiLearn.setMappings (DefaultMappings::load (midiLearn.parameterIds()));

    // The bank takes milliseconds to build and the vector maths' library calls need binding: do both
    // here, not inside the first note on the audio thread.
    lum::syn::WavetableSet::instance();
    lum::syn::VectorMath::prepare();
}

NimboProcessor::~NimboProcessor() = default;

const juce::String NimboProcessor::getName() const { return "LUM NIMBO"; }

void NimboProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    synth.prepare (sampleRate, samplesPerBlock);

    outputStage.setQuality (quality.load());
    outputStage.prepare (sampleRate, samplesPerBlock, values[Params::drive], values[Params::volume]);
    effects.prepare (sampleRate, samplesPerBlock);
    monoRight.setSize (1, std::max (1, samplesPerBlock));
    arp.sampleRate = sampleRate;
    bypassFade.prepare (sampleRate);
    // The filter's picture is drawn at the sample rate.
    editorWake.raise (EditorWake::pictureClock);
}

void NimboProcessor::releaseResources() {}

void NimboProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    render (buffer, midi, false);
}

void NimboProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    render (buffer, midi, true);
}

void NimboProcessor::render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    buffer.clear();
    RpnBursts::putNumbersFirst (midi);
    // Before the arpeggiator, so the on-screen keyboard shows the keys held, not the arpeggio.
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    const auto transport = readTransport();
    configureArpeggiator();
    arp.process (midi, transport.bpm, transport.playing, transport.ppqPosition, numSamples);

    synth.voiceMode = Params::choiceOf (values[Params::voicemode], NimboSynthesiser::VoiceMode::legato);
    synth.tuning = &tuning.forAudio();
    synth.render (buffer, midi, numSamples, voicePatch (values));
    outputStage.setQuality (quality.load (std::memory_order_relaxed));
    outputStage.process (buffer, getTotalNumOutputChannels(), values[Params::drive], values[Params::volume]);
    runEffects (buffer, midi, transport.bpm);
    bypassFade.apply (buffer, bypassed);

    const auto peak = buffer.getMagnitude (0, numSamples);
    meterLevels.output.store (peak, std::memory_order_relaxed);
    scopeFeed.push (buffer, numSamples);
    editorWake.heard (peak);
}

void NimboProcessor::runEffects (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, double bpm)
{
    // All-sound-off silences the tails too.
    for (const auto event : midi)
        if (event.getMessage().isAllSoundOff())
            effects.reset();

    // A host may hand over a block with no channels or no samples: nothing to run.
    const auto numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() == 0 || numSamples == 0)
        return;
    const auto settings = effectSettings (values, bpm);
    if (buffer.getNumChannels() > 1 && getTotalNumOutputChannels() > 1)
        return effects.process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, settings);

    // One output: the chain runs in stereo and the two sides are summed back, a piece at a time.
    auto* right = monoRight.getWritePointer (0);
    for (int start = 0; start < numSamples; start += monoRight.getNumSamples())
    {
        const auto length = std::min (monoRight.getNumSamples(), numSamples - start);
        auto* left = buffer.getWritePointer (0, start);
        juce::FloatVectorOperations::copy (right, left, length);
        effects.process (left, right, length, settings);
        juce::FloatVectorOperations::add (left, right, length);
        juce::FloatVectorOperations::multiply (left, 0.5f, length);
    }
}

// Without a play head, a position or a tempo, the arpeggiator runs free at 120 BPM.
NimboProcessor::Transport NimboProcessor::readTransport()
{
    Transport transport;
    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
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
    arp.enabled = values[Params::arpon] > 0.5f;
    arp.mode = Params::choiceOf (values[Params::arpmode], lum::syn::Arpeggiator::Mode::asPlayed);
    arp.rate = Params::choiceOf (values[Params::arprate], lum::syn::Arpeggiator::Rate::sixteenthTriplet);
    arp.octaves = juce::jlimit (1, 4, (int) values[Params::arpoct]);
    arp.gate = juce::jlimit (0.05f, 1.0f, values[Params::arpgate]);
    arp.keepChannels = synth.zone.get().isOn();
    synth.arpeggiating = arp.enabled;
}

// The longest release a voice can have, or the effects' tail when it is longer.
double NimboProcessor::getTailLengthSeconds() const { return std::max (8.0, effectTailSeconds (values)); }
bool NimboProcessor::acceptsMidi() const { return true; }
bool NimboProcessor::producesMidi() const { return false; }
bool NimboProcessor::isMidiEffect() const { return false; }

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
        parameterSetter.setPlain (id, value);

    loadedPreset.rememberFactory (index);
}

void NimboProcessor::loadUserPreset (const juce::String& name, const Presets::Preset& preset)
{
    for (const auto& [id, value] : preset.values)
        parameterSetter.setPlain (id, value);
    loadedPreset.rememberUser (name);
}

Presets::Preset NimboProcessor::currentSound (const juce::String& name) const
{
    Presets::Preset sound { name, {}, {}, {} };
    for (const auto& spec : Params::table())
        sound.values.emplace_back (spec.id, apvts.getRawParameterValue (spec.id)->load());
    return sound;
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
    const auto compare = slots.saved();
    InstanceSettings { getQuality(), loadedPreset.isUser() ? loadedPreset.userName() : juce::String(), loadedPreset.savedProgram(),
                       tuning.scaleText(), tuning.mappingText(), getMpeLayout(), CcMapping::toText (midiLearn.mappings()),
                       compare.showingB, compare.otherText }
        .writeTo (state);
    StateFormat::write (state, Params::table(), destData);
}

void NimboProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto current = [this] (const Params::Spec& spec) { return apvts.getRawParameterValue (spec.id)->load(); };
    auto tree = StateFormat::read (data, (size_t) juce::jmax (0, sizeInBytes), Params::table(), current);
    if (! tree.isValid())
        return;

    const auto settings = InstanceSettings::readFrom (tree);
    setQuality (settings.quality);
    tuning.restore (settings.tuningScale, settings.tuningMapping);
    setMpeLayout (settings.mpe);
    midiLearn.setMappings (CcMapping::fromText (settings.midiMappings, midiLearn.parameterIds()));
    ExactRestore::setSavedValues (apvts, tree);
    apvts.replaceState (tree);
    // Only the program's number: the state holds the sound, which may since have moved from the program.
    auto program = settings.program;
    if (program.has_value())
    {
        program = juce::isPositiveAndBelow (*program, getNumPrograms()) ? *program : 0;
        currentProgram.store (*program, std::memory_order_relaxed);
    }
    loadedPreset.restore (settings.userPreset, program);
    // After the parameters: the other slot's missing values are the shown ones.
    slots.restore (settings.showingB, settings.otherSlot);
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
        qualityChanges.signal();
}

NimboProcessor::Quality NimboProcessor::getQuality() const { return quality.load(); }

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NimboProcessor();
}
