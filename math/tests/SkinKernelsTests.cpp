/*
 * Runs skinning kernels over packed vertices and compares each output vertex with a reference that
 * blends the bone matrices first and then transforms. A SkinCase fixes the channels, the bone
 * count and the byte layout, and a SkinRun holds the four buffers for it. FillRandom must fill the
 * run before the kernel is called, and ExpectMatchesReference then reads the same inputs again.
 * Smaller tests pin weights, exact copies, empty ranges and the kernel selection with hand-worked
 * values.
 */
#include "KernelTestSupport.h"
#include "math/SkinKernels.h"

namespace
{
    struct SkinCase
    {
        // The packed order is position, normal if present, the copied block, then tangent if
        // present. The offsets below are in bytes and must agree with the stride that
        // GetSkinVertexStride gives.
        int bones;
        bool normals, tangents;
        int copyBytes;

        int Stride() const { return GetSkinVertexStride(normals, tangents, copyBytes); }
        // One bone needs only a 4-byte index. Otherwise each bone takes 4 bytes of weight and 4 of
        // index, so two bones need 16 bytes and four need 32.
        int RecordSize() const { return bones == 1 ? 4 : bones * 8; }
        int CopyOffset() const { return normals ? 24 : 12; }
        int TangentOffset() const { return CopyOffset() + copyBytes; }
    };

    // Reads influence record i as (index, weight) pairs.
    void ReadInfluence(const SkinCase& c, const uint8_t* records, int i, int32_t* indices, float* weights)
    {
        const uint8_t* record = records + i * c.RecordSize();
        if (c.bones == 1)
        {
            // A single-bone record has no weight to read, so the weight is set to 1 here.
            std::memcpy(indices, record, 4);
            weights[0] = 1.0F;
            return;
        }
        // All weights come before all indices: with two bones, bytes 0 to 7 are weights and 8 to
        // 15 are indices.
        std::memcpy(weights, record, 4 * c.bones);
        std::memcpy(indices, record + 4 * c.bones, 4 * c.bones);
    }

    RefMat BlendReference(const SkinCase& c, const Matrix4x4f* bones, const uint8_t* records, int i)
    {
        int32_t indices[4];
        float weights[4];
        ReadInfluence(c, records, i, indices, weights);
        // The weights are used without dividing by their sum, so a sum of 1.4 scales the result by
        // 1.4. Only the first c.bones entries of the two arrays are set.
        RefMat blend {};
        for (int k = 0; k < c.bones; ++k)
            for (int e = 0; e < 16; ++e)
                blend.m[e] += static_cast<double>(weights[k]) * bones[indices[k]].m_Data[e];
        return blend;
    }

    struct SkinRun
    {
        // c and count must stay declared before the buffers: members are initialised in
        // declaration order, and the buffer sizes are computed from these two.
        SkinCase c;
        int count;
        ExactBuffer bones, source, influences, output;

        SkinRun(const SkinCase& inCase, int inCount, int boneCount, size_t offset)
            : c(inCase), count(inCount), bones(boneCount * sizeof(Matrix4x4f), offset),
              source(count * c.Stride(), offset), influences(count * c.RecordSize(), offset),
              output(count * c.Stride(), offset)
        {
        }
        Matrix4x4f* BoneData() { return reinterpret_cast<Matrix4x4f*>(bones.data()); }
        void Run(SkinKernel kernel)
        {
            // The kernel gets no count; the end of the source range tells it where to stop. For
            // count 0 both source pointers are equal.
            kernel(BoneData(), source.data(), source.data() + count * c.Stride(), influences.data(), output.data());
        }
    };

    void FillRandom(SkinRun& run, int boneCount, TestRandom& random)
    {
        for (int b = 0; b < boneCount; ++b)
            run.BoneData()[b] = random.Matrix(-2.0F, 2.0F);
        // The whole source is filled first, since the loop below overwrites single fields of it.
        random.FillFloats(run.source.data(), run.source.size() / 4);
        for (int i = 0; i < run.count; ++i)
        {
            uint8_t* record = run.influences.data() + i * run.c.RecordSize();
            int32_t indices[4];
            float weights[4];
            for (int k = 0; k < run.c.bones; ++k)
            {
                // Bones may repeat within a record, and the weights are drawn independently, so
                // they need not add up to 1.
                indices[k] = random.Index(boneCount);
                weights[k] = random.Range(0.0F, 1.0F);
            }
            if (run.c.bones == 1)
            {
                std::memcpy(record, indices, 4);
                continue;
            }
            std::memcpy(record, weights, 4 * run.c.bones);
            std::memcpy(record + 4 * run.c.bones, indices, 4 * run.c.bones);
            uint8_t* vertex = run.source.data() + i * run.c.Stride();
            // Read as a float this is a NaN, which arithmetic could alter, so the block has to be
            // moved as raw bits. Subtracting i gives each vertex its own pattern and exposes a
            // copy from the wrong vertex.
            const uint32_t nanPattern = 0xFFC0BEEFu - i;
            std::memcpy(vertex + run.c.CopyOffset(), &nanPattern, 4);
            if (run.c.tangents)
            {
                // The sign alternates between neighbours, so a w taken from the next vertex is
                // noticed.
                const float w = i % 2 ? -1.0F : 1.0F;
                std::memcpy(vertex + run.c.TangentOffset() + 12, &w, 4);
            }
        }
    }

