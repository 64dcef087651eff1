#pragma once
#include <cstddef>

// Every engine object, and the instance-ID map's buckets, are allocated here under a memory label,
// and freed under the same label. Alignment is at most that of the global allocator.
const int kObjectMemoryLabel = 29; // "BaseObject"

void* AllocateObjectMemory(size_t size, int label);
void FreeObjectMemory(void* memory, int label);
