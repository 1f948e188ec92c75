/*
 * Loads the built plug-in through PluginHost, feeds it MIDI and checks the rendered audio. The
 * checks cover a note's pitch and release, exact silence when idle, mono output matching the
 * stereo left channel, and finite output at many rates and block sizes. They also cover the
 * arpeggiator on its own clock and on a host transport, a chord's first-block level, and the mono
 * modes under messy MIDI. Most tests set parameters by id before prepareToPlay and then read
 * sample ranges with AudioMeasure helpers. The mono-mode test instead keeps one instance and
 * changes voicemode between renders, so state carries from one render to the next.
 */
#include "AudioMeasure.h"
#include "PlayingTransport.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A plain sine patch, so pitch and timing can be read straight from the output.
void plainSine (juce::AudioProcessor& plugin)
{
    // Zeroes morph1, o2level and drive, opens cutoff to 20000 and sets arel to 0.1, which is the
    // 0.1 s release the note test counts on.
    for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f }, { "drive", 0.0f },
                              { "cutoff", 20000.0f }, { "arel", 0.1f } })
        PluginHost::setParameter (plugin, id, value);
}

// Stops at the first NaN or infinity in any channel; a buffer with no samples counts as finite.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

} // namespace

// A one-second note 69, with the expected pitch of 440 Hz held to within 0.05 Hz, then a second of
// release and tail.
TEST (HostPlay, NoteSoundsAtItsPitchAndEndsAfterRelease)
{
    auto plugin = PluginHost::load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plainSine (*plugin);
    plugin->prepareToPlay (48000.0, 512);

    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    // The note-off lands at sample 48000, exactly one second in.
    events.addEvent (juce::MidiMessage::noteOff (1, 69), 48000);
    const auto out = PluginHost::render (*plugin, 96000, 512, events);

    for (int c = 0; c < 2; ++c)
    {
        // Measuring from 4800 leaves out the first 0.1 s of onset and stops at the note-off,
        // before the release.
        EXPECT_NEAR (AudioMeasure::zeroCrossingFrequency (out.getReadPointer (c), 4800, 48000, 48000.0), 440.0, 0.05);
        EXPECT_GT (AudioMeasure::peak (out.getReadPointer (c), 24000, 48000), 0.05f);
        // 0.1 s of release, then silence.
        EXPECT_EQ (AudioMeasure::peak (out.getReadPointer (c), 48000 + 5400, 96000), 0.0f);
    }
    // The silence window starts at 53400, which is 4800 samples of release plus a 600-sample
    // margin.
    plugin->releaseResources();
}

// The one instance is prepared at each rate in turn, so a re-prepare after releaseResources must
// also start at exact zero, with no residue or denormal noise.
TEST (HostPlay, SilenceIsExactlyZeroFromTheFirstBlock)
{
    auto plugin = PluginHost::load (44100.0, 256);
    ASSERT_NE (plugin, nullptr);
    for (const auto rate : { 44100.0, 96000.0 })
    {
        plugin->prepareToPlay (rate, 256);
        // Renders with no MIDI at all; any nonzero sample fails.
        const auto out = PluginHost::render (*plugin, 1024, 256);
        EXPECT_EQ (out.getMagnitude (0, 1024), 0.0f) << rate;
        plugin->releaseResources();
    }
}

// Both layouts render the same two notes on the default patch, and every one of the 24000 mono
// samples must equal the stereo left sample within 1e-6.
TEST (HostPlay, MonoOutputCarriesTheLeftMix)
{
    auto render = [] (const juce::AudioChannelSet& set)
    {
        auto plugin = PluginHost::load (48000.0, 512);
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        // If the layout is refused, the failure is recorded and the render still runs.
        EXPECT_TRUE (plugin->setBusesLayout (layout));
        plugin->prepareToPlay (48000.0, 512);
        juce::MidiBuffer events;
        events.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110), 100);
        events.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 3000);
        return PluginHost::render (*plugin, 24000, 512, events);
    };
    const auto mono = render (juce::AudioChannelSet::mono());
    const auto stereo = render (juce::AudioChannelSet::stereo());
    ASSERT_EQ (mono.getNumChannels(), 1);
    EXPECT_GT (mono.getMagnitude (0, 24000), 0.05f);
    for (int i = 0; i < 24000; ++i)
        ASSERT_NEAR (mono.getSample (0, i), stereo.getSample (0, i), 1e-6f) << i;
}

