/*
 * Parses a binary image of objects, portals and cells, then works out which objects are visible.
 * Load checks counts against the bytes left and object indices against the object count, which
 * lets Query index its arrays without further checks. A query starts with everything shown,
 * narrows that to what the cell around the view point sees, and then hides what closed portals
 * guard. With no view point and no portal state, nothing is hidden.
 */
#include "Platform/Occlusion/OcclusionKit.h"
#include <algorithm>
#include <cstring>

namespace occlusion
{
    namespace
    {
        // Reads little-endian words from a byte range, remembering a read past its end.
        struct Reader
        {
            const uint8_t* at;
            const uint8_t* end;
            // Stays set once a read fails, so several words can be read before one check.
            bool failed = false;

            uint32_t Word()
            {
                if (end - at < 4)
                {
                    failed = true;
                    return 0;
                }
                // Building the value from bytes makes it independent of host byte order and
                // alignment: 01 02 00 00 gives 513.
                const uint32_t value =
                    uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
                at += 4;
                return value;
            }
            // Whether count words can still follow, so a count never sizes more than the bytes hold.
            bool Holds(uint64_t count) const { return uint64_t(end - at) / 4 >= count; }
        };
    }

    std::unique_ptr<Data> Data::Load(const uint8_t* bytes, size_t size)
    {
        // Twelve bytes are the tag and the two counts, so the next two reads cannot fail.
        if (bytes == nullptr || size < 12 || std::memcmp(bytes, "ZOC1", 4) != 0)
            return nullptr;
        Reader reader { bytes + 4, bytes + size };
        const uint32_t objects = reader.Word();
        const uint32_t portals = reader.Word();
        // A portal takes at least two words, its user index and its guarded count. The sum is made
        // in 64 bits because 0x80000000 portals times two would wrap to 0 in 32.
        if (!reader.Holds(uint64_t(objects) + uint64_t(portals) * 2))
            return nullptr;
        std::unique_ptr<Data> data(new Data());
        data->m_ObjectUserIndices.resize(objects);
        for (uint32_t& index : data->m_ObjectUserIndices)
            index = reader.Word();
        data->m_Portals.resize(portals);
        for (Portal& portal : data->m_Portals)
        {
            portal.userIndex = reader.Word();
            const uint32_t guarded = reader.Word();
            // Earlier guarded lists may have used up the words counted above. The failed flag
            // needs its own test, since a failed read returns 0 and Holds(0) is true.
            if (reader.failed || !reader.Holds(guarded))
                return nullptr;
            portal.guarded.resize(guarded);
            for (uint32_t& object : portal.guarded)
                if ((object = reader.Word()) >= objects)
                    return nullptr;
        }
        // The cell section is optional: data that ends after the portals has no cells.
        const uint32_t cells = reader.at == reader.end ? 0 : reader.Word();
        // A cell takes at least seven words, six for its corners and one for its count.
        if (reader.failed || !reader.Holds(uint64_t(cells) * 7))
            return nullptr;
        data->m_Cells.resize(cells);
        for (Cell& cell : data->m_Cells)
        {
            for (float* corner : { cell.minimum, cell.maximum })
                for (int axis = 0; axis < 3; ++axis)
                {
                    const uint32_t word = reader.Word();
                    std::memcpy(&corner[axis], &word, 4);
                }
            // The negated comparison also rejects NaN, for which <= is false.
            for (int axis = 0; axis < 3; ++axis)
                if (!(cell.minimum[axis] <= cell.maximum[axis]))
                    return nullptr;
            const uint32_t seen = reader.Word();
            if (reader.failed || !reader.Holds(seen))
                return nullptr;
            cell.seen.resize(seen);
            for (uint32_t& object : cell.seen)
                if ((object = reader.Word()) >= objects)
                    return nullptr;
        }
        if (reader.failed || reader.at != reader.end)
            return nullptr;
        // Keeps a copy of the whole input, so the caller's buffer is not needed afterwards.
        data->m_Bytes.assign(bytes, bytes + size);
        return data;
    }

    bool Query::IsPortalOpen(uint32_t portal) const
    {
        // One bit per portal, lowest bit first: portal 37 is bit 5 of word 1. Without a state
        // array all portals count as open.
        return m_PortalState == nullptr || (m_PortalState[portal / 32] >> (portal % 32) & 1U) != 0;
    }

    void Query::SetViewPoint(const float* position)
    {
        std::memcpy(m_ViewPoint, position, sizeof(m_ViewPoint));
        m_HasViewPoint = true;
    }

    void Query::QueryVisible(uint32_t, std::vector<int>& visible) const
    {
        std::vector<uint8_t> hidden(m_Data.GetObjectCount(), 0);
        for (const Data::Cell& cell : m_Data.m_Cells)
        {
            bool inside = m_HasViewPoint;
            for (int axis = 0; axis < 3 && inside; ++axis)
                inside = cell.minimum[axis] <= m_ViewPoint[axis] && m_ViewPoint[axis] <= cell.maximum[axis];
            if (!inside)
                continue;
            // The first cell that holds the point decides alone, so a point on a face shared by
            // two cells belongs to the earlier one.
            std::fill(hidden.begin(), hidden.end(), 1);
            for (const uint32_t object : cell.seen)
                hidden[object] = 0;
            break;
        }
        // Runs after the cell step, which would otherwise overwrite its result. One closed portal
        // is enough to hide an object, even one the cell sees.
        for (uint32_t p = 0; p < m_Data.GetPortalCount(); ++p)
            if (!IsPortalOpen(p))
                for (const uint32_t object : m_Data.m_Portals[p].guarded)
                    hidden[object] = 1;
        visible.clear();
        // The results are object indices in ascending order, not user indices.
        for (uint32_t i = 0; i < hidden.size(); ++i)
            if (hidden[i] == 0)
                visible.push_back(int(i));
    }

    bool Query::IsBoxVisible(const float*, const float*) const { return true; }
}
