/*
 * Compares the batch vertex kernels with a double-precision reference on each kernel path the
 * processor can run. A SourceLayout yields the channel offsets, BatchRun allocates buffers of
 * exactly the bytes needed, and RunAndCheck fills the source, runs the kernel chosen by group and
 * copy index, and checks each output vertex. Both the kernel call and the checks take their source
 * offsets from the layout, so its arithmetic has to match the vertex format the kernels read. The
 * last test calls the default kernel table directly with a hand-made vertex.
 */
#include "KernelTestSupport.h"
#include "math/BatchVertexKernels.h"

namespace
{
    // Where the channels sit in one source vertex: position, normal (groups 1 and 2), gap, copy block,
    // gap, tangent (group 2), trailing bytes.
    struct SourceLayout
    {
        // copyIndex counts 4-byte words, whereas the gaps and trailing are in bytes.
        int group, copyIndex;
        int gapBeforeCopy, gapBeforeTangent, trailing;

        // Relies on the group values rising as channels are added, so the tangent group has a
        // normal too.
        bool HasNormal() const { return group >= kBatchGroupPositionNormal; }
        bool HasTangent() const { return group == kBatchGroupPositionNormalTangent; }
        int CopyOffset() const { return (HasNormal() ? 24 : 12) + gapBeforeCopy; }
        int TangentOffset() const { return CopyOffset() + copyIndex * 4 + gapBeforeTangent; }
        // Layout { tangent group, 5, 4, 12, 8 }: copy block at 28, tangent at 28 + 20 + 12 = 60,
        // used bytes 76, stride 84.
        int UsedBytes() const { return HasTangent() ? TangentOffset() + 16 : CopyOffset() + copyIndex * 4; }
        int Stride() const { return UsedBytes() + trailing; }
    };

    struct BatchRun
    {
        // The source stops at the last vertex's used bytes instead of a full stride, so a kernel
        // that reads the trailing bytes of the last vertex leaves the heap block. Count 0 is
        // handled apart because the formula would give minus the trailing bytes, which wraps to a
        // huge size.
        ExactBuffer source, output;
        BatchRun(const SourceLayout& layout, int count, size_t offset)
            : source(count == 0 ? 0 : (count - 1) * layout.Stride() + layout.UsedBytes(), offset),
              output(count * GetBatchVertexOutputStride(layout.group, layout.copyIndex), offset)
        {
        }
    };

    void RunAndCheck(const MathKernelSet& kernels, const SourceLayout& layout, int count, size_t offset)
    {
        SCOPED_TRACE(testing::Message() << "group " << layout.group << " copy " << layout.copyIndex * 4
                                        << " bytes, stride " << layout.Stride() << ", count " << count << ", offset "
                                        << offset);
        // The seed depends on group, copy size and count, so a failing case gets the same data
        // again, and both offsets are tested with equal values.
        TestRandom random(static_cast<uint32_t>(layout.group * 100 + layout.copyIndex * 10 + count));
        BatchRun run(layout, count, offset);
        // Gaps and trailing bytes are filled as well, so a kernel that reads from the wrong place
        // picks up plausible but wrong numbers. The special values below have to be written after
        // this fill.
        random.FillFloats(run.source.data(), run.source.size() / 4);
        // Handedness signs of both kinds, and a NaN pattern in the copy block.
        for (int i = 0; i < count; ++i)
        {
            uint8_t* vertex = run.source.data() + i * layout.Stride();
            if (layout.HasTangent())
            {
                const float w = i % 2 ? -1.0F : 1.0F;
                std::memcpy(vertex + layout.TangentOffset() + 12, &w, 4);
            }
            if (layout.copyIndex > 0)
            {
                // A different payload per vertex shows copies taken from the wrong vertex, and the
                // byte comparison below notices if the bits are changed on the way.
                const uint32_t nanPattern = 0x7FC01234u + i;
                std::memcpy(vertex + layout.CopyOffset(), &nanPattern, 4);
            }
        }
        Matrix4x4f matrix = random.Matrix(-3.0F, 3.0F);
        const RefMat reference = RefMat::From(matrix);

        const BatchVertexKernel kernel = kernels.batchVertex.kernels[layout.group][layout.copyIndex];
        uint8_t* src = run.source.data();
        // The copy and tangent pointers address the first vertex, and groups without a tangent
        // pass null. With count 0 start and end coincide, so nothing may be written.
        kernel(src, src + count * layout.Stride(), src + layout.CopyOffset(), matrix, run.output.data(),
               layout.Stride(), layout.HasTangent() ? src + layout.TangentOffset() : nullptr);

        const int outStride = GetBatchVertexOutputStride(layout.group, layout.copyIndex);
        // Output is packed without the source gaps: with a tangent and copyIndex 5 the copy block
        // is at 24, the tangent at 44 and the stride is 60.
        const int outCopy = layout.HasNormal() ? 24 : 12;
        const int outTangent = outCopy + layout.copyIndex * 4;
        for (int i = 0; i < count; ++i)
        {
            const uint8_t* in = src + i * layout.Stride();
            const uint8_t* out = run.output.data() + i * outStride;
            float v[4];
            std::memcpy(v, in, 12);
            // A w of 1 adds the translation for positions; normals and tangents use 0 and skip it.
            // Inputs up to 5 and matrix elements up to 3 bound a result by 3 * 15 + 3 = 48, hence
            // the scale of 50.
            ExpectNear3(reference.Transform(v, 1.0), out, 50.0, "position");
            if (layout.HasNormal())
            {
                std::memcpy(v, in + 12, 12);
                ExpectNear3(reference.Transform(v, 0.0), out + 12, 50.0, "normal");
            }
            EXPECT_EQ(0, std::memcmp(in + layout.CopyOffset(), out + outCopy, layout.copyIndex * 4)) << "copy block";
            if (layout.HasTangent())
            {
                std::memcpy(v, in + layout.TangentOffset(), 16);
                ExpectNear3(reference.Transform(v, 0.0), out + outTangent, 50.0, "tangent");
                // The handedness sign must pass through untransformed, so its bytes are compared
                // exactly.
                EXPECT_EQ(0, std::memcmp(in + layout.TangentOffset() + 12, out + outTangent + 12, 4)) << "tangent w";
            }
        }
    }
}

