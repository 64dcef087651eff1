/*
 * Compares the registered class hierarchy with a hand-written table of IDs, names, bases and
 * abstract flags. Several tests walk that table to check class records, object production and
 * derivation; others try the lookups with gaps, null and IDs far out of range, which must give an
 * empty answer. The rest look at behaviour that depends on the class, such as garbage collector
 * skipping and default names. None of them starts the object model, so the class tables must be
 * filled before they run. Objects they produce are destroyed again within the same test.
 */
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
    // One expected class. The rows stand in ascending ID order, and a class added to or removed
    // from the registration needs the same change here and in the counts the tests expect.
    struct ClassRow
    {
        int classID;
        const char* name;
        // The direct base only, or -1 for the root. Longer chains follow from row to row: Cubemap
        // 89 has base 28, Texture2D, whose base is 27, Texture.
        int baseClassID;
        bool isAbstract;
    };

    // The player's class hierarchy, written out apart from the registration code.
    const ClassRow kClassList[] = {
        { 0, "Object", -1, true },
        { 1, "GameObject", 18, false },
        { 2, "Component", 18, false },
        { 3, "LevelGameManager", 9, true },
        { 4, "Transform", 2, false },
        { 5, "TimeManager", 6, false },
        { 6, "GlobalGameManager", 9, true },
        { 8, "Behaviour", 2, true },
        { 9, "GameManager", 0, true },
        { 11, "AudioManager", 6, false },
        { 12, "ParticleAnimator", 2, false },
        { 13, "InputManager", 6, false },
        { 15, "EllipsoidParticleEmitter", 88, false },
        { 17, "Pipeline", 2, false },
        { 18, "EditorExtension", 0, false },
        { 20, "Camera", 8, false },
        { 21, "Material", 130, false },
        { 23, "MeshRenderer", 25, false },
        { 25, "Renderer", 2, true },
        { 26, "ParticleRenderer", 25, false },
        { 27, "Texture", 130, true },
        { 28, "Texture2D", 27, false },
        { 29, "Scene", 3, false },
        { 30, "RenderManager", 6, false },
        { 33, "MeshFilter", 2, false },
        { 41, "OcclusionPortal", 2, false },
        { 43, "Mesh", 130, false },
        { 45, "Skybox", 8, false },
        { 47, "QualitySettings", 6, false },
        { 48, "Shader", 49, false },
        { 49, "TextAsset", 130, false },
        { 52, "NotificationManager", 6, false },
        { 54, "Rigidbody", 2, false },
        { 55, "PhysicsManager", 6, false },
        { 56, "Collider", 2, true },
        { 57, "Joint", 2, true },
        { 59, "HingeJoint", 57, false },
        { 64, "MeshCollider", 56, false },
        { 65, "BoxCollider", 56, false },
        { 71, "AnimationManager", 6, false },
        { 74, "AnimationClip", 130, false },
        { 75, "ConstantForce", 8, false },
        { 76, "WorldParticleCollider", 2, false },
        { 78, "TagManager", 6, false },
        { 81, "AudioListener", 180, false },
        { 82, "AudioSource", 180, false },
        { 83, "AudioClip", 130, false },
        { 84, "RenderTexture", 27, false },
        { 87, "MeshParticleEmitter", 88, false },
        { 88, "ParticleEmitter", 2, true },
        { 89, "Cubemap", 28, false },
        { 92, "GUILayer", 8, false },
        { 94, "ScriptMapper", 6, false },
        { 96, "TrailRenderer", 25, false },
        { 98, "DelayedCallManager", 6, false },
        { 102, "TextMesh", 2, false },
        { 104, "RenderSettings", 3, false },
        { 108, "Light", 8, false },
        { 109, "CGProgram", 49, false },
        { 111, "Animation", 8, false },
        { 114, "MonoBehaviour", 8, false },
        { 115, "MonoScript", 49, false },
        { 116, "MonoManager", 6, false },
        { 117, "Texture3D", 28, false },
        { 119, "Projector", 8, false },
        { 120, "LineRenderer", 25, false },
        { 121, "Flare", 130, false },
        { 122, "Halo", 8, false },
        { 123, "LensFlare", 8, false },
        { 124, "FlareLayer", 8, false },
        { 125, "HaloLayer", 8, false },
        { 126, "NavMeshLayers", 6, false },
        { 127, "HaloManager", 3, false },
        { 128, "Font", 130, false },
        { 129, "PlayerSettings", 6, false },
        { 130, "NamedObject", 18, true },
        { 131, "GUITexture", 133, false },
        { 132, "GUIText", 133, false },
        { 133, "GUIElement", 8, true },
        { 134, "PhysicMaterial", 130, false },
        { 135, "SphereCollider", 56, false },
        { 136, "CapsuleCollider", 56, false },
        { 137, "SkinnedMeshRenderer", 25, false },
        { 138, "FixedJoint", 57, false },
        { 140, "RaycastCollider", 56, false },
        { 141, "BuildSettings", 6, false },
        { 142, "AssetBundle", 130, false },
        { 143, "CharacterController", 56, false },
        { 144, "CharacterJoint", 57, false },
        { 145, "SpringJoint", 57, false },
        { 146, "WheelCollider", 56, false },
        { 147, "ResourceManager", 6, false },
        { 148, "NetworkView", 8, false },
        { 149, "NetworkManager", 6, false },
        { 150, "PreloadData", 130, false },
        { 153, "ConfigurableJoint", 57, false },
        { 154, "TerrainCollider", 56, false },
        { 155, "MasterServerInterface", 6, false },
        { 156, "TerrainData", 130, false },
        { 157, "LightmapSettings", 3, false },
        { 158, "WebCamTexture", 27, false },
        { 160, "InteractiveCloth", 183, false },
        { 161, "ClothRenderer", 25, false },
        { 163, "SkinnedCloth", 183, false },
        { 164, "AudioReverbFilter", 181, false },
        { 165, "AudioHighPassFilter", 181, false },
        { 166, "AudioChorusFilter", 181, false },
        { 167, "AudioReverbZone", 8, false },
        { 168, "AudioEchoFilter", 181, false },
        { 169, "AudioLowPassFilter", 181, false },
        { 170, "AudioDistortionFilter", 181, false },
        { 180, "AudioBehaviour", 8, true },
        { 181, "AudioFilter", 8, true },
        { 182, "WindZone", 8, false },
        { 183, "Cloth", 8, true },
        { 184, "SubstanceArchive", 130, false },
        { 185, "ProceduralMaterial", 21, false },
        { 186, "ProceduralTexture", 27, false },
        { 191, "OffMeshLink", 2, false },
        { 192, "OcclusionArea", 2, false },
        { 193, "Tree", 2, false },
        { 194, "NavMesh", 130, false },
        { 195, "NavMeshAgent", 8, false },
        { 196, "NavMeshSettings", 3, false },
        { 197, "LightProbes", 130, false },
        { 198, "ParticleSystem", 2, false },
        { 199, "ParticleSystemRenderer", 25, false },
        { 205, "LODGroup", 2, false },
        { 220, "LightProbeGroup", 2, false },
    };
}

