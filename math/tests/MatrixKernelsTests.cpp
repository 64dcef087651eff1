/*
 * Checks the matrix product, copy and array kernels of each kernel path against RefMul, a plain
 * reference product, on inputs from fixed seeds. A tolerance check decides whether values are
 * right. A byte comparison decides whether aliasing an output with an input changes any bit. The
 * tests share the kernels pointer of the parameterised fixture and otherwise stand alone.
 */
#include "KernelTestSupport.h"
#include "math/MatrixKernels.h"

using MatrixKernelTest = KernelPathTest;
INSTANTIATE_FOR_EVERY_KERNEL_PATH(MatrixKernelTest);

TEST_P(MatrixKernelTest, ProductMatchesReferenceForGeneralMatricesAndAnyAliasing)
{
    TestRandom random(1);
    for (int trial = 0; trial < 20; ++trial)
    {
        // A general lhs: its bottom row is not 0, 0, 0, 1.
        const Matrix4x4f a = random.Matrix();
        const Matrix4x4f b = random.Matrix();
        const RefMat expected = RefMul(RefMat::From(a), RefMat::From(b));
        Matrix4x4f separate, intoLhs = a, intoRhs = b;
        // The separate output comes first and serves as the yardstick for both aliased calls.
        kernels->mulMatrix4x4(&a, &b, &separate);
        kernels->mulMatrix4x4(&intoLhs, &b, &intoLhs);
        kernels->mulMatrix4x4(&a, &intoRhs, &intoRhs);
        ExpectMatrixNear(expected, separate, 64.0);
        // Bytes are compared here, not values within a tolerance, so aliasing may not even change
        // the rounding.
        EXPECT_EQ(0, std::memcmp(&separate, &intoLhs, sizeof(separate)));
        EXPECT_EQ(0, std::memcmp(&separate, &intoRhs, sizeof(separate)));

        Matrix4x4f square = a;
        // With one object as both inputs and output, storing a result before every operand is
        // loaded would corrupt the rest of the product.
        kernels->mulMatrix4x4(&square, &square, &square);
        ExpectMatrixNear(RefMul(RefMat::From(a), RefMat::From(a)), square, 64.0);
    }
}

TEST_P(MatrixKernelTest, IdentityOnEitherSideReturnsTheOtherOperand)
{
    TestRandom random(2);
    const Matrix4x4f m = random.Matrix();
    Matrix4x4f left, right;
    kernels->mulMatrix4x4(&Matrix4x4f::identity, &m, &left);
    kernels->mulMatrix4x4(&m, &Matrix4x4f::identity, &right);
    // Multiplying by 1 and adding zeros rounds nothing, so the operand must come back bit for bit.
    EXPECT_EQ(0, std::memcmp(&m, &left, sizeof(m)));
    EXPECT_EQ(0, std::memcmp(&m, &right, sizeof(m)));
}

TEST_P(MatrixKernelTest, CopiesPlainAndTransposedAlsoInPlace)
{
    TestRandom random(3);
    Matrix4x4f m = random.Matrix();
    // Known values at 12, 13 and 14 make the index mapping r * 4 + c to c * 4 + r visible: 12 is r
    // = 3, c = 0 and moves to 0 * 4 + 3 = 3.
    m.m_Data[12] = 12.0F;
    m.m_Data[13] = 13.0F;
    m.m_Data[14] = 14.0F;
    Matrix4x4f copy, transposed;
    kernels->copyMatrix4x4(&m, &copy);
    EXPECT_EQ(0, std::memcmp(&m, &copy, sizeof(m)));
    kernels->copyMatrix4x4Transposed(&m, &transposed);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m_Data[r * 4 + c], transposed.m_Data[c * 4 + r]);
    EXPECT_EQ(12.0F, transposed.m_Data[3]);
    EXPECT_EQ(13.0F, transposed.m_Data[7]);
    EXPECT_EQ(14.0F, transposed.m_Data[11]);
    // In place, an element must be loaded before its mirror image is stored over it. The source is
    // lost here, so the result is compared with the transpose made earlier.
    kernels->copyMatrix4x4Transposed(&m, &m);
    EXPECT_EQ(0, std::memcmp(&m, &transposed, sizeof(m)));
}

// Matrix arrays at the very end of their heap blocks, 4-byte aligned only.
struct MatrixArray
{
    ExactBuffer buffer;
    MatrixArray(int count, size_t offset) : buffer(count * sizeof(Matrix4x4f), offset) {}
    // Views the buffer's bytes in place, so the pointer lives only as long as this object.
    Matrix4x4f* data() { return reinterpret_cast<Matrix4x4f*>(buffer.data()); }
};

TEST_P(MatrixKernelTest, ArrayProductsMatchReferenceAndWriteOnlyTheirCount)
{
    TestRandom random(4);
    const Matrix4x4f base = random.Matrix(-2.0F, 2.0F);
    // Count 0 must touch nothing, 7 leaves a remainder for batches of 2 or 4, and 64 is a long
    // even run.
    for (int count : { 0, 1, 2, 7, 64 })
    {
        for (size_t offset : { 0, 4 })
        {
            MatrixArray a(count, offset), b(count, offset), product(count, offset), composed(count, offset);
            for (int i = 0; i < count; ++i)
            {
                a.data()[i] = random.Matrix(-2.0F, 2.0F);
                b.data()[i] = random.Matrix(-2.0F, 2.0F);
            }
            kernels->mulMatrix4x4Array(a.data(), b.data(), product.data(), count);
            kernels->composeMatrix4x4Array(&base, a.data(), b.data(), composed.data(), count);
            for (int i = 0; i < count; ++i)
            {
                const RefMat ab = RefMul(RefMat::From(a.data()[i]), RefMat::From(b.data()[i]));
                ExpectMatrixNear(ab, product.data()[i], 16.0);
                // The composed matrix goes through two multiplications, so it gets a wider
                // tolerance than the plain product.
                ExpectMatrixNear(RefMul(RefMat::From(base), ab), composed.data()[i], 128.0);
            }
            // Writing into b itself gives the same matrices as a separate output, and into a too.
            kernels->composeMatrix4x4Array(&base, a.data(), b.data(), b.data(), count);
            // The call above replaced b, so from here on b holds base * a * b. Both products below
            // read that same new b, which keeps their comparison valid.
            EXPECT_EQ(0, std::memcmp(composed.data(), b.data(), count * sizeof(Matrix4x4f)));
            MatrixArray separate(count, offset);
            kernels->mulMatrix4x4Array(a.data(), b.data(), separate.data(), count);
            kernels->mulMatrix4x4Array(a.data(), b.data(), a.data(), count);
            EXPECT_EQ(0, std::memcmp(separate.data(), a.data(), count * sizeof(Matrix4x4f)));
        }
    }
}

TEST_P(MatrixKernelTest, CountZeroWritesNothing)
{
    Matrix4x4f out;
    // A recognisable fill makes a stray write show up in the byte comparison below.
    std::memset(out.m_Data, 0x5A, sizeof(out.m_Data));
    const Matrix4x4f untouched = out;
    kernels->mulMatrix4x4Array(&Matrix4x4f::identity, &Matrix4x4f::identity, &out, 0);
    kernels->composeMatrix4x4Array(&Matrix4x4f::identity, &Matrix4x4f::identity, &Matrix4x4f::identity, &out, 0);
    EXPECT_EQ(0, std::memcmp(&out, &untouched, sizeof(out)));
}
