/*
 * Replaces the C allocation functions, pthread_mutex_lock and the C++ new and delete operators
 * with versions that count and then pass the call on. The state is per thread: arm clears the
 * counts and starts counting, disarm stops it, and the counts can be read until the next arm on
 * that thread.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// The C library's own entry points, called so that the replacements below do not call themselves.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool armed = false;
thread_local long allocationCount = 0;
thread_local long lockCount = 0;

void noteAllocation()
{
    if (armed)
        ++allocationCount;
}
} // namespace

namespace realtime_probe
{
void arm()
{
    allocationCount = 0;
    lockCount = 0;
    armed = true;
}
void disarm() { armed = false; }
long allocations() { return allocationCount; }
long locks() { return lockCount; }
} // namespace realtime_probe

extern "C"
{
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}
void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}
void* realloc (void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}
void free (void* pointer)
{
    // Releasing memory counts as well, but freeing null does nothing and is left out.
    if (pointer != nullptr)
        noteAllocation();
    __libc_free (pointer);
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    static const Lock next = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (armed)
        ++lockCount;
    return next (mutex);
}
}

void* operator new (size_t size)
{
    // new must not return null, even for size 0. The malloc above does the counting.
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, size_t) noexcept { free (p); }
void operator delete[] (void* p, size_t) noexcept { free (p); }
