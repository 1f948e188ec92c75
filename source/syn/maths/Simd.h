#pragma once

// The SSE2 intrinsics the sound pieces are written in. Every x86-64 has them; other processors take
// SIMDe's translation of the same calls (to NEON on aarch64), so one source serves every target.
#if defined(__x86_64__)
    #include <emmintrin.h>
#else
    #define SIMDE_ENABLE_NATIVE_ALIASES
    #include <simde/x86/sse2.h>
#endif
