/*
 * Hosts one LV2 plug-in through lilv. The constructor builds the URID map, the options and the
 * null-ended feature list, loads the bundle, instantiates the plug-in, connects every port and
 * activates it. Each process call forges the queued parameter changes, position, value request and
 * MIDI into the input sequence, runs the block, collects the plug-in's patch:Set replies and
 * copies the audio outputs. The description queries, the state calls and the preset calls share
 * the same world, map and feature list. URIDs come only from the map member, so forged and decoded
 * atoms agree for the object's whole life.
 */
#include "LilvHost.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <utility>

namespace
{
// Both event buffers have this many 8-byte words, and the output port is offered all of it except
// the atom header.
constexpr size_t eventBufferWords = 8192; // 64 KiB, far more than a block's events
} // namespace

// The options point at maxBlockLength, so it is a member set before they are built and lives as
// long as the instance.
LilvHost::LilvHost (const std::string& bundlePath, const std::string& pluginUri, double sampleRate, int maxBlockSize)
    : maxBlockLength (maxBlockSize), uri (pluginUri)
{
    const auto intType = map (LV2_ATOM__Int);
    // Both the least and the largest block length point at the same value, and the final zeroed
    // entry ends the array.
    options = { { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &maxBlockLength },
                { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlockLength },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    // features holds options.data(), so options must not grow after this, and featureList below
    // points into features in the same way.
    features = { { LV2_URID__map, &mapFeatureData },
                 { LV2_OPTIONS__options, options.data() },
                 { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
    for (auto& feature : features)
        featureList.push_back (&feature);
    // The closing nullptr ends the feature array that lilv and the plug-in walk.
    featureList.push_back (nullptr);

    // Only the build's bundle and the LV2 vocabulary: an installed copy of the plug-in cannot stand in.
    world = lilv_world_new();
    lilv_world_load_specifications (world);
    lilv_world_load_plugin_classes (world);
    // The trailing slash makes the URI name the bundle's directory.
    auto* bundleNode = lilv_new_file_uri (world, nullptr, (bundlePath + "/").c_str());
    lilv_world_load_bundle (world, bundleNode);
    lilv_node_free (bundleNode);

    auto* uriNode = lilv_new_uri (world, uri.c_str());
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode);
    lilv_node_free (uriNode);
    // With no plug-in, or with no instance below, the constructor returns with instance null:
    // isLoaded is false, and the destructor frees only the world.
    if (plugin == nullptr)
        return;

    instance = lilv_plugin_instantiate (plugin, sampleRate, featureList.data());
    if (instance == nullptr)
        return;

    // The forge uses the same map, so the URIDs it writes match those the plug-in mapped.
    lv2_atom_forge_init (&forge, &mapFeatureData);
    connectPorts();
    // Activation comes only after every port has a buffer.
    lilv_instance_activate (instance);
}

LilvHost::~LilvHost()
{
    // Teardown runs in order: the saved state, then deactivation before the instance is freed,
    // then the world, which owns the plugin and its nodes.
    lilv_state_free (savedState);
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
    lilv_world_free (world);
}

LV2_URID LilvHost::map (const char* uriToMap)
{
    // The new ID is computed before insertion, so IDs count up from 1 and an existing URI keeps
    // its ID: the first URI gets 1, the second 2, and the first again returns 1.
    return urids.try_emplace (uriToMap, (LV2_URID) urids.size() + 1).first->second;
}

// Every port is connected: audio and control ports to buffers of their own (controls at their
// defaults), the two atom ports to the event buffers.
void LilvHost::connectPorts()
{
    const auto node = [this] (const char* nodeUri) { return lilv_new_uri (world, nodeUri); };
    auto* audioClass = node (LV2_CORE__AudioPort);
    auto* controlClass = node (LV2_CORE__ControlPort);
    auto* atomClass = node (LV2_ATOM__AtomPort);
    auto* inputClass = node (LV2_CORE__InputPort);

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    // portBuffers is indexed by port; only audio inputs and control ports use their slot.
    portBuffers.resize (numPorts);
    // At most numPorts outputs are added, so emplace_back never reallocates and moves the buffers.
    audioOutputs.reserve (numPorts); // the buffers stay where the plug-in was told they are
    // The event buffers are sized once here; their addresses go to the plug-in, so they must never
    // be resized.
    inputEvents.assign (eventBufferWords, 0);
    outputEvents.assign (eventBufferWords, 0);

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const auto isInput = lilv_port_is_a (plugin, port, inputClass);
        void* data = nullptr;

        if (lilv_port_is_a (plugin, port, audioClass))
        {
            // Audio outputs are added in port order, which becomes the channel order that process
            // returns.
            auto& buffer = isInput ? portBuffers[index] : audioOutputs.emplace_back();
            // Every audio buffer holds maxBlockLength samples, the most one block may use.
            buffer.assign ((size_t) maxBlockLength, 0.0f);
            data = buffer.data();
        }
        else if (lilv_port_is_a (plugin, port, controlClass))
        {
            LilvNode* defaultValue = nullptr;
            // Only the default is asked for; the minimum and maximum are not.
            lilv_port_get_range (plugin, port, &defaultValue, nullptr, nullptr);
            // A control port with no default starts at 0.
            portBuffers[index] = { defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f };
            lilv_node_free (defaultValue);
            data = portBuffers[index].data();
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            // Every atom input shares inputEvents and every atom output shares outputEvents.
            data = isInput ? inputEvents.data() : outputEvents.data();
        }
        // A port of any other class is connected to null.
        lilv_instance_connect_port (instance, index, data);
    }

    for (auto* n : { audioClass, controlClass, atomClass, inputClass })
        lilv_node_free (n);
}

void LilvHost::setParameter (const std::string& id, float plainValue)
{
    pendingParameters.emplace_back (id, plainValue);
}

void LilvHost::sendPosition (const Position& position)
{
    pendingPosition = position;
}

// The pending parameter changes and position at the block's first sample, then the MIDI events.
void LilvHost::writeEvents (const std::vector<MidiEvent>& midi)
{
    // The forge restarts at the buffer's start each block; its size is in bytes, 8192 × 8.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inputEvents.data()), inputEvents.size() * sizeof (uint64_t));
    LV2_Atom_Forge_Frame sequence;
    // Unit 0 stamps the events in frames.
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);

    for (const auto& [id, value] : pendingParameters)
    {
        LV2_Atom_Forge_Frame object;
        // Parameter changes are stamped at frame 0, so they come before any MIDI in the same
        // block.
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
        // The property is the plug-in URI, ":" and the ID, mapped with the same map that
        // readReportedValues searches.
        lv2_atom_forge_urid (&forge, map (parameterUri (id).c_str()));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &object);
    }
    // Cleared, so each change is sent in one block only.
    pendingParameters.clear();

    if (pendingPosition.has_value())
        writePosition (*pendingPosition);
    pendingPosition.reset();

    if (valuesRequested)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        // An object of type patch:Get with no subject and no keys.
        lv2_atom_forge_object (&forge, &object, 0, map (LV2_PATCH__Get));
        lv2_atom_forge_pop (&forge, &object);
    }
    valuesRequested = false;

    for (const auto& event : midi)
    {
        lv2_atom_forge_frame_time (&forge, event.offset);
        lv2_atom_forge_atom (&forge, (uint32_t) event.bytes.size(), map (LV2_MIDI__MidiEvent));
        lv2_atom_forge_write (&forge, event.bytes.data(), (uint32_t) event.bytes.size());
    }
    // Popping the sequence frame writes its final size.
    lv2_atom_forge_pop (&forge, &sequence);
}

