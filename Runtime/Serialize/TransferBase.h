#pragma once
#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"
#include <cstdint>

// What the four transfer kinds share: the instruction flags and the questions a class routine asks
// about the kind it runs under. The kind queries are compile-time constants, so a routine's
// branches for the other kinds vanish.
class TransferBase
{
public:
    explicit TransferBase(uint32_t flags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kTransferFromFile) != 0; }
    bool SkipsObjectLinks() const { return (m_Flags & kTransferSkipObjectLinks) != 0; }

    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    // Recorded only in type trees.
    void SetVersion(int) {}
    // Only reading takes a container from a resource image.
    void SetActiveResourceImage(ResourceImageKind) {}

protected:
    uint32_t m_Flags;
};
