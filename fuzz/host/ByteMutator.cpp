/*
 * mutate copies the block and applies one to four edits, each chosen by applyOne from seven kinds.
 * Most edits place themselves through position, which sends half of them into the last 40 bytes.
 */
#include "ByteMutator.h"

juce::MemoryBlock ByteMutator::mutate (const juce::MemoryBlock& original)
{
    auto block = original;
    for (int edits = 1 + random.nextInt (4); edits > 0; --edits)
        applyOne (block);
    return block;
}

size_t ByteMutator::position (size_t size)
{
    if (size == 0)
        return 0;
    // This branch picks from the last min(size, 40) bytes: a size of 100 gives 60 to 99.
    if (random.nextBool())
        return size - 1 - (size_t) random.nextInt ((int) juce::jmin (size, (size_t) 40));
    return (size_t) random.nextInt ((int) size);
}

void ByteMutator::applyOne (juce::MemoryBlock& block)
{
    const auto size = block.getSize();
    auto* bytes = static_cast<juce::uint8*> (block.getData());

    switch (random.nextInt (7))
    {
        case 0:
            if (size > 0)
                bytes[position (size)] ^= (juce::uint8) (1 << random.nextInt (8));
            break;

        case 1:
        {
            const juce::uint8 interesting[] = { 0, 1, 0x7f, 0x80, 0xff, (juce::uint8) random.nextInt (256) };
            if (size > 0)
                bytes[position (size)] = interesting[random.nextInt (6)];
            break;
        }

        case 2:
        {
            // A little-endian 64-bit field: a trailer size near the block's own length or at the extremes.
            const juce::uint64 sizes[] = { 0, 1, (juce::uint64) size, (juce::uint64) size - 31, (juce::uint64) size - 30,
                                           (juce::uint64) size + 1, 1ull << 31, 1ull << 63, ~0ull,
                                           (juce::uint64) random.nextInt64() };
            // Stored little-endian on any host. For a block shorter than 31 bytes, size - 31 wraps
            // around to near 2^64.
            const auto value = juce::ByteOrder::swapIfBigEndian (sizes[random.nextInt (10)]);
            if (size >= 8)
                block.copyFrom (&value, (int) juce::jmin (position (size), size - 8), 8);
            break;
        }

        case 3:
            // nextInt returns at most size - 1, so the block always gets at least one byte
            // shorter.
            block.setSize (size > 0 ? (size_t) random.nextInt ((int) size) : 0);
            break;

        case 4:
            if (size > 0)
            {
                const auto start = position (size);
                // Removes between 0 and min(64, size - start) bytes, so this edit can leave the
                // block unchanged.
                block.removeSection (start, (size_t) random.nextInt ((int) juce::jmin ((size_t) 64, size - start) + 1));
            }
            break;

        case 5:
            if (size > 0)
            {
                const auto start = (size_t) random.nextInt ((int) size);
                const auto length = (size_t) random.nextInt ((int) juce::jmin ((size_t) 64, size - start)) + 1;
                // The copy is taken first because inserting into the block may move the storage
                // that bytes points to.
                const juce::MemoryBlock copy (bytes + start, length);
                block.insert (copy.getData(), length, position (size));
            }
            break;

        default:
        {
            juce::uint8 fresh[16];
            const auto length = (size_t) random.nextInt (16) + 1;
            for (size_t i = 0; i < length; ++i)
                fresh[i] = (juce::uint8) random.nextInt (256);
            // Using size + 1 lets the position reach index size, which appends the new bytes at
            // the end.
            block.insert (fresh, length, position (size + 1));
            break;
        }
    }
}
