#pragma once
#include "Runtime/Allocator/MemoryManager.h"
#include <dlfcn.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// The heaps the allocator benchmarks compare, each with static Allocate and Free, and the
// workloads they run, each a step repeated by the benchmark or by the instruction counter.
namespace HeapWorkloads
{
    inline constexpr size_t kCyclingSizes[8] = { 16, 24, 40, 64, 96, 128, 200, 256 };
    inline constexpr int kLiveBlocks = 1024;

    // Mostly small objects, some strings and arrays, a few buffers.
    struct MixedSizes
    {
        size_t sizes[kLiveBlocks];
        constexpr MixedSizes() : sizes()
        {
            uint32_t state = 12345;
            for (size_t& size : sizes)
            {
                state = state * 1664525u + 1013904223u;
                uint32_t r = state >> 8;
                size = r % 100 < 70 ? 16 + r % 49 : r % 100 < 95 ? 64 + r % 193 : 256 + r % 1793;
            }
        }
    };
    inline constexpr MixedSizes kMixedSizes;

    struct Glibc
    {
        static void* Allocate(size_t size) { return malloc(size); }
        static void Free(void* p) { free(p); }
    };

    // A heap from a shared library, resolved once; absent when its package is not installed.
    struct LoadedHeap
    {
        void* (*allocate)(size_t) = nullptr;
        void (*free)(void*) = nullptr;
        LoadedHeap(const char* library, const char* allocateName, const char* freeName)
        {
            if (void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL))
            {
                allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(handle, allocateName));
                free = reinterpret_cast<void (*)(void*)>(dlsym(handle, freeName));
            }
        }
    };
    inline const LoadedHeap& Mimalloc()
    {
        static const LoadedHeap heap("libmimalloc.so.2", "mi_malloc", "mi_free");
        return heap;
    }
    // Needs RestartWithStaticTlsSurplus.
    inline const LoadedHeap& Jemalloc()
    {
        static const LoadedHeap heap("libjemalloc.so.2", "malloc", "free");
        return heap;
    }
    template<const LoadedHeap& (*Heap)()>
    struct Loaded
    {
        static bool Available() { return Heap().allocate != nullptr && Heap().free != nullptr; }
        static void* Allocate(size_t size) { return Heap().allocate(size); }
        static void Free(void* p) { Heap().free(p); }
    };
    typedef Loaded<&Mimalloc> MimallocHeap;
    typedef Loaded<&Jemalloc> JemallocHeap;

    // jemalloc's library keeps its thread state in static TLS, which a library loaded later only
    // gets from the surplus the loader sets aside at start: start again with a larger surplus,
    // unless the environment already asks for one.
    inline void RestartWithStaticTlsSurplus(char** argv)
    {
        const char* tunables = getenv("GLIBC_TUNABLES");
        if (tunables != nullptr && strstr(tunables, "optional_static_tls") != nullptr)
            return;
        std::string value =
            std::string(tunables ? tunables : "") + (tunables ? ":" : "") + "glibc.rtld.optional_static_tls=65536";
        setenv("GLIBC_TUNABLES", value.c_str(), 1);
        execv("/proc/self/exe", argv);
    }

    template<MemoryLabel Label>
    struct WithLabel
    {
        static void* Allocate(size_t size) { return AllocateWithLabel(size, 16, Label, 0, __FILE__, __LINE__); }
        static void Free(void* p) { FreeWithLabel(p, Label); }
    };

    // Each thread using a temporary label has its own temporary stack, as threads of Thread::Run do.
    template<class Heap>
    struct ThreadTempStack
    {
        ThreadTempStack() {}
    };
    template<>
    struct ThreadTempStack<WithLabel<kMemDefaultTemp>>
    {
        ThreadTempStack() { MemoryManager::ThreadInitialize(MemoryManager::kWorkerThreadTempSize); }
        ~ThreadTempStack() { MemoryManager::ThreadCleanup(); }
        ThreadTempStack(const ThreadTempStack&) = delete;
        ThreadTempStack& operator=(const ThreadTempStack&) = delete;
    };

    struct NewDelete
    {
        static void* Allocate(size_t size) { return new char[size]; }
        static void Free(void* p) { delete[] static_cast<char*>(p); }
    };

    template<class Heap>
    bool IsAvailable()
    {
        if constexpr (requires { Heap::Available(); })
            return Heap::Available();
        return true;
    }

    // DoNotOptimize of the benchmark library, which the instruction counter does without.
    inline void KeepPointer(void* p) { asm volatile("" : : "g"(p) : "memory"); }

    // One allocation and its release per step.
    template<class Heap>
    struct AllocFree
    {
        static const int kBlocksPerStep = 1;
        size_t i = 0;
        void Step()
        {
            void* p = Heap::Allocate(kCyclingSizes[i++ & 7]);
            KeepPointer(p);
            Heap::Free(p);
        }
    };

    // Eight live blocks, released in reverse order.
    template<class Heap>
    struct Nested8
    {
        static const int kBlocksPerStep = 8;
        void* live[8];
        void Step()
        {
            for (int k = 0; k < 8; ++k)
                live[k] = Heap::Allocate(kCyclingSizes[k]);
            KeepPointer(live);
            for (int k = 7; k >= 0; --k)
                Heap::Free(live[k]);
        }
    };

    // 1,024 blocks of mixed sizes stay live; each step replaces the oldest.
    template<class Heap>
    struct LiveBlocks
    {
        static const int kBlocksPerStep = 1;
        void* live[kLiveBlocks];
        size_t i = 0;
        LiveBlocks()
        {
            for (int k = 0; k < kLiveBlocks; ++k)
                live[k] = Heap::Allocate(kMixedSizes.sizes[k]);
        }
        ~LiveBlocks()
        {
            for (void* p : live)
                Heap::Free(p);
        }
        LiveBlocks(const LiveBlocks&) = delete;
        LiveBlocks& operator=(const LiveBlocks&) = delete;
        void Step()
        {
            size_t slot = i++ & (kLiveBlocks - 1);
            Heap::Free(live[slot]);
            live[slot] = Heap::Allocate(kMixedSizes.sizes[(slot * 7 + i) & (kLiveBlocks - 1)]);
            KeepPointer(live[slot]);
        }
    };
}
