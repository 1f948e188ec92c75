// Restores damaged state through the layers a host or a user meets, not only the instrument's own
// reader: the built VST3 bundle through the framework's VST3 hosting, the built LV2 bundle through its LV2
// hosting (the state string an LV2 host saves), and the Standalone app started on a damaged settings
// file. A plain mutation loop over the seed corpus: the bundles are loaded as built, so there is no
// coverage to steer by, and each input is small enough for random damage to reach every branch of the
// trailer and string handling; the app's settings also get the tricks of hostile XML. A crash saves
// the input that caused it; a value out of range, an input that takes too long or an app that does not
// keep running stops the run.
//
// Usage: nimbo_host_fuzzer vst3|lv2|standalone SECONDS CORPUS_DIR OUTPUT_DIR
#include "ByteMutator.h"
#include "StateTarget.h"
#include "XmlTricks.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr double slowInputSeconds = 10.0;

// What the crash handler and the watchdog write out; set before every input.
std::string artifactPath;
std::atomic<const juce::MemoryBlock*> currentInput { nullptr };
std::atomic<double> inputStarted { 0.0 };

void saveCurrentInput()
{
    const auto fd = ::open (artifactPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (const auto* input = currentInput.load(); fd >= 0 && input != nullptr)
        [[maybe_unused]] auto written = ::write (fd, input->getData(), input->getSize());
    if (fd >= 0)
        ::close (fd);
}

void onCrash (int signalNumber)
{
    saveCurrentInput();
    const char message[] = "nimbo_host_fuzzer: crashed; the input is saved beside the other output\n";
    [[maybe_unused]] auto written = ::write (2, message, sizeof (message) - 1);
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber);
}

double now()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail (const juce::String& why)
{
    saveCurrentInput();
    std::fprintf (stderr, "nimbo_host_fuzzer: %s; input saved to %s\n", why.toRawUTF8(), artifactPath.c_str());
    std::_Exit (1);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: %s vst3|lv2|standalone SECONDS CORPUS_DIR OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const juce::String pathName (argv[1]);
    const auto seconds = juce::String (argv[2]).getDoubleValue();
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]));
    output.createDirectory();
    artifactPath = output.getChildFile ("crash-" + pathName).getFullPathName().toStdString();

    juce::ScopedJuceInitialiser_GUI framework;
    auto target = StateTarget::create (pathName, output);
    if (target == nullptr)
    {
        std::fprintf (stderr, "nimbo_host_fuzzer: no path '%s', or its bundle does not load\n", argv[1]);
        return 2;
    }

    std::vector<juce::MemoryBlock> seeds;
    for (const auto& file : corpus.findChildFiles (juce::File::findFiles, false))
    {
        juce::MemoryBlock state;
        if (file.loadFileAsData (state))
            for (auto& seed : target->seedsFrom (state))
                seeds.push_back (std::move (seed));
    }
    if (seeds.empty())
    {
        std::fprintf (stderr, "nimbo_host_fuzzer: no seeds in %s\n", corpus.getFullPathName().toRawUTF8());
        return 2;
    }

    for (auto signalNumber : { SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL })
        std::signal (signalNumber, onCrash);

    std::atomic<bool> running { true };
    std::thread watchdog ([&running]
    {
        while (running)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
            if (const auto started = inputStarted.load(); started > 0.0 && now() - started > slowInputSeconds)
                fail ("an input took more than " + juce::String (slowInputSeconds) + " s");
        }
    });

    ByteMutator mutator (juce::Time::currentTimeMillis());
    juce::Random tricks (juce::Time::currentTimeMillis());
    const auto start = now();
    long long inputs = 0;
    for (size_t i = 0; now() - start < seconds; ++i, ++inputs)
    {
        // Damaged copies, with each seed once as it is in between: a slow path sees damage from the start.
        auto input = i % 2 == 1 && i / 2 < seeds.size()
                       ? seeds[i / 2]
                       : mutator.mutate (seeds[(size_t) juce::Random::getSystemRandom().nextInt ((int) seeds.size())]);
        // The settings file is XML: half its damage is what hostile XML files carry.
        if (pathName == "standalone" && tricks.nextBool())
        {
            const auto text = XmlTricks::apply (input.toString().toStdString(), tricks, 1 << 20);
            input = juce::MemoryBlock (text.data(), text.size());
        }
        currentInput = &input;
        inputStarted = now();
        const auto problem = target->restore (input);
        inputStarted = 0.0;
        if (problem.isNotEmpty())
            fail (problem);
        currentInput = nullptr;
    }

    running = false;
    watchdog.join();
    std::printf ("%s: %lld inputs in %.0f s (%.1f per second), none failed\n",
                 argv[1], inputs, now() - start, (double) inputs / (now() - start));
    return 0;
}