    void ExpectMatchesReference(SkinRun& run)
    {
        const SkinCase& c = run.c;
        for (int i = 0; i < run.count; ++i)
        {
            const RefMat blend = BlendReference(c, run.BoneData(), run.influences.data(), i);
            const uint8_t* in = run.source.data() + i * c.Stride();
            const uint8_t* out = run.output.data() + i * c.Stride();
            float v[3];
            std::memcpy(v, in, 12);
            // The second argument is the w of the vector: 1 lets the bone's translation move the
            // position, while 0 keeps it out of normals and tangents.
            ExpectNear3(blend.Transform(v, 1.0), out, 40.0, "position");
            if (c.normals)
            {
                std::memcpy(v, in + 12, 12);
                ExpectNear3(blend.Transform(v, 0.0), out + 12, 40.0, "normal");
            }
            // Bytes are compared because a NaN never equals itself as a float.
            EXPECT_EQ(0, std::memcmp(in + c.CopyOffset(), out + c.CopyOffset(), c.copyBytes)) << "copy block of " << i;
            if (c.tangents)
            {
                std::memcpy(v, in + c.TangentOffset(), 12);
                ExpectNear3(blend.Transform(v, 0.0), out + c.TangentOffset(), 40.0, "tangent");
                EXPECT_EQ(0, std::memcmp(in + c.TangentOffset() + 12, out + c.TangentOffset() + 12, 4)) << "tangent w";
            }
        }
    }

    // Three bone counts, three channel sets and two copy sizes give 18 kernels. Tangents appear
    // only together with normals.
    const SkinCase kEveryKernel[] = {
        { 1, false, false, 8 }, { 1, false, false, 16 }, { 1, true, false, 8 },  { 1, true, false, 16 },
        { 1, true, true, 8 },   { 1, true, true, 16 },   { 2, false, false, 8 }, { 2, false, false, 16 },
        { 2, true, false, 8 },  { 2, true, false, 16 },  { 2, true, true, 8 },   { 2, true, true, 16 },
        { 4, false, false, 8 }, { 4, false, false, 16 }, { 4, true, false, 8 },  { 4, true, false, 16 },
        { 4, true, true, 8 },   { 4, true, true, 16 },
    };

    SkinKernel Select(const MathKernelSet& kernels, const SkinCase& c)
    {
        return SelectSkinKernel(kernels.skin, c.bones, c.normals, c.tangents, c.copyBytes);
    }

    // One vertex of the packed layout with every channel set.
    struct OneVertex
    {
        // Twelve floats without padding make 48 bytes, with the normal at 12, uv at 24 and the
        // tangent at 32, as kOneVertexCase expects. The normal has unit length: 0.36 + 0.64 = 1.
        float position[3] = { 1.0F, 2.0F, 3.0F };
        float normal[3] = { 0.0F, 0.6F, 0.8F };
        float uv[2] = { 0.25F, 0.75F };
        float tangent[4] = { 1.0F, 0.0F, 0.0F, -1.0F };
    };
    const SkinCase kOneVertexCase = { 1, true, true, 8 };
}

using SkinKernelTest = KernelPathTest;
INSTANTIATE_FOR_EVERY_KERNEL_PATH(SkinKernelTest);

TEST_P(SkinKernelTest, EveryKernelMatchesReferenceAndStaysInsideItsRanges)
{
    constexpr int kBoneCount = 5;
    for (const SkinCase& c : kEveryKernel)
        for (int count : { 0, 1, 2, 37 })
            for (size_t offset : { 0, 4 })
            {
                SCOPED_TRACE(testing::Message() << c.bones << " bones, stride " << c.Stride() << ", count " << count
                                                << ", offset " << offset);
                // The seed leaves out the offset, so both alignments of a case work on the same
                // data.
                TestRandom random(static_cast<uint32_t>(c.Stride() * 10 + c.bones + count));
                SkinRun run(c, count, kBoneCount, offset);
                FillRandom(run, kBoneCount, random);
                const SkinKernel kernel = Select(*kernels, c);
                // Stops the test before a null kernel could be called.
                ASSERT_NE(nullptr, kernel);
                run.Run(kernel);
                ExpectMatchesReference(run);
            }
}

