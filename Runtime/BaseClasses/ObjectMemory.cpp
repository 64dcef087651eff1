/*
 * Passes object memory requests to the labelled allocator with 16-byte alignment; each allocation
 * reports this one place, not its caller.
 */
#include "Runtime/BaseClasses/ObjectMemory.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
    const int kObjectAlignment = 16;
}

void* AllocateObjectMemory(size_t size, MemoryLabel label)
{
    return AllocateWithLabel(size, kObjectAlignment, label, kAllocateOptionNone, "Runtime/BaseClasses/ObjectMemory",
                             __LINE__);
}

void FreeObjectMemory(void* memory, MemoryLabel label) { FreeWithLabel(memory, label); }
