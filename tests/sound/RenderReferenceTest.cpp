#include "StateHarness.h"
#include "syn/voice/VoiceEngine.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

// Guards the sound against speed work: fixed scenarios rendered through the whole processor must
// match a reference rendered before the work began. Set NIMBO_WRITE_RENDER_REFERENCE=1 to write the
// reference anew, and only when a change of sound is intended.

using StateHarness::setToDefaults;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int numBlocks = 32;
constexpr int stride = 8;                                  // every 8th sample is kept, plus each block's RMS
constexpr int valuesPerBlock = blockSize / stride + 1; // per channel
constexpr float tolerance = 1.0e-6f;

const juce::File referenceFile { juce::String (NIMBO_TEST_FIXTURES) + "/render-reference.f32" };

struct Session
{
    // The scenarios were recorded from the parameters' defaults, not from the program a fresh instance
    // plays.
    Session()
    {
        setToDefaults (processor);
        processor.prepareToPlay (rate, blockSize);
    }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void chord (std::initializer_list<int> notes, bool on, int position = 0)
    {
        for (auto note : notes)
            midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 90) : juce::MidiMessage::noteOff (1, note), position);
    }

    NimboProcessor processor;
    juce::MidiBuffer midi;
};

struct Scenario
{
    const char* name;
    std::function<void (Session&)> setUp;
    std::function<void (Session&, int block)> beforeBlock; // events and automation of each block
};

// Played notes, a bend up and back, a release and moving knobs: the paths a session takes.
void perform (Session& s, int block)
{
    if (block == 0)
        s.chord ({ 40, 52, 59, 64, 67, 71, 76, 83 }, true, 17);
    if (block == 8)
        s.midi.addEvent (juce::MidiMessage::pitchWheel (1, 14000), 100);
    if (block == 14)
        s.midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 3);
    if (block == 18)
        s.chord ({ 40, 59, 67, 76 }, false, 200);
    if (block == 22)
        s.chord ({ 45, 57 }, true, 50);
    if (block == 26)
        s.chord ({ 52, 64, 71, 83, 45 }, false, 0);

    s.set ("cutoff", 900.0f + 350.0f * (float) block);
    s.set ("morph1", 0.2f + 0.02f * (float) block);
}

void worstCasePatch (Session& s)
{
    for (auto [id, value] : { std::pair { "unison", 5.0f }, { "fm", 0.6f }, { "o2level", 0.5f }, { "lfo2cut", 0.5f },
                              { "lfo2morph", 0.5f }, { "lforate", 7.0f }, { "reso", 0.8f }, { "drive", 1.0f } })
        s.set (id, value);
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> list {
        { "worst-case patch", worstCasePatch, perform },
        { "arpeggio", [] (Session& s)
          {
              worstCasePatch (s);
              s.set ("arpon", 1.0f);
              s.set ("arprate", 3.0f);
              s.set ("unison", 2.0f);
          },
          perform },
        { "band-pass, glide, coarse moves", [] (Session& s)
          {
              s.set ("fmode", 1.0f);
              s.set ("glide", 0.4f);
              s.set ("reso", 0.6f);
          },
          [] (Session& s, int block)
          {
              perform (s, block);
              s.set ("o2coarse", (float) (block % 7) - 3.0f);
              s.set ("o2level", 0.8f);
          } },
        { "high-pass, volume ramps", [] (Session& s)
          {
              s.set ("fmode", 2.0f);
              s.set ("unison", 4.0f);
              s.set ("envamt", -0.7f);
          },
          [] (Session& s, int block)
          {
              perform (s, block);
              s.set ("volume", block % 2 == 0 ? -20.0f : 3.0f);
              s.set ("drive", (float) (block % 5) * 0.25f);
          } },
    };

    for (int program = 0; program < 8; ++program)
        list.push_back ({ "program", [program] (Session& s) { s.processor.setCurrentProgram (program); }, perform });

    return list;
}

std::vector<float> render()
{
    std::vector<float> values;
    for (const auto& scenario : scenarios())
    {
        Session session;
        scenario.setUp (session);
        juce::AudioBuffer<float> audio (2, blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            scenario.beforeBlock (session, block);
            session.processor.processBlock (audio, session.midi);
            session.midi.clear();

            for (int channel = 0; channel < 2; ++channel)
            {
                for (int i = 0; i < blockSize; i += stride)
                    values.push_back (audio.getSample (channel, i));
                values.push_back (audio.getRMSLevel (channel, 0, blockSize));
            }
        }
    }
    return values;
}

void expectMatchesReference (const std::vector<float>& values)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (referenceFile.loadFileAsData (data)) << referenceFile.getFullPathName();
    ASSERT_EQ (data.getSize(), values.size() * sizeof (float));
    const auto* reference = static_cast<const float*> (data.getData());

    const auto perScenario = (size_t) numBlocks * 2 * valuesPerBlock;
    const auto names = scenarios();
    float largestLevel = 0.0f;
    int mismatches = 0;
    for (size_t i = 0; i < values.size(); ++i)
    {
        largestLevel = std::max (largestLevel, std::abs (reference[i]));
        if (! (std::abs (values[i] - reference[i]) <= tolerance) && ++mismatches <= 5)
            ADD_FAILURE() << names[i / perScenario].name << " #" << i / perScenario << ", block "
                          << (i % perScenario) / (2 * valuesPerBlock) << ": " << values[i] << " against " << reference[i];
    }
    EXPECT_EQ (mismatches, 0);
    // A reference of silence would guard nothing.
    EXPECT_GT (largestLevel, 0.1f);
}
} // namespace

TEST (RenderReference, OutputMatchesTheReferenceSound)
{
    const auto values = render();

    if (std::getenv ("NIMBO_WRITE_RENDER_REFERENCE") != nullptr)
    {
        referenceFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (referenceFile.replaceWithData (values.data(), values.size() * sizeof (float)));
        GTEST_SKIP() << "wrote " << referenceFile.getFullPathName();
    }

    expectMatchesReference (values);
}

// The note body built for processors without AVX2 never runs on a machine that has it, unless forced.
TEST (RenderReference, BaselineVoiceBodyMatchesTheReferenceSound)
{
    lum::syn::forceBaselineVoiceBody (true);
    const auto values = render();
    lum::syn::forceBaselineVoiceBody (false);

    expectMatchesReference (values);
}
