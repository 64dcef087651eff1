/*
 * Checks the scene packer against the engine's own classes. Valid scenes go through Pack, and
 * ReadBack turns the packed bytes into a live object and writes it again, so a test can look at
 * the getters, the rewritten bytes or both. Faulty scenes go through PackError, whose text must
 * name the fault and usually its place. Objects from ReadBack belong to the caller, who destroys
 * them after the last look. The final test starts one step earlier, with the JSON text itself.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "tools/packer/SceneDescription.h"
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace
{
    // A file that cannot be opened or parsed makes parse throw, so the test fails there instead of
    // going on with an empty scene.
    nlohmann::json LoadFixture(const std::string& name)
    {
        std::ifstream in(std::string(ZIRUZ_PACKER_TEST_DATA) + "/" + name);
        return nlohmann::json::parse(in);
    }

    // A failure is reported with the packer's message but does not stop the test, so callers that
    // index the objects check their number first where it matters.
    PackedFile Pack(const nlohmann::json& scene)
    {
        PackedFile file;
        std::string error;
        EXPECT_TRUE(PackSceneDescription(scene, file, error)) << error;
        return file;
    }

    // Reports a scene that packs against expectation; the error text goes back to the caller for
    // comparison.
    std::string PackError(const nlohmann::json& scene)
    {
        PackedFile file;
        std::string error;
        EXPECT_FALSE(PackSceneDescription(scene, file, error));
        return error;
    }

    // Reads the packed bytes into a new engine object as a file read does, then writes it again.
    Object* ReadBack(const PackedObject& packed, dynamic_array<uint8_t>& rewritten)
    {
        dynamic_array<uint8_t> buffer;
        for (uint8_t byte : packed.data)
            buffer.push_back(byte);
        // The object is created from the packed class ID, so callers may cast the result only to a
        // type that fits that class.
        Object* object = Object::Produce(packed.classID);
        // Created just before the read, so that a complaint from the engine about the bytes is
        // counted.
        LogCapture log;
        ReadObjectFromVector(*object, buffer, kTransferFromFile);
        EXPECT_EQ(log.Count(), 0u);
        WriteObjectToVector(*object, rewritten, kTransferFromFile);
        return object;
    }
}

TEST(ScenePacker, FixturesReadIntoEngineObjectsAndWriteBackTheSameBytes)
{
    FakeFileStore store;
    for (const char* fixture : { "level0.json", "mainData.json" })
    {
        PackedFile file = Pack(LoadFixture(fixture));
        // With no objects the loop below would pass without having checked anything.
        ASSERT_FALSE(file.objects.empty()) << fixture;
        for (const PackedObject& packed : file.objects)
        {
            dynamic_array<uint8_t> rewritten;
            Object* object = ReadBack(packed, rewritten);
            // The comparison below reads as many bytes as were packed from both buffers, so
            // unequal sizes must end the test first.
            ASSERT_EQ(rewritten.size(), packed.data.size()) << fixture << " " << packed.localIdentifier;
            EXPECT_EQ(std::memcmp(rewritten.data(), packed.data.data(), packed.data.size()), 0) << fixture;
            Object::DestroyAndUnregister(object);
        }
    }
    // The fixtures' tag data has reached the static name maps, so they are rebuilt after the
    // objects are destroyed.
    TagManager::RebuildNameMaps();
}

TEST(ScenePacker, FieldsAndReferencesLandInTheObjects)
{
    FakeFileStore store;
    PackedFile file = Pack(LoadFixture("level0.json"));
    // The objects are used by position from here on, up to index 2.
    ASSERT_EQ(file.objects.size(), 3u);
    EXPECT_EQ(file.externals, std::vector<std::string> { "sharedassets0.assets" });
    EXPECT_EQ(file.objects[1].localIdentifier, 2);
    EXPECT_EQ(file.objects[1].classID, 20);

    dynamic_array<uint8_t> rewritten;
    // The casts rely on the order in the fixture: a game object, its camera component, a second
    // game object.
    GameObject* camera = static_cast<GameObject*>(ReadBack(file.objects[0], rewritten));
    EXPECT_EQ(camera->GetName(), "Main Camera");
    EXPECT_EQ(camera->GetLayer(), 8u);
    EXPECT_EQ(camera->GetTag(), 5u);
    ASSERT_EQ(camera->GetComponentCount(), 1);
    EXPECT_EQ(camera->GetComponentClassIDAtIndex(0), kCameraClassID);
    Behaviour* component = static_cast<Behaviour*>(ReadBack(file.objects[1], rewritten));
    EXPECT_EQ(component->GetGameObjectInstanceID(), 2);
    EXPECT_TRUE(component->GetEnabled());
    GameObject* prop = static_cast<GameObject*>(ReadBack(file.objects[2], rewritten));
    EXPECT_EQ(prop->GetName(), "Prop");
    EXPECT_EQ(prop->GetComponentCount(), 0);
    // The list's type is spelled out because the pointers have different types and share only the
    // base class.
    for (Object* object : std::initializer_list<Object*> { camera, component, prop })
        Object::DestroyAndUnregister(object);

    // Reading the tag manager is what fills the static lookups, so they are queried while the
    // object is still alive.
    Object* tags = ReadBack(Pack(LoadFixture("mainData.json")).objects[0], rewritten);
    EXPECT_EQ(TagManager::StringToTag("Pickup"), 20001);
    EXPECT_EQ(TagManager::LayerToString(31), "Overlay");
    Object::DestroyAndUnregister(tags);
    TagManager::RebuildNameMaps();
}

TEST(ScenePacker, OmittedFieldsKeepTheValuesOfAFreshObject)
{
    FakeFileStore store;
    // Wraps one object with identifier 1 in a scene, so that a case needs to state just the class
    // and its fields.
    const auto one = [](const char* className, nlohmann::json fields) {
        return nlohmann::json { { "objects",
                                  { { { "id", 1 }, { "class", className }, { "fields", std::move(fields) } } } } };
    };
    dynamic_array<uint8_t> rewritten;
    // The check gets the object that was read and casts it to its class. It looks at fields the
    // description left out, which must hold a fresh object's values and not zeros.
    struct Case
    {
        const char* className;
        nlohmann::json fields;
        std::function<void(Object&)> check;
    } cases[] = {
        { "PhysicsManager", nlohmann::json::object(),
          [](Object& object) {
              EXPECT_EQ(static_cast<PhysicsManager&>(object).GetGravity(), Vector3f(0.0F, -9.81F, 0.0F));
          } },
        // Within a compound too: only the given component changes.
        { "PhysicsManager",
          { { "m_Gravity", { { "x", 2.5 } } }, { "m_SolverIterationCount", 9 } },
          [](Object& object) {
              // Only x was given. It becomes 2.5, while y stays at -9.81 and z at 0.
              EXPECT_EQ(static_cast<PhysicsManager&>(object).GetGravity(), Vector3f(2.5F, -9.81F, 0.0F));
          } },
        { "AudioManager",
          { { "m_DSPBufferSize", 512 } },
          [](Object& object) {
              // The master volume is the first field and has no getter of its own.
              dynamic_array<uint8_t> bytes;
              // The object is written once more to get at its stored form, whose first four bytes
              // are the volume.
              WriteObjectToVector(object, bytes, kTransferFromFile);
              float volume;
              std::memcpy(&volume, bytes.data(), 4);
              EXPECT_EQ(volume, 1.0F);
              EXPECT_EQ(static_cast<AudioManager&>(object).GetRolloffScale(), 1.0F);
          } },
        { "Transform",
          { { "m_LocalPosition", { { "y", 3 } } } },
          [](Object& object) {
              Transform& transform = static_cast<Transform&>(object);
              // With y alone given, x and z stay 0. A scale of one and the identity rotation
              // matter most here: filled with zeros, the transform would collapse its object to a
              // point.
              EXPECT_EQ(transform.GetLocalPosition(), Vector3f(0.0F, 3.0F, 0.0F));
              EXPECT_EQ(transform.GetLocalScale(), Vector3f::one);
              EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity);
          } },
        // A given array leaves the defaults of the fields after it in place.
        { "Animation",
          { { "m_Animations", { nullptr, nullptr } } },
          [](Object& object) {
              Animation& animation = static_cast<Animation&>(object);
              // The null entries count as clips, so the array has the given length of two. Were
              // the bytes after it misplaced, the two flags below would come out wrong.
              EXPECT_EQ(animation.GetClipCount(), 2);
              EXPECT_TRUE(animation.GetPlayAutomatically());
              EXPECT_TRUE(animation.GetEnabled());
          } },
        { "Camera", nlohmann::json::object(),
          [](Object& object) { EXPECT_TRUE(static_cast<Behaviour&>(object).GetEnabled()); } },
        // Given values still win over the defaults.
        { "Camera",
          { { "m_Enabled", false } },
          [](Object& object) { EXPECT_FALSE(static_cast<Behaviour&>(object).GetEnabled()); } },
    };
    for (const Case& c : cases)
    {
        // The checks run inside lambdas that do not know their case; the trace adds the class and
        // fields to a failure message.
        SCOPED_TRACE(std::string(c.className) + " " + c.fields.dump());
        const PackedFile file = Pack(one(c.className, c.fields));
        ASSERT_EQ(file.objects.size(), 1u);
        Object* object = ReadBack(file.objects[0], rewritten);
        // Equal sizes show that the packer wrote the omitted fields too, not just the given ones.
        EXPECT_EQ(rewritten.size(), file.objects[0].data.size());
        c.check(*object);
        Object::DestroyAndUnregister(object);
    }
}

TEST(ScenePacker, FloatsUpToTheLargestOfTheTypeAreKept)
{
    FakeFileStore store;
    // The JSON value holds a double, which represents the largest float exactly, so the range
    // check must include the limit itself. Exact equality below shows that nothing is rounded on
    // the way.
    const float largest = std::numeric_limits<float>::max();
    nlohmann::json position = { { "x", largest }, { "y", -largest } };
    nlohmann::json scene = {
        { "objects", { { { "id", 1 }, { "class", "Transform" }, { "fields", { { "m_LocalPosition", position } } } } } }
    };
    dynamic_array<uint8_t> rewritten;
    Transform* transform = static_cast<Transform*>(ReadBack(Pack(scene).objects[0], rewritten));
    EXPECT_EQ(transform->GetLocalPosition().x, largest);
    EXPECT_EQ(transform->GetLocalPosition().y, -largest);
    Object::DestroyAndUnregister(transform);
}

TEST(ScenePacker, FloatCurvesTakeTheKeyFormAndOtherCurvesTheirStoredFields)
{
    FakeFileStore store;
    // A quaternion curve is spelled as it is stored, under "m_Curve". The empty slopes leave their
    // components to the defaults, and 0.6 and 0.8 make a unit quaternion, since 0.36 + 0.64 = 1.
    const nlohmann::json rotation = nlohmann::json::parse(R"({"m_Curve": [
        {"time": 0.5, "value": {"x": 0, "y": 0.6, "z": 0, "w": 0.8}, "inSlope": {}, "outSlope": {}}]})");
    // The float curve uses the short form instead: a list of keys with four numbers each, and a
    // wrap mode beside it.
    const nlohmann::json fields = {
        { "m_RotationCurves", { { { "curve", rotation }, { "path", "hips" } } } },
        { "m_FloatCurves",
          { { { "curve", nlohmann::json::parse(R"({"keys": [[0, 1, 0, 2], [1, 3, 2, 0]], "postWrapMode": 4})") },
              { "attribute", "m_Intensity" },
              { "classID", kLightClassID },
              { "path", "lamp" } } } },
    };
    const nlohmann::json scene = { { "objects",
                                     { { { "id", 1 }, { "class", "AnimationClip" }, { "fields", fields } } } } };
    dynamic_array<uint8_t> rewritten;
    AnimationClip* clip = static_cast<AnimationClip*>(ReadBack(Pack(scene).objects[0], rewritten));
    ASSERT_EQ(clip->GetRotationCurves().size(), 1U);
    // Refers into the clip, so it is valid only until the clip is destroyed at the end.
    const AnimationCurveQuat& turn = clip->GetRotationCurves()[0].curve;
    ASSERT_EQ(turn.GetKeyCount(), 1);
    EXPECT_EQ(turn.GetKey(0).time, 0.5F);
    EXPECT_EQ(turn.GetKey(0).value.y, 0.6F);
    EXPECT_EQ(turn.GetKey(0).value.w, 0.8F);
    ASSERT_EQ(clip->GetFloatCurves().size(), 1U);
    const AnimationCurveFloat& light = clip->GetFloatCurves()[0].curve;
    ASSERT_EQ(light.GetKeyCount(), 2);
    // The second key is [1, 3, 2, 0]: its value is the second number, after the time.
    EXPECT_EQ(light.GetKey(1).value, 3.0F);
    // The first key is [0, 1, 0, 2], and the outgoing slope is the last number.
    EXPECT_EQ(light.GetKey(0).outSlope, 2.0F);
    // The 4 given as "postWrapMode" has to arrive as this mode.
    EXPECT_EQ(light.GetPostInfinity(), kWrapPingPong);
    Object::DestroyAndUnregister(clip);
}

TEST(ScenePacker, OldFieldNamesOfTheClassAreReadAsTheirNewOnes)
{
    // Builds a scene of one object with identifier 1, for the packing and the refusal cases alike.
    auto scene = [](const char* className, nlohmann::json fields) {
        return nlohmann::json { { "objects",
                                  { { { "id", 1 }, { "class", className }, { "fields", std::move(fields) } } } } };
    };
    dynamic_array<uint8_t> rewritten;
    // The description uses the old names, while the values are read from the members with the new
    // ones.
    PlayerSettings* settings = static_cast<PlayerSettings*>(
        ReadBack(Pack(scene("PlayerSettings", { { "defaultWebScreenWidth", 800 }, { "defaultWebScreenHeight", 500 } }))
                     .objects[0],
                 rewritten));
    EXPECT_EQ(settings->defaultScreenWidthWeb, 800);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 500);
    Object::DestroyAndUnregister(settings);

    // An old name counts as the new field itself: giving both is a repeat, not an override.
    struct Case
    {
        const char* className;
        nlohmann::json fields;
        const char* expected;
    } cases[] = {
        { "PlayerSettings",
          { { "defaultScreenWidthWeb", 800 }, { "defaultWebScreenWidth", 640 } },
          "field 'defaultScreenWidthWeb': given again under its old name 'defaultWebScreenWidth'" },
        // The old names belong to their class only.
        { "GameObject", { { "defaultWebScreenWidth", 800 } }, "field 'defaultWebScreenWidth': no such field" },
        { "PlayerSettings", { { "defaultWebScreenWidth", "wide" } }, "field 'defaultScreenWidthWeb': expected" },
    };
    // For the wrong type the message names the new field, although the description used the old
    // one.
    for (const Case& c : cases)
        EXPECT_NE(PackError(scene(c.className, c.fields)).find(c.expected), std::string::npos)
            << c.className << " " << c.fields.dump();
}

TEST(ScenePacker, ExternalReferencesNameAFileAndAnIdentifier)
{
    // Files are numbered from 1 in the order of "externals", so file 1 is sharedassets0.assets. No
    // object 9 exists in this scene and the pack still succeeds: the identifier belongs to the
    // other file.
    nlohmann::json scene = { { "externals", { "sharedassets0.assets" } },
                             { "objects",
                               { { { "id", 3 },
                                   { "class", "Camera" },
                                   { "fields", { { "m_GameObject", { { "file", 1 }, { "id", 9 } } } } } } } } };
    PackedFile file = Pack(scene);
    ASSERT_EQ(file.objects.size(), 1u);
    // The reference is the first thing in the camera's data: two 32-bit integers, the file and
    // then the identifier, 8 bytes together.
    int32_t pair[2];
    std::memcpy(pair, file.objects[0].data.data(), 8);
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 9);
}

TEST(ScenePacker, BadDescriptionsAreRefusedWithTheirPlace)
{
    // Each case is a scene with one object, identifier 1, so a reference to 1 leads back to the
    // object itself and one to 8 leads nowhere.
    struct Case
    {
        // The numbers sit just past a type's range, where a careless cast would hide the fault:
        // 70000 does not fit in 16 bits, -3.5e38 is a little beyond the largest float, and
        // 4294967297, cut to 32 bits, would turn into the valid identifier 1.
        nlohmann::json fields;
        const char* className;
        // A part of the message, with the path to the faulty value where there is one:
        // 'm_Component[0].third' is a key inside the first element of an array.
        const char* expected;
    } cases[] = {
        { { { "m_Names", "x" } }, "GameObject", "field 'm_Names': no such field in GameObject" },
        { { { "m_Name", 3 } }, "GameObject", "field 'm_Name': expected a string" },
        { { { "m_Tag", 70000 } }, "GameObject", "field 'm_Tag': value 70000 is out of range for UInt16" },
        { { { "m_Layer", -1 } }, "GameObject", "field 'm_Layer': value -1 is out of range for UInt32" },
        { { { "m_Layer", 18446744073709551615u } },
          "GameObject",
          "field 'm_Layer': value 18446744073709551615 is out of range for UInt32" },
        { { { "m_LocalPosition", { { "x", 1e300 } } } },
          "Transform",
          "field 'm_LocalPosition.x': value 1e+300 is out of range for float" },
        { { { "m_LocalPosition", { { "y", -3.5e38 } } } },
          "Transform",
          "field 'm_LocalPosition.y': value -3.5e+38 is out of range for float" },
        { { { "m_GameObject", { { "id", 1 }, { "bogus", 7 } } } }, "Camera", "'m_GameObject': unknown key 'bogus';" },
        { { { "m_GameObject", { { "file", 1 } } } }, "Camera", "field 'm_GameObject': a reference is a local" },
        { { { "m_GameObject", { { "file", 18446744073709551615u }, { "id", 1 } } } },
          "Camera",
          "field 'm_GameObject': file 18446744073709551615 is not among the externals" },
        { { { "m_GameObject", 4294967297 } }, "Camera", "field 'm_GameObject': identifier 4294967297 is out of" },
        { { { "m_IsActive", 1.5 } }, "GameObject", "field 'm_IsActive': expected an integer" },
        { { { "m_Enabled", 1 } }, "Camera", "field 'm_Enabled': expected true or false" },
        { { { "m_GameObject", 8 } }, "Camera", "field 'm_GameObject': no object with identifier 8 in this file" },
        { { { "m_GameObject", { { "file", 2 }, { "id", 1 } } } },
          "Camera",
          "field 'm_GameObject': file 2 is not among" },
        { { { "m_Component", { { { "first", 20 }, { "second", 1 }, { "third", 0 } } } } },
          "GameObject",
          "field 'm_Component[0].third': no such field in pair" },
        { { { "m_GameObject", 1 } }, "Camera", "field 'm_GameObject': object 1 is a Camera, not a GameObject" },
        { { { "m_Father", 1 } }, "Transform", "object 1 (Transform): is its own ancestor (1 -> 1)" },
        { { { "m_Children", { 1 } } }, "Transform", "object 1 (Transform): is its own ancestor (1 -> 1)" },
        { {}, "Behaviour", "'Behaviour' is not a class that can be created" },
        { {}, "NoSuchClass", "'NoSuchClass' is not a class that can be created" },
    };
    for (const Case& c : cases)
    {
        // No externals are listed, so any file number in a reference is out of range here.
        nlohmann::json scene = { { "objects", { { { "id", 1 }, { "class", c.className }, { "fields", c.fields } } } } };
        EXPECT_NE(PackError(scene).find(c.expected), std::string::npos) << PackError(scene);
    }
    // The objects are fine one by one; the clash shows only when they are taken together.
    EXPECT_NE(PackError(
                  { { "objects",
                      { { { "id", 1 }, { "class", "GameObject" } }, { { "id", 1 }, { "class", "GameObject" } } } } })
                  .find("identifier 1 is used twice"),
              std::string::npos);
    // Zero is refused along with negative numbers, which leaves it free to mean no object.
    EXPECT_NE(PackError({ { "objects", { { { "id", 0 }, { "class", "GameObject" } } } } }).find("positive"),
              std::string::npos);
    // A description needs its "objects" list, and the message has to mention that key.
    EXPECT_NE(PackError({ { "scene", 1 } }).find("\"objects\""), std::string::npos);

    // Hierarchies whose links lead back: through fathers, through children lists, or both.
    const auto transform = [](int id, nlohmann::json fields) {
        // Makes a transform with a chosen identifier, so that several can be linked in one scene.
        return nlohmann::json { { "id", id }, { "class", "Transform" }, { "fields", std::move(fields) } };
    };
    // The links are followed from child to father, and a children list counts as such a link too.
    // In the third case 2 names 3 as father, 3 names 4, and 4 names none but is listed by 2, which
    // closes the loop 2 -> 3 -> 4 -> 2. Object 1 is outside the loop and is not blamed.
    struct Hierarchy
    {
        nlohmann::json objects;
        // The whole message, not a part: the chain must begin at the object that is blamed and end
        // there again.
        const char* expected;
    } hierarchies[] = {
        { { transform(1, { { "m_Father", 2 } }), transform(2, { { "m_Father", { { "id", 1 } } } }) },
          "object 1 (Transform): is its own ancestor (1 -> 2 -> 1)" },
        { { transform(1, { { "m_Children", { 2 } } }), transform(2, { { "m_Father", 1 }, { "m_Children", { 1 } } }) },
          "object 1 (Transform): is its own ancestor (1 -> 2 -> 1)" },
        // A root listed among the children of its own descendant.
        { { transform(1, nlohmann::json::object()), transform(2, { { "m_Father", 3 }, { "m_Children", { 4 } } }),
            transform(3, { { "m_Father", 4 } }), transform(4, nlohmann::json::object()) },
          "object 2 (Transform): is its own ancestor (2 -> 3 -> 4 -> 2)" },
        { { transform(1, nlohmann::json::object()),
            { { "id", 2 }, { "class", "GameObject" } },
            transform(3, { { "m_Children", { 2 } } }) },
          "object 3 (Transform): field 'm_Children[0]': object 2 is a GameObject, not a Transform" },
    };
    for (const Hierarchy& h : hierarchies)
        EXPECT_EQ(PackError({ { "objects", h.objects } }), h.expected) << h.objects.dump();
    // A tree, and a child listed by a father it does not name, pass: the engine repairs the latter.
    Pack({ { "objects",
             { transform(1, { { "m_Children", { 2, 3 } } }), transform(2, { { "m_Father", 1 } }),
               transform(3, { { "m_Father", 2 } }) } } });
    // A misspelled key is an error in itself; if it were skipped, the references to other files
    // would be lost silently.
    EXPECT_EQ(PackError({ { "externalz", { "sharedassets0.assets" } }, { "objects", nlohmann::json::array() } }),
              "unknown key 'externalz' in the description");
    // The length is passed because a plain literal would end at the zero byte. The message shows
    // that byte escaped, so the text stays printable.
    EXPECT_EQ(PackError({ { "externals", { std::string("a\0b", 3) } }, { "objects", nlohmann::json::array() } }),
              "the external path name 'a\\u0000b' holds a zero byte");
    // The largest 64-bit unsigned number would be -1 if read as signed; the message has to show it
    // as it was written.
    EXPECT_NE(PackError({ { "objects", { { { "id", 18446744073709551615u }, { "class", "GameObject" } } } } })
                  .find("the identifier 18446744073709551615 is not a positive"),
              std::string::npos);
}

TEST(ScenePacker, DescriptionTextsAreRefusedInOneLine)
{
    // A valid object as text, used twice below to produce a repeated identifier.
    const std::string object = "{\"id\": 1, \"class\": \"GameObject\"}";
    // Puts the given text into the "objects" list without parsing it, so it can carry faults that
    // a JSON value could not hold, such as a repeated key.
    const auto scene = [](const std::string& objects) { return "{\"objects\": [" + objects + "]}"; };
    // Text is used instead of JSON values because some faults exist only there: syntax errors,
    // bytes that are not UTF-8, repeated keys and extreme nesting.
    struct Case
    {
        std::string text;
        std::string expected;
    } cases[] = {
        { "", "not valid JSON at line 1, column 1" },
        { "{\"objects\": [\n  {\"id\": 1,\n   \"class\" \"GameObject\"}]}", "not valid JSON at line 3, column 23" },
        { "{\"objects\": []}\n,", "not valid JSON at line 2, column 1" },
        { "{\"objects\": [{\"id\": 1, \"class\": \"Game\xff\"}]}", "not valid JSON" },
        { "{\"objects\": [], \"objects\": []}", "key 'objects' appears twice in one object" },
        { scene("{\"id\": 1, \"id\": 2, \"class\": \"GameObject\"}"), "key 'id' appears twice in one object" },
        { scene("{\"id\": 1, \"class\": \"GameObject\", \"fields\": {\"m_Name\": \"a\", \"m_Name\": \"b\"}}"),
          "key 'm_Name' appears twice in one object" },
        { std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels" },
        { scene(std::string(200000, '[')), "nested deeper than 64 levels" },
        { scene(object + ", " + object), "object 1: identifier 1 is used twice" },
        { scene("{\"id\": 1, \"class\": \"Game\\nObject\"}"), "object 0: 'Game\\nObject' is not a class" },
        { scene("{\"id\": 1, \"class\": \"GameObject\", \"f\\u0000\\r\": 1}"), "object 0: unknown key 'f\\u0000\\r'" },
        { scene("{\"id\": 1, \"class\": \"" + std::string(100000, 'x') + "\"}"),
          "object 0: '" + std::string(80, 'x') + "...' is not a class" },
        { scene("{\"id\": 1, \"class\": \"GameObject\", \"fields\": {\"m_\\tName\": 1}}"),
          "field 'm_\\tName': no such field in GameObject" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json parsed;
        PackedFile file;
        std::string error;
        // Packing runs only if the text was parsed, so error comes from whichever step refused.
        // Syntax, repeated keys and depth stop the first step, the rest the second.
        EXPECT_FALSE(ParseSceneDescription(c.text, parsed, error) && PackSceneDescription(parsed, file, error))
            << c.text.substr(0, 100);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error.substr(0, 200);
        // Some names contain a line break themselves, so this holds only if it is escaped in the
        // message.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error.substr(0, 200);
        // The class name of 100000 characters must not reach the message whole.
        EXPECT_LT(error.size(), 200u);
    }
    nlohmann::json parsed;
    std::string error;
    // Exactly 64 levels are still accepted, one fewer than the case refused above. The text is not
    // packed, as nested arrays are no scene.
    EXPECT_TRUE(ParseSceneDescription(std::string(64, '[') + std::string(64, ']'), parsed, error)) << error;
}
