/*
 * Implements the lane policy with plain arrays of four floats and builds the "portable" set from
 * it, needing no vector intrinsics.
 */
#include "math/KernelBodies.h"

namespace
{
    struct PortableLanes
    {
        struct V
        {
            float f[4];
        };
        static constexpr bool kWideMatrixProduct = false;
        static constexpr bool kWideBlend = false;

        static V Splat(float s) { return { { s, s, s, s } }; }
        static V Broadcast(const void* p)
        {
            float s;
            // Vertex data comes as bytes of any alignment, so the float is copied out, not read
            // through a cast pointer.
            std::memcpy(&s, p, sizeof(s));
            return Splat(s);
        }
        static V Load(const void* p)
        {
            V v;
            std::memcpy(v.f, p, sizeof(v.f));
            return v;
        }
        static void Store(void* p, const V& v) { std::memcpy(p, v.f, sizeof(v.f)); }
        // Writes 12 bytes, leaving whatever follows the last channel untouched.
        static void Store3(void* p, const V& v) { std::memcpy(p, v.f, 3 * sizeof(float)); }
        static V Mul(const V& a, const V& b)
        {
            return { { a.f[0] * b.f[0], a.f[1] * b.f[1], a.f[2] * b.f[2], a.f[3] * b.f[3] } };
        }
        static V Add(const V& a, const V& b)
        {
            return { { a.f[0] + b.f[0], a.f[1] + b.f[1], a.f[2] + b.f[2], a.f[3] + b.f[3] } };
        }
        template<int kLane>
        static V SplatLane(const V& v)
        {
            return Splat(v.f[kLane]);
        }
        static void Transpose(V& a, V& b, V& c, V& d)
        {
            // The references are both input and output, so the rows are copied first. b.f[0] takes
            // the old a.f[1]; without the copy, later reads would meet lanes already replaced.
            const V in[4] = { a, b, c, d };
            V* out[4] = { &a, &b, &c, &d };
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    out[i]->f[j] = in[j].f[i];
        }
    };
}

const MathKernelSet& GetPortableKernels()
{
    static const MathKernelSet set = kernel_bodies::MakeKernelSet<PortableLanes>("portable");
    return set;
}
