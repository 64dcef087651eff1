/*
 * Exercises the memory manager end to end: a label picks an allocator, the allocator serves the
 * block, and a free or reallocation has to find the block's owner even when given another label.
 * The allocators belong to one process-wide manager, so most statistics checks save a baseline and
 * compare differences. Temporary labels depend on the calling thread: they reach a stack only
 * between ThreadInitialize and ThreadCleanup, and fall back to the default allocator otherwise.
 * Failure tests read the out-of-memory report through a log capture, a stdout capture or both. The
 * last tests cover the STL adapter and a bit helper.
 */
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <thread>
#include <vector>

// Requests the heap cannot meet must come back as null here, as they do outside the sanitizers.
namespace
{
    const char* const kMayReturnNull = "allocator_may_return_null=1";
}
// C linkage keeps the plain name under which the sanitizer runtime looks this function up at
// start-up.
extern "C" const char* __asan_default_options() { return kMayReturnNull; }
extern "C" const char* __tsan_default_options() { return kMayReturnNull; }

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{
    MemoryManager& Manager() { return MemoryManager::Get(); }
    // Scans the manager's list and compares the text of the names, returning the first match. The
    // tests use the result without a null check, so a misspelt name ends in a null dereference
    // rather than a failed expectation.
    BaseAllocator* Named(const char* name)
    {
        for (int i = 0; i < Manager().GetAllocatorCount(); ++i)
            if (std::string(Manager().GetAllocatorAtIndex(i)->GetName()) == name)
                return Manager().GetAllocatorAtIndex(i);
        return nullptr;
    }

    // Gives the test's thread a temporary stack for its duration.
    struct TempStackScope
    {
        // Cleanup sits in the destructor so that a test left early by a failed ASSERT still gives
        // up its stack. Declare the scope before any TempString: locals are destroyed in reverse
        // order, so the string then releases its memory while the stack still exists.
        explicit TempStackScope(size_t size = MemoryManager::kWorkerThreadTempSize)
        {
            MemoryManager::ThreadInitialize(size);
        }
        ~TempStackScope() { MemoryManager::ThreadCleanup(); }
    };
}

// Covers both sides of the separator at 73. A temporary label lies 74 above its plain counterpart:
// kMemPS3RSXBuffers is 72 and its temporary form 146. Numbers from 147 up, and negative ones, are
// named "Custom".
TEST(MemoryLabels, NamesAndNumbers)
{
    struct Case
    {
        MemoryLabel label;
        const char* name;
    };
    const Case cases[] = {
        { kMemDefault, "Default" },
        { kMemNewDelete, "NewDelete" },
        { kMemTexture, "Texture" },
        { kMemTempOverflow, "TempOverflow" },
        { kMemPoolAlloc, "PoolAlloc" },
        { kMemPS3RSXBuffers, "PS3RSXBuffers" },
        { 73, "MemLabelSeperator" },
        { 74, "DefaultTemp" },
        { 85, "TextureTemp" },
        { 113, "MemoryProfilerStringTemp" },
        { 146, "PS3RSXBuffersTemp" },
        { 147, "Custom" },
        { 5000, "Custom" },
        { -1, "Custom" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, GetMemoryLabelName(c.label)) << "label " << c.label;
    // The table above would still pass if a label and its name moved together, so some numbers are
    // pinned as well.
    EXPECT_EQ(2, kMemNewDelete);
    EXPECT_EQ(29, kMemBaseObject);
    EXPECT_EQ(34, kMemTempOverflow);
    EXPECT_EQ(47, kMemPoolAlloc);
    EXPECT_EQ(72, kMemPS3RSXBuffers);
    EXPECT_EQ(85, kMemTextureTemp);
    EXPECT_EQ(113, kMemMemoryProfilerStringTemp);
}

TEST(MemoryManager, AllocatorsInListOrderWithIdentifiers)
{
    const char* names[] = { "ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete",
                            "ALLOC_GAMEOBJECT",  "ALLOC_GFX",     "ALLOC_PROFILER" };
    // An ASSERT, because the loop below indexes six entries and must not run past a shorter list.
    ASSERT_EQ(6, Manager().GetAllocatorCount());
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(names[i], Manager().GetAllocatorAtIndex(i)->GetName());
        EXPECT_EQ(i, Manager().GetAllocatorAtIndex(i)->GetAllocatorIdentifier());
    }
}