// There are 18 fresh instances, one for each pairing of three rates and six block sizes, with reso
// and drive at their maximum. Sizes 1 and 17 split events and smoothing across odd block edges.
TEST (HostPlay, AnyRateAndBlockSizeStaysFinite)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto blockSize : { 1, 17, 64, 333, 1024, 4096 })
        {
            auto plugin = PluginHost::load (rate, blockSize);
            PluginHost::setParameter (*plugin, "reso", 1.0f);
            PluginHost::setParameter (*plugin, "drive", 1.0f);
            plugin->prepareToPlay (rate, blockSize);
            juce::MidiBuffer events;
            // Nine notes, 36 through 92 in steps of 7, each placed at the sample equal to its note
            // number. With a block size of 1 they land in separate blocks.
            for (int note = 36; note < 96; note += 7)
                events.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), note);
            events.addEvent (juce::MidiMessage::allNotesOff (1), 8000);
            const auto out = PluginHost::render (*plugin, 12000, blockSize, events);
            EXPECT_TRUE (allFinite (out)) << rate << " " << blockSize;
            // Only the first 8000 samples, before all-notes-off, must carry sound.
            EXPECT_GT (out.getMagnitude (0, 8000), 0.01f) << rate << " " << blockSize;
        }
    }
}

// There is no play head here, so the arpeggiator runs on its own clock. The step and gate timings
// in the comment below come from that clock.
TEST (HostPlay, ArpeggiatorOwnClockWithoutTransport)
{
    auto plugin = PluginHost::load (48000.0, 512);
    plainSine (*plugin);
    // arel of 0.001 s is 48 samples, so a note gated off at 4200 is silent well before 4300.
    PluginHost::setParameter (*plugin, "arel", 0.001f);
    PluginHost::setParameter (*plugin, "arpon", 1.0f);
    plugin->prepareToPlay (48000.0, 512);

    // 120 BPM, sixteenths: a step every 6000 samples, each note held for 70 % of it.
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto out = PluginHost::render (*plugin, 13000, 512, events);
    const auto* left = out.getReadPointer (0);
    EXPECT_GT (AudioMeasure::peak (left, 0, 4000), 0.05f);
    // The gap between one step's release and the next step's start must be exact zero; 13000
    // samples cover three steps.
    EXPECT_EQ (AudioMeasure::peak (left, 4300, 6000), 0.0f);
    EXPECT_GT (AudioMeasure::peak (left, 6000, 6100), 0.0f);
    EXPECT_EQ (AudioMeasure::peak (left, 10300, 12000), 0.0f);
    EXPECT_GT (AudioMeasure::peak (left, 12000, 12100), 0.0f);
}

