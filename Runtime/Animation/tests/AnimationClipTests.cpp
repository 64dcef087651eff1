/*
 * Writes animation clips to memory, reads them back as new clips and compares the two, mostly for
 * rotation curves in compressed form. Each test fills a clip through the Add helpers, passes it
 * through Write and Read, and then looks at the curves and at the captured log. Two tests change
 * single fields in the written bytes first, so they depend on the exact layout of the record. The
 * fixture keeps every clip it hands out and destroys them all in TearDown.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <gtest/gtest.h>

namespace
{
    // A clip of the object model, destroyed with the fixture.
    class AnimationClipTest : public testing::Test
    {
    protected:
        void TearDown() override
        {
            for (AnimationClip* clip : clips)
                Object::DestroyAndUnregister(clip);
        }

        // The fixture owns the clip, so a test may hold the reference until it ends but must not
        // destroy the clip itself.
        AnimationClip& NewClip(const char* name)
        {
            AnimationClip* clip = ProduceTyped<AnimationClip>();
            clip->SetName(name);
            clips.push_back(clip);
            return *clip;
        }

        // A failed ASSERT in here ends only this helper; the calling test goes on with whatever
        // bytes were written.
        static void Write(AnimationClip& clip, dynamic_array<uint8_t>& bytes)
        {
            MemoryCacheWriter writer(bytes);
            BinaryWriteTransfer transfer;
            transfer.SetupWrite(writer);
            clip.VirtualRedirectTransfer(transfer);
            ASSERT_TRUE(transfer.CompleteWriting());
        }

        // Starts from a nameless clip, so a name seen later must have come from the bytes. It
        // leaves the bytes as they are and makes a new clip per call, so one buffer can be read
        // repeatedly. The check on EndRead applies to every test, including those with altered
        // bytes: a wrong count or flag must not change how much of the record is consumed.
        AnimationClip& Read(dynamic_array<uint8_t>& bytes)
        {
            AnimationClip& clip = NewClip("");
            MemoryCacheReader reader(bytes);
            BinaryReadTransfer transfer;
            transfer.SetupRead(reader, 0, bytes.size());
            clip.VirtualRedirectTransfer(transfer);
            EXPECT_EQ(transfer.EndRead(), bytes.size()) << "every field is read, and no more";
            clip.AwakeAfterLoad(kAwakeDidLoadFromDisk);
            return clip;
        }

        std::vector<AnimationClip*> clips;
    };

    // A turn by angle about the y axis, built from the half angle: for angle 1 the value is about
    // (0, 0.479, 0, 0.878). The slopes are per-component rates of change and needn't have unit
    // length.
    Keyframe<Quaternionf> RotationKey(float time, float angle, const Quaternionf& inSlope, const Quaternionf& outSlope)
    {
        Keyframe<Quaternionf> key(time, Quaternionf(0.0F, std::sin(angle / 2), 0.0F, std::cos(angle / 2)));
        key.inSlope = inSlope;
        key.outSlope = outSlope;
        return key;
    }

    void AddRotationCurve(AnimationClip& clip, const std::string& path, std::vector<Keyframe<Quaternionf>> keys)
    {
        QuaternionCurve& record = clip.GetRotationCurves().emplace_back();
        record.path = path;
        record.curve.Assign(keys.data(), keys.data() + keys.size());
    }

    // The second key at 2 s lies later than any rotation key in these tests, so this curve decides
    // the length of the first test's clip. Its values are all different, so a misaligned read
    // shows.
    void AddPositionCurve(AnimationClip& clip, const std::string& path)
    {
        Vector3Curve& record = clip.GetPositionCurves().emplace_back();
        record.path = path;
        record.curve.AddKey(Keyframe<Vector3f>(0.0F, Vector3f(1.0F, 2.0F, 3.0F)));
        record.curve.AddKey(Keyframe<Vector3f>(2.0F, Vector3f(4.0F, 5.0F, 6.0F)));
    }
} // namespace

TEST_F(AnimationClipTest, CompressedRotationCurvesComeBackWithinTheirQuantisation)
{
    const Quaternionf zero(0.0F, 0.0F, 0.0F, 0.0F);
    // With the zero slopes the components span -0.3 to 0.8. That is the range of 1.1 from which
    // the slope tolerance below is worked out, so the two must change together.
    const Quaternionf turning(0.0F, 0.8F, 0.0F, -0.3F);
    AnimationClip& written = NewClip("walk");
    // The middle key has different in and out slopes, so both halves are packed.
    AddRotationCurve(written, "hips/spine",
                     { RotationKey(0.0F, 0.0F, zero, zero), RotationKey(0.5F, 1.0F, turning, zero),
                       RotationKey(1.25F, 2.0F, zero, turning) });
    // The two modes differ, so exchanging them on the way would be noticed.
    written.GetRotationCurves()[0].curve.SetPreInfinity(kWrapRepeat);
    written.GetRotationCurves()[0].curve.SetPostInfinity(kWrapPingPong);
    // A second curve, with a single key, checks that one packed record ends where the next begins
    // and covers a curve without any segment.
    AddRotationCurve(written, "hips", { RotationKey(0.25F, 0.5F, turning, turning) });
    AddPositionCurve(written, "hips");
    written.SetCompressed(true);
    dynamic_array<uint8_t> bytes;
    Write(written, bytes);

    AnimationClip& read = Read(bytes);
    EXPECT_TRUE(read.IsCompressed());
    ASSERT_EQ(read.GetRotationCurves().size(), 2U);
    ASSERT_EQ(read.GetPositionCurves().size(), 1U) << "the fields after the packed curves line up";
    EXPECT_EQ(read.GetPositionCurves()[0].curve.GetKey(1).value, Vector3f(4.0F, 5.0F, 6.0F));
    // Slopes take 6 bits over their range of 1.1: one step is 1.1 / 63.
    const float slopeStep = 1.1F / 63.0F;
    for (size_t c = 0; c < 2; ++c)
    {
        const AnimationCurveQuat& before = written.GetRotationCurves()[c].curve;
        const AnimationCurveQuat& after = read.GetRotationCurves()[c].curve;
        EXPECT_EQ(read.GetRotationCurves()[c].path, written.GetRotationCurves()[c].path);
        EXPECT_EQ(after.GetPreInfinity(), before.GetPreInfinity());
        EXPECT_EQ(after.GetPostInfinity(), before.GetPostInfinity());
        // Stops the test on a mismatch, because the loop below indexes both curves with the same
        // k.
        ASSERT_EQ(after.GetKeyCount(), before.GetKeyCount());
        for (int k = 0; k < before.GetKeyCount(); ++k)
        {
            // All key times here are whole hundredths of a second, such as 125 for 1.25 s, so
            // storing them in hundredths loses nothing and the tolerance can be this tight.
            EXPECT_NEAR(after.GetKey(k).time, before.GetKey(k).time, 1e-6) << c << " key " << k;
            for (int i = 0; i < 4; ++i)
            {
                // Components are compared one by one, so a quaternion that came back negated would
                // fail although it is the same rotation.
                EXPECT_NEAR(after.GetKey(k).value.GetPtr()[i], before.GetKey(k).value.GetPtr()[i], 2e-3);
                EXPECT_NEAR(after.GetKey(k).inSlope.GetPtr()[i], before.GetKey(k).inSlope.GetPtr()[i], slopeStep);
                EXPECT_NEAR(after.GetKey(k).outSlope.GetPtr()[i], before.GetKey(k).outSlope.GetPtr()[i], slopeStep);
            }
        }
    }
    // The last rotation key is at 1.25 s; the 2 s come from the position curve.
    EXPECT_NEAR(read.GetLength(), 2.0F, 1e-6);
}

TEST_F(AnimationClipTest, NegativeKeyTimesWarnOncePerWriteAndComeBackShifted)
{
    const Quaternionf zero(0.0F, 0.0F, 0.0F, 0.0F);
    AnimationClip& written = NewClip("early");
    AddRotationCurve(written, "a", { RotationKey(-0.5F, 0.0F, zero, zero), RotationKey(0.5F, 1.0F, zero, zero) });
    AddRotationCurve(written, "b", { RotationKey(-1.0F, 0.0F, zero, zero) });
    written.SetCompressed(true);
    dynamic_array<uint8_t> bytes;
    LogCapture log;
    Write(written, bytes);
    // Must hold before the next line reads the first entry.
    ASSERT_EQ(log.Count(), 1U);
    EXPECT_EQ(log.Entries()[0].message,
              "Animation Clip early contains negative time keys. This may cause your animation to look wrong, as "
              "negative time keys are not supported in compressed animation clips!");
    AnimationClip& read = Read(bytes);
    ASSERT_EQ(read.GetRotationCurves().size(), 2U);
    EXPECT_NEAR(read.GetRotationCurves()[0].curve.GetKey(0).time, 0.0F, 1e-6);
    EXPECT_NEAR(read.GetRotationCurves()[0].curve.GetKey(1).time, 1.0F, 1e-6);
}

TEST_F(AnimationClipTest, TheCompressedFlagChoosesWhichRotationListIsRead)
{
    const Quaternionf zero(0.0F, 0.0F, 0.0F, 0.0F);
    AnimationClip& plain = NewClip("plain");
    AddRotationCurve(plain, "a", { RotationKey(0.0F, 0.5F, zero, zero) });
    AddPositionCurve(plain, "a");
    dynamic_array<uint8_t> bytes;
    Write(plain, bytes);
    EXPECT_EQ(Read(bytes).GetRotationCurves().size(), 1U);
    // "m_Compressed" follows the name ("plain", padded to 8 bytes, after its count).
    ASSERT_EQ(bytes[12], 0);
    // Four bytes of count and eight of padded name put the flag at offset 12. Only the flag
    // changes: the record still holds its one plain curve and no packed one, so the clip reads
    // back without rotations. The position curve arrives all the same, because the plain list is
    // still read past when it isn't used.
    bytes[12] = 1;
    AnimationClip& flipped = Read(bytes);
    EXPECT_TRUE(flipped.GetRotationCurves().empty()) << "the plain list of a compressed clip is ignored";
    EXPECT_EQ(flipped.GetPositionCurves().size(), 1U);
}

TEST_F(AnimationClipTest, DamagedPackedCurvesAreRefusedAndLeaveTheRestOfTheClip)
{
    const Quaternionf zero(0.0F, 0.0F, 0.0F, 0.0F);
    // The lengths of this name and of the path "abc" enter the offset worked out below; changing
    // either to another padded size moves the count.
    AnimationClip& written = NewClip("damaged");
    AddRotationCurve(written, "abc", { RotationKey(0.0F, 0.5F, zero, zero), RotationKey(1.0F, 0.7F, zero, zero) });
    AddPositionCurve(written, "abc");
    written.SetCompressed(true);
    dynamic_array<uint8_t> pristine;
    Write(written, pristine);
    // Offsets inside the record: the name (4 + 8), the flag (4), the empty plain list (4), the
    // compressed count (4), the path (4 + 4), then the times' item count.
    const size_t timesCount = 12 + 4 + 4 + 4 + 8;
    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Each case changes only the stored count and leaves the packed bytes alone: once just above
    // the two values, once far beyond what the data can hold, and once below.
    const Case cases[] = {
        { "more times than values", timesCount, 3 },
        { "more times than their bytes hold", timesCount, 1000000 },
        { "fewer times than values", timesCount, 1 },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> bytes;
        // Every case damages its own copy, so the changes don't add up.
        AppendBytes(bytes, pristine.data(), pristine.size());
        uint32_t stored;
        std::memcpy(&stored, &bytes[c.offset], 4);
        ASSERT_EQ(stored, 2U) << "the times' count is where the test expects it";
        std::memcpy(&bytes[c.offset], &c.value, 4);
        // Created anew per case, so the count below covers this read only.
        LogCapture log;
        AnimationClip& read = Read(bytes);
        ASSERT_EQ(log.Count(), 1U) << c.what;
        EXPECT_EQ(log.Entries()[0].message,
                  "Animation Clip damaged has a damaged compressed rotation curve at 'abc'; it is left empty.");
        // The refused curve keeps its record and loses only its keys, and the curves stored after
        // it are still read.
        ASSERT_EQ(read.GetRotationCurves().size(), 1U) << c.what;
        EXPECT_EQ(read.GetRotationCurves()[0].curve.GetKeyCount(), 0) << c.what;
        EXPECT_EQ(read.GetPositionCurves().size(), 1U) << c.what;
    }
}
