/*
 * Builds small scenes of live objects, clones them and compares the copy with its source: names,
 * hierarchy, references, activity and transferred values. The cloned root sits under a parent and
 * refers to a material beside it, so references into the copied hierarchy can be told from those
 * that leave it. The fixture tears down only what it built; each test destroys its own clones. The
 * last two tests drive the remap table and the block writer directly, without a scene.
 */
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <gtest/gtest.h>

// A component with references into and out of its hierarchy and a value.
class CloneTestComponent : public Component
{
    REGISTER_DERIVED_CLASS(CloneTestComponent, Component, kFirstTestClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    CloneTestComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    // Keeps only the latest mode; -1 means that no call has come yet.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { awakeMode = mode; }

    PPtr<Object> inside;
    PPtr<Object> outside;
    int32_t value = 0;
    int awakeMode = -1;

protected:
    ~CloneTestComponent() override {}
};

IMPLEMENT_CLASS(CloneTestComponent)
IMPLEMENT_OBJECT_SERIALIZE(CloneTestComponent)

template<class TransferFunction>
void CloneTestComponent::Transfer(TransferFunction& transfer)
{
    // awakeMode is not transferred, so the value found in a clone comes from the clone's own awake
    // call and cannot have been copied from the source.
    Super::Transfer(transfer);
    transfer.Transfer(inside, "inside");
    transfer.Transfer(outside, "outside");
    transfer.Transfer(value, "value");
}

namespace
{
    // At namespace scope the lambda is handed over during static initialisation, ahead of the test
    // bodies that create the component.
    const TestClassRegistration s_Classes([] { RegisterClassCallbacks<CloneTestComponent>(); });

    GameObject* NewTransformObject(const std::string& name, Transform* parent = nullptr)
    {
        GameObject* gameObject = NewGameObject(name);
        // The Transform has to exist before SetParent, and before TransformOf is used on the
        // object. With a null parent the object stays at the top of its own hierarchy.
        Transform* transform = AddNewComponent<Transform>(*gameObject);
        if (parent != nullptr)
            transform->SetParent(parent);
        return gameObject;
    }

    // The query result is dereferenced unchecked, so the game object must carry a component of
    // exactly the Transform class, as those from NewTransformObject do.
    Transform& TransformOf(GameObject& gameObject)
    {
        return *static_cast<Transform*>(gameObject.QueryComponentExact(Transform::kClassID));
    }

    // Works depth first from the last child. Each turn shortens the list, which ends the loop. The
    // entry in the parent of the object first passed in is not removed, so call this on the top
    // object of a hierarchy.
    void DestroyHierarchy(GameObject* gameObject)
    {
        Transform& transform = TransformOf(*gameObject);
        while (transform.GetChildrenCount() > 0)
        {
            // The child is looked up before pop_back drops its entry; afterwards the list no
            // longer leads to it.
            GameObject& child = transform.GetChild(transform.GetChildrenCount() - 1).GetGameObject();
            transform.GetChildrenInternal().pop_back();
            DestroyHierarchy(&child);
        }
        DestroyGameObject(gameObject);
    }

    // outer
    //   root: CloneTestComponent (inside = first child's game object, outside = the material)
    //     first
    //     second
    struct ClonedScene
    {
        // Members are initialised in declaration order, and that order matters: outer must exist
        // before root, and root before its component and children, because each takes the parent's
        // Transform. Creating first ahead of second gives them child indices 0 and 1.
        Material* material = ProduceTyped<Material>();
        GameObject* outer = NewTransformObject("outer");
        GameObject* root = NewTransformObject("root", &TransformOf(*outer));
        CloneTestComponent* component = AddNewComponent<CloneTestComponent>(*root);
        GameObject* first = NewTransformObject("first", &TransformOf(*root));
        GameObject* second = NewTransformObject("second", &TransformOf(*root));

        ClonedScene()
        {
            component->inside = PPtr<Object>(first);
            component->outside = PPtr<Object>(material);
            component->value = 17;
            TransformOf(*first).SetLocalPosition(Vector3f(0, 4, 0));
            TransformOf(*root).SetLocalScale(Vector3f(2, 2, 2));
        }
        // Destroying outer takes root, first and second along. The material belongs to no
        // hierarchy and needs its own call, after the component that refers to it is gone.
        ~ClonedScene()
        {
            DestroyHierarchy(outer);
            Object::DestroyAndUnregister(material);
        }
    };
}

TEST(CloneObject, ComponentCloneCopiesItsHierarchyAndRemapsReferencesInsideIt)
{
    ClonedScene scene;
    // Cloning a component copies its whole game object with the children, and the result is the
    // counterpart of the component passed in, not the new game object.
    Object* cloned = CloneObject(*scene.component);
    CloneTestComponent* clone = dynamic_object_cast<CloneTestComponent>(cloned);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, scene.component);
    GameObject& root = clone->GetGameObject();
    EXPECT_EQ(root.GetName(), "root(Clone)");
    EXPECT_EQ(scene.root->GetName(), "root");
    // The two are the Transform and the CloneTestComponent.
    EXPECT_EQ(root.GetComponentCount(), 2);
    EXPECT_TRUE(root.IsActive());

