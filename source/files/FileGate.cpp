#include "FileGate.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileGate
{
namespace
{
juce::String reason (int error) { return juce::String (std::strerror (error)).toLowerCase(); }

juce::String cannotOpen (int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return "the file does not exist";
    return "the file cannot be opened (" + reason (error) + ")";
}

juce::String notAFile (mode_t mode)
{
    if (S_ISDIR (mode))
        return "it is a folder, not a file";
    if (S_ISFIFO (mode))
        return "it is a pipe, not a file";
    if (S_ISSOCK (mode))
        return "it is a socket, not a file";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "it is a device, not a file";
    return "it is not a regular file";
}

struct Descriptor
{
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    int fd;
};
} // namespace

Read read (const juce::File& file, juce::int64 maxBytes, const juce::String& tooLarge)
{
    // Opening a pipe waits for a writer unless told not to; what was opened is then judged by its
    // descriptor, so a symbolic link is followed once and a file swapped meanwhile cannot slip past.
    const Descriptor opened { ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    if (opened.fd < 0)
        return { {}, cannotOpen (errno) };
    struct stat status {};
    if (::fstat (opened.fd, &status) != 0)
        return { {}, "the file cannot be read (" + reason (errno) + ")" };
    if (! S_ISREG (status.st_mode))
        return { {}, notAFile (status.st_mode) };

    // One byte past the limit is enough to know the file is too large.
    const auto ceiling = (size_t) maxBytes + 1;
    juce::MemoryBlock bytes (juce::jmin (ceiling, juce::jmax ((size_t) 4096, (size_t) juce::jmax<off_t> (status.st_size, 0) + 1)));
    size_t used = 0;
    for (;;)
    {
        if (used == bytes.getSize())
            bytes.setSize (juce::jmin (ceiling, used * 2));
        const auto got = ::read (opened.fd, static_cast<char*> (bytes.getData()) + used, bytes.getSize() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return { {}, "the file cannot be read (" + reason (errno) + ")" };
        if (got == 0)
            break;
        used += (size_t) got;
        if (used > (size_t) maxBytes)
            return { {}, tooLarge };
    }
    bytes.setSize (used);
    return { std::move (bytes), {} };
}
} // namespace FileGate