// The stack scope is needed for the last group of cases: without it the temporary labels would
// resolve to ALLOC_DEFAULT. kMemTempOverflow is 34, below the separator, so despite its name it
// resolves like a plain label. Labels outside the table, such as 147 and -3, fall back to the
// default allocator.
TEST(MemoryManager, LabelTable)
{
    TempStackScope stack;
    struct Case
    {
        MemoryLabel label;
        const char* allocator;
    };
    const Case cases[] = {
        { kMemDefault, "ALLOC_DEFAULT" },
        { kMemPermanent, "ALLOC_DEFAULT" },
        { kMemNewDelete, "IOS new_delete" },
        { kMemMallocFree, "ALLOC_DEFAULT" },
        { kMemDynamicGeometry, "ALLOC_GFX" },
        { kMemVertexData, "ALLOC_GFX" },
        { kMemBatchedGeometry, "ALLOC_GFX" },
        { kMemParticles, "ALLOC_DEFAULT" },
        { kMemTexture, "ALLOC_GFX" },
        { kMemTextureCache, "ALLOC_DEFAULT" },
        { kMemMonoCode, "ALLOC_DEFAULT" },
        { kMemBaseObject, "ALLOC_GAMEOBJECT" },
        { kMemResource, "ALLOC_DEFAULT" },
        { kMemTempOverflow, "ALLOC_DEFAULT" },
        { kMemWebCam, "ALLOC_DEFAULT" },
        { kMemProfiler, "ALLOC_PROFILER" },
        { kMemMemoryProfilerString, "ALLOC_PROFILER" },
        { kMemSkinning, "ALLOC_DEFAULT" },
        { kMemPS3RSXBuffers, "ALLOC_DEFAULT" },
        { kMemDefaultTemp, "ALLOC_TEMP_THREAD" },
        { kMemBaseObjectTemp, "ALLOC_TEMP_THREAD" },
        { kMemPS3RSXBuffersTemp, "ALLOC_TEMP_THREAD" },
        { 147, "ALLOC_DEFAULT" },
        { -3, "ALLOC_DEFAULT" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.allocator, Manager().GetAllocator(c.label)->GetName()) << "label " << c.label;
}

// Null has two meanings for callers: nothing was asked for, or the request failed. The empty log
// is what tells them apart here.
TEST(MemoryManager, ZeroSizeAllocationIsNullAndNotAFailure)
{
    LogCapture log;
    EXPECT_EQ(nullptr, AllocateWithLabel(0, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_EQ(0u, log.Count());
}

// The language requires new to return a non-null pointer even for zero bytes, whereas
// AllocateWithLabel gives null for size 0. The operator therefore has to ask for a real block,
// checked here to hold at least 4 bytes.
TEST(MemoryManager, NewOfZeroBytesIsAFourByteBlock)
{
    char* p = new char[0];
    ASSERT_NE(nullptr, p);
    BaseAllocator* newDelete = Named("IOS new_delete");
    EXPECT_TRUE(newDelete->Contains(p));
    EXPECT_GE(newDelete->GetPtrSize(p), 4u);
    delete[] p;
    EXPECT_FALSE(newDelete->Contains(p));
}

TEST(MemoryManager, AlignedDefaultAllocationsKeepTheirSize)
{
    // 32768 is the largest alignment tried with success; 65536 is among the refused ones in
    // QuietFailuresAndRefusedAlignments.
    for (int alignment : { 1, 2, 8, 16, 64, 4096, 32768 })
    {
        void* p = AllocateWithLabel(100, alignment, kMemDefault, 0, __FILE__, __LINE__);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % alignment) << "alignment " << alignment;
        // The size reported is the 100 bytes requested, without padding, even when the alignment
        // is far larger than the block.
        EXPECT_EQ(100u, Manager().GetAllocator(kMemDefault)->GetPtrSize(p));
        memset(p, 0xAB, 100);
        FreeWithLabel(p, kMemDefault);
    }
}

TEST(MemoryManager, AlignedNewHonoursTheAlignment)
{
    // An alignment of 256 exceeds what plain operator new promises, so the compiler picks the
    // overloads of new and delete that take a std::align_val_t. Those must draw from the same
    // allocator as the plain ones.
    struct alignas(256) Wide
    {
        char bytes[256];
    };
    Wide* one = new Wide;
    Wide* many = new Wide[3];
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(one) % 256);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(many) % 256);
    EXPECT_TRUE(Named("IOS new_delete")->Contains(one));
    delete one;
    delete[] many;
}