    Transform& transform = TransformOf(root);
    // The copy is not attached beside its source: it has no parent, and outer still counts one
    // child.
    EXPECT_EQ(transform.GetParent(), nullptr);
    ASSERT_EQ(transform.GetChildrenCount(), 2);
    GameObject& first = transform.GetChild(0).GetGameObject();
    EXPECT_EQ(first.GetName(), "first");
    EXPECT_EQ(transform.GetChild(1).GetGameObject().GetName(), "second");
    EXPECT_NE(&first, scene.first);
    EXPECT_EQ(transform.GetChild(0).GetParent(), &transform);
    EXPECT_EQ(TransformOf(*scene.outer).GetChildrenCount(), 1);

    EXPECT_EQ(transform.GetChild(0).GetLocalPosition(), Vector3f(0, 4, 0));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(2, 2, 2));

    // The reference to first now names the cloned first, while the material, which was not cloned,
    // keeps its instance ID. The source's own reference must stay as it was.
    EXPECT_EQ(clone->inside.GetInstanceID(), first.GetInstanceID());
    EXPECT_EQ(clone->outside.GetInstanceID(), scene.material->GetInstanceID());
    EXPECT_EQ(clone->value, 17);
    EXPECT_EQ(clone->awakeMode, kAwakeAfterCopy);
    EXPECT_EQ(scene.component->inside.GetInstanceID(), scene.first->GetInstanceID());

    // Cloning a clone adds the suffix again. A game object was passed in, so the result can be
    // cast statically to one.
    Object* again = CloneObject(root);
    EXPECT_EQ(again->GetName(), "root(Clone)(Clone)");
    DestroyHierarchy(static_cast<GameObject*>(again));
    DestroyHierarchy(&root);
}

TEST(CloneObject, InactiveSourcesGiveActiveClonesPlacedWhereAsked)
{
    GameObject* source = NewTransformObject("inactive");
    ASSERT_FALSE(source->IsActive());
    const Vector3f position(1, 2, 3);
    // 0.70710677 is both the sine and the cosine of 45 degrees, so this is a 90-degree turn about
    // y.
    const Quaternionf rotation(0, 0.70710677F, 0, 0.70710677F);
    GameObject* clone = dynamic_object_cast<GameObject>(CloneObjectAtPosition(*source, position, rotation));
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsActive());
    EXPECT_FALSE(source->IsActive());
    EXPECT_EQ(TransformOf(*clone).GetPosition(), position);
    EXPECT_NEAR(TransformOf(*clone).GetRotation().y, rotation.y, 1e-6F);
    DestroyHierarchy(clone);
    DestroyHierarchy(source);
}

// A material has no hierarchy to bring along. Its clone still gets the name suffix, but the hide
// flags start again at 0.
TEST(CloneObject, OtherObjectsAreCopiedAlone)
{
    Material* source = ProduceTyped<Material>();
    source->SetName("Stone");
    source->SetHideFlags(kHideFlagsDontSave);
    Object* clone = CloneObject(*source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetClassID(), Material::kClassID);
    EXPECT_EQ(clone->GetName(), "Stone(Clone)");
    EXPECT_EQ(clone->GetHideFlags(), 0);
    Object::DestroyAndUnregister(clone);
    Object::DestroyAndUnregister(source);
}

TEST(TempRemapTable, LooksSourcesUpAndKeepsTheFirstCloneOfASource)
{
    TempRemapTable table;
    table.Insert(-8, -100);
    table.Insert(-20, -102);
    // The second entry for -8 is gone once Sort returns: two entries remain and -8 still maps to
    // -100.
    table.Insert(-8, -104);
    table.Sort();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.Find(-8), -100);
    EXPECT_EQ(table.Find(-20), -102);
    EXPECT_EQ(table.Find(-9), 0);
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(-20, 0), -102);
    // Find reports an unknown source as 0, whereas the functor hands the ID back unchanged, which
    // is how references to uncloned objects survive.
    EXPECT_EQ(functor.GenerateInstanceID(-30, 0), -30);
}

TEST(BlockMemoryCacheWriter, TheChainFollowsTheLastStream)
{
    BlockMemoryCacheWriter writer(kMemIOTemp);
    const std::vector<uint8_t> bytes(700, 0xAB);
    // One writer serves three streams in turn. They need 3, 3 and 1 blocks: 512 / 256 + 1 = 3, so
    // an exact multiple still has a further block, and the short last stream must shrink the
    // chain.
    for (size_t size : { size_t(512), size_t(700), size_t(10) })
    {
        CacheCursorWriter cursor;
        cursor.InitWrite(writer);
        cursor.Write(bytes.data(), size);
        EXPECT_TRUE(cursor.CompleteWriting());
        EXPECT_EQ(writer.GetFileLength(), size);
        EXPECT_EQ(writer.GetBlockCount(), size / 256 + 1) << size;
    }
    // Index 9 is the last byte of the ten-byte stream.
    EXPECT_EQ(writer.GetBlocks()[0][9], 0xAB);
}