// The comparison works in both directions: each row must be registered as written, and the equal
// totals show that no registered class lacks a row.
TEST(ClassList, EveryClassIsRegisteredWithItsNameBaseAndAbstractFlag)
{
    std::vector<int> all;
    // With false as the last argument the result holds abstract classes too, and the starting
    // class itself, so Object is one of the 129.
    Object::FindAllDerivedClasses(Object::kClassID, all, false);
    EXPECT_EQ(129u, all.size());
    EXPECT_EQ(129u, std::size(kClassList));
    for (const ClassRow& row : kClassList)
    {
        const ClassInfo* info = Object::FindClassInfo(row.classID);
        // The checks below read through info, so a missing class has to end the test here.
        ASSERT_NE(nullptr, info) << row.name;
        EXPECT_EQ(row.name, info->name);
        EXPECT_EQ(row.classID, Object::StringToClassID(row.name));
        EXPECT_EQ(row.isAbstract, info->isAbstract) << row.name;
        // The root's record has no base pointer; it is mapped to -1 to match the table.
        EXPECT_EQ(row.baseClassID, info->base ? info->base->classID : -1) << row.name;
        EXPECT_GT(info->size, 0) << row.name;
    }
    // The result is one past the highest ID in use: the last row is 220, so 221 is expected.
    EXPECT_EQ(221, Object::GetMaxClassID());
}

