// Compiled with -mavx2: the 128-bit kernels gain VEX encoding and loads folded into broadcasts,
// and the two operations that do most arithmetic per byte (the matrix product and the bone blend)
// work on two columns per 256-bit register. Products and sums stay separately rounded.
#include "math/KernelBodies.h"
#include "math/KernelsX86.h"
#include "math/LanesSSE.h"
#include <immintrin.h>

namespace
{
    // Redeclaring the two flags hides those of SSELanes, which switches MulMatrixRaw and
    // BlendBones to the wide functions here; the remaining lane operations are inherited.
    struct AVX2Lanes : SSELanes
    {
        static constexpr bool kWideMatrixProduct = true;
        static constexpr bool kWideBlend = true;

        static __m256 LoadColumnPair(const float* p) { return _mm256_loadu_ps(p); }

        static void MulMatrix(const float* lhs, const float* rhs, float* out)
        {
            const __m128 l0 = _mm_loadu_ps(lhs), l1 = _mm_loadu_ps(lhs + 4);
            const __m128 l2 = _mm_loadu_ps(lhs + 8), l3 = _mm_loadu_ps(lhs + 12);
            // Each lhs column is repeated in both halves, so one register operation works on two
            // result columns at once.
            const __m256 a0 = _mm256_set_m128(l0, l0), a1 = _mm256_set_m128(l1, l1);
            const __m256 a2 = _mm256_set_m128(l2, l2), a3 = _mm256_set_m128(l3, l3);
            __m256 r[2];
            for (int pair = 0; pair < 2; ++pair)
            {
                const __m256 b = LoadColumnPair(rhs + pair * 8);
                // The permute acts within each 128-bit half: 0x00 repeats lane 0 of both rhs
                // columns, 0x55 lane 1, 0xAA lane 2 and 0xFF lane 3.
                __m256 sum = _mm256_mul_ps(a0, _mm256_permute_ps(b, 0x00));
                sum = _mm256_add_ps(sum, _mm256_mul_ps(a1, _mm256_permute_ps(b, 0x55)));
                sum = _mm256_add_ps(sum, _mm256_mul_ps(a2, _mm256_permute_ps(b, 0xAA)));
                r[pair] = _mm256_add_ps(sum, _mm256_mul_ps(a3, _mm256_permute_ps(b, 0xFF)));
            }
            // Stored only after both rhs pairs have been read, so out may be lhs or rhs.
            _mm256_storeu_ps(out, r[0]);
            _mm256_storeu_ps(out + 8, r[1]);
        }

        // Applies the weights in slot order like the narrow blend, but holds columns 0 and 1 in
        // c01 and columns 2 and 3 in c23.
        template<int kBones>
        static void BlendWide(const Matrix4x4f* bones, const float* weights, const int32_t* indices, __m128 out[4])
        {
            const float* m0 = bones[indices[0]].m_Data;
            const __m256 w0 = _mm256_set1_ps(weights[0]);
            __m256 c01 = _mm256_mul_ps(LoadColumnPair(m0), w0);
            __m256 c23 = _mm256_mul_ps(LoadColumnPair(m0 + 8), w0);
            for (int k = 1; k < kBones; ++k)
            {
                const float* mk = bones[indices[k]].m_Data;
                const __m256 w = _mm256_set1_ps(weights[k]);
                c01 = _mm256_add_ps(c01, _mm256_mul_ps(LoadColumnPair(mk), w));
                c23 = _mm256_add_ps(c23, _mm256_mul_ps(LoadColumnPair(mk + 8), w));
            }
            // The cast takes the low half, the even column, without an instruction; the extract
            // fetches the high half, the odd one.
            out[0] = _mm256_castps256_ps128(c01);
            out[1] = _mm256_extractf128_ps(c01, 1);
            out[2] = _mm256_castps256_ps128(c23);
            out[3] = _mm256_extractf128_ps(c23, 1);
        }
    };
}

const MathKernelSet& GetAVX2Kernels()
{
    static const MathKernelSet set = kernel_bodies::MakeKernelSet<AVX2Lanes>("avx2");
    return set;
}