TEST (HostPlay, ArpeggiatorStartsOnTheFirstGridLineItReaches)
{
    // 120 BPM, sixteenths at 48 kHz: a grid line every 6000 samples.
    const struct
    {
        const char* what;
        // Start position in quarter notes; at 120 BPM a sixteenth is 0.25 ppq, or 6000 samples.
        double startPpq;
        // Starting at 1.1 ppq, the next line is 1.25, which is 0.15 ppq or 0.075 s later: 3600
        // samples.
        int firstStep;
    } cases[] = {
        { "playing from position 0: on the downbeat", 0.0, 0 },
        { "playing from inside a later cell: on the next line", 1.1, 3600 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto plugin = PluginHost::load (48000.0, 512);
        plainSine (*plugin);
        PluginHost::setParameter (*plugin, "arel", 0.001f);
        PluginHost::setParameter (*plugin, "arpon", 1.0f);
        PlayingTransport transport;
        plugin->setPlayHead (&transport);
        plugin->prepareToPlay (48000.0, 512);

        constexpr int numBlocks = 60;
        juce::AudioBuffer<float> out (2, 512 * numBlocks);
        for (int block = 0; block < numBlocks; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            if (block == 0)
                for (const auto note : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            // Each block advances the transport by 512 / 48000 s times two beats per second, about
            // 0.0213 ppq.
            transport.ppq = c.startPpq + block * 512 / 48000.0 * 2.0;
            plugin->processBlock (buffer, midi);
            // Only the left channel is copied, and only the left is checked.
            out.copyFrom (0, block * 512, buffer, 0, 0, 512);
        }
        // Detaches the play head before the transport it points to goes out of scope.
        plugin->setPlayHead (nullptr);

        // Up through the chord from its lowest key, a step on every line, each note 70 % of a step long.
        const auto* left = out.getReadPointer (0);
        // For the downbeat case the range is empty, so this check passes trivially.
        EXPECT_EQ (AudioMeasure::peak (left, 0, c.firstStep), 0.0f);
        // These are the pitches of keys 60, 64 and 67, then 60 again as the pattern wraps to the
        // lowest key.
        const double pitches[] = { 261.63, 329.63, 392.0, 261.63 };
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE (k);
            const auto onset = c.firstStep + 6000 * k;
            EXPECT_GT (AudioMeasure::peak (left, onset, onset + 100), 0.0f);
            // The window skips the first 200 samples of onset and ends at 4000, before the
            // 4200-sample gate.
            EXPECT_NEAR (AudioMeasure::zeroCrossingFrequency (left, onset + 200, onset + 4000, 48000.0), pitches[k], 1.0);
            EXPECT_EQ (AudioMeasure::peak (left, onset + 4300, onset + 6000), 0.0f);
        }
    }
}

TEST (HostPlay, AChordAtOnceOnAFreshInstancePlaysAtItsLevel)
{
    // What the instance holds when it is prepared is what its first sample plays with.
    const struct
    {
        const char* what;
        float drive, volumeDb;
    } cases[] = {
        { "default sound", 0.2f, -9.0f },
        { "quiet and driven", 1.0f, -30.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto plugin = PluginHost::load (48000.0, 512);
        PluginHost::setParameter (*plugin, "drive", c.drive);
        PluginHost::setParameter (*plugin, "volume", c.volumeDb);
        plugin->prepareToPlay (48000.0, 512);

        juce::MidiBuffer chord;
        for (const auto note : { 60, 64, 67, 71 })
            chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        // 5760 samples is 0.12 s, enough for both windows.
        const auto out = PluginHost::render (*plugin, 5760, 512, chord);

        // The first 10 ms against 10 ms a tenth of a second later.
        const auto first = AudioMeasure::peak (out.getReadPointer (0), 0, 480);
        const auto later = AudioMeasure::peak (out.getReadPointer (0), 4800, 5280);
        ASSERT_GT (later, 0.0f);
        // A silent first window gives minus infinity decibels and fails the check.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (first / later), 0.0f, 0.5f);
    }
}

// Keys on many channels, overlapping, struck twice and released without being pressed, with every
// controller moving and the voice mode changed while keys are down: the line stays finite, and once every
// key is up it falls silent.
TEST (HostPlay, TheMonoModesMeetHostileMidiWithoutAStuckNote)
{
    // A 64-sample block splits the events, which are a few hundred samples apart, across many
    // blocks.
    auto plugin = PluginHost::load (48000.0, 64);
    ASSERT_NE (plugin, nullptr);
    plainSine (*plugin);
    for (auto [id, value] : { std::pair { "voicemode", 2.0f }, { "bendrange", 24.0f }, { "velcut", 1.0f }, { "mwvib", 1.0f },
                              { "atcut", 1.0f }, { "glide", 0.3f } })
        PluginHost::setParameter (*plugin, id, value);
    plugin->prepareToPlay (48000.0, 64);

    // Spreads keys over channels 1 to 16 and notes 36 to 83. Because the pattern repeats every 48
    // keys, k = 48 returns key 0's channel 1, note 36.
    const auto keyOf = [] (int k) { return std::pair { 1 + k % 16, 36 + (k * 5) % 48 }; };
    const auto phrase = [&] (int first, int last)
    {
        juce::MidiBuffer events;
        for (int k = first; k < last; ++k)
        {
            // Keys are 1200 samples apart, so 20 keys fill the 24000-sample render, and key 19's
            // last event falls at 23500.
            const auto at = (k - first) * 1200;
            const auto [channel, note] = keyOf (k);
            // Velocity runs 1 to 127 and never 0, so no note-on here is read as a note-off.
            events.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + (k * 37) % 127)), at);
            events.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 127), at + 100); // struck again
            // Each key releases the one struck two keys earlier, so two keys overlap. The last two
            // keys of each phrase stay down across the mode change.
            if (k >= first + 2)
            {
                const auto [oldChannel, oldNote] = keyOf (k - 2);
                events.addEvent (juce::MidiMessage::noteOff (oldChannel, oldNote), at + 600);
            }
            events.addEvent (juce::MidiMessage::noteOff (channel, (note + 1) % 128), at + 700); // never pressed
            events.addEvent (juce::MidiMessage::controllerEvent (channel, 1, (k * 13) % 128), at + 200);
            events.addEvent (juce::MidiMessage::controllerEvent (channel, 33, (k * 29) % 128), at + 201);
            events.addEvent (juce::MidiMessage::channelPressureChange (channel, (k * 41) % 128), at + 300);
            events.addEvent (juce::MidiMessage::aftertouchChange (channel, note, 127 - (k * 41) % 128), at + 400);
            // The wheel swings between its two extremes, at a 24-semitone bend range.
            events.addEvent (juce::MidiMessage::pitchWheel (channel, k % 2 == 0 ? 0 : 16383), at + 500);
        }
        return events;
    };

    // One instance plays all three phrases, so held keys and voice state carry from mode 2 through
    // 1 and 0.
    const auto legato = PluginHost::render (*plugin, 24000, 64, phrase (0, 20));
    PluginHost::setParameter (*plugin, "voicemode", 1.0f);
    const auto mono = PluginHost::render (*plugin, 24000, 64, phrase (20, 40));
    PluginHost::setParameter (*plugin, "voicemode", 0.0f);
    const auto poly = PluginHost::render (*plugin, 24000, 64, phrase (40, 60));

    // Every key still down is released, in a mode other than the one that struck it.
    PluginHost::setParameter (*plugin, "voicemode", 2.0f);
    juce::MidiBuffer release;
    // Every key of all 60 steps is released, so already-released keys get a second note-off.
    for (int k = 0; k < 60; ++k)
        release.addEvent (juce::MidiMessage::noteOff (keyOf (k).first, keyOf (k).second), 0);
    const auto end = PluginHost::render (*plugin, 48000, 64, release);

    for (const auto* part : { &legato, &mono, &poly, &end })
        EXPECT_TRUE (allFinite (*part));
    EXPECT_GT (legato.getMagnitude (0, 24000), 0.01f);
    EXPECT_GT (mono.getMagnitude (0, 24000), 0.01f);
    // The first 24000 samples are left for release and glide to finish. After that the output must
    // be exactly zero, which shows that no note is stuck.
    EXPECT_EQ (end.getMagnitude (24000, 24000), 0.0f);
}