TEST(ClassList, EveryConcreteClassProducesAnObjectOfItsClass)
{
    for (const ClassRow& row : kClassList)
    {
        Object* object = Object::Produce(row.classID);
        if (row.isAbstract || row.classID == 0)
        {
            // Producing an abstract class gives null instead of an object, and the row must be
            // left here because the checks below dereference the object.
            EXPECT_EQ(nullptr, object) << row.name;
            continue;
        }
        ASSERT_NE(nullptr, object) << row.name;
        EXPECT_EQ(row.classID, object->GetClassID()) << row.name;
        EXPECT_EQ(row.name, Object::ClassName(*object));
        // The root row has already been skipped as abstract, so baseClassID is a real class ID
        // here and not -1.
        EXPECT_TRUE(Object::IsDerivedFrom(*object, row.baseClassID)) << row.name;
        // Production also registers the object under its instance ID, which is why it is
        // unregistered as well as destroyed at the end of each pass.
        EXPECT_EQ(object, FindLoadedObjectByInstanceID(object->GetInstanceID()));
        Object::DestroyAndUnregister(object);
    }
}

TEST(ClassList, NamesAndIDsConvertBothWays)
{
    struct Case
    {
        const char* name;
        int classID;
    };
    const Case cases[] = {
        { "MonoBehaviour", 114 }, { "Texture2D", 28 }, { "Object", 0 }, { "Terrain", -1 }, { "", -1 }
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.classID, Object::StringToClassID(c.name)) << c.name;
    // The cast gives the null the type of a C string; a null name is answered like an unknown one,
    // with -1.
    EXPECT_EQ(-1, Object::StringToClassID(static_cast<const char*>(nullptr)));
    EXPECT_EQ("GameObject", Object::ClassIDToString(1));
    EXPECT_EQ("", Object::ClassIDToString(7)) << "the gaps belong to no class";
    EXPECT_EQ(18, Object::GetBaseClassID(1));
    // Here the root answers 0, while the table above writes its base as -1. A result of 0 can
    // therefore mean a class directly below Object, the root itself or an ID without a class, and
    // callers cannot tell these apart by the value alone.
    EXPECT_EQ(0, Object::GetBaseClassID(0)) << "the root has no base record";
    EXPECT_EQ(0, Object::GetBaseClassID(7));
}

// Covers both answers for the different relations two IDs can have. Derivation goes through
// several levels, as from AudioSource 82 by way of 180 to Behaviour 8. GameObject and Component
// share the base 18, which makes neither derive from the other.
TEST(ClassList, DerivationMatrix)
{
    struct Case
    {
        int derived;
        int base;
        bool expected;
    };
    const Case cases[] = {
        { kCubemapClassID, kTextureClassID, true },
        { kShaderClassID, kTextAssetClassID, true },
        { kAudioSourceClassID, kBehaviourClassID, true },
        { kSceneClassID, kGameManagerClassID, true },
        { kGameObjectClassID, kComponentClassID, false },
        { kMonoBehaviourClassID, kMonoBehaviourClassID, true }, // a class derives from itself
        { kCameraClassID, kLightClassID, false }, // siblings
        { kComponentClassID, kBehaviourClassID, false }, // a base does not derive from its subclass
        { 7, kObjectClassID, false }, // a gap is no class
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Object::IsDerivedFromClassID(c.derived, c.base)) << c.derived << " from " << c.base;
    // Each class must reach the root, and Object passes too because a class counts as derived from
    // itself.
    for (const ClassRow& row : kClassList)
        EXPECT_TRUE(Object::IsDerivedFromClassID(row.classID, kObjectClassID)) << row.name;
}

TEST(ClassList, LookupsOfIDsOutsideTheTablesAnswerNothing)
{
    // Class IDs read from files can be anything.
    const int outside[] = { -1, -220, kPlayerClassIDCount, 4096, 1 << 30, -(1 << 30) };
    for (int id : outside)
    {
        EXPECT_FALSE(Object::IsDerivedFromClassID(id, kObjectClassID)) << id;
        // The ID is tried on both sides, since the base argument needs its range check as much as
        // the derived one.
        EXPECT_FALSE(Object::IsDerivedFromClassID(kObjectClassID, id)) << id;
        // An unknown ID does not even derive from itself, so comparing the two IDs for equality
        // must not come before the check that the class exists.
        EXPECT_FALSE(Object::IsDerivedFromClassID(id, id)) << id;
        EXPECT_EQ(nullptr, Object::FindClassInfo(id)) << id;
        EXPECT_EQ("", Object::ClassIDToString(id)) << id;
        EXPECT_EQ(0, Object::GetBaseClassID(id)) << id;
        EXPECT_EQ(nullptr, Object::Produce(id)) << id;
        EXPECT_FALSE(GetMessageHandler().HasMessageCallback(id, 0)) << id;
        std::vector<int> derived;
        Object::FindAllDerivedClasses(id, derived, false);
        EXPECT_TRUE(derived.empty()) << id;
        // A null list is accepted here; the number of objects found comes back as the return
        // value.
        EXPECT_EQ(0u, Object::FindAllDerivedObjects(id, nullptr, false)) << id;
    }
}