TEST_P(SkinKernelTest, CountZeroWritesNothing)
{
    uint8_t output[64];
    std::memset(output, 0x77, sizeof(output));
    // Source begin and end are the same pointer, so there is no vertex to process. The one array
    // also stands in for influences and output.
    for (const SkinCase& c : kEveryKernel)
        Select(*kernels, c)(&Matrix4x4f::identity, output, output, output, output);
    for (uint8_t b : output)
        ASSERT_EQ(0x77, b);
}

TEST_P(SkinKernelTest, WeightsAreAppliedAsTheyAre)
{
    Matrix4x4f bones[4];
    bones[0].SetTranslate(Vector3f(10.0F, 0.0F, 0.0F));
    bones[1].SetScale(Vector3f(3.0F, 3.0F, 3.0F));
    bones[2] = bones[0];
    bones[3] = bones[0];
    OneVertex vertex, out;

    // Two bones with weights (1, 0) follow the first bone alone.
    const BoneInfluencePair pair = { 1.0F, 0.0F, 0, 1 };
    // Position x is 1 + 10 = 11, and the zero weight hides the scaling bone. The normal ignores
    // the translation and keeps its 0.8.
    Select(*kernels, { 2, true, true, 8 })(bones, &vertex, &vertex + 1, &pair, &out);
    EXPECT_FLOAT_EQ(11.0F, out.position[0]);
    EXPECT_FLOAT_EQ(0.8F, out.normal[2]);

    // Four equal quarters of one matrix give that matrix's transform.
    const BoneInfluence quarters = { { 0.25F, 0.25F, 0.25F, 0.25F }, { 0, 2, 3, 0 } };
    // Entries 0, 2 and 3 are the same matrix, and four quarters add up to exactly 1.
    Select(*kernels, { 4, true, true, 8 })(bones, &vertex, &vertex + 1, &quarters, &out);
    EXPECT_FLOAT_EQ(11.0F, out.position[0]);
    EXPECT_FLOAT_EQ(2.0F, out.position[1]);

    // One bone ignores weights entirely: the index is the whole record.
    const int32_t scaleBone = 1;
    // Bone 1 scales by 3, so position z goes from 3 to 9.
    Select(*kernels, kOneVertexCase)(bones, &vertex, &vertex + 1, &scaleBone, &out);
    EXPECT_FLOAT_EQ(9.0F, out.position[2]);
    // A bone that scales by 3 triples the normal's length: nothing is renormalised.
    EXPECT_FLOAT_EQ(3.0F, std::sqrt(out.normal[1] * out.normal[1] + out.normal[2] * out.normal[2]));
    // The tangent's w is carried over, not scaled with the other three components.
    EXPECT_EQ(-1.0F, out.tangent[3]);
}

TEST_P(SkinKernelTest, IdentityBoneReproducesTheVertexExactly)
{
    const int32_t bone = 0;
    OneVertex vertex, out;
    // A default OneVertex already equals the input, so out is cleared first. Otherwise a kernel
    // that wrote nothing would pass.
    out = OneVertex { {}, {}, {}, {} };
    Select(*kernels, kOneVertexCase)(&Matrix4x4f::identity, &vertex, &vertex + 1, &bone, &out);
    EXPECT_EQ(0, std::memcmp(&vertex, &out, sizeof(vertex)));
}

TEST(SkinKernels, SelectionRefusesCombinationsWithoutAKernel)
{
    struct Refused
    {
        int bones;
        bool normals, tangents;
        int copyBytes;
    };
    // Each entry breaks one rule: a bone count other than 1, 2 or 4, tangents without normals, or
    // a copy size other than 8 or 16.
    const Refused refused[] = { { 3, true, false, 8 }, { 0, false, false, 8 }, { 8, true, true, 16 },
                                { 2, false, true, 8 }, { 4, true, false, 12 }, { 1, false, false, 0 },
                                { 1, true, true, 20 }, { 2, true, false, 4 } };
    for (const Refused& r : refused)
        EXPECT_EQ(nullptr, GetSkinKernel(r.bones, r.normals, r.tangents, r.copyBytes))
            << r.bones << " bones, copy " << r.copyBytes;
    // One valid combination shows that the selector does not simply refuse everything.
    EXPECT_NE(nullptr, GetSkinKernel(4, true, true, 16));
}
