// nimbo-lilv-host BUNDLE URI RATE MAX_BLOCK SCRIPT OUTPUT.f32
//
// Runs an LV2 plug-in through Debian's lilv in a process of its own (the tests' own process carries the
// framework's private copy of lilv). It reads the script, one command a line:
//   set ID VALUE                                   parameter change at the next block
//   position FRAME SPEED BAR BARBEAT BEATUNIT BEATSPERBAR BPM [BEAT]   time:Position at the next block
//   midi OFFSET BYTE...                            a MIDI event in the next block (offsets in order)
//   run SAMPLES                                    runs a block; its output is appended, interleaved
//   describe ID                                    prints "integer ID 0|1", "range ID TYPE" (Float, Int, Bool)
//                                                  and "point ID VALUE LABEL" lines
//   get                                            patch:Get at the next block
//   report                                         prints "report", then "value ID VALUE" for each patch:Set
//                                                  received since the last report, in order
//   save, restore                                  saves the plug-in's state, restores the saved state
//   preset LABEL                                   loads the bundle's preset with this label
// Exit status 2 when the plug-in does not load, 3 for a line it does not understand.

#include "LilvHost.h"

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace
{
bool describe (const LilvHost& host, const std::string& id)
{
    std::cout << "integer " << id << " " << host.isInteger (id) << "\n";
    std::cout << "range " << id << " " << host.valueType (id) << "\n";
    for (const auto& point : host.scalePoints (id))
        std::cout << "point " << id << " " << point.value << " " << point.label << "\n";
    return true;
}

void report (LilvHost& host)
{
    std::cout << "report\n";
    for (const auto& [id, value] : host.takeReportedValues())
        std::cout << "value " << id << " " << std::setprecision (9) << value << "\n";
}

bool readPosition (std::istringstream& line, LilvHost& host)
{
    LilvHost::Position position;
    line >> position.frame >> position.speed >> position.bar >> position.barBeat >> position.beatUnit
         >> position.beatsPerBar >> position.beatsPerMinute;
    if (double beat; line >> beat)
        position.beat = beat;
    host.sendPosition (position);
    return ! line.bad();
}

bool run (std::istringstream& line, LilvHost& host, std::vector<LilvHost::MidiEvent>& midi, std::ofstream& output)
{
    uint32_t numSamples = 0;
    if (! (line >> numSamples))
        return false;

    const auto& channels = host.process (numSamples, midi);
    midi.clear();
    for (uint32_t i = 0; i < numSamples; ++i)
        for (const auto& channel : channels)
            output.write (reinterpret_cast<const char*> (&channel[i]), sizeof (float));
    return bool (output);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 7)
    {
        std::cerr << "usage: nimbo-lilv-host BUNDLE URI RATE MAX_BLOCK SCRIPT OUTPUT.f32\n";
        return 3;
    }

    LilvHost host (argv[1], argv[2], std::stod (argv[3]), std::stoi (argv[4]));
    if (! host.isLoaded())
    {
        std::cerr << "cannot load " << argv[2] << " from " << argv[1] << "\n";
        return 2;
    }

    std::ifstream script (argv[5]);
    std::ofstream output (argv[6], std::ios::binary);
    std::vector<LilvHost::MidiEvent> midi;

    for (std::string text; std::getline (script, text);)
    {
        std::istringstream line (text);
        std::string command;
        line >> command;

        auto understood = true;
        if (command == "set")
        {
            std::string id;
            float value = 0.0f;
            understood = bool (line >> id >> value);
            host.setParameter (id, value);
        }
        else if (command == "position")
            understood = readPosition (line, host);
        else if (command == "midi")
        {
            auto& event = midi.emplace_back();
            line >> event.offset;
            for (int byte; line >> byte;)
                event.bytes.push_back ((uint8_t) byte);
            understood = ! event.bytes.empty();
        }
        else if (command == "run")
            understood = run (line, host, midi, output);
        else if (std::string id; command == "describe" && line >> id)
            understood = describe (host, id);
        else if (command == "get")
            host.requestValues();
        else if (command == "report")
            report (host);
        else if (command == "save")
            host.saveState();
        else if (command == "restore")
            understood = host.restoreState();
        else if (command == "preset")
        {
            // The rest of the line, without the line end a script written on another system may carry.
            std::string label;
            std::getline (line >> std::ws, label);
            label.erase (label.find_last_not_of (" \t\r") + 1);
            understood = host.loadPreset (label);
        }
        else
            understood = command.empty();

        if (! understood)
        {
            std::cerr << "cannot read: " << text << "\n";
            return 3;
        }
    }
    return 0;
}
