#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Stands in for the occlusion kit a level's baked visibility comes from. Baked cells are boxes of
// the space a camera may be in, each listing the objects seen from anywhere inside it; from outside
// every cell, and without cells, every object is visible. A portal lists the objects seen only
// through it (the room behind a door): while it is closed they are hidden from everywhere. The
// data, little-endian, in our own layout:
//   "ZOC1"; u32 object count; u32 portal count; per object its u32 user index; per portal its u32
//   user index, a u32 count of guarded objects and their u32 object indices; then, optionally, a
//   u32 cell count and per cell its box (minimum x, y, z, maximum x, y, z as 32-bit floats), a u32
//   count of the objects seen from it and their u32 object indices.
// Data is immutable once loaded and may be read from any thread; a query is one thread's.
namespace occlusion
{
    class Data
    {
    public:
        // Null, having copied nothing, when the bytes are not a whole valid set (short, over-long,
        // a count beyond the bytes, a guarded or seen index outside the objects, a box that is not
        // one: a minimum above its maximum or not a number).
        static std::unique_ptr<Data> Load(const uint8_t* bytes, size_t size);

        uint32_t GetObjectCount() const { return uint32_t(m_ObjectUserIndices.size()); }
        uint32_t GetPortalCount() const { return uint32_t(m_Portals.size()); }
        uint32_t GetCellCount() const { return uint32_t(m_Cells.size()); }
        uint32_t GetObjectUserIndex(uint32_t object) const { return m_ObjectUserIndices[object]; }
        // Counts the scene's objects first: the portal's place in its portal list is this minus
        // the length of the scene's object list.
        uint32_t GetPortalUserIndex(uint32_t portal) const { return m_Portals[portal].userIndex; }
        // The bytes as loaded, for writing the level back.
        const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
        // Bytes of the portal-state bit array a query reads: a 32-bit word per 32 portals.
        size_t GetPortalStateSize() const { return (GetPortalCount() + 31) / 32 * 4; }

    private:
        friend class Query;
        struct Portal
        {
            uint32_t userIndex;
            std::vector<uint32_t> guarded;
        };
        struct Cell
        {
            float minimum[3], maximum[3];
            std::vector<uint32_t> seen;
        };
        std::vector<uint8_t> m_Bytes;
        std::vector<uint32_t> m_ObjectUserIndices;
        std::vector<Portal> m_Portals;
        std::vector<Cell> m_Cells;
    };

    // Visibility over one data set, which must outlive it. Portal i is open while bit i % 32 of word
    // i / 32 of the state is set; without a state every portal is open. The state is the caller's.
    class Query
    {
    public:
        explicit Query(const Data& data) : m_Data(data) {}
        void SetPortalState(const uint32_t* state) { m_PortalState = state; }
        // Where the camera is (x, y, z): the first cell that holds it decides what is seen.
        void SetViewPoint(const float* position);
        // Fills visible with the visible objects' indices in ascending order. The mode is kept for
        // the kit's query modes, of which this stand-in has one.
        void QueryVisible(uint32_t mode, std::vector<int>& visible) const;
        // The result is not clipped to the camera's frustum: callers test it themselves.
        bool IsResultFinal() const { return false; }
        // A box outside the baked objects (a dynamic renderer) against the last result.
        bool IsBoxVisible(const float* minimum, const float* maximum) const;

    private:
        bool IsPortalOpen(uint32_t portal) const;
        const Data& m_Data;
        const uint32_t* m_PortalState = nullptr;
        float m_ViewPoint[3] = {};
        bool m_HasViewPoint = false;
    };
}
