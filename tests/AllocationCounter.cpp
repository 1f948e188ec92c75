#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// Sanitizers bring their own allocator; replacing malloc under them would hand it foreign blocks.
// GCC announces them with macros, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define NIMBO_SANITIZED 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define NIMBO_SANITIZED 1
 #endif
#endif

// ThreadSanitizer defines operator new and delete itself; its build runs no allocation-counting test.
#if defined(__SANITIZE_THREAD__)
 #define NIMBO_THREAD_SANITIZED 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define NIMBO_THREAD_SANITIZED 1
 #endif
#endif

#if defined(__GLIBC__) && ! defined(NIMBO_SANITIZED)
 #define NIMBO_COUNT_MALLOC 1
#else
 #define NIMBO_COUNT_MALLOC 0
#endif

namespace
{
// Plain thread-locals with constant initialisation: touching them never allocates.
thread_local int activeCounters = 0;
thread_local std::size_t countedAllocations = 0;

#if ! defined(NIMBO_THREAD_SANITIZED) // for the replaced operator new, which ThreadSanitizer keeps for itself
void noteAllocation() noexcept
{
    if (activeCounters > 0)
        ++countedAllocations;
}

void* allocate (std::size_t size, std::size_t alignment) noexcept
{
    if (! NIMBO_COUNT_MALLOC)
        noteAllocation(); // otherwise malloc below counts it

    if (size == 0)
        size = 1;

    if (alignment <= alignof (std::max_align_t))
        return std::malloc (size);

    void* p = nullptr;
    return posix_memalign (&p, alignment, size) == 0 ? p : nullptr;
}

void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    if (auto* p = allocate (size, alignment))
        return p;

    throw std::bad_alloc();
}
#endif
} // namespace

AllocationCounter::AllocationCounter() noexcept : start (countedAllocations)
{
    ++activeCounters;
}

AllocationCounter::~AllocationCounter()
{
    --activeCounters;
}

std::size_t AllocationCounter::count() const noexcept
{
    return countedAllocations - start;
}

bool AllocationCounter::countsMalloc() noexcept
{
    return NIMBO_COUNT_MALLOC != 0;
}

#if ! defined(NIMBO_THREAD_SANITIZED)
void* operator new (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateOrThrow (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateOrThrow (size, (std::size_t) a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate (size, (std::size_t) a); }

#ifndef __cpp_sized_deallocation
// Clang leaves the sized forms out of <new> unless sized deallocation is switched on.
void operator delete (void* p, std::size_t) noexcept;
void operator delete[] (void* p, std::size_t) noexcept;
void operator delete (void* p, std::size_t, std::align_val_t) noexcept;
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept;
#endif

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
#endif

#if NIMBO_COUNT_MALLOC
// glibc lets a program replace its allocator; these count and hand on to glibc's own.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void* __libc_valloc (std::size_t);
void* __libc_pvalloc (std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof (void*) != 0)
        return EINVAL;

    noteAllocation();
    auto* p = __libc_memalign (alignment, size);

    if (p == nullptr)
        return ENOMEM;

    *result = p;
    return 0;
}

void* valloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_valloc (size);
}

void* pvalloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_pvalloc (size);
}

void free (void* p) noexcept
{
    __libc_free (p);
}
}
#endif
