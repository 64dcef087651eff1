/*
 * Welds in a single pass with a hash table whose chains link the unique vertices found so far:
 * each position either finds an equal one in its bucket or becomes the next unique vertex,
 * compacted to the front of the same array. Input is checked in full before anything is written,
 * and the index buffer is rewritten only once some vertex has merged.
 */
#include "Runtime/Misc/WeldVertices.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <cstring>

namespace
{
    const uint32_t kNoVertex = 0xFFFFFFFFu;

    // Positions that compare equal must share a bucket, and 0.0 equals -0.0 though their sign bits
    // differ. The odd factors keep a sign bit in bit 31, where the mask drops it, so both hash
    // alike.
    uint32_t PositionHash(const Vector3f& p)
    {
        uint32_t x, y, z;
        std::memcpy(&x, &p.x, 4);
        std::memcpy(&y, &p.y, 4);
        std::memcpy(&z, &p.z, 4);
        uint32_t a = (11u * y + x - 17u * z) & 0x7FFFFFFFu;
        return a ^ (a >> 12) ^ (a >> 22);
    }

    // Equal as floats, or bit for bit: a NaN then equals its own copies, so a mesh of NaN positions
    // welds them in one pass instead of chaining every one of them into a single bucket.
    bool SamePosition(const Vector3f& a, const Vector3f& b)
    {
        return a == b || std::memcmp(&a, &b, sizeof(Vector3f)) == 0;
    }
}

bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint32_t>& indices, std::vector<uint32_t>& outRemap)
{
    if (positions.size() >= kNoVertex)
    {
        ErrorStringAt(FormatString("WeldVertices: %zu vertices are more than a mesh can index", positions.size()),
                      "Runtime/Misc/WeldVertices", __LINE__);
        return false;
    }
    const uint32_t count = uint32_t(positions.size());
    for (uint32_t index : indices)
    {
        if (index >= count)
        {
            ErrorStringAt(FormatString("WeldVertices: index %u is outside the %u vertices", index, count),
                          "Runtime/Misc/WeldVertices", __LINE__);
            return false;
        }
    }

    uint32_t buckets = 1;
    // A power of two, so that buckets - 1 is the mask: 5 vertices give 8 buckets and the mask 7.
    while (buckets < count)
        buckets <<= 1;
    // Bucket heads, then one chain link per unique vertex.
    std::vector<uint32_t> table(size_t(buckets) + count, kNoVertex);
    uint32_t* heads = table.data();
    uint32_t* next = table.data() + buckets;

    outRemap.resize(count);
    uint32_t unique = 0;
    for (uint32_t j = 0; j < count; ++j)
    {
        const Vector3f p = positions[j];
        const uint32_t bucket = PositionHash(p) & (buckets - 1);
        uint32_t found = heads[bucket];
        while (found != kNoVertex && !SamePosition(positions[found], p))
            found = next[found];
        if (found == kNoVertex)
        {
            found = unique++;
            // Written in place: found never exceeds j, so no unread position is lost. Positions A,
            // B, A, C give the remap 0, 1, 0, 2.
            positions[found] = p;
            next[found] = heads[bucket];
            heads[bucket] = found;
        }
        outRemap[j] = found;
    }

    if (unique == count)
        return false;
    positions.resize(unique);
    for (uint32_t& index : indices)
        index = outRemap[index];
    return true;
}
