#pragma once
#include "math/BatchVertexKernels.h"
#include "math/SkinKernels.h"

// One implementation of every kernel for one instruction set. The engine runs the fastest path
// the processor supports; the others stay reachable so that they can be checked against each other.
struct MathKernelSet
{
    const char* name;
    void (*copyMatrix4x4)(const Matrix4x4f* src, Matrix4x4f* dst);
    void (*copyMatrix4x4Transposed)(const Matrix4x4f* src, Matrix4x4f* dst);
    void (*mulMatrix4x4)(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out);
    void (*mulMatrix4x4Array)(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
    void (*composeMatrix4x4Array)(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                  int count);
    BatchVertexKernelTable batchVertex;
    SkinKernelTable skin;
};

// Plain C++ for any processor.
const MathKernelSet& GetPortableKernels();
// "portable", "sse2" or "avx2"; null when the path is not built or the processor cannot run it.
const MathKernelSet* FindKernelPath(const char* name);
// The path the engine uses.
const MathKernelSet& GetActiveKernels();
