#pragma once

#include <juce_core/juce_core.h>

// nimbo-render run as a user runs it: a separate process, judged by its exit status and what it prints.
struct ToolRun
{
    int exitCode = -1;
    juce::String output; // stdout and stderr together

    static ToolRun of (const juce::StringArray& arguments)
    {
        juce::StringArray command { NIMBO_RENDER_TOOL };
        command.addArray (arguments);

        juce::ChildProcess process;
        ToolRun result;
        if (! process.start (command))
            return result;
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (-1);
        result.exitCode = (int) process.getExitCode();
        return result;
    }
};
