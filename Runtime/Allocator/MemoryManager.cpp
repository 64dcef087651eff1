/*
 * Routes allocations and releases by label to one of six built-in allocators. Allocate and
 * Deallocate first try an inline way, the arena heap's cache or the thread's temporary stack, and
 * fall back to virtual calls on the allocators when that yields nothing. If no call has built the
 * manager yet, the fallback does so through Get. The label tables are only read after
 * construction, so they need no lock. On release the label is just a hint where to look first,
 * because a block may have been allocated under another. Failed allocations end in
 * OutOfMemoryError unless the caller asked for a plain null.
 */
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/ArenaAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/ZiruzDefaultAllocator.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <cstdlib>
#include <new>

namespace
{
    typedef ZiruzDefaultAllocator<LowLevelAllocator> DefaultAllocator;

    // Declared in list order, so the built-in allocators get the identifiers 0 to 5.
    struct BuiltInAllocators
    {
        TLSAllocator<StackAllocator> tempThread { "ALLOC_TEMP_THREAD" };
        DefaultAllocator defaultAllocator { "ALLOC_DEFAULT" };
        IphoneNewLabelAllocator newDelete { "IOS new_delete" };
        DefaultAllocator gameObject { "ALLOC_GAMEOBJECT" };
        DefaultAllocator gfx { "ALLOC_GFX" };
        DefaultAllocator profiler { "ALLOC_PROFILER" };
    };

    const size_t kOutOfMemoryReportReserve = 30720;
    const int kSizeBinCount = 30;

    // Per thread, so that one thread's report does not silence a failure on another.
    thread_local bool t_ReportingOutOfMemory = false;

    // Set once the manager is built. Every allocation looks at it, so it is a plain atomic
    // rather than the guarded static of Create.
    constinit std::atomic<MemoryManager*> g_Manager { nullptr };
}

MemoryManager& MemoryManager::Get()
{
    MemoryManager* manager = g_Manager.load(std::memory_order_acquire);
    return __builtin_expect(manager != nullptr, 1) ? *manager : Create();
}

__attribute__((noinline)) MemoryManager& MemoryManager::Create()
{
    // Static storage that is never destroyed: delete must work during static destruction.
    alignas(MemoryManager) static unsigned char s_Area[sizeof(MemoryManager)];
    // The guarded static lets one thread build while others wait. The constructor must not
    // allocate through the manager, since that would re-enter this initialization.
    static MemoryManager* s_Manager = new (s_Area) MemoryManager();
    // Pairs with the acquire loads: whoever sees the pointer also sees the filled tables.
    g_Manager.store(s_Manager, std::memory_order_release);
    return *s_Manager;
}

MemoryManager::MemoryManager() : m_AllocatorCount(0)
{
    // Also never destroyed, so the pointers in the tables hold until the process ends.
    alignas(BuiltInAllocators) static unsigned char s_Area[sizeof(BuiltInAllocators)];
    BuiltInAllocators* a = new (s_Area) BuiltInAllocators();
    m_ThreadTempAllocator = &a->tempThread;
    BaseAllocator* const list[] = { &a->tempThread, &a->defaultAllocator, &a->newDelete, &a->gameObject,
                                    &a->gfx,        &a->profiler };
    for (BaseAllocator* allocator : list)
        m_Allocators[m_AllocatorCount++] = allocator;

    // Labels 73 to 146 start on the thread's stack and 0 to 72 on the default allocator; the lines
    // below then move single fixed labels.
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
        m_LabelAllocators[label] =
            label >= kMemLabelSeperator ? static_cast<BaseAllocator*>(&a->tempThread) : &a->defaultAllocator;
    m_LabelAllocators[kMemNewDelete] = &a->newDelete;
    for (MemoryLabel label :
         { kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture })
        m_LabelAllocators[label] = &a->gfx;
    m_LabelAllocators[kMemBaseObject] = &a->gameObject;
    for (MemoryLabel label : { kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString })
        m_LabelAllocators[label] = &a->profiler;
    // Must come after the label table is final. The cast runs once here so that Allocate can skip
    // it; a label whose allocator is no ArenaAllocator gets null.
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
        m_LabelArenas[label] = dynamic_cast<ArenaAllocator*>(m_LabelAllocators[label]);
}

