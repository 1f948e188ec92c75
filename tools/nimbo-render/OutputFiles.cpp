#include "OutputFiles.h"

#include "RenderError.h"

namespace OutputFiles
{
namespace
{
    [[noreturn]] void fail (const juce::File& file, const juce::String& problem)
    {
        throw RenderError (RenderError::badOutput, ("cannot write " + file.getFullPathName() + ": " + problem).toStdString());
    }
} // namespace

void checkWritableFolder (const juce::File& folder)
{
    if (folder.existsAsFile())
        fail (folder, "a file of that name is in the way");
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        fail (folder, "the folder cannot be created");

    juce::TemporaryFile probe (folder.getChildFile ("nimbo-render-probe"));
    juce::FileOutputStream stream (probe.getFile());
    if (! stream.openedOk())
        fail (folder, stream.getStatus().getErrorMessage());
}

void checkWritable (const juce::File& target)
{
    if (target.isDirectory())
        fail (target, "it is a folder");
    checkWritableFolder (target.getParentDirectory());
}

void write (const juce::File& target, const std::function<bool (const juce::File&)>& writeContent)
{
    juce::TemporaryFile temporary (target);
    if (! writeContent (temporary.getFile()))
        fail (target, "writing failed");
    if (! temporary.overwriteTargetFileWithTemporary())
        fail (target, "the finished file could not be moved into place");
}
} // namespace OutputFiles