// The label given to a free does not decide who takes the block back. Each part allocates from one
// allocator, frees under a label that maps to another, and checks that the real owner let go of
// the block.
TEST(MemoryManager, FreeUnderTheWrongLabelFindsTheOwner)
{
    BaseAllocator* defaultAllocator = Named("ALLOC_DEFAULT");
    BaseAllocator* gfx = Named("ALLOC_GFX");
    BaseAllocator* newDelete = Named("IOS new_delete");

    int* fromNew = new int(7);
    // An int has no destructor to run, so the block can go straight to FreeWithLabel instead of
    // through delete.
    FreeWithLabel(fromNew, kMemDefault);
    EXPECT_FALSE(newDelete->Contains(fromNew));

    size_t gfxBefore = gfx->GetUsedBytes();
    void* texture = AllocateWithLabel(64, 16, kMemTexture, 0, __FILE__, __LINE__);
    EXPECT_TRUE(gfx->Contains(texture));
    EXPECT_FALSE(defaultAllocator->Contains(texture));
    FreeWithLabelAndLocation(texture, kMemNewDelete, __FILE__, __LINE__);
    EXPECT_FALSE(gfx->Contains(texture));
    EXPECT_EQ(gfxBefore, gfx->GetUsedBytes());

    TempStackScope stack;
    void* temp = AllocateWithLabel(32, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
    EXPECT_TRUE(Named("ALLOC_TEMP_THREAD")->Contains(temp));
    FreeWithLabel(temp, kMemTexture);
    // The scope began with a new stack, so the expected value is plain zero and needs no saved
    // baseline.
    EXPECT_EQ(0u, Named("ALLOC_TEMP_THREAD")->GetUsedBytes());
}

TEST(MemoryManager, DefaultAllocatorStatistics)
{
    BaseAllocator* a = Named("ALLOC_GAMEOBJECT");
    size_t used = a->GetUsedBytes();
    size_t count = a->GetNumberOfAllocations();
    void* p = AllocateWithLabel(1000, 64, kMemBaseObject, 0, __FILE__, __LINE__);
    void* q = AllocateDefaultAligned(24, kMemBaseObject, __FILE__, __LINE__);
    // Used bytes count the requested sizes only: 1000 + 24 = 1024. Padding and bookkeeping show up
    // in the figure with overhead.
    EXPECT_EQ(used + 1024, a->GetUsedBytes());
    EXPECT_EQ(count + 2, a->GetNumberOfAllocations());
    EXPECT_GE(a->GetPeakUsedBytes(), used + 1024);
    // The lower bound is 64 + 15 = 79 bytes for the 64-aligned block plus 16 + 15 = 31 for the
    // default-aligned one, 110 together. Other live blocks in this allocator can only add to it.
    EXPECT_GE(a->GetUsedBytesWithOverhead() - a->GetUsedBytes(), size_t(64 + 15 + 16 + 15));
    FreeWithLabel(p, kMemBaseObject);
    FreeWithLabel(q, kMemBaseObject);
    EXPECT_EQ(used, a->GetUsedBytes());
    EXPECT_EQ(count, a->GetNumberOfAllocations());
    EXPECT_GE(a->GetPeakUsedBytes(), used + 1024) << "the peak stays";
}

TEST(MemoryManager, ReallocateKeepsContentsAndFindsTheOwner)
{
    // Reallocating null acts as a plain allocation.
    char* p = static_cast<char*>(ReallocateWithLabel(nullptr, 16, 16, kMemDefault, 0, __FILE__, __LINE__));
    ASSERT_NE(nullptr, p);
    // Fifteen characters and the terminator fill the 16 bytes exactly, so the string comparison
    // after the growth also proves that the last byte was copied.
    memcpy(p, "fifteen chars..", 16);
    p = static_cast<char*>(ReallocateWithLabel(p, 100000, 64, kMemDefault, 0, __FILE__, __LINE__));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 64);
    EXPECT_STREQ("fifteen chars..", p);
    EXPECT_EQ(100000u, Named("ALLOC_DEFAULT")->GetPtrSize(p));
    // Under a label of another allocator the owner still resizes it.
    p = static_cast<char*>(ReallocateWithLabel(p, 8, 16, kMemTexture, 0, __FILE__, __LINE__));
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(Named("ALLOC_DEFAULT")->Contains(p));
    // The block has shrunk to 8 bytes and no longer holds a terminator, so compare raw bytes; a
    // string comparison would read past the end.
    EXPECT_EQ(0, memcmp(p, "fifteen ", 8));
    FreeWithLabel(p, kMemDefault);

    char* n = new char[10];
    memcpy(n, "new block", 10);
    // The call names kMemDefault, yet the block stays with the allocator behind new[], which is
    // why delete[] can still release it below.
    n = static_cast<char*>(ReallocateWithLabel(n, 5000, 64, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_TRUE(Named("IOS new_delete")->Contains(n));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(n) % 64);
    EXPECT_STREQ("new block", n);
    delete[] n;
}

TEST(MemoryManager, HugeRequestsFailWithTheReport)
{
    TempStackScope stack;
    // This is 18446744073709551611, the number expected in the report. It is so close to the top
    // of size_t that adding just the alignment of 16 would wrap round to 11, so an unchecked sum
    // would look like a tiny request that succeeds.
    const size_t huge = SIZE_MAX - 4;
    for (MemoryLabel label : { kMemDefault, kMemTexture, kMemNewDelete, kMemDefaultTemp, kMemBaseObject })
    {
        LogCapture log;
        // Google Test allows one stdout capture at a time, so each round has to collect its text
        // before the next one starts.
        CaptureStdout();
        EXPECT_EQ(nullptr, AllocateWithLabel(huge, 16, label, 0, "Runtime/Test", 77)) << "label " << label;
        std::string printed = GetCapturedStdout();
        // The count is only a lower bound; what matters is that the report is the last entry.
        ASSERT_GE(log.Count(), 1u) << "label " << label;
        std::vector<LogCapture::Entry> entries = log.Entries();
        const LogCapture::Entry& report = entries.back();
        // The entry carries the manager's own file and line, while the caller's "Runtime/Test" and
        // 77 appear inside the message text.
        EXPECT_EQ("Runtime/Allocator/MemoryManager", report.file);
        EXPECT_EQ(640, report.line);
        EXPECT_EQ(0x8011, report.mode);
        std::string expected =
            std::string("Could not allocate memory: System out of memory!\n"
                        "Trying to allocate: 18446744073709551611B with 16 alignment. MemoryLabel: ") +
            GetMemoryLabelName(label) +
            "\nAllocation happend at: Line:77 in Runtime/Test\n"
            "Memory overview\n\n";
        // Only the start of the message is compared, since the allocator figures that follow vary
        // from run to run. On stdout the same text may begin anywhere.
        EXPECT_EQ(0u, report.message.find(expected)) << report.message;
        EXPECT_NE(std::string::npos, printed.find(expected));
    }
    EXPECT_EQ(0u, Named("ALLOC_TEMP_THREAD")->GetUsedBytes()) << "the report's text was released";
}

TEST(MemoryManager, RequestsBeyondTheArenasFailWithTheReport)
{
    for (MemoryLabel label : { kMemDefault, kMemNewDelete, kMemTexture })
    {
        LogCapture log;
        CaptureStdout();
        // One shifted by 40 is 1099511627776 bytes, which leaves room to add padding without
        // wrapping. The refusal thus comes from the size itself, not from the overflow checks the
        // previous test reaches. The cast matters, as an int cannot be shifted that far.
        EXPECT_EQ(nullptr, AllocateWithLabel(size_t(1) << 40, 64, label, 0, "f", 1)) << "label " << label;
        GetCapturedStdout();
        ASSERT_EQ(1u, log.Count()) << "label " << label;
        EXPECT_TRUE(log.Contains(std::string("Trying to allocate: 1099511627776B with 64 alignment. MemoryLabel: ") +
                                 GetMemoryLabelName(label) + "\n"));
    }
}

TEST(MemoryManager, QuietFailuresAndRefusedAlignments)
{
    LogCapture log;
    EXPECT_EQ(nullptr, AllocateWithLabel(SIZE_MAX, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "f", 1));
    // With 4096 added, this size would wrap round to 3995, so the larger alignment needs the
    // overflow check too.
    EXPECT_EQ(nullptr,
              AllocateWithLabel(SIZE_MAX - 100, 4096, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, "f", 1));
    EXPECT_EQ(0u, log.Count());
    CaptureStdout();
    // 0, 3 and 48 are not powers of two, though 48 is a multiple of 16; 65536 is too large and -16
    // is negative. Each refusal logs once, giving the five entries counted below.
    for (int alignment : { 0, 3, 48, 65536, -16 })
        EXPECT_EQ(nullptr, AllocateWithLabel(8, alignment, kMemDefault, 0, "f", 1)) << alignment;
    GetCapturedStdout();
    EXPECT_EQ(5u, log.Count());
}

TEST(MemoryManager, FailedReallocateLeavesTheBlock)
{
    LogCapture log;
    char* p = static_cast<char*>(AllocateWithLabel(8, 16, kMemDefault, 0, __FILE__, __LINE__));
    memcpy(p, "kept", 5);
    CaptureStdout();
    // As with the C realloc, a failed call leaves the old block valid and owned by the caller.
    // Storing the result in p would lose it.
    EXPECT_EQ(nullptr, ReallocateWithLabel(p, SIZE_MAX - 8, 16, kMemDefault, 0, __FILE__, __LINE__));
    GetCapturedStdout();
    EXPECT_EQ(1u, log.Count());
    EXPECT_TRUE(Named("ALLOC_DEFAULT")->Contains(p));
    EXPECT_STREQ("kept", p);
    FreeWithLabel(p, kMemDefault);
}

TEST(MemoryManager, OutOfMemoryNamesACustomLabel)
{
    LogCapture log;
    CaptureStdout();
    // Label 200 is past the named range, so it is served by the default allocator and reported as
    // "Custom".
    EXPECT_EQ(nullptr, AllocateWithLabel(SIZE_MAX / 2, 16, 200, 0, "Runtime/Test", 3));
    GetCapturedStdout();
    ASSERT_EQ(1u, log.Count());
    EXPECT_TRUE(log.Contains("MemoryLabel: Custom\n"));
}

TEST(MemoryManager, NewThrowsWhenTheHeapRefuses)
{
    CaptureStdout();
    size_t huge = SIZE_MAX / 2;
    // Calling the operator functions directly keeps the allocation in place; the compiler may
    // leave out one made by a new expression. The throwing form must raise bad_alloc and the
    // nothrow form return null, but both print the report.
    EXPECT_THROW(static_cast<void>(operator new(huge)), std::bad_alloc);
    EXPECT_EQ(nullptr, operator new[](huge, std::nothrow));
    std::string printed = GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              printed.find("MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n"));
    EXPECT_NE(std::string::npos, printed.find("in Overloaded New[]\n"));
}

