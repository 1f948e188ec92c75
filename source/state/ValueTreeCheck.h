#pragma once

#include <cstddef>

// True when the bytes hold one complete tree in the framework's binary value-tree format whose every
// count and length fits in the bytes that remain, nested no deeper than the stack can afford.
// The framework's own reader trusts those counts: a damaged block can make it loop for minutes or
// reserve gigabytes, so a block must pass this check before it is parsed. Bytes after the tree are
// ignored, as the framework ignores them.
bool isReadableValueTree (const void* data, size_t numBytes);
