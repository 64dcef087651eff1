/*
 * Turns a lane policy into a complete MathKernelSet. MakeKernelSet instantiates the matrix
 * functions and one vertex function for each supported combination of channels, copy size and, for
 * skinning, bone count, then stores their addresses in the set's tables. The vertex functions load
 * or blend a matrix into a Mat, transform positions, normals and tangents with it, and copy the
 * remaining bytes untouched. Their stores must stay in front-to-back order, because a 16-byte
 * store may spill into the next channel, which is written afterwards.
 */
#pragma once
// The kernels written once over a lane policy L, instantiated per instruction set. Each
// instantiating file declares its policy in an unnamed namespace, so every instantiation has
// internal linkage and no two instruction sets ever share code through the linker.
//
// L provides: V (four floats), Splat(float), Broadcast(const void*) (reads exactly 4 bytes),
// Load / Store (16 unaligned bytes), Store3 (exactly 12 bytes), Mul, Add, SplatLane<k>,
// Transpose(V&, V&, V&, V&), and the flags kWideMatrixProduct and kWideBlend that select its own
// MulMatrix and BlendWide<bones>.
#include "math/KernelPaths.h"
#include "math/Matrix4x4.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace kernel_bodies
{
    // A hint only: the address may lie past the data, so it is formed without pointer arithmetic.
    // Internal linkage like everything here, so no file shares code compiled for another instruction set.
    static inline void PrefetchAhead(const uint8_t* p, uintptr_t distance)
    {
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + distance));
    }

    // Four columns of four lanes, with the translation in c[3]; column c starts at float c * 4 of
    // the matrix data.
    template<class L>
    struct Mat
    {
        typename L::V c[4];
    };

    // Copies all 16 floats into lanes before returning, which is why callers that load first and
    // store afterwards can work in place.
    template<class L>
    inline Mat<L> LoadMat(const float* m)
    {
        return { { L::Load(m), L::Load(m + 4), L::Load(m + 8), L::Load(m + 12) } };
    }

    // ((c0 x + c1 y) + c2 z), then the translation when asked.
    template<class L, bool kPoint>
    inline typename L::V TransformXYZ(const Mat<L>& m, const uint8_t* xyz)
    {
        // Reads exactly 12 bytes at any alignment. Lane 3 receives the matrix's bottom row
        // combined in the same way; the callers overwrite it with a later channel.
        typename L::V r = L::Add(L::Add(L::Mul(m.c[0], L::Broadcast(xyz)), L::Mul(m.c[1], L::Broadcast(xyz + 4))),
                                 L::Mul(m.c[2], L::Broadcast(xyz + 8)));
        // Only points take the translation. Normals and tangents are directions and use the first
        // three columns alone; their lengths follow the matrix's scale, as nothing here
        // renormalises them.
        if constexpr (kPoint)
            r = L::Add(r, m.c[3]);
        return r;
    }

    // The whole source is loaded before the first store, so src and dst may be the same matrix.
    template<class L>
    void CopyMatrix(const Matrix4x4f* src, Matrix4x4f* dst)
    {
        const Mat<L> m = LoadMat<L>(src->m_Data);
        for (int c = 0; c < 4; ++c)
            L::Store(dst->m_Data + c * 4, m.c[c]);
    }

    // Loading everything first also allows a matrix to be transposed in place.
    template<class L>
    void CopyMatrixTransposed(const Matrix4x4f* src, Matrix4x4f* dst)
    {
        Mat<L> m = LoadMat<L>(src->m_Data);
        L::Transpose(m.c[0], m.c[1], m.c[2], m.c[3]);
        for (int c = 0; c < 4; ++c)
            L::Store(dst->m_Data + c * 4, m.c[c]);
    }

    // Column j of the product is the sum of lhs's columns weighted by rhs's column j.
    template<class L>
    inline void MulMatrixRaw(const float* lhs, const float* rhs, float* out)
    {
        // The branch not taken is discarded at compile time, so a policy with the flag off need
        // not define MulMatrix.
        if constexpr (L::kWideMatrixProduct)
        {
            L::MulMatrix(lhs, rhs, out);
        }
        else
        {
            // Both inputs are held in lanes before anything is stored, so out may be lhs or rhs.
            const Mat<L> a = LoadMat<L>(lhs);
            const Mat<L> b = LoadMat<L>(rhs);
            typename L::V r[4];
            for (int j = 0; j < 4; ++j)
            {
                // With lhs scaling x, y and z by 2 and a rhs column of (1, 2, 3, 1), the four
                // terms add up to (2, 4, 6, 1). Keep the order of the sums: float addition is not
                // associative, and a policy's own MulMatrix has to add in the same order to give
                // the same bits.
                typename L::V sum = L::Mul(a.c[0], L::template SplatLane<0>(b.c[j]));
                sum = L::Add(sum, L::Mul(a.c[1], L::template SplatLane<1>(b.c[j])));
                sum = L::Add(sum, L::Mul(a.c[2], L::template SplatLane<2>(b.c[j])));
                r[j] = L::Add(sum, L::Mul(a.c[3], L::template SplatLane<3>(b.c[j])));
            }
            for (int j = 0; j < 4; ++j)
                L::Store(out + j * 4, r[j]);
        }
    }

    template<class L>
    void MulMatrix(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out)
    {
        MulMatrixRaw<L>(lhs->m_Data, rhs->m_Data, out->m_Data);
    }

    // Each product is finished before the next pair is read, so out may be the same array as a or
    // b. An out shifted against them would overwrite inputs still to be read. A count of 0 or less
    // does nothing.
    template<class L>
    void MulMatrixArray(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
    {
        for (int i = 0; i < count; ++i)
            MulMatrixRaw<L>(a[i].m_Data, b[i].m_Data, out[i].m_Data);
    }

    // Writes base * (a[i] * b[i]) to out[i]. The base is read again on each pass, so it must not
    // be an element of out, or later results would use the overwritten matrix.
    template<class L>
    void ComposeMatrixArray(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                            int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The alignment keeps a 16- or 32-byte load of the temporary from straddling a cache
            // line; the loads themselves do not require it.
            alignas(32) float product[16];
            MulMatrixRaw<L>(a[i].m_Data, b[i].m_Data, product);
            MulMatrixRaw<L>(base->m_Data, product, out[i].m_Data);
        }
    }

    // Transforms interleaved vertices into a tightly packed output. The copy and tangent streams
    // advance by the same srcStride as the positions, and a source normal follows its position at
    // byte 12. With normals, tangents and copy index 2, the output holds the position at 0, the
    // normal at 12, 8 copied bytes at 24 and the tangent at 32 to 47.
    template<class L, int kGroup, int kCopyIndex>
    void BatchVertices(const void* src, const void* srcEnd, const void* copySrc, const Matrix4x4f& matrix, void* dst,
                       int srcStride, const void* tangentSrc)
    {
        // The comparison relies on the group constants growing with the channel set, so that the
        // tangent group includes normals.
        constexpr bool kNormal = kGroup >= kBatchGroupPositionNormal;
        constexpr bool kTangent = kGroup == kBatchGroupPositionNormalTangent;
        // The copy index counts 4-byte words: index 3 copies 12 bytes, and index 0 never reads
        // copySrc.
        constexpr int kCopyBytes = kCopyIndex * 4;
        constexpr int kCopyOffset = kNormal ? 24 : 12;
        constexpr int kTangentOffset = kCopyOffset + kCopyBytes;
        constexpr int kOutStride = GetBatchVertexOutputStride(kGroup, kCopyIndex);

        const uint8_t* position = static_cast<const uint8_t*>(src);
        // srcStride must not be 0. The division drops an incomplete last vertex: 100 bytes at a
        // stride of 24 give 4 vertices.
        const ptrdiff_t count = (static_cast<const uint8_t*>(srcEnd) - position) / srcStride;
        uint8_t* out = static_cast<uint8_t*>(dst);
        const Mat<L> m = LoadMat<L>(matrix.m_Data);

        for (ptrdiff_t i = 0; i < count; ++i, position += srcStride, out += kOutStride)
        {
            PrefetchAhead(position, 512);
            // The translation column starts the sum.
            const typename L::V p = L::Add(L::Add(L::Add(m.c[3], L::Mul(m.c[0], L::Broadcast(position))),
                                                  L::Mul(m.c[1], L::Broadcast(position + 4))),
                                           L::Mul(m.c[2], L::Broadcast(position + 8)));
            // A 16-byte store is fine where a later channel overwrites its last 4 bytes.
            if constexpr (kOutStride > 12)
                L::Store(out, p);
            else
                L::Store3(out, p);
            if constexpr (kNormal)
            {
                const typename L::V n = TransformXYZ<L, false>(m, position + 12);
                // The full store needs a copy block or a tangent behind the normal to absorb its
                // last 4 bytes. When the normal ends the vertex, those bytes would land in the
                // next vertex or past the end of the buffer, so only 12 are written.
                if constexpr (kOutStride > 24)
                    L::Store(out + 12, n);
                else
                    L::Store3(out + 12, n);
            }
            // Must come after the position and normal stores, whose spilled lane lies where this
            // block begins.
            if constexpr (kCopyBytes > 0)
                std::memcpy(out + kCopyOffset, static_cast<const uint8_t*>(copySrc) + i * srcStride, kCopyBytes);
            if constexpr (kTangent)
            {
                const uint8_t* tangent = static_cast<const uint8_t*>(tangentSrc) + i * srcStride;
                L::Store(out + kTangentOffset, TransformXYZ<L, false>(m, tangent));
                // The tangent's fourth float is carried over unchanged. The store above has just
                // put lane 3 in its place, so this copy has to come second.
                std::memcpy(out + kTangentOffset + 12, tangent + 12, 4);
            }
        }
    }

    // The bone matrices blended by the vertex's weights, column by column in slot order.
    template<class L, int kBones>
    inline Mat<L> BlendBones(const Matrix4x4f* bones, const uint8_t* record)
    {
        // A one-bone record is a bare 4-byte index with no weight, so the bone's matrix is used as
        // it is.
        if constexpr (kBones == 1)
        {
            int32_t index;
            std::memcpy(&index, record, sizeof(index));
            return LoadMat<L>(bones[index].m_Data);
        }
        else
        {
            // A longer record holds all the weights, then all the indices: 16 bytes for two bones,
            // 32 for four. memcpy lets records sit at any alignment. Each index must name a matrix
            // within bones, as it is used without a range check.
            float weights[kBones];
            int32_t indices[kBones];
            std::memcpy(weights, record, sizeof(weights));
            std::memcpy(indices, record + sizeof(weights), sizeof(indices));
            Mat<L> blend;
            if constexpr (L::kWideBlend)
            {
                L::template BlendWide<kBones>(bones, weights, indices, blend.c);
            }
            else
            {
                // Weights are applied as given, without normalising. Two translations of 4 and 8
                // along x with weights 0.75 and 0.25 blend to 3 + 2 = 5; weights that add up to
                // 0.5 would halve the result.
                const typename L::V w0 = L::Splat(weights[0]);
                const float* m0 = bones[indices[0]].m_Data;
                for (int c = 0; c < 4; ++c)
                    blend.c[c] = L::Mul(L::Load(m0 + c * 4), w0);
                for (int k = 1; k < kBones; ++k)
                {
                    const typename L::V w = L::Splat(weights[k]);
                    const float* mk = bones[indices[k]].m_Data;
                    for (int c = 0; c < 4; ++c)
                        blend.c[c] = L::Add(blend.c[c], L::Mul(L::Load(mk + c * 4), w));
                }
            }
            return blend;
        }
    }

    // Input and output share one layout and stride, but must not overlap: the 16-byte position
    // store would overwrite the first 4 bytes of the next channel before they are read. The
    // influences hold one record per vertex, in vertex order.
    template<class L, int kBones, bool kNormals, bool kTangents, int kCopyBytes>
    void SkinVertices(const Matrix4x4f* bones, const void* src, const void* srcEnd, const void* influences, void* dst)
    {
        constexpr int kStride = GetSkinVertexStride(kNormals, kTangents, kCopyBytes);
        // Must match what BlendBones reads: a lone index, or a 4-byte weight and a 4-byte index
        // for each bone.
        constexpr int kRecordSize = kBones == 1 ? 4 : kBones * 8;
        constexpr int kCopyOffset = kNormals ? 24 : 12;
        constexpr int kTangentOffset = kCopyOffset + kCopyBytes;
        constexpr int kPrefetchDistance = kBones == 4 ? 512 : kBones == 1 ? 256 : kStride;

        const uint8_t* in = static_cast<const uint8_t*>(src);
        const ptrdiff_t count = (static_cast<const uint8_t*>(srcEnd) - in) / kStride;
        const uint8_t* record = static_cast<const uint8_t*>(influences);
        uint8_t* out = static_cast<uint8_t*>(dst);

        for (ptrdiff_t i = 0; i < count; ++i, in += kStride, out += kStride, record += kRecordSize)
        {
            PrefetchAhead(in, kPrefetchDistance);
            // Four-bone records take 32 bytes a vertex, so this looks 16 vertices ahead in the
            // influence stream.
            if constexpr (kBones == 4)
                PrefetchAhead(record, 512);
            const Mat<L> m = BlendBones<L, kBones>(bones, record);
            // Stores run front to back, and every 16-byte store of a 12-byte channel is followed by
            // a channel that overwrites its last 4 bytes (a copy block is at least 8 bytes).
            L::Store(out, TransformXYZ<L, true>(m, in));
            if constexpr (kNormals)
                L::Store(out + 12, TransformXYZ<L, false>(m, in + 12));
            std::memcpy(out + kCopyOffset, in + kCopyOffset, kCopyBytes);
            if constexpr (kTangents)
            {
                L::Store(out + kTangentOffset, TransformXYZ<L, false>(m, in + kTangentOffset));
                // Puts the source's fourth tangent float back over lane 3 of the store above.
                std::memcpy(out + kTangentOffset + 12, in + kTangentOffset + 12, 4);
            }
        }
    }

    // Expands to one assignment per copy index, so an entry's position in the row equals the
    // number of 4-byte words its kernel copies.
    template<class L, int kGroup, size_t... kCopy>
    void FillBatchGroup(BatchVertexKernel (&row)[kBatchCopyIndexCount], std::index_sequence<kCopy...>)
    {
        ((row[kCopy] = &BatchVertices<L, kGroup, static_cast<int>(kCopy)>), ...);
    }

    // The first index stands for position only, with normals, then with normals and tangents; the
    // second for 8 or 16 copied bytes. SelectSkinKernel computes the same indices, so both must
    // change together.
    template<class L, int kBones>
    void FillSkinBoneSlot(SkinKernel (&slot)[kSkinChannelSets][kSkinCopySizes])
    {
        slot[0][0] = &SkinVertices<L, kBones, false, false, 8>;
        slot[0][1] = &SkinVertices<L, kBones, false, false, 16>;
        slot[1][0] = &SkinVertices<L, kBones, true, false, 8>;
        slot[1][1] = &SkinVertices<L, kBones, true, false, 16>;
        slot[2][0] = &SkinVertices<L, kBones, true, true, 8>;
        slot[2][1] = &SkinVertices<L, kBones, true, true, 16>;
    }

    // The set keeps the name pointer itself, so the string must outlive the set; a literal does.
    template<class L>
    MathKernelSet MakeKernelSet(const char* name)
    {
        // Value-initialised, so a table entry that is not filled below stays null.
        MathKernelSet set {};
        set.name = name;
        set.copyMatrix4x4 = &CopyMatrix<L>;
        set.copyMatrix4x4Transposed = &CopyMatrixTransposed<L>;
        set.mulMatrix4x4 = &MulMatrix<L>;
        set.mulMatrix4x4Array = &MulMatrixArray<L>;
        set.composeMatrix4x4Array = &ComposeMatrixArray<L>;
        const auto copyIndices = std::make_index_sequence<kBatchCopyIndexCount>();
        FillBatchGroup<L, kBatchGroupPosition>(set.batchVertex.kernels[0], copyIndices);
        FillBatchGroup<L, kBatchGroupPositionNormal>(set.batchVertex.kernels[1], copyIndices);
        FillBatchGroup<L, kBatchGroupPositionNormalTangent>(set.batchVertex.kernels[2], copyIndices);
        // Slots 0, 1 and 2 stand for 1, 2 and 4 bones, not for the bone count itself.
        FillSkinBoneSlot<L, 1>(set.skin.kernels[0]);
        FillSkinBoneSlot<L, 2>(set.skin.kernels[1]);
        FillSkinBoneSlot<L, 4>(set.skin.kernels[2]);
        return set;
    }
}
