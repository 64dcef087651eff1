#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Utilities/LogAssert.h"

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0] = Matrix4x4f::identity;
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth > kSlots - 1)
    {
        ErrorStringAt("Matrix stack full depth reached", "Runtime/Graphics/MatrixStack", __LINE__);
        return;
    }
    ++m_Depth;
    // The slot under the new top: the top again after the matching Pop.
    m_Matrices[m_Depth - 2] = matrix;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorStringAt("Matrix stack empty", "Runtime/Graphics/MatrixStack", __LINE__);
        return;
    }
    --m_Depth;
}
