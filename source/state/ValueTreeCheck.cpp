#include "ValueTreeCheck.h"

#include <cstdint>
#include <limits>

namespace
{
// A saved state nests two levels; anything this deep is damage, and far from what the framework's
// recursive reader and the tree's destructor can take before the stack runs out.
constexpr int maxDepth = 64;

// The smallest encodings, so that a count the remaining bytes could never hold is refused at once.
constexpr size_t minTreeBytes = 4;     // one-letter type, its terminator, no properties, no children
constexpr size_t minPropertyBytes = 3; // one-letter name, its terminator, an empty value

// The value markers of the framework's variant format.
enum Marker : uint8_t
{
    intMarker = 1,
    trueMarker = 2,
    falseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8
};

class Checker
{
public:
    Checker (const void* dataToCheck, size_t numBytes)
        : data (static_cast<const uint8_t*> (dataToCheck)), size (numBytes)
    {
    }

    bool tree (int depth)
    {
        size_t typeLength = 0;
        if (depth > maxDepth || ! string (typeLength) || typeLength == 0)
            return false;

        int numProperties = 0;
        if (! count (numProperties, minPropertyBytes))
            return false;

        for (int i = 0; i < numProperties; ++i)
        {
            size_t nameLength = 0;
            if (! string (nameLength) || nameLength == 0 || ! value (depth + 1))
                return false;
        }

        int numChildren = 0;
        if (! count (numChildren, minTreeBytes))
            return false;

        for (int i = 0; i < numChildren; ++i)
            if (! tree (depth + 1))
                return false;

        return true;
    }

private:
    size_t remaining() const { return size - position; }

    bool skip (size_t numBytes)
    {
        if (numBytes > remaining())
            return false;

        position += numBytes;
        return true;
    }

    // A zero-terminated string whose terminator lies inside the data.
    bool string (size_t& length)
    {
        for (size_t i = position; i < size; ++i)
        {
            if (data[i] == 0)
            {
                length = i - position;
                position = i + 1;
                return true;
            }
        }
        return false;
    }

    // A size byte (low seven bits: up to four value bytes, top bit: negative), then the magnitude in
    // little-endian order. A magnitude that does not fit an int is damage: the framework would overflow.
    bool compressedInt (int& result)
    {
        if (remaining() < 1)
            return false;

        const auto sizeByte = data[position++];
        const auto numBytes = static_cast<size_t> (sizeByte & 0x7f);
        if (numBytes > 4 || numBytes > remaining())
            return false;

        uint32_t magnitude = 0;
        for (size_t i = 0; i < numBytes; ++i)
            magnitude |= static_cast<uint32_t> (data[position + i]) << (8 * i);
        position += numBytes;

        if (magnitude > static_cast<uint32_t> (std::numeric_limits<int>::max()))
            return false;

        result = (sizeByte & 0x80) != 0 ? -static_cast<int> (magnitude) : static_cast<int> (magnitude);
        return true;
    }

    // A count of items, each of which needs at least minItemBytes of what remains.
    bool count (int& result, size_t minItemBytes)
    {
        return compressedInt (result) && result >= 0 && static_cast<size_t> (result) <= remaining() / minItemBytes;
    }

    bool value (int depth)
    {
        int numBytes = 0;
        if (depth > maxDepth || ! compressedInt (numBytes) || numBytes < 0)
            return false;

        if (numBytes == 0)
            return true;

        const auto payloadBytes = static_cast<size_t> (numBytes - 1);
        if (remaining() < 1 || payloadBytes > remaining() - 1)
            return false;

        switch (data[position++])
        {
            case intMarker: return skip (4);
            case int64Marker:
            case doubleMarker: return skip (8);
            case trueMarker:
            case falseMarker: return true;
            case arrayMarker:
            {
                int numElements = 0;
                if (! count (numElements, 1))
                    return false;

                for (int i = 0; i < numElements; ++i)
                    if (! value (depth + 1))
                        return false;

                return true;
            }
            case stringMarker:
            case binaryMarker:
            default: return skip (payloadBytes);
        }
    }

    const uint8_t* data;
    size_t size;
    size_t position = 0;
};
} // namespace

bool isReadableValueTree (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return false;

    return Checker (data, numBytes).tree (1);
}