// The keys in Ardour's order and with its atom types.
void LilvHost::writePosition (const Position& p)
{
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time (&forge, 0);
    // frame and bar are written as longs, beatUnit as an int and the rest as floats; beat, a
    // double, is written only when it has a value.
    lv2_atom_forge_object (&forge, &object, 0, map (LV2_TIME__Position));
    lv2_atom_forge_key (&forge, map (LV2_TIME__frame));
    lv2_atom_forge_long (&forge, p.frame);
    lv2_atom_forge_key (&forge, map (LV2_TIME__speed));
    lv2_atom_forge_float (&forge, p.speed);
    lv2_atom_forge_key (&forge, map (LV2_TIME__barBeat));
    lv2_atom_forge_float (&forge, p.barBeat);
    lv2_atom_forge_key (&forge, map (LV2_TIME__bar));
    lv2_atom_forge_long (&forge, p.bar);
    lv2_atom_forge_key (&forge, map (LV2_TIME__beatUnit));
    lv2_atom_forge_int (&forge, p.beatUnit);
    lv2_atom_forge_key (&forge, map (LV2_TIME__beatsPerBar));
    lv2_atom_forge_float (&forge, p.beatsPerBar);
    lv2_atom_forge_key (&forge, map (LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float (&forge, p.beatsPerMinute);
    if (p.beat.has_value())
    {
        lv2_atom_forge_key (&forge, map (LV2_TIME__beat));
        lv2_atom_forge_double (&forge, *p.beat);
    }
    lv2_atom_forge_pop (&forge, &object);
}

const std::vector<std::vector<float>>& LilvHost::process (uint32_t numSamples, const std::vector<MidiEvent>& midi)
{
    writeEvents (midi);

    // The output port is handed over as an empty chunk of its whole capacity, for the plug-in to fill.
    auto* output = reinterpret_cast<LV2_Atom*> (outputEvents.data());
    // The plug-in overwrote this header with its own sequence in the last run, so it is reset each
    // block: 65536 − 8 = 65528 bytes of room.
    output->type = map (LV2_ATOM__Chunk);
    output->size = (uint32_t) (outputEvents.size() * sizeof (uint64_t) - sizeof (LV2_Atom));

    lilv_instance_run (instance, numSamples);
    // The replies are read right after the run, before the next block overwrites the buffer.
    readReportedValues();

    // Only numSamples of each channel are copied, and the returned reference stays the same until
    // the next process call.
    blockOutput.resize (audioOutputs.size());
    for (size_t channel = 0; channel < audioOutputs.size(); ++channel)
        blockOutput[channel].assign (audioOutputs[channel].begin(), audioOutputs[channel].begin() + numSamples);
    return blockOutput;
}

std::vector<LilvHost::ScalePoint> LilvHost::scalePoints (const std::string& id) const
{
    auto* parameter = lilv_new_uri (world, parameterUri (id).c_str());
    auto* scalePoint = lilv_new_uri (world, LV2_CORE__scalePoint);
    auto* label = lilv_new_uri (world, LILV_NS_RDFS "label");
    auto* value = lilv_new_uri (world, LILV_NS_RDF "value");

    std::vector<ScalePoint> points;
    // The parameter's scale points are the objects of lv2:scalePoint triples whose subject is its
    // URI.
    auto* found = lilv_world_find_nodes (world, parameter, scalePoint, nullptr);
    LILV_FOREACH (nodes, i, found)
    {
        const auto* point = lilv_nodes_get (found, i);
        auto* pointLabel = lilv_world_get (world, point, label, nullptr);
        auto* pointValue = lilv_world_get (world, point, value, nullptr);
        // A point that lacks a label or a value is skipped.
        if (pointLabel != nullptr && pointValue != nullptr)
            points.push_back ({ lilv_node_as_string (pointLabel), lilv_node_as_float (pointValue) });
        lilv_node_free (pointLabel);
        lilv_node_free (pointValue);
    }

    lilv_nodes_free (found);
    for (auto* n : { parameter, scalePoint, label, value })
        lilv_node_free (n);
    return points;
}

bool LilvHost::isInteger (const std::string& id) const
{
    auto* parameter = lilv_new_uri (world, parameterUri (id).c_str());
    auto* portProperty = lilv_new_uri (world, LV2_CORE__portProperty);
    auto* integer = lilv_new_uri (world, LV2_CORE__integer);
    // True only when the triple parameter, lv2:portProperty, lv2:integer is in the world.
    const auto result = lilv_world_ask (world, parameter, portProperty, integer);
    for (auto* n : { parameter, portProperty, integer })
        lilv_node_free (n);
    return result;
}

// The patch:Set messages among the events the plug-in wrote in the last block.
void LilvHost::readReportedValues()
{
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (outputEvents.data());
    // If the plug-in did not write a Sequence, the header is still the Chunk that process set, and
    // nothing is read.
    if (sequence->atom.type != map (LV2_ATOM__Sequence))
        return;

    // Only properties under the plug-in's URI and ":" are reported, with that prefix removed to
    // give the ID.
    const auto prefix = uri + ":";
    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        if (event->body.type != map (LV2_ATOM__Object))
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (object->body.otype != map (LV2_PATCH__Set))
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get (object, map (LV2_PATCH__property), &property, map (LV2_PATCH__value), &value, 0);
        if (property == nullptr || property->type != map (LV2_ATOM__URID) || value == nullptr)
            continue;
        // Float, Int and Bool values become floats, with Bool as 1 or 0; a value of any other type
        // is skipped.
        std::optional<float> number;
        if (value->type == map (LV2_ATOM__Float))
            number = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        else if (value->type == map (LV2_ATOM__Int))
            number = (float) reinterpret_cast<const LV2_Atom_Int*> (value)->body;
        else if (value->type == map (LV2_ATOM__Bool))
            number = reinterpret_cast<const LV2_Atom_Bool*> (value)->body != 0 ? 1.0f : 0.0f;
        if (! number.has_value())
            continue;

        const auto urid = reinterpret_cast<const LV2_Atom_URID*> (property)->body;
        // The map goes from URI to URID, so finding a URI takes a linear search of its values.
        const auto named = std::find_if (urids.begin(), urids.end(), [urid] (const auto& entry) { return entry.second == urid; });
        // rfind from position 0 only tests whether the URI starts with the prefix.
        if (named != urids.end() && named->first.rfind (prefix, 0) == 0)
            reportedValues.emplace_back (named->first.substr (prefix.size()), *number);
    }
}

std::string LilvHost::valueType (const std::string& id) const
{
    auto* parameter = lilv_new_uri (world, parameterUri (id).c_str());
    auto* range = lilv_new_uri (world, LILV_NS_RDFS "range");
    auto* type = lilv_world_get (world, parameter, range, nullptr);
    // A parameter with no range gives an empty name.
    std::string name = type != nullptr ? lilv_node_as_uri (type) : "";
    // Everything up to the '#' is removed, so "...#Float" becomes "Float"; with no '#', npos + 1
    // wraps to 0 and the whole name is kept.
    name.erase (0, name.find ('#') + 1);
    for (auto* n : { parameter, range, type })
        lilv_node_free (n);
    return name;
}

std::vector<std::pair<std::string, float>> LilvHost::takeReportedValues()
{
    // The collected values are returned and the list starts empty again.
    return std::exchange (reportedValues, {});
}

void LilvHost::saveState()
{
    // A new save replaces the last one.
    lilv_state_free (savedState);
    // The plug-in keeps everything in its state; no port values are asked for.
    const LilvGetPortValueFunc noPortValues = [] (const char*, void*, uint32_t*, uint32_t*) -> const void* { return nullptr; };
    // No directories are given, and the flags ask for plain, portable values.
    savedState = lilv_state_new_from_instance (plugin, instance, &mapFeatureData, nullptr, nullptr, nullptr, nullptr,
                                               noPortValues, nullptr, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                               featureList.data());
}

bool LilvHost::restoreState()
{
    if (savedState == nullptr)
        return false;
    // Restoring uses the same features as instantiation.
    lilv_state_restore (savedState, instance, nullptr, nullptr, 0, featureList.data());
    return true;
}

bool LilvHost::loadPreset (const std::string& label)
{
    auto* presetClass = lilv_new_uri (world, LV2_PRESETS__Preset);
    auto* labelProperty = lilv_new_uri (world, LILV_NS_RDFS "label");
    auto* presets = lilv_plugin_get_related (plugin, presetClass);

    LilvState* preset = nullptr;
    LILV_FOREACH (nodes, i, presets)
    {
        const auto* node = lilv_nodes_get (presets, i);
        // Each preset's resource is loaded so that its label can be read; the first preset whose
        // label matches is used.
        lilv_world_load_resource (world, node);
        auto* presetLabel = lilv_world_get (world, node, labelProperty, nullptr);
        if (preset == nullptr && presetLabel != nullptr && label == lilv_node_as_string (presetLabel))
            preset = lilv_state_new_from_world (world, &mapFeatureData, node);
        lilv_node_free (presetLabel);
    }
    lilv_nodes_free (presets);
    lilv_node_free (presetClass);
    lilv_node_free (labelProperty);

    if (preset == nullptr)
        return false;
    lilv_state_restore (preset, instance, nullptr, nullptr, 0, featureList.data());
    // The preset's state is freed once it is restored into the instance.
    lilv_state_free (preset);
    return true;
}
