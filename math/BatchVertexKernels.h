#pragma once

class Matrix4x4f;

// Transforms the vertices in [src, srcEnd) of an interleaved stream (every channel advancing by
// srcStride) and writes them packed at dst, a separate buffer: position (12 bytes), normal (12,
// read 12 bytes after the position), the copy block (copied byte for byte from copySrc), tangent
// (16, from tangentSrc, w passed through). Positions take the translation, normals and tangents
// only the 3x3 part; nothing is normalised. Reads only the channels it uses, writes exactly
// count times the output stride. copySrc is ignored without a copy block, tangentSrc outside
// group 2; sources need only 4-byte alignment.
typedef void (*BatchVertexKernel)(const void* src, const void* srcEnd, const void* copySrc, const Matrix4x4f& matrix,
                                  void* dst, int srcStride, const void* tangentSrc);

enum
{
    kBatchGroupPosition = 0,
    kBatchGroupPositionNormal = 1,
    kBatchGroupPositionNormalTangent = 2,
    kBatchGroupCount = 3,
    kBatchCopyIndexCount = 6,
};

// Group by channels, then the copy index k, which copies 4 * k bytes:
// (colour ? 1 : 0) + (first texture coordinate ? 2 : 0) + (second texture coordinate ? 2 : 0).
struct BatchVertexKernelTable
{
    BatchVertexKernel kernels[kBatchGroupCount][kBatchCopyIndexCount];
};

// The table of the fastest kernels this processor runs.
const BatchVertexKernelTable& GetBatchVertexKernelTable();

constexpr int GetBatchVertexOutputStride(int group, int copyIndex)
{
    return 12 + (group >= kBatchGroupPositionNormal ? 12 : 0) + copyIndex * 4 +
           (group == kBatchGroupPositionNormalTangent ? 16 : 0);
}
