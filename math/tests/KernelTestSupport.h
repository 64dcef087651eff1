#pragma once
// Shared by the kernel tests: every kernel path as a test parameter, buffers that end exactly at
// the end of their heap block (so the sanitizer catches any overread or overwrite), and a plain
// double-precision reference of the formulas.
#include "math/KernelPaths.h"
#include "math/Matrix4x4.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

class KernelPathTest : public ::testing::TestWithParam<const char*>
{
protected:
    const MathKernelSet* kernels = nullptr;

    void SetUp() override
    {
        kernels = FindKernelPath(GetParam());
        if (kernels == nullptr)
            GTEST_SKIP() << "this processor cannot run the " << GetParam() << " kernels";
    }
};

#define INSTANTIATE_FOR_EVERY_KERNEL_PATH(suite)                                          \
    INSTANTIATE_TEST_SUITE_P(Paths, suite, ::testing::Values("portable", "sse2", "avx2"), \
                             [](const ::testing::TestParamInfo<const char*>& info) {      \
                                 return std::string(info.param);                          \
                             })

// size bytes starting offset bytes into a heap block that ends right after them.
class ExactBuffer
{
public:
    ExactBuffer(size_t size, size_t offset) : m_Block(new uint8_t[offset + size]), m_Size(size), m_Offset(offset)
    {
        std::memset(m_Block.get(), 0xCD, offset + size);
    }
    uint8_t* data() { return m_Block.get() + m_Offset; }
    uint8_t* end() { return data() + m_Size; }
    size_t size() const { return m_Size; }

private:
    std::unique_ptr<uint8_t[]> m_Block;
    size_t m_Size, m_Offset;
};

struct RefVec3
{
    double x, y, z;
};

// Column-major like Matrix4x4f.
struct RefMat
{
    double m[16];

    static RefMat From(const Matrix4x4f& f)
    {
        RefMat r;
        for (int i = 0; i < 16; ++i)
            r.m[i] = f.m_Data[i];
        return r;
    }
    RefVec3 Transform(const float* v, double w) const
    {
        return { m[0] * v[0] + m[4] * v[1] + m[8] * v[2] + m[12] * w,
                 m[1] * v[0] + m[5] * v[1] + m[9] * v[2] + m[13] * w,
                 m[2] * v[0] + m[6] * v[1] + m[10] * v[2] + m[14] * w };
    }
};

inline RefMat RefMul(const RefMat& a, const RefMat& b)
{
    RefMat r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row + k * 4] * b.m[k + column * 4];
            r.m[row + column * 4] = sum;
        }
    return r;
}

// Single-precision results of sums of a few products of values up to about 10: within 1e-5
// relative to the magnitude of the terms, which is far below any real fault.
constexpr double kKernelTolerance = 1e-5;

inline void ExpectNear3(const RefVec3& expected, const uint8_t* actualBytes, double scale, const char* what)
{
    float actual[3];
    std::memcpy(actual, actualBytes, sizeof(actual));
    const double tolerance = kKernelTolerance * scale;
    EXPECT_NEAR(expected.x, actual[0], tolerance) << what << ".x";
    EXPECT_NEAR(expected.y, actual[1], tolerance) << what << ".y";
    EXPECT_NEAR(expected.z, actual[2], tolerance) << what << ".z";
}

inline void ExpectMatrixNear(const RefMat& expected, const Matrix4x4f& actual, double scale)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m[i], actual.m_Data[i], kKernelTolerance * scale) << "element " << i;
}

class TestRandom
{
public:
    explicit TestRandom(uint32_t seed) : m_Engine(seed) {}
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Engine); }
    int Index(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_Engine); }
    Matrix4x4f Matrix(float lo = -4.0F, float hi = 4.0F)
    {
        Matrix4x4f m;
        for (float& v : m.m_Data)
            v = Range(lo, hi);
        return m;
    }
    void FillFloats(uint8_t* bytes, size_t count, float lo = -5.0F, float hi = 5.0F)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const float v = Range(lo, hi);
            std::memcpy(bytes + i * 4, &v, 4);
        }
    }

private:
    std::mt19937 m_Engine;
};

inline float ReadFloat(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
