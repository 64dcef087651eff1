/*
 * Runs TransformVertices and TransformVerticesGeneric over every combination of optional channels
 * and checks each output vertex against a plain double-precision calculation. Source builds the
 * interleaved input and records where each channel lies. The output is expected to have the same
 * packed layout, so ExpectVertex uses the source offsets for both sides.
 */
#include "Runtime/Filters/Mesh/TransformVertices.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

namespace
{
    // Each bit belongs to the offsets entry one above its position, since entry 0 is the position
    // channel: kNormal is entry 1 and kTangent entry 5.
    enum Channel
    {
        kNormal = 1,
        kColor = 2,
        kUV = 4,
        kUV2 = 8,
        kTangent = 16
    };

    // An interleaved source in the mesh channel order, exactly as long as its vertices.
    struct Source
    {
        int channels, stride, count;
        int offsets[6]; // position, normal, colour, uv, uv2, tangent; -1 when absent
        std::unique_ptr<uint8_t[]> bytes;

        Source(int inChannels, int inCount) : channels(inChannels), count(inCount)
        {
            const int sizes[6] = { 12, 12, 4, 8, 8, 16 };
            int offset = 0;
            for (int c = 0; c < 6; ++c)
            {
                // Position has no bit and is always there. With normal and uv (1 + 4 = 5) the
                // offsets become 0, 12, -1, 24, -1, -1 and the stride 32.
                const bool present = c == 0 || (channels & (1 << (c - 1)));
                offsets[c] = present ? offset : -1;
                offset += present ? sizes[c] : 0;
            }
            stride = offset;
            bytes.reset(new uint8_t[stride * count]);
            for (int i = 0; i < stride * count; i += 4)
            {
                // Gives varied values from -2.5 to 3 in steps of 0.25. Colours receive these float
                // bits as well, which is harmless because they are only compared as bytes.
                const float v = static_cast<float>((i * 7919) % 23) * 0.25F - 2.5F;
                std::memcpy(&bytes[i], &v, 4);
            }
        }
        const void* At(int c) const { return offsets[c] < 0 ? nullptr : bytes.get() + offsets[c]; }
        int OutStride() const { return stride; }
    };

    // The packed output of one vertex, computed in double.
    void ExpectVertex(const Source& s, const Matrix4x4f& m, int v, const uint8_t* out)
    {
        const uint8_t* in = s.bytes.get() + v * s.stride;
        // Points get the translation column, directions do not. Normals go through the same 3x3
        // part as tangents and are not renormalised, so the scale stays in the result.
        auto transformed = [&](int offset, bool point, const uint8_t* actual) {
            float x[3], a[3];
            std::memcpy(x, in + offset, 12);
            std::memcpy(a, actual, 12);
            for (int row = 0; row < 3; ++row)
            {
                double e = 0.0;
                for (int k = 0; k < 3; ++k)
                    e += static_cast<double>(m.Get(row, k)) * x[k];
                if (point)
                    e += m.Get(row, 3);
                EXPECT_NEAR(e, a[row], 1e-5 * 20) << "vertex " << v << " channels " << s.channels;
            }
        };
        // Packed in the same channel order, so each channel sits at its source offset.
        transformed(0, true, out);
        if (s.offsets[1] >= 0)
            transformed(s.offsets[1], false, out + s.offsets[1]);
        // Colour and both uv sets must pass through unchanged, bit for bit.
        for (int c = 2; c <= 4; ++c)
        {
            if (s.offsets[c] >= 0)
            {
                EXPECT_EQ(0, std::memcmp(in + s.offsets[c], out + s.offsets[c], c == 2 ? 4 : 8));
            }
        }
        if (s.offsets[5] >= 0)
        {
            // Only the first three floats of a tangent are transformed; the fourth is copied as it
            // is.
            transformed(s.offsets[5], false, out + s.offsets[5]);
            EXPECT_EQ(0, std::memcmp(in + s.offsets[5] + 12, out + s.offsets[5] + 12, 4));
        }
    }
}

TEST(TransformVertices, EveryChannelSetMatchesReferenceOnBothForms)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), EulerToQuaternion(Vector3f(0.3F, 0.2F, 0.1F)), Vector3f(2, 1, 0.5F));
    // Five optional channels make 32 sets. A count of 0 checks no vertex and only exercises the
    // call.
    for (int channels = 0; channels < 32; ++channels)
        for (int count : { 0, 1, 9 })
        {
            const Source s(channels, count);
            for (auto form : { &TransformVertices, &TransformVerticesGeneric })
            {
                std::unique_ptr<uint8_t[]> out(new uint8_t[s.OutStride() * count]);
                form(s.At(0), s.At(1), s.At(2), s.At(3), s.At(4), s.At(5), out.get(), m, count, s.stride);
                for (int v = 0; v < count; ++v)
                    ExpectVertex(s, m, v, out.get() + v * s.OutStride());
            }
        }
}