// The answer depends on the calling thread: kMemTextureTemp (85) gives the thread-local allocator
// if this thread has reserved stack memory, else the default allocator. A result for a temporary
// label should not be kept or passed to another thread.
BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label)
{
    BaseAllocator* allocator = label >= 0 && label < kMemLabelCount ? m_LabelAllocators[label] : nullptr;
    if (allocator == nullptr || (allocator == m_ThreadTempAllocator && m_ThreadTempAllocator->GetReservedBytes() == 0))
        return m_LabelAllocators[kMemDefault];
    return allocator;
}

inline ArenaAllocator* MemoryManager::ArenaForLabel(MemoryLabel label)
{
    const MemoryManager* manager = g_Manager.load(std::memory_order_acquire);
    if (__builtin_expect(manager == nullptr, 0))
        return nullptr;
    // The unsigned cast checks both bounds at once: -1 becomes 4294967295 and so takes the default
    // label's arena, like other custom labels.
    return static_cast<uint32_t>(label) < static_cast<uint32_t>(kMemLabelCount) ? manager->m_LabelArenas[label]
                                                                                : manager->m_LabelArenas[kMemDefault];
}

inline StackAllocator* MemoryManager::StackForLabel(MemoryLabel label)
{
    const MemoryManager* manager = g_Manager.load(std::memory_order_acquire);
    // Null here is no failure: the caller goes on to the general way, which builds the manager or
    // picks the default allocator.
    if (__builtin_expect(manager == nullptr, 0) ||
        static_cast<uint32_t>(label) >= static_cast<uint32_t>(kMemLabelCount) ||
        manager->m_LabelAllocators[label] != manager->m_ThreadTempAllocator)
        return nullptr;
    // A stack whose block could not be reserved serves nobody, as GetAllocator has it.
    StackAllocator* stack = manager->m_ThreadTempAllocator->GetThreadAllocator();
    return stack != nullptr && stack->GetReservedBytes() != 0 ? stack : nullptr;
}

// Asks the likely owner first, then the rest in list order; null means that no allocator here
// knows the address.
BaseAllocator* MemoryManager::FindOwner(const void* p, BaseAllocator* first)
{
    if (first->Contains(p))
        return first;
    for (int i = 0; i < m_AllocatorCount; ++i)
        if (m_Allocators[i] != first && m_Allocators[i]->Contains(p))
            return m_Allocators[i];
    return nullptr;
}

void* MemoryManager::Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    ArenaAllocator* arena = ArenaForLabel(label);
    // Zero sizes and invalid alignments skip the inline ways and are settled in
    // AllocateThroughAllocator.
    if (__builtin_expect(arena != nullptr && size != 0 && IsValidAllocationAlignment(alignment), 1))
    {
        // Null here is only a miss: the general way tries again before anything is reported.
        if (void* p = arena->GetHeap().AllocateCached(size, alignment))
            return p;
    }
    // Temporary memory goes straight to the thread's stack, past the forwarding allocator's calls.
    else if (StackAllocator* stack = StackForLabel(label);
             stack != nullptr && size != 0 && IsValidAllocationAlignment(alignment))
        if (void* p = stack->Allocate(size, alignment))
            return p;
    return AllocateThroughAllocator(size, alignment, label, options, file, line);
}

void* MemoryManager::AllocateThroughAllocator(size_t size, int alignment, MemoryLabel label, int options,
                                              const char* file, int line)
{
    if (size == 0)
        return nullptr;
    MemoryManager& manager = Get();
    // An invalid alignment never reaches an allocator; it ends as a failed allocation.
    void* p = IsValidAllocationAlignment(alignment) ? manager.GetAllocator(label)->Allocate(size, alignment) : nullptr;
    if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        manager.OutOfMemoryError(size, alignment, label, line, file);
    return p;
}

