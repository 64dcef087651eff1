#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include <cstddef>

// Every engine object, and the instance-ID map's buckets, are allocated here under a memory label,
// and freed under the same label.
void* AllocateObjectMemory(size_t size, MemoryLabel label);
void FreeObjectMemory(void* memory, MemoryLabel label);
