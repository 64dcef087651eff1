#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include <cstddef>
#include <string>

class ArenaAllocator;
class BaseAllocator;
class StackAllocator;
template<class T>
class TLSAllocator;
template<class T, MemoryLabel DefaultLabel>
class STLAllocator;

// The text type of reports, built on the thread's temporary stack (include STLAllocator.h to use it).
typedef std::basic_string<char, std::char_traits<char>, STLAllocator<char, kMemMemoryProfilerStringTemp>> TempString;

enum AllocateOptions
{
    kAllocateOptionNone = 0,
    // A failure returns null without the out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// Every heap block of the engine, by label. Thread-safe; the label table is fixed once built.
// Built on first use in static storage and never destroyed, so allocation works before main
// and after static destruction.
class MemoryManager
{
public:
    static MemoryManager& Get();

    static const int kMaxAllocators = 16;
    // Temporary stack sizes of the main thread (engine start-up) and of threads started by Thread::Run.
    static const size_t kMainThreadTempSize = 262144;
    static const size_t kWorkerThreadTempSize = 131072;

    // Static, so that the common case needs no more than a look at whether the manager is built.
    static void* Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    static void Deallocate(void* p, MemoryLabel label);

    // The allocator that serves the label on the calling thread: temporary labels go to
    // "ALLOC_DEFAULT" on a thread without a temporary stack, and so do labels without an allocator.
    BaseAllocator* GetAllocator(MemoryLabel label);
    int GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetAllocatorAtIndex(int index) { return m_Allocators[index]; }

    // Gives the calling thread a temporary stack of size bytes unless it has one.
    static void ThreadInitialize(size_t size);
    // Destroys the calling thread's temporary stack; its memory returns to the system.
    static void ThreadCleanup();
    // Per-frame upkeep; no allocator here needs any.
    void FrameMaintenance() {}

    // Appends the allocators' statistics, and the size bins of the label's allocator.
    void WriteMemoryOverview(TempString& text, MemoryLabel label);

private:
    MemoryManager();
    ~MemoryManager() = delete;
    // The label's allocator when it is an arena allocator, whose heap then serves the label
    // without a virtual call; null for the labels of the temporary stack and before the manager is built.
    static ArenaAllocator* ArenaForLabel(MemoryLabel label);
    // The calling thread's temporary stack when it serves the label; null otherwise, as for a
    // thread without one.
    static StackAllocator* StackForLabel(MemoryLabel label);
    static MemoryManager& Create();
    // The general ways, after the inline ones for arena labels.
    static void* AllocateThroughAllocator(size_t size, int alignment, MemoryLabel label, int options, const char* file,
                                          int line);
    static void DeallocateThroughAllocators(void* p, MemoryLabel label);
    BaseAllocator* FindOwner(const void* p, BaseAllocator* first);
    void OutOfMemoryError(size_t size, int alignment, MemoryLabel label, int line, const char* file);

    TLSAllocator<StackAllocator>* m_ThreadTempAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators];
    int m_AllocatorCount;
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
    ArenaAllocator* m_LabelArenas[kMemLabelCount];
};

void* AllocateWithLabel(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
// Alignment 16, failures reported.
void* AllocateDefaultAligned(size_t size, MemoryLabel label, const char* file, int line);
void* ReallocateWithLabel(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                          int line);
// Releases through the allocator that owns the pointer, whatever the label; null is ignored.
void FreeWithLabel(void* p, MemoryLabel label);
void FreeWithLabelAndLocation(void* p, MemoryLabel label, const char* file, int line);