void* MemoryManager::Reallocate(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                                int line)
{
    void* result = nullptr;
    if (IsValidAllocationAlignment(alignment))
    {
        // The label chooses the allocator for a new block only; an existing block is resized by
        // its owner, even when that is a different allocator.
        BaseAllocator* allocator = GetAllocator(label);
        if (p == nullptr)
            result = allocator->Allocate(size, alignment);
        else if (BaseAllocator* owner = FindOwner(p, allocator))
            result = owner->Reallocate(p, size, alignment);
        else
            return realloc(p, size);
    }
    // A null for size 0 is not reported.
    if (result == nullptr && size > 0 && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryError(size, alignment, label, line, file);
    return result;
}

void MemoryManager::Deallocate(void* p, MemoryLabel label)
{
    ArenaAllocator* arena = ArenaForLabel(label);
    if (__builtin_expect(arena != nullptr, 1))
    {
        // False sends the pointer on to the general way, which asks the allocators in turn.
        if (arena->GetHeap().ReleaseCached(p))
            return;
    }
    else if (StackAllocator* stack = StackForLabel(label); stack != nullptr && p != nullptr && stack->TryDeallocate(p))
        return;
    DeallocateThroughAllocators(p, label);
}

void MemoryManager::DeallocateThroughAllocators(void* p, MemoryLabel label)
{
    if (p == nullptr)
        return;
    MemoryManager& manager = Get();
    BaseAllocator* first = manager.GetAllocator(label);
    if (first->TryDeallocate(p))
        return;
    // A block released under a different label than it was allocated with is found here.
    for (int i = 0; i < manager.m_AllocatorCount; ++i)
        if (manager.m_Allocators[i] != first && manager.m_Allocators[i]->TryDeallocate(p))
            return;
    // No allocator claimed the block, so it is handed to the system heap.
    free(p);
}

void MemoryManager::ThreadInitialize(size_t size) { Get().m_ThreadTempAllocator->ThreadInitialize(size); }

void MemoryManager::ThreadCleanup() { Get().m_ThreadTempAllocator->ThreadCleanup(); }

void MemoryManager::WriteMemoryOverview(TempString& text, MemoryLabel label)
{
    text += "Memory overview\n\n";
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* a = m_Allocators[i];
        text += FormatString("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", a->GetName(), a->GetUsedBytes(),
                             a->GetPeakUsedBytes(), a->GetReservedBytes());
    }

    // Zeroed, so bins the allocator leaves untouched read as empty.
    uint32_t freeCounts[kSizeBinCount] = {};
    uint32_t usedCounts[kSizeBinCount] = {};
    BaseAllocator* allocator = GetAllocator(label);
    allocator->GetFreeCountPerSizeBin(freeCounts, kSizeBinCount);
    allocator->GetUsedCountPerSizeBin(usedCounts, kSizeBinCount);
    text += FormatString("%-15s|%10s|%10s|\n", "Size", "Num Used", "Num Free");
    // Bin n covers 2^n to 2^(n+1) - 1 bytes: bin 4 prints as 16-31. Rows without blocks are left
    // out.
    for (int bin = 0; bin < kSizeBinCount - 1; ++bin)
        if (usedCounts[bin] != 0 || freeCounts[bin] != 0)
            text += FormatString("%7u-%-7u|%10u|%10u|\n", 1u << bin, (1u << (bin + 1)) - 1, usedCounts[bin],
                                 freeCounts[bin]);
}

void MemoryManager::OutOfMemoryError(size_t size, int alignment, MemoryLabel label, int line, const char* file)
{
    // The report allocates; a failure while reporting stays quiet instead of recursing.
    if (t_ReportingOutOfMemory)
        return;
    t_ReportingOutOfMemory = true;
    try
    {
        TempString text;
        // Reserving once keeps the text from growing piece by piece while memory is short. If even
        // this fails, the flag suppresses the nested report, the string's allocator throws
        // bad_alloc and the short message below is printed.
        text.reserve(kOutOfMemoryReportReserve);
        text += "Could not allocate memory: System out of memory!\n";
        text += FormatString("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment,
                             GetMemoryLabelName(label));
        text += FormatString("Allocation happend at: Line:%d in %s\n", line, file ? file : "");
        WriteMemoryOverview(text, label);
        PrintConsole("%s", text.c_str());
        LogStringToConsole(text.c_str(), 0, "Runtime/Allocator/MemoryManager", 640,
                           kLogError | kLogFatal | kLogInternalError);
    }
    catch (const std::bad_alloc&)
    {
        PrintConsole("Could not allocate memory: System out of memory!\n");
    }
    // Reached after the handler too, and after text is destroyed, so the next failure on this
    // thread is reported again.
    t_ReportingOutOfMemory = false;
}

void* AllocateWithLabel(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    return MemoryManager::Allocate(size, alignment, label, options, file, line);
}

void* AllocateDefaultAligned(size_t size, MemoryLabel label, const char* file, int line)
{
    return MemoryManager::Allocate(size, 16, label, kAllocateOptionNone, file, line);
}

void* ReallocateWithLabel(void* p, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                          int line)
{
    // Reallocate is not static, so it goes through Get, which builds the manager on first use.
    return MemoryManager::Get().Reallocate(p, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* p, MemoryLabel label) { MemoryManager::Deallocate(p, label); }

void FreeWithLabelAndLocation(void* p, MemoryLabel label, const char* file, int line)
{
    MemoryManager::Deallocate(p, label);
}