TEST(ClassList, ConcreteClassesComeInAscendingOrder)
{
    std::vector<int> concrete;
    Object::FindAllDerivedClasses(Object::kClassID, concrete, true);
    // Of the 129 classes 15 are abstract, which leaves 114. A new concrete class changes this
    // number and both totals in the first test.
    EXPECT_EQ(114u, concrete.size());
    EXPECT_TRUE(std::is_sorted(concrete.begin(), concrete.end()));
    for (int id : concrete)
        EXPECT_FALSE(Object::FindClassInfo(id)->isAbstract) << id;

    std::vector<int> textures;
    Object::FindAllDerivedClasses(kTextureClassID, textures, false);
    // The order follows the IDs and not the tree: RenderTexture 84 comes between Texture2D 28 and
    // its subclass Cubemap 89. The abstract Texture is listed as well, because the last argument
    // is false.
    const std::vector<int> expected = { kTextureClassID,          kTexture2DClassID, kRenderTextureClassID,
                                        kCubemapClassID,          kTexture3DClassID, kWebCamTextureClassID,
                                        kProceduralTextureClassID };
    EXPECT_EQ(expected, textures);
}

// The answer cannot be read off the base class. RenderTexture and ProceduralTexture both derive
// from Texture, yet only the first is skipped; MonoScript and Shader both derive from TextAsset
// and differ in the same way.
TEST(ClassList, AssetsSkippedByTheGarbageCollector)
{
    struct Case
    {
        int classID;
        bool skipped;
    };
    const Case cases[] = {
        { kTexture2DClassID, true },     { kCubemapClassID, true },
        { kRenderTextureClassID, true }, { kProceduralTextureClassID, false },
        { kMeshClassID, true },          { kPreloadDataClassID, true },
        { kAssetBundleClassID, true },   { kResourceManagerClassID, true },
        { kMonoScriptClassID, true },    { kNetworkManagerClassID, true },
        { kScriptMapperClassID, true },  { kMaterialClassID, false },
        { kShaderClassID, false },       { kGameObjectClassID, false },
    };
    for (const Case& c : cases)
    {
        // The question is put to an instance, so each class listed has to be a concrete one.
        Object* object = Object::Produce(c.classID);
        ASSERT_NE(nullptr, object) << c.classID;
        EXPECT_EQ(c.skipped, object->SkipInAssetGarbageTracking()) << Object::ClassName(*object);
        Object::DestroyAndUnregister(object);
    }
}

TEST(ClassList, NamedObjectKeepsItsStringWhenTheNameIsTheSame)
{
    NamedObject* mesh = dynamic_object_cast<NamedObject>(Object::Produce(kMeshClassID));
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ("", mesh->GetName());
    // The length matters: a short text could sit inside the string object itself, where its
    // address would stay the same whatever SetName did.
    mesh->SetName("a mesh with a name too long for the small-string buffer");
    const char* before = mesh->GetNameRef().c_str();
    // This is a separate string with equal text and its own buffer. If SetName took over that
    // buffer, the address compared next would change, and so would pointers that callers hold into
    // the old name.
    mesh->SetName(std::string("a mesh with a name too long for the small-string buffer"));
    EXPECT_EQ(before, mesh->GetNameRef().c_str());
    mesh->SetName("Other");
    EXPECT_EQ("Other", mesh->GetName());
    Object::DestroyAndUnregister(mesh);
}

// Scene stands for the level managers and TagManager for the global ones. Neither derives from
// NamedObject and no name is set here, so the name must come from the class.
TEST(ClassList, LevelAndGlobalManagersAreNamedAfterTheirClass)
{
    Object* scene = Object::Produce(kSceneClassID);
    Object* tags = Object::Produce(kTagManagerClassID);
    EXPECT_EQ("Scene", scene->GetName());
    EXPECT_EQ("TagManager", tags->GetName());
    Object::DestroyAndUnregister(scene);
    Object::DestroyAndUnregister(tags);
}
