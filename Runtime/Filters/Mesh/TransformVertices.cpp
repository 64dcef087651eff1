/*
 * Transforms interleaved vertices by one matrix into a packed output for batching.
 * TransformVertices picks a kernel by the channels present and hands layouts without one to
 * TransformVerticesGeneric. Null marks an absent optional channel, which takes no room in the
 * output; positions are required.
 */
#include "Runtime/Filters/Mesh/TransformVertices.h"
#include "math/BatchVertexKernels.h"
#include "math/Matrix4x4.h"
#include <cstdint>
#include <cstring>

namespace
{
    // Copies one channel of size bytes and steps the output on.
    void CopyChannel(const void* source, ptrdiff_t offset, int size, uint8_t*& out)
    {
        std::memcpy(out, static_cast<const uint8_t*>(source) + offset, size);
        out += size;
    }

    void TransformChannel(const Matrix4x4f& m, const void* source, ptrdiff_t offset, bool point, uint8_t*& out)
    {
        // Reads all three floats before writing, and memcpy spares the source any alignment.
        float v[3];
        std::memcpy(v, static_cast<const uint8_t*>(source) + offset, sizeof(v));
        float r[3];
        for (int row = 0; row < 3; ++row)
        {
            r[row] = m.Get(row, 0) * v[0] + m.Get(row, 1) * v[1] + m.Get(row, 2) * v[2];
            if (point)
                r[row] += m.Get(row, 3);
        }
        std::memcpy(out, r, sizeof(r));
        out += sizeof(r);
    }
}

void TransformVerticesGeneric(const void* positions, const void* normals, const void* colors, const void* uv,
                              const void* uv2, const void* tangents, void* dst, const Matrix4x4f& matrix, int count,
                              int stride)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    for (int i = 0; i < count; ++i)
    {
        // One stride serves all source channels, as they are interleaved in the same vertex.
        const ptrdiff_t offset = static_cast<ptrdiff_t>(i) * stride;
        // The order of these steps is the output layout: position, normal, color and uv make 12 +
        // 12 + 4 + 8 = 36 bytes.
        TransformChannel(matrix, positions, offset, true, out);
        if (normals)
            TransformChannel(matrix, normals, offset, false, out);
        if (colors)
            CopyChannel(colors, offset, 4, out);
        if (uv)
            CopyChannel(uv, offset, 8, out);
        if (uv2)
            CopyChannel(uv2, offset, 8, out);
        if (tangents)
        {
            TransformChannel(matrix, tangents, offset, false, out);
            // The fourth tangent float is carried over untransformed.
            CopyChannel(tangents, offset + 12, 4, out);
        }
    }
}

void TransformVertices(const void* positions, const void* normals, const void* colors, const void* uv, const void* uv2,
                       const void* tangents, void* dst, const Matrix4x4f& matrix, int count, int stride)
{
    // Layouts whose copied channels are not one block, or tangents without normals, have no kernel.
    if ((tangents && !normals) || (colors && uv2 && !uv))
    {
        TransformVerticesGeneric(positions, normals, colors, uv, uv2, tangents, dst, matrix, count, stride);
        return;
    }
    const int group = !normals   ? kBatchGroupPosition
                      : tangents ? kBatchGroupPositionNormalTangent
                                 : kBatchGroupPositionNormal;
    // Equals the copied bytes divided by 4: color and uv give 3, for 12 bytes. Either uv set alone
    // gives 2, as both are 8 bytes.
    const int copyIndex = (colors ? 1 : 0) + (uv ? 2 : 0) + (uv2 ? 2 : 0);
    // Only the first copied channel's address is passed, so the others must follow it directly in
    // the source vertex.
    const void* copySource = colors ? colors : uv ? uv : uv2;
    const uint8_t* src = static_cast<const uint8_t*>(positions);
    // Widening count first keeps the end offset from overflowing an int.
    GetBatchVertexKernelTable().kernels[group][copyIndex](src, src + static_cast<ptrdiff_t>(count) * stride, copySource,
                                                          matrix, dst, stride, tangents);
}
