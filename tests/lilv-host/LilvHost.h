#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A small LV2 host on Debian's lilv, the library Linux hosts build on. It runs a bundle's plug-in in
// blocks and sends through the control port what a DAW sends: MIDI, parameter changes (patch:Set)
// and the transport (time:Position). It reads the plug-in's description as a host's generic editor does.
class LilvHost
{
public:
    // The transport as Ardour describes it; a host that also counts beats from the song's start adds beat.
    struct Position
    {
        int64_t frame = 0;
        float speed = 1.0f;
        int64_t bar = 0;
        float barBeat = 0.0f;
        int32_t beatUnit = 4;
        float beatsPerBar = 4.0f;
        float beatsPerMinute = 120.0f;
        std::optional<double> beat;
    };

    struct MidiEvent
    {
        uint32_t offset;
        std::vector<uint8_t> bytes;
    };

    struct ScalePoint
    {
        std::string label;
        float value;
    };

    LilvHost (const std::string& bundlePath, const std::string& pluginUri, double sampleRate, int maxBlockSize);
    ~LilvHost();
    LilvHost (const LilvHost&) = delete;
    LilvHost& operator= (const LilvHost&) = delete;

    bool isLoaded() const { return instance != nullptr; }

    // Both are sent at the first sample of the next block, as hosts send them.
    void setParameter (const std::string& id, float plainValue);
    void sendPosition (const Position& position);
    // A patch:Get without a subject, as Ardour sends it to learn the values, at the next block.
    void requestValues() { valuesRequested = true; }

    // The parameter values (ID, plain value) the plug-in sent with patch:Set since the last call, in order.
    std::vector<std::pair<std::string, float>> takeReportedValues();

    // The plug-in's state as a host saves it with a session, and restoring it, through LV2's state interface.
    void saveState();
    bool restoreState();
    // Loads one of the bundle's presets, by its label, as a host's preset menu does.
    bool loadPreset (const std::string& label);

    // Runs one block with these MIDI events (in time order) and returns its output, channel by channel.
    const std::vector<std::vector<float>>& process (uint32_t numSamples, const std::vector<MidiEvent>& midi);

    // The labelled values the description gives for a parameter (by its ID), and whether it is an integer.
    std::vector<ScalePoint> scalePoints (const std::string& id) const;
    bool isInteger (const std::string& id) const;
    // The atom type its values have (its rdfs:range), without the namespace: "Float", "Int", "Bool".
    std::string valueType (const std::string& id) const;

private:
    LV2_URID map (const char* uri);
    std::string parameterUri (const std::string& id) const { return uri + ":" + id; }
    void connectPorts();
    void writeEvents (const std::vector<MidiEvent>& midi);
    void writePosition (const Position& position);
    void readReportedValues();

    std::map<std::string, LV2_URID> urids;
    LV2_URID_Map mapFeatureData { this, [] (LV2_URID_Map_Handle host, const char* uriToMap)
                                        { return static_cast<LilvHost*> (host)->map (uriToMap); } };
    int32_t maxBlockLength;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> featureList;

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::string uri;

    LV2_Atom_Forge forge;
    std::vector<uint64_t> inputEvents, outputEvents; // 64-bit words keep the atoms aligned
    std::vector<std::vector<float>> portBuffers, audioOutputs, blockOutput; // portBuffers: controls, audio inputs
    std::vector<std::pair<std::string, float>> pendingParameters;
    std::optional<Position> pendingPosition;
    bool valuesRequested = false;
    std::vector<std::pair<std::string, float>> reportedValues;
    LilvState* savedState = nullptr;
};
