#pragma once
#include "Runtime/Allocator/ArenaAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

// The allocator behind the global new and delete, without statistics. Its blocks come from an
// arena heap rather than the system heap, whose block size cannot be asked of a foreign pointer;
// alignments above 16 bytes are honoured.
class IphoneNewLabelAllocator final : public ArenaAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : ArenaAllocator(name, kPagesOf<LowLevelAllocator>) {}
};
