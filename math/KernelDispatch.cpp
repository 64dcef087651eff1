/*
 * Chooses one kernel set for the processor on first use and sends the matrix, batch and skinning
 * entry points through it. On x86 the choice is AVX2 when the processor reports it and SSE2
 * otherwise; elsewhere it is the portable set. FindKernelPath bypasses that choice and looks a set
 * up by name.
 */
#include "math/BatchVertexKernels.h"
#include "math/KernelPaths.h"
#include "math/MatrixKernels.h"
#include "math/SkinKernels.h"
#include <cstring>
#if ZIRUZ_KERNELS_X86
#include "math/KernelsX86.h"
#endif

namespace
{
    bool ProcessorRunsAVX2()
    {
#if ZIRUZ_KERNELS_X86
        // Needed when a static initialiser asks for a kernel before the runtime's own processor
        // detection has run.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }

    const MathKernelSet& SelectKernels()
    {
#if ZIRUZ_KERNELS_X86
        if (ProcessorRunsAVX2())
            return GetAVX2Kernels();
        return GetSSE2Kernels();
#else
        return GetPortableKernels();
#endif
    }
}

const MathKernelSet* FindKernelPath(const char* name)
{
    if (std::strcmp(name, "portable") == 0)
        return &GetPortableKernels();
#if ZIRUZ_KERNELS_X86
    if (std::strcmp(name, "sse2") == 0)
        return &GetSSE2Kernels();
    // The processor test comes first because even building the AVX2 set runs code compiled for
    // AVX2.
    if (std::strcmp(name, "avx2") == 0 && ProcessorRunsAVX2())
        return &GetAVX2Kernels();
#endif
    return nullptr;
}

const MathKernelSet& GetActiveKernels()
{
    // Selection runs once, and initialisation of a local static is thread-safe; later calls only
    // return the reference.
    static const MathKernelSet& set = SelectKernels();
    return set;
}

void CopyMatrix4x4(const Matrix4x4f* src, Matrix4x4f* dst) { GetActiveKernels().copyMatrix4x4(src, dst); }

void CopyMatrix4x4Transposed(const Matrix4x4f* src, Matrix4x4f* dst)
{
    GetActiveKernels().copyMatrix4x4Transposed(src, dst);
}

void MulMatrix4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out)
{
    GetActiveKernels().mulMatrix4x4(lhs, rhs, out);
}

void MulMatrix4x4Array(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    GetActiveKernels().mulMatrix4x4Array(a, b, out, count);
}

void ComposeMatrix4x4Array(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    GetActiveKernels().composeMatrix4x4Array(base, a, b, out, count);
}

const BatchVertexKernelTable& GetBatchVertexKernelTable() { return GetActiveKernels().batchVertex; }

SkinKernel SelectSkinKernel(const SkinKernelTable& table, int bonesPerVertex, bool skinNormals, bool skinTangents,
                            int copyBytes)
{
    // Four bones with normals, no tangents and 16 copied bytes give kernels[2][1][1]. Three bones
    // map to -1 and so to null.
    const int boneSlot = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1;
    const int copySlot = copyBytes == 8 ? 0 : copyBytes == 16 ? 1 : -1;
    // The table has no row for tangents without normals, so that request also yields null.
    if (boneSlot < 0 || copySlot < 0 || (skinTangents && !skinNormals))
        return nullptr;
    const int channels = skinTangents ? 2 : skinNormals ? 1 : 0;
    return table.kernels[boneSlot][channels][copySlot];
}

SkinKernel GetSkinKernel(int bonesPerVertex, bool skinNormals, bool skinTangents, int copyBytes)
{
    return SelectSkinKernel(GetActiveKernels().skin, bonesPerVertex, skinNormals, skinTangents, copyBytes);
}
