#pragma once
#include <cstdint>
#include <string>

namespace netkit
{
    class BitStream;
}

// The address of a networked object on the wire. Scene identifiers (type 1) are stored with the views
// placed in a scene and carry the level prefix they were loaded under; allocated identifiers (type 0)
// come from the numbered batches of NetworkViewIDAllocator. All fields zero is the unassigned value.
//
// Compact wire form, fields written right-aligned (a number's little-endian bytes in increasing
// significance, each most significant bit first, the last byte giving only its low bits), flag bits
// first:
//   allocated, number < 2^14:                 0, 1, number (14 bits)                  16 bits
//   allocated, number < 2^29:                 1, 0, 1, number (29 bits)               32 bits
//   scene, number < 2^10 and prefix < 2^4:    0, 0, prefix (4 bits), number (10 bits) 16 bits
//   scene, number < 2^14 and prefix < 2^15:   1, 0, 0, prefix (15 bits), number (14)  32 bits
// The size bits 1, 1 announce a 64-bit form that carries no fields.
struct NetworkViewID
{
    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = 0;

    enum
    {
        kAllocated = 0,
        kScene = 1
    };
    // The largest allocated number that has a wire form.
    static constexpr uint32_t kMaxAllocatedID = (1u << 29) - 1;

    static NetworkViewID Scene(uint32_t number) { return { 0, number, kScene }; }
    static NetworkViewID Allocated(uint32_t number) { return { 0, number, kAllocated }; }
    static NetworkViewID Unassigned() { return {}; }

    bool IsUnassigned() const { return m_LevelPrefix == 0 && m_ID == 0 && m_Type == 0; }
    bool IsScene() const { return m_Type != kAllocated; }
    // Whether the compact form can carry it.
    bool HasWireForm() const;

    // "SceneID: <number> Level Prefix: <prefix>" or "AllocatedID: <number, signed>".
    std::string ToString() const;

    // Writes nothing and returns false for an identifier without a wire form.
    bool Write(netkit::BitStream& stream) const;
    // A failed read leaves the identifier unassigned.
    bool Read(netkit::BitStream& stream);

    // Stored as number and type; the level prefix comes from the manager when a view loads.
    static const char* GetTypeString() { return "NetworkViewID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

    friend bool operator==(const NetworkViewID&, const NetworkViewID&) = default;
};
