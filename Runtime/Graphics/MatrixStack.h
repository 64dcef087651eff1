#pragma once
#include "math/Matrix4x4.h"

// Saves and restores a device matrix around immediate drawing: Push (current value) ... Pop gives the
// saved value back on top. At most 15 values can be saved; overflow and underflow are logged and
// change nothing.
class MatrixStack
{
public:
    static const int kSlots = 16;

    MatrixStack() { Reset(); }
    // Depth 1, the identity on top.
    void Reset();
    void Push(const Matrix4x4f& matrix);
    void Pop();
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kSlots];
    int m_Depth;
};