TEST(MemoryManager, OverviewListsEveryAllocatorInOrder)
{
    TempStackScope stack;
    void* temp = AllocateWithLabel(100, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
    TempString text;
    Manager().WriteMemoryOverview(text, kMemDefault);
    // The text itself lives on the temporary stack too, so only the stack's size is known here.
    EXPECT_EQ(0u, text.find("Memory overview\n\n\n[ ALLOC_TEMP_THREAD ] used: ")) << text;
    size_t last = text.find("B | reserved: 131072B \n");
    ASSERT_NE(std::string::npos, last) << text;
    // Each search starts from the beginning of the text, and its hit must lie beyond the previous
    // one, which proves the order as well as the presence of the entries.
    for (const char* name : { "[ ALLOC_DEFAULT ]", "[ IOS new_delete ]", "[ ALLOC_GAMEOBJECT ]", "[ ALLOC_GFX ]",
                              "[ ALLOC_PROFILER ]", "Size           |  Num Used|  Num Free|\n" })
    {
        size_t at = text.find(name);
        ASSERT_NE(std::string::npos, at) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // The table heading ends the text, so no rows follow it.
    EXPECT_EQ(text.size(), last + strlen("Size           |  Num Used|  Num Free|\n")) << "no size bins are kept";
    text = TempString();
    FreeWithLabel(temp, kMemDefaultTemp);
}

TEST(MemoryManager, TemporaryLabelsWithoutAStackUseTheDefaultAllocator)
{
    // A new std::thread starts without a temporary stack, whatever earlier tests did on the main
    // thread.
    std::thread([] {
        BaseAllocator* defaultAllocator = MemoryManager::Get().GetAllocator(kMemDefault);
        EXPECT_EQ(defaultAllocator, MemoryManager::Get().GetAllocator(kMemTextureTemp));
        void* p = AllocateWithLabel(40, 16, kMemTextureTemp, 0, __FILE__, __LINE__);
        EXPECT_TRUE(defaultAllocator->Contains(p));
        FreeWithLabel(p, kMemTextureTemp);
        EXPECT_FALSE(defaultAllocator->Contains(p));

        MemoryManager::ThreadInitialize(4096);
        // A second initialization does not replace the stack or nest: 4096 bytes stay reserved,
        // and the single cleanup below is enough to bring back the fallback.
        MemoryManager::ThreadInitialize(65536);
        EXPECT_EQ(4096u, MemoryManager::Get().GetAllocator(kMemTextureTemp)->GetReservedBytes())
            << "the first stack stays";
        void* q = AllocateWithLabel(40, 16, kMemTextureTemp, 0, __FILE__, __LINE__);
        EXPECT_FALSE(defaultAllocator->Contains(q));
        FreeWithLabel(q, kMemTextureTemp);
        MemoryManager::ThreadCleanup();
        EXPECT_EQ(defaultAllocator, MemoryManager::Get().GetAllocator(kMemTextureTemp));
    }).join();
}

// Temporary labels reach the thread's stack directly; what the stack does not own still finds
// its owner, whatever label it is freed with.
TEST(MemoryManager, TemporaryBlocksOfEveryKindReturnToTheirOwners)
{
    // The 4096-byte stack cannot hold the 10000-byte request, yet it still owns and counts that
    // block: 100 + 10000 = 10100 used bytes. The third block belongs to the default allocator and
    // is freed under a temporary label, so the stack has to pass it on.
    std::thread([] {
        MemoryManager::ThreadInitialize(4096);
        BaseAllocator* stack = MemoryManager::Get().GetAllocator(kMemDefaultTemp);
        BaseAllocator* defaultAllocator = MemoryManager::Get().GetAllocator(kMemDefault);
        void* inBlock = AllocateWithLabel(100, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        void* overflow = AllocateWithLabel(10000, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        void* fromDefault = AllocateWithLabel(100, 16, kMemDefault, 0, __FILE__, __LINE__);
        EXPECT_TRUE(stack->Contains(inBlock));
        EXPECT_TRUE(stack->Contains(overflow));
        EXPECT_EQ(10100u, stack->GetUsedBytes());
        FreeWithLabel(inBlock, kMemDefaultTemp);
        FreeWithLabel(fromDefault, kMemDefaultTemp);
        EXPECT_FALSE(defaultAllocator->Contains(fromDefault));
        FreeWithLabel(overflow, kMemDefaultTemp);
        EXPECT_EQ(0u, stack->GetUsedBytes());
        EXPECT_FALSE(stack->Contains(overflow));
        MemoryManager::ThreadCleanup();
    }).join();
}

TEST(MemoryManager, ThreadsOfThreadRunHaveATemporaryStack)
{
    struct Seen
    {
        size_t reserved = 0;
        bool fromStack = false;
    } seen;
    Thread thread;
    thread.Run(
        [](void* data) -> void* {
            Seen& seen = *static_cast<Seen*>(data);
            BaseAllocator* temp = MemoryManager::Get().GetAllocator(kMemDefaultTemp);
            seen.reserved = temp->GetReservedBytes();
            void* p = AllocateWithLabel(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
            // The name has to be checked too: without a stack, temp would be the default
            // allocator, and it would contain p just as well.
            seen.fromStack = std::string(temp->GetName()) == "ALLOC_TEMP_THREAD" && temp->Contains(p);
            FreeWithLabel(p, kMemDefaultTemp);
            return nullptr;
        },
        &seen);
    // seen lives on this thread's stack and is written by the other one, so it may be read, or go
    // out of scope, only after the wait.
    thread.WaitForExit();
    EXPECT_EQ(131072u, seen.reserved);
    EXPECT_TRUE(seen.fromStack);
}

TEST(MemoryManager, ConcurrentThreadsKeepExactStatistics)
{
    // The test's own vectors get their memory through operator new, which uses a different
    // allocator, so they do not disturb the ALLOC_DEFAULT figures.
    BaseAllocator* a = Named("ALLOC_DEFAULT");
    size_t used = a->GetUsedBytes();
    size_t count = a->GetNumberOfAllocations();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            MemoryManager::ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
            std::vector<void*> live;
            for (int i = 0; i < 2000; ++i)
            {
                // Sizes run from 1 to 700 and differ between threads: for i = 20, thread 0 asks
                // for 1 + 740 % 700 = 41 bytes and thread 1 for 42.
                size_t size = 1 + (i * 37 + t) % 700;
                live.push_back(AllocateWithLabel(size, 16, i % 3 ? kMemDefault : kMemNewDelete, 0, __FILE__, __LINE__));
                void* temp = AllocateWithLabel(size, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
                FreeWithLabel(temp, kMemDefaultTemp);
                // Frees older blocks while allocation goes on. For i = 3, 7, 11 the index i / 2 is
                // 1, 3, 5, and so on up to 999, so no slot is freed twice.
                if (i % 4 == 3)
                {
                    FreeWithLabel(live[i / 2], kMemDefault);
                    live[i / 2] = nullptr;
                }
            }
            // One label is used for blocks of two allocators, so the owner lookup also runs under
            // contention. The 500 slots emptied above arrive as null and must not change the
            // counts.
            for (void* p : live)
                FreeWithLabel(p, kMemNewDelete);
            MemoryManager::ThreadCleanup();
        });
    for (std::thread& t : threads)
        t.join();
    // Compared only after all threads have joined; a single lost counter update would show up as a
    // difference.
    EXPECT_EQ(used, a->GetUsedBytes());
    EXPECT_EQ(count, a->GetNumberOfAllocations());
}

TEST(STLAllocator, ContainersCarryTheirLabel)
{
    BaseAllocator* gfx = Named("ALLOC_GFX");
    size_t used = gfx->GetUsedBytes();
    {
        std::vector<int, STLAllocator<int, kMemVertexData>> vertices(1000);
        EXPECT_EQ(used + 4000, gfx->GetUsedBytes());
        // This vector gets its label at run time, the one above as a template argument. The braces
        // matter: with parentheses the line would declare a function. Both labels map to
        // ALLOC_GFX, so its count grows by 1000 * 4 and then by 10 * 4 bytes.
        std::vector<int, STLAllocator<int>> runtimeLabel { STLAllocator<int>(kMemTexture) };
        runtimeLabel.resize(10);
        EXPECT_EQ(used + 4040, gfx->GetUsedBytes());
    }
    EXPECT_EQ(used, gfx->GetUsedBytes());

    TempStackScope stack;
    // 200 characters do not fit in the string object itself, which forces an allocation that can
    // be looked up.
    TempString text(200, 'x');
    EXPECT_TRUE(Named("ALLOC_TEMP_THREAD")->Contains(text.data()));
}

TEST(BitUtility, HighestBit)
{
    struct Case
    {
        uint32_t value;
        int bit;
    };
    // Zero has no set bit and gives -1. Otherwise lower bits do not matter: 0x12345 lies between
    // 0x10000 and 0x20000, so the answer is 16, the same as for 0x10000.
    const Case cases[] = { { 0, -1 },           { 1, 0 },           { 2, 1 },   { 3, 1 },        { 15, 3 },
                           { 16, 4 },           { 255, 7 },         { 256, 8 }, { 0x10000, 16 }, { 0x12345, 16 },
                           { 0x80000000u, 31 }, { 0xFFFFFFFFu, 31 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.bit, HighestBit(c.value)) << c.value;
}
