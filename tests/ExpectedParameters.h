#pragma once

#include <cstring>
#include <iterator>

// Every parameter as hosts, saved projects and players know it, written out by hand: the code is
// checked against this list, never the list against the code, so a changed range or caption fails.
struct ExpectedParameter
{
    const char* id;
    const char* name;    // UTF-8, as the host lists it
    const char* caption; // above the editor's control
    const char* kind;    // float, int, choice or bool
    float minimum, maximum, step, skew, defaultValue;

    bool isChoice() const { return std::strcmp (kind, "choice") == 0; }
};

// In host order, which is also the editor's grid read left to right and top to bottom.
inline constexpr ExpectedParameter expectedParameters[] = {
    // id           name                              caption      kind      min     max      step     skew   default
    { "morph1",    "Osc1 Morph",                       "MORPH 1",  "float",  0,      1,       0.0001f, 1,     0.66f },
    { "morph2",    "Osc2 Morph",                       "MORPH 2",  "float",  0,      1,       0.0001f, 1,     0.33f },
    { "o2coarse",  "Osc2 Coarse",                      "O2 CRS",   "int",    -24,    24,      1,       1,     -12 },
    { "o2level",   "Osc2 Level",                       "O2 LVL",   "float",  0,      1,       0.0001f, 1,     0.4f },
    { "fm",        "FM 2\xe2\x86\x92" "1",             "FM",       "float",  0,      1,       0.0001f, 1,     0 },
    { "unison",    "Unison",                           "UNISON",   "int",    1,      5,       1,       1,     3 },
    { "detune",    "Detune",                           "DETUNE",   "float",  0,      1,       0.0001f, 1,     0.3f },
    { "spread",    "Spread",                           "SPREAD",   "float",  0,      1,       0.0001f, 1,     0.7f },
    { "cutoff",    "Cutoff",                           "CUTOFF",   "float",  20,     20000,   0.0001f, 0.28f, 9000 },
    { "reso",      "Resonance",                        "RESO",     "float",  0,      1,       0.0001f, 1,     0.15f },
    { "fmode",     "Filter",                           "FILTER",   "choice", 0,      2,       1,       1,     0 },
    { "envamt",    "Env Amt",                          "ENV AMT",  "float",  -1,     1,       0.0001f, 1,     0.35f },
    { "fatk",      "F.Atk",                            "F.ATK",    "float",  0.001f, 5,       0.0001f, 0.3f,  0.01f },
    { "fdec",      "F.Dec",                            "F.DEC",    "float",  0.001f, 5,       0.0001f, 0.3f,  0.35f },
    { "fsus",      "F.Sus",                            "F.SUS",    "float",  0,      1,       0.0001f, 1,     0.3f },
    { "frel",      "F.Rel",                            "F.REL",    "float",  0.001f, 8,       0.0001f, 0.3f,  0.4f },
    { "aatk",      "A.Atk",                            "A.ATK",    "float",  0.001f, 5,       0.0001f, 0.3f,  0.005f },
    { "adec",      "A.Dec",                            "A.DEC",    "float",  0.001f, 5,       0.0001f, 0.3f,  0.4f },
    { "asus",      "A.Sus",                            "A.SUS",    "float",  0,      1,       0.0001f, 1,     0.8f },
    { "arel",      "A.Rel",                            "A.REL",    "float",  0.001f, 8,       0.0001f, 0.3f,  0.35f },
    { "lforate",   "LFO Rate",                         "LFO RATE", "float",  0.02f,  15,      0.0001f, 0.35f, 1 },
    { "lfo2cut",   "LFO\xe2\x86\x92" "Cut",            "LFO>CUT",  "float",  -1,     1,       0.0001f, 1,     0 },
    { "lfo2morph", "LFO\xe2\x86\x92Morph",             "LFO>MRPH", "float",  -1,     1,       0.0001f, 1,     0 },
    { "glide",     "Glide",                            "GLIDE",    "float",  0,      1,       0.0001f, 1,     0 },
    { "drive",     "Drive",                            "DRIVE",    "float",  0,      1,       0.0001f, 1,     0.2f },
    { "volume",    "Volume",                           "VOLUME",   "float",  -60,    6,       0.0001f, 2.5f,  -9 },
    { "arpon",     "Arp",                              "ARP",      "bool",   0,      1,       1,       1,     0 },
    { "arpmode",   "Arp Mode",                         "A.MODE",   "choice", 0,      4,       1,       1,     0 },
    { "arprate",   "Arp Rate",                         "A.RATE",   "choice", 0,      5,       1,       1,     2 },
    { "arpoct",    "Arp Octaves",                      "A.OCT",    "int",    1,      4,       1,       1,     1 },
    { "arpgate",   "Arp Gate",                         "A.GATE",   "float",  0.05f,  1,       0.001f,  1,     0.7f },
    { "voicemode", "Voice Mode",                       "VOICE",    "choice", 0,      2,       1,       1,     0 },
    { "bendrange", "Bend Range",                       "BEND",     "int",    1,      24,      1,       1,     2 },
    { "velcut",    "Vel\xe2\x86\x92" "Cut",            "VEL>CUT",  "float",  0,      1,       0.0001f, 1,     0 },
    { "mwvib",     "MW\xe2\x86\x92" "Vib",             "MW>VIB",   "float",  0,      1,       0.0001f, 1,     0 },
    { "atcut",     "AT\xe2\x86\x92" "Cut",             "AT>CUT",   "float",  0,      1,       0.0001f, 1,     0 },
    { "tmbcut",    "Timbre\xe2\x86\x92" "Cut",         "TMB>CUT",  "float",  0,      1,       0.0001f, 1,     0 },
    { "tmbmorph",  "Timbre\xe2\x86\x92Morph",          "TMB>MRPH", "float",  0,      1,       0.0001f, 1,     0 },
};

inline constexpr int expectedParameterCount = (int) std::size (expectedParameters);
