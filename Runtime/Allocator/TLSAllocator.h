#pragma once
#include "Runtime/Allocator/BaseAllocator.h"

// Forwards every operation to the calling thread's own allocator; a thread without one
// owns nothing and allocates nothing here.
template<class UnderlyingAllocator>
class TLSAllocator final : public BaseAllocator
{
public:
    explicit TLSAllocator(const char* name) : BaseAllocator(name) {}

    // Gives the calling thread an allocator of blockSize bytes unless it has one.
    void ThreadInitialize(size_t blockSize)
    {
        if (s_ThreadAllocator == nullptr)
            s_ThreadAllocator = new UnderlyingAllocator(blockSize, GetName());
    }
    void ThreadCleanup()
    {
        UnderlyingAllocator* allocator = s_ThreadAllocator;
        s_ThreadAllocator = nullptr;
        delete allocator;
    }
    UnderlyingAllocator* GetThreadAllocator() const { return s_ThreadAllocator; }

    void* Allocate(size_t size, int alignment) override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->Allocate(size, alignment) : nullptr;
    }
    void* Reallocate(void* p, size_t size, int alignment) override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->Reallocate(p, size, alignment) : nullptr;
    }
    void Deallocate(void* p) override
    {
        if (s_ThreadAllocator)
            s_ThreadAllocator->Deallocate(p);
    }
    bool Contains(const void* p) override { return s_ThreadAllocator && s_ThreadAllocator->Contains(p); }
    size_t GetUsedBytes() const override { return s_ThreadAllocator ? s_ThreadAllocator->GetUsedBytes() : 0; }
    size_t GetUsedBytesWithOverhead() const override
    {
        return s_ThreadAllocator ? s_ThreadAllocator->GetUsedBytesWithOverhead() : 0;
    }
    size_t GetReservedBytes() const override { return s_ThreadAllocator ? s_ThreadAllocator->GetReservedBytes() : 0; }
    size_t GetPeakUsedBytes() const override { return s_ThreadAllocator ? s_ThreadAllocator->GetPeakUsedBytes() : 0; }
    size_t GetPtrSize(const void* p) override { return s_ThreadAllocator ? s_ThreadAllocator->GetPtrSize(p) : 0; }
    // Its statistics are per thread, so no single view of them is consistent.
    bool IsConsistent() override { return false; }

private:
    // The engine is linked statically into its programs, so the fast TLS model is safe.
    static inline thread_local UnderlyingAllocator* s_ThreadAllocator __attribute__((tls_model("initial-exec"))) =
        nullptr;
};
