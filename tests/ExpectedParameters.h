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

// In host order, which is also the editor's grid read left to right and top to bottom, then the
// effects' page.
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
    // The effects, all off; a logarithmic range has the geometric mean of its ends at the knob's centre.
    { "eqon",         "EQ On",                         "EQ",       "bool",   0,      1,       1,       1,         0 },
    { "eqlowgain",    "EQ Low Gain",                   "LOW",      "float",  -12,    12,      0.0001f, 1,         0 },
    { "eqlowfreq",    "EQ Low Freq",                   "LOW FRQ",  "float",  20,     1000,    0.0001f, 0.3319216f, 120 },
    { "eqmidgain",    "EQ Mid Gain",                   "MID",      "float",  -12,    12,      0.0001f, 1,         0 },
    { "eqmidfreq",    "EQ Mid Freq",                   "MID FRQ",  "float",  100,    10000,   0.0001f, 0.2890648f, 1000 },
    { "eqmidq",       "EQ Mid Q",                      "MID Q",    "float",  0.3f,   8,       0.0001f, 0.3811177f, 0.7f },
    { "eqhighgain",   "EQ High Gain",                  "HIGH",     "float",  -12,    12,      0.0001f, 1,         0 },
    { "eqhighfreq",   "EQ High Freq",                  "HIGH FRQ", "float",  1000,   20000,   0.0001f, 0.407813f,  8000 },
    { "choruson",     "Chorus On",                     "CHORUS",   "bool",   0,      1,       1,       1,         0 },
    { "chorusmode",   "Chorus Mode",                   "MODE",     "choice", 0,      1,       1,       1,         0 },
    { "chorusrate",   "Chorus Rate",                   "RATE",     "float",  0.05f,  5,       0.0001f, 0.2890648f, 0.6f },
    { "chorusdepth",  "Chorus Depth",                  "DEPTH",    "float",  0,      1,       0.0001f, 1,         0.5f },
    { "chorusmix",    "Chorus Mix",                    "MIX",      "float",  0,      1,       0.0001f, 1,         0.5f },
    { "phaseron",     "Phaser On",                     "PHASER",   "bool",   0,      1,       1,       1,         0 },
    { "phaserstages", "Phaser Stages",                 "STAGES",   "int",    4,      12,      1,       1,         6 },
    { "phaserrate",   "Phaser Rate",                   "RATE",     "float",  0.02f,  10,      0.0001f, 0.2199731f, 0.4f },
    { "phasersync",   "Phaser Sync",                   "SYNC",     "choice", 0,      18,      1,       1,         0 },
    { "phaserdepth",  "Phaser Depth",                  "DEPTH",    "float",  0,      1,       0.0001f, 1,         0.7f },
    { "phaserfb",     "Phaser Feedback",               "FEEDBACK", "float",  -0.9f,  0.9f,    0.0001f, 1,         0.3f },
    { "phasermix",    "Phaser Mix",                    "MIX",      "float",  0,      1,       0.0001f, 1,         0.5f },
    { "delayon",      "Delay On",                      "DELAY",    "bool",   0,      1,       1,       1,         0 },
    { "delaytime",    "Delay Time",                    "TIME",     "float",  0.001f, 2,       0.0001f, 0.1813304f, 0.375f },
    { "delaysync",    "Delay Sync",                    "SYNC",     "choice", 0,      18,      1,       1,         0 },
    { "delayfb",      "Delay Feedback",                "FEEDBACK", "float",  0,      1,       0.0001f, 1,         0.35f },
    { "delaylowcut",  "Delay Low Cut",                 "LOW CUT",  "float",  20,     2000,    0.0001f, 0.2890648f, 60 },
    { "delayhighcut", "Delay High Cut",                "HIGH CUT", "float",  1000,   20000,   0.0001f, 0.407813f,  9000 },
    { "delaypp",      "Delay Ping-Pong",               "PING-PONG", "bool",  0,      1,       1,       1,         0 },
    { "delaymix",     "Delay Mix",                     "MIX",      "float",  0,      1,       0.0001f, 1,         0.3f },
    { "reverbon",     "Reverb On",                     "REVERB",   "bool",   0,      1,       1,       1,         0 },
    { "reverbsize",   "Reverb Size",                   "SIZE",     "float",  0,      1,       0.0001f, 1,         0.5f },
    { "reverbdecay",  "Reverb Decay",                  "DECAY",    "float",  0.2f,   20,      0.0001f, 0.2890648f, 2 },
    { "reverbdamp",   "Reverb Damping",                "DAMPING",  "float",  0,      1,       0.0001f, 1,         0.4f },
    { "reverbpre",    "Reverb Pre-Delay",              "PRE-DLY",  "float",  0,      0.2f,    0.0001f, 1,         0.01f },
    { "reverbwidth",  "Reverb Width",                  "WIDTH",    "float",  0,      1,       0.0001f, 1,         1 },
    { "reverbmix",    "Reverb Mix",                    "MIX",      "float",  0,      1,       0.0001f, 1,         0.25f },
    { "fxorder",      "FX Order",                      "ORDER",    "choice", 0,      119,     1,       1,         0 },
};

inline constexpr int expectedParameterCount = (int) std::size (expectedParameters);
// The editor's first page shows the parameters before the effects.
inline constexpr int expectedGridCount = 38;
