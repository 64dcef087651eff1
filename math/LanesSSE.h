#pragma once
// The 128-bit lane policy, for the SSE2 path and as the base of the AVX2 one. It lives in an
// unnamed namespace on purpose: each instruction set's file compiles its own copy.
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace
{
    struct SSELanes
    {
        using V = __m128;
        static constexpr bool kWideMatrixProduct = false;
        static constexpr bool kWideBlend = false;

        static V Splat(float s) { return _mm_set1_ps(s); }
        static V Broadcast(const void* p)
        {
            float s;
            std::memcpy(&s, p, sizeof(s));
            return _mm_set1_ps(s);
        }
        static V Load(const void* p) { return _mm_loadu_ps(static_cast<const float*>(p)); }
        static void Store(void* p, V v) { _mm_storeu_ps(static_cast<float*>(p), v); }
        static void Store3(void* p, V v)
        {
            _mm_storel_epi64(static_cast<__m128i*>(p), _mm_castps_si128(v));
            const float z = _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2)));
            std::memcpy(static_cast<uint8_t*>(p) + 8, &z, sizeof(z));
        }
        static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
        static V Add(V a, V b) { return _mm_add_ps(a, b); }
        template<int kLane>
        static V SplatLane(V v)
        {
            return _mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
        }
        static void Transpose(V& a, V& b, V& c, V& d) { _MM_TRANSPOSE4_PS(a, b, c, d); }
    };
}