using BatchVertexKernelTest = KernelPathTest;
INSTANTIATE_FOR_EVERY_KERNEL_PATH(BatchVertexKernelTest);

TEST_P(BatchVertexKernelTest, EveryEntryMatchesReferenceAndStaysInsideItsRanges)
{
    for (int group = 0; group < kBatchGroupCount; ++group)
        for (int copyIndex = 0; copyIndex < kBatchCopyIndexCount; ++copyIndex)
            for (int count : { 0, 1, 2, 17 })
                for (size_t offset : { 0, 4 })
                    RunAndCheck(*kernels, { group, copyIndex, 0, 0, 0 }, count, offset);
}

TEST_P(BatchVertexKernelTest, ReadsEveryStrideStepOfWiderSources)
{
    const SourceLayout layouts[] = {
        { kBatchGroupPositionNormal, 2, 0, 0, 24 }, // 56-byte source, 32-byte output
        { kBatchGroupPosition, 0, 0, 0, 4 },
        { kBatchGroupPosition, 3, 8, 0, 0 }, // copy block after other channels
        { kBatchGroupPositionNormalTangent, 5, 4, 12, 8 },
        { kBatchGroupPositionNormalTangent, 0, 0, 4, 0 },
    };
    for (const SourceLayout& layout : layouts)
        for (size_t offset : { 0, 4 })
            RunAndCheck(*kernels, layout, 9, offset);
}

TEST_P(BatchVertexKernelTest, TableOutputStridesFollowTheChannels)
{
    // RunAndCheck takes its output stride from the function tested here, so these handwritten
    // values check it independently: 12, 24 or 40 bytes plus 4 per copy step.
    const int expected[3][6] = { { 12, 16, 20, 24, 28, 32 }, { 24, 28, 32, 36, 40, 44 }, { 40, 44, 48, 52, 56, 60 } };
    for (int group = 0; group < 3; ++group)
        for (int k = 0; k < 6; ++k)
        {
            EXPECT_EQ(expected[group][k], GetBatchVertexOutputStride(group, k));
            EXPECT_NE(nullptr, kernels->batchVertex.kernels[group][k]);
        }
}

TEST(BatchVertexKernels, ScalesNormalsWithoutRenormalising)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0F, 1.0F, 0.5F));
    const float source[6] = { 1, 1, 1, 0.6F, 0.8F, 0 };
    float out[6];
    // One vertex of 24 bytes with no copy block and no tangent, so both of those pointers can be
    // null.
    GetBatchVertexKernelTable().kernels[kBatchGroupPositionNormal][0](source, source + 6, nullptr, scale, out, 24,
                                                                      nullptr);
    EXPECT_FLOAT_EQ(2.0F, out[0]);
    EXPECT_FLOAT_EQ(0.5F, out[2]);
    // The normal's x is just 0.6 * 2; renormalising would have given about 0.83.
    EXPECT_FLOAT_EQ(1.2F, out[3]);
    EXPECT_FLOAT_EQ(0.8F, out[4]);
}
