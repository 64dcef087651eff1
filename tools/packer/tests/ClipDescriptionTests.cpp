/*
 * Checks the packing of animation clips and of single curves by reading the packed bytes back with
 * the engine's own classes. A JSON description goes through PackClipDescription or
 * PackCurveDescription, the bytes are loaded into an AnimationClip or AnimationCurveFloat, and the
 * tests compare keys, slopes, wrap modes and events with the description. Faulty descriptions must
 * be refused with an exact message that names the place. The clip tests share kWalk, which they
 * copy before changing it.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "tools/packer/ClipDescription.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/tests/PackedObjectReader.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    typedef ObjectPtr<AnimationClip> ClipPtr;

    // Packs the description, reads the result into a new clip and then wakes it as after a load
    // from disk, so the tests look at a clip that has been through both steps.
    ClipPtr PackAndReadClip(const nlohmann::json& description)
    {
        ClipPtr clip = PackAndReadObject<AnimationClip>(&PackClipDescription, description);
        clip->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        return clip;
    }

    // Holds one curve each for position, rotation, scale and a float, in the order the tests index
    // them; the compressed test replaces the keys of curves[2], the scale curve. The hips move
    // from x 0 to 1 in 0.5 seconds, which is slope 2, so at time 0.2 x is 0.4. The scale curve
    // leaves out "path", and the events are listed with the later one first.
    const nlohmann::json kWalk = nlohmann::json::parse(R"({
        "name": "Walk", "sampleRate": 30, "wrapMode": 2,
        "curves": [
            { "path": "hips", "class": "Transform", "property": "m_LocalPosition",
              "keys": [[0, [0, 1, 0], [2, 0, 0], [2, 0, 0]], [0.5, [1, 1, 0], [2, 0, 0], [2, 0, 0]]] },
            { "path": "hips/spine", "class": "Transform", "property": "m_LocalRotation",
              "keys": [[0, [0, 0, 0, 1]], [1, [0, 0.70710678, 0, 0.70710678]]] },
            { "class": "Transform", "property": "m_LocalScale", "keys": [[0, [1, 1, 1]], [0.25, [2, 2, 2]]] },
            { "path": "lamp", "class": "Light", "property": "m_Intensity",
              "keys": [[0, 1, 0, 4], [0.75, 4, 4, 0]] }
        ],
        "events": [
            { "time": 0.5, "functionName": "Land", "data": "right", "floatParameter": 1.5, "intParameter": 2,
              "messageOptions": 1 },
            { "time": 0.25, "functionName": "Lift" }
        ]
    })");
} // namespace

// The kinds of curve come back in separate lists, so each list must have exactly one entry before
// its element 0 is looked at. ASSERT stops the test there, where going on would index an empty
// list.
TEST(ClipDescription, CurvesOfEveryKindAndEventsLoadBackFromThePackedClip)
{
    ClipPtr clip = PackAndReadClip(kWalk);
    EXPECT_EQ(clip->GetName(), "Walk");
    EXPECT_EQ(clip->GetSampleRate(), 30.0F);
    EXPECT_EQ(clip->GetWrapMode(), kWrapRepeat);
    ASSERT_EQ(clip->GetPositionCurves().size(), 1U);
    ASSERT_EQ(clip->GetRotationCurves().size(), 1U);
    ASSERT_EQ(clip->GetScaleCurves().size(), 1U);
    ASSERT_EQ(clip->GetFloatCurves().size(), 1U);
    EXPECT_EQ(clip->GetPositionCurves()[0].path, "hips");
    EXPECT_EQ(clip->GetRotationCurves()[0].path, "hips/spine");
    // A curve with no "path" comes back with an empty one.
    EXPECT_EQ(clip->GetScaleCurves()[0].path, "");
    // Slopes given as the straight line's make a straight line between the keys.
    EXPECT_NEAR(clip->GetPositionCurves()[0].curve.EvaluateClamp(0.2F).x, 0.4F, 1e-6);
    EXPECT_EQ(clip->GetPositionCurves()[0].curve.GetKey(1).value, Vector3f(1.0F, 1.0F, 0.0F));
    // Without compression the value returns exactly, so equality is enough here; the compressed
    // clip below needs a tolerance.
    EXPECT_EQ(clip->GetRotationCurves()[0].curve.GetKey(1).value.y, 0.70710678F);
    EXPECT_EQ(clip->GetScaleCurves()[0].curve.GetKey(1).value, Vector3f(2.0F, 2.0F, 2.0F));
    const FloatCurve& light = clip->GetFloatCurves()[0];
    EXPECT_EQ(light.classID, kLightClassID);
    EXPECT_EQ(light.attribute, "m_Intensity");
    EXPECT_EQ(light.path, "lamp");
    // The key [0, 1, 0, 4] is time, value, inSlope, outSlope. The slope 4 is that of the line to
    // the next key: from 1 to 4 in 0.75 seconds.
    EXPECT_EQ(light.curve.GetKey(0).outSlope, 4.0F);
    EXPECT_EQ(light.curve.GetKey(1).inSlope, 4.0F);
    float start, stop;
    // The range spans all the curves together: the hips end at 0.5 and the lamp at 0.75, but the
    // spine's last key at 1 sets the stop.
    clip->GetRange(start, stop);
    EXPECT_EQ(start, 0.0F);
    EXPECT_EQ(stop, 1.0F);
    // Events come back in time order whatever order the description gave.
    ASSERT_EQ(clip->GetEvents().size(), 2U);
    EXPECT_EQ(clip->GetEvents()[0].functionName, "Lift");
    const AnimationEvent& land = clip->GetEvents()[1];
    EXPECT_EQ(land.time, 0.5F);
    EXPECT_EQ(land.functionName, "Land");
    EXPECT_EQ(land.data, "right");
    EXPECT_EQ(land.floatParameter, 1.5F);
    EXPECT_EQ(land.intParameter, 2);
    EXPECT_EQ(land.messageOptions, 1);
}

TEST(ClipDescription, KeysWithoutSlopesGetSmoothOnesAndCompressedClipsUnpack)
{
    // A copy, as kWalk is shared with the other tests and must stay as it is.
    nlohmann::json description = kWalk;
    description["compressed"] = true;
    // Three keys on a line: the middle key's smooth slope follows the line.
    description["curves"][2]["keys"] = nlohmann::json::parse("[[0, [1, 1, 1]], [0.5, [2, 2, 2]], [1, [3, 3, 3]]]");
    ClipPtr clip = PackAndReadClip(description);
    EXPECT_TRUE(clip->IsCompressed());
    // The keys rise from 1 to 3 over one second, so the line has slope 2 on every axis, and both
    // slopes of the middle key must be that.
    EXPECT_NEAR(clip->GetScaleCurves()[0].curve.GetKey(1).inSlope.x, 2.0F, 1e-6);
    EXPECT_NEAR(clip->GetScaleCurves()[0].curve.GetKey(1).outSlope.x, 2.0F, 1e-6);
    ASSERT_EQ(clip->GetRotationCurves().size(), 1U);
    const AnimationCurveQuat& rotation = clip->GetRotationCurves()[0].curve;
    // Compression must keep the number of keys, not only the shape, since the next lines index key
    // 1.
    ASSERT_EQ(rotation.GetKeyCount(), 2);
    EXPECT_NEAR(rotation.GetKey(1).time, 1.0F, 1e-6);
    // The tolerance is wider than the 1e-6 used for times and slopes, because a compressed
    // rotation comes back only approximately.
    EXPECT_NEAR(rotation.GetKey(1).value.y, 0.70710678F, 2e-3);
}

// The whole message is compared, unlike a search for a part of it, so a change of wording in the
// packer has to be made here too. Places are counted from 0, as in "curve 0: key 1" for the second
// key of the first curve.
TEST(ClipDescription, FaultsAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* clip;
        const char* message;
    };
    // Several cases sit just past a limit: two keys at the same time 0 are refused since each must
    // be later than the one before; a rotation with three numbers lacks its fourth; 1e39 is a
    // valid double but beyond the largest float, about 3.4e38; 2147483648 is one more than a
    // signed 32-bit integer holds. AnimationClip is a class the packer knows how to make, but not
    // a component a curve can animate.
    const Case cases[] = {
        { R"({"speed": 1})", "unknown key 'speed' in the clip" },
        { R"({"sampleRate": 0})", "\"sampleRate\" must be a positive number" },
        { R"({"wrapMode": 3})", "\"wrapMode\" must be 0, 1, 2, 4 or 8" },
        { R"({"compressed": 1})", "\"compressed\" must be true or false" },
        { R"({"curves": {}})", "\"curves\" must be an array" },
        { R"({"curves": [{"class": "Transform", "property": "m_LocalPosition"}]})",
          "curve 0: needs a \"class\", a \"property\" and \"keys\", and a text \"path\"" },
        { R"({"curves": [{"class": "Transform", "property": "x", "keys": [[0, 1]], "ease": 1}]})",
          "curve 0: unknown key 'ease'" },
        { R"({"curves": [{"class": "AnimationClip", "property": "x", "keys": [[0, 1]]}]})",
          "curve 0: 'AnimationClip' is not a component class" },
        { R"({"curves": [{"class": "Light", "property": "m_Intensity", "keys": []}]})",
          "curve 0: \"keys\" must be a non-empty array" },
        { R"({"curves": [{"class": "Light", "property": "m_Intensity", "keys": [[0, 1], [0, 2]]}]})",
          "curve 0: key 1 must be [time, value] or [time, value, inSlope, outSlope], with numbers, later than "
          "the key before" },
        { R"({"curves": [{"class": "Transform", "property": "m_LocalRotation", "keys": [[0, [0, 0, 1]]]}]})",
          "curve 0: key 0 must be [time, value] or [time, value, inSlope, outSlope], with arrays of 4 numbers, "
          "later than the key before" },
        { R"({"curves": [{"class": "Light", "property": "m_Intensity", "keys": [[0, 1e39]]}]})",
          "curve 0: key 0 must be [time, value] or [time, value, inSlope, outSlope], with numbers, later than "
          "the key before" },
        { R"({"events": [{"functionName": "Step"}]})",
          "event 0: needs a \"time\" and a \"functionName\"; \"data\" is a text, \"floatParameter\" a number, "
          "\"intParameter\" and \"messageOptions\" 32-bit integers" },
        { R"({"events": [{"time": 0, "functionName": "Step", "intParameter": 2147483648}]})",
          "event 0: needs a \"time\" and a \"functionName\"; \"data\" is a text, \"floatParameter\" a number, "
          "\"intParameter\" and \"messageOptions\" 32-bit integers" },
        { R"({"events": [{"time": 0, "functionName": "Step", "sender": 1}]})", "event 0: unknown key 'sender'" },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> packed;
        std::string error;
        EXPECT_FALSE(PackClipDescription(nlohmann::json::parse(c.clip), packed, error)) << c.clip;
        EXPECT_EQ(error, c.message) << c.clip;
    }
}

TEST(ClipDescription, SceneObjectsTakeAClipOnlyForTheClipClass)
{
    PackedFile file;
    std::string error;
    // Object 1 is valid and object 2 is not, so the refusal must come from the second one. The
    // message names it by its id 2 and its class, not by its index 1.
    const nlohmann::json scene = { { "objects",
                                     { { { "id", 1 }, { "class", "AnimationClip" }, { "clip", kWalk } },
                                       { { "id", 2 }, { "class", "Mesh" }, { "clip", kWalk } } } } };
    EXPECT_FALSE(PackSceneDescription(scene, file, error));
    EXPECT_EQ(error, "object 2 (Mesh): \"clip\" describes an AnimationClip object, in place of its \"fields\"");
    nlohmann::json valid = scene;
    // erase takes the array index, so 1 removes the Mesh, whose id is 2, and leaves the valid clip
    // object.
    valid["objects"].erase(1);
    ASSERT_TRUE(PackSceneDescription(valid, file, error)) << error;
    // The same PackedFile was handed to the refused call above, so the count also shows that
    // nothing of that attempt is left in it.
    ASSERT_EQ(file.objects.size(), 1U);
    EXPECT_EQ(file.objects[0].classID, kAnimationClipClassID);
}

namespace
{
    // The curve as the engine's own read transfer takes back what the packer wrote.
    AnimationCurveFloat ReadBackCurve(const std::vector<uint8_t>& bytes)
    {
        // The reader works on a dynamic_array, so the bytes are copied over from the vector first.
        // The new size is left uninitialized, as the copy fills all of it.
        dynamic_array<uint8_t> buffer;
        EXPECT_TRUE(buffer.resize_uninitialized(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer;
        transfer.SetupRead(reader, 0, buffer.size());
        AnimationCurveFloat curve;
        curve.Transfer(transfer);
        // The read has to end exactly at the buffer's end: bytes left over, or a read past them,
        // would mean that the packer and the engine disagree on the layout.
        EXPECT_EQ(transfer.EndRead(), buffer.size());
        return curve;
    }
} // namespace

TEST(CurveDescription, AScriptFieldCurveReadsBackWithItsKeysAndWrapModes)
{
    struct Case
    {
        // Null is a different input from "{}": it reaches the packer as a null pointer, while "{}"
        // is a description with no keys.
        const char* curve; // null for a field left out
        int keyCount;
        int preWrapMode;
        int postWrapMode;
    };
    // Both kinds of empty input give a curve without keys, and a wrap mode left out becomes
    // kWrapClampForever. The number 4 reads back as kWrapPingPong, 2 as kWrapRepeat and 1 as
    // kWrapClampForever, which is also the default. The two-key case climbs from 1 to 3 in one
    // second, slope 2; the three-key case has slope 1. The check at the end picks the slope by the
    // number of keys, so a new case with keys has to fit that rule.
    const Case cases[] = {
        { nullptr, 0, kWrapClampForever, kWrapClampForever },
        { R"({})", 0, kWrapClampForever, kWrapClampForever },
        { R"({"keys": [[0, 1, 0, 2], [1, 3, 2, 0]], "preWrapMode": 4})", 2, kWrapPingPong, kWrapClampForever },
        { R"({"keys": [[0, 0], [1, 1], [2, 2]], "preWrapMode": 1, "postWrapMode": 2})", 3, kWrapClampForever,
          kWrapRepeat },
    };
    for (const Case& c : cases)
    {
        const nlohmann::json description = c.curve != nullptr ? nlohmann::json::parse(c.curve) : nlohmann::json();
        // A marker byte stands in front, to show that the packer appends to the vector and does
        // not clear it.
        std::vector<uint8_t> packed = { 0xAB };
        std::string error;
        ASSERT_TRUE(PackCurveDescription(c.curve != nullptr ? &description : nullptr, packed, error)) << error;
        EXPECT_EQ(packed.front(), 0xAB) << "appends to what is there";
        // The marker must go before the read, which starts at byte 0 and would otherwise take it
        // for the curve's first byte.
        packed.erase(packed.begin());
        const AnimationCurveFloat curve = ReadBackCurve(packed);
        const std::string where = c.curve != nullptr ? c.curve : "left out";
        EXPECT_EQ(curve.GetKeyCount(), c.keyCount) << where;
        EXPECT_EQ(curve.GetPreInfinity(), c.preWrapMode) << where;
        EXPECT_EQ(curve.GetPostInfinity(), c.postWrapMode) << where;
        // Every case's keys lie on or leave along a line of slope 1 or 2 through the first key.
        for (int k = 0; k < curve.GetKeyCount(); ++k)
            EXPECT_NEAR(curve.GetKey(k).value - curve.GetKey(0).value,
                        curve.GetKey(k).time * (c.keyCount == 2 ? 2.0F : 1.0F), 1e-6)
                << where << " key " << k;
    }
}

TEST(CurveDescription, FaultsAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* curve;
        const char* message;
    };
    // An empty "keys" array is refused, although leaving "keys" out altogether is accepted and
    // gives an empty curve. The keys at times 1 and 0 fail at key 1, the first one that is not
    // later than its neighbour. The wrap modes are tried with 3, which lies between accepted
    // values, and with -1, below them all.
    const Case cases[] = {
        { R"([[0, 1]])", "a curve must be an object" },
        { R"({"keys": [[0, 1]], "wrap": 2})", "unknown key 'wrap' in the curve" },
        { R"({"keys": []})", "curve: \"keys\" must be a non-empty array" },
        { R"({"keys": [[1, 1], [0, 2]]})",
          "curve: key 1 must be [time, value] or [time, value, inSlope, outSlope], with numbers, later than the "
          "key before" },
        { R"({"keys": [[0, 1]], "preWrapMode": 3})", "\"preWrapMode\" must be 0, 1, 2, 4 or 8" },
        { R"({"keys": [[0, 1]], "postWrapMode": -1})", "\"postWrapMode\" must be 0, 1, 2, 4 or 8" },
    };
    for (const Case& c : cases)
    {
        // The description must outlive the call, which takes a pointer to it.
        const nlohmann::json description = nlohmann::json::parse(c.curve);
        std::vector<uint8_t> packed;
        std::string error;
        EXPECT_FALSE(PackCurveDescription(&description, packed, error)) << c.curve;
        EXPECT_EQ(error, c.message) << c.curve;
    }
}
