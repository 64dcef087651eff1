/*
 * Checks how objects are described as type trees, written to and read from plain buffers, copied,
 * searched for references and woken after loading. Two small test classes append a line to a
 * shared log when they awake, so the order and mode of awakening can be compared as a list of
 * strings. Tests that look at this log clear it right before the step they check. Tags, layers and
 * the script binder are shared state too, and the tests that change them reset them before they
 * end.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    std::vector<std::string>& AwakeLog()
    {
        // Built on first use and then shared by the tests here, so entries of an earlier test
        // remain until someone clears them.
        static std::vector<std::string> log;
        return log;
    }
}

// An asset with a value, a strong and a weak reference, which records its awakening.
class TransferTestAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(TransferTestAsset, NamedObject, kFirstTestClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    TransferTestAsset(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        // The name is taken at this moment, so the entry also shows whether the fields were in
        // place before the object awoke. The mode is written as a number: 3 for
        // kAwakeDidLoadThreaded, 4 for kAwakeAfterCopy.
        AwakeLog().push_back(GetName() + ":" + std::to_string(mode));
    }

    int32_t value = 0;
    PPtr<Object> strong;
    PPtr<Object> weak;

protected:
    ~TransferTestAsset() override {}
};

IMPLEMENT_CLASS(TransferTestAsset)
IMPLEMENT_OBJECT_SERIALIZE(TransferTestAsset)

template<class TransferFunction>
void TransferTestAsset::Transfer(TransferFunction& transfer)
{
    // The base class brings the name, and three fields of this class follow, which makes four
    // children in the type tree. Reading and writing share this routine, so the order of the calls
    // is the byte layout.
    Super::Transfer(transfer);
    transfer.Transfer(value, "value");
    // CollectPPtrs goes by this flag: it follows strong and passes over weak, which has the same
    // type but no flag.
    transfer.Transfer(strong, "strong", kMetaStrongReference);
    transfer.Transfer(weak, "weak");
}

// A component that records its awakening.
class TransferTestComponent : public Component
{
    // One above the ID of the asset class, because both are registered side by side and need IDs
    // of their own.
    REGISTER_DERIVED_CLASS(TransferTestComponent, Component, kFirstTestClassID + 1)
public:
    TransferTestComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        // The instance ID tells two components apart in the log, where assets use their name.
        AwakeLog().push_back("component" + std::to_string(GetInstanceID()) + ":" + std::to_string(mode));
    }

protected:
    ~TransferTestComponent() override {}
};

IMPLEMENT_CLASS(TransferTestComponent)

namespace
{
    void RegisterTransferTestClasses()
    {
        RegisterClassCallbacks<TransferTestAsset>();
        RegisterClassCallbacks<TransferTestComponent>();
    }

    const TestClassRegistration s_Classes(&RegisterTransferTestClasses);

    TransferTestAsset* NewAsset(const std::string& name)
    {
        TransferTestAsset* asset = ProduceTyped<TransferTestAsset>();
        asset->SetName(name);
        return asset;
    }

    // The cases may name a selection of nodes. fieldCount covers the direct children of the root
    // in full, so a field added to a class is noticed even if no case mentions it.
    void ExpectTree(Object& object, const char* rootType, const std::vector<TypeTreeNodeCase>& cases, size_t fieldCount)
    {
        TypeTree tree;
        GenerateTypeTree(object, tree);
        EXPECT_EQ(tree.m_Name, "Base");
        EXPECT_EQ(tree.m_Type, rootType);
        EXPECT_EQ(tree.m_Children.size(), fieldCount);
        ExpectTypeTreeNodes(tree, cases);
    }
}

TEST(ObjectTransfer, GameObjectAndBehaviourFieldsAreDescribedInOrder)
{
    GameObject* gameObject = NewGameObject("described");
    HaloLayer* haloLayer = AddNewComponent<HaloLayer>(*gameObject);
    // A size of -1 stands for a variable length. One component entry is a 4-byte integer and an
    // 8-byte reference, 12 bytes together.
    ExpectTree(*gameObject, "GameObject",
               {
                   { "m_Component", "vector", -1, kMetaObjectLinkStrong },
                   { "m_Component.Array.data", "pair", 12, kMetaObjectLinkStrong },
                   { "m_Component.Array.data.first", "SInt32", 4, kMetaObjectLinkStrong },
                   { "m_Component.Array.data.second", "PPtr<Component>", 8, kMetaObjectLinkStrong },
                   { "m_Component.Array.data.second.m_PathID", "SInt32", 4, kMetaObjectLinkStrong },
                   { "m_Layer", "UInt32", 4, 0 },
                   { "m_Name", "string", -1, kMetaChildAligns },
                   { "m_Tag", "UInt16", 2, 0 },
                   { "m_IsActive", "UInt8", 1, kMetaAlignAfter },
               },
               5);
    TypeTree tree;
    GenerateTypeTree(*gameObject, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    // Compares the whole list, so two fields that change places fail here even if each is
    // described correctly.
    EXPECT_EQ(names, (std::vector<std::string> { "m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive" }));
    EXPECT_GE(FindTypeTreeChild(tree, "m_Layer")->m_ByteOffset, 0);

    ExpectTree(*haloLayer, "HaloLayer",
               {
                   { "m_GameObject", "PPtr<GameObject>", 8, kMetaObjectLinkStrong },
                   { "m_Enabled", "bool", 1, kMetaToggleHidden | kMetaAlignAfter },
               },
               2);
    DestroyGameObject(gameObject);
}

TEST(ObjectTransfer, NamedObjectAndTagManagerFields)
{
    TransferTestAsset* asset = NewAsset("named");
    // value and weak have no case of their own but are part of the count of 4.
    ExpectTree(*asset, "TransferTestAsset",
               {
                   { "m_Name", "string", -1, kMetaHidden | kMetaChildAligns },
                   { "m_Name.Array", "Array", -1, kMetaHidden | kMetaAlignAfter },
                   { "strong", "PPtr<Object>", 8, kMetaStrongReference },
               },
               4);
    Object::DestroyAndUnregister(asset);

    TagManager* tags = ProduceTyped<TagManager>();
    // The tags are one child, and layers 0 to 7 and 8 to 31 add 8 + 24, which gives 33.
    ExpectTree(*tags, "TagManager",
               {
                   { "tags", "vector", -1, kMetaSimpleEditor | kMetaChildAligns },
                   { "tags.Array.data", "string", -1, kMetaSimpleEditor | kMetaChildAligns },
                   { "Builtin Layer 0", "string", -1, kMetaNotEditable | kMetaChildAligns },
                   { "Builtin Layer 7", "string", -1, kMetaNotEditable | kMetaChildAligns },
                   { "User Layer 8", "string", -1, kMetaChildAligns },
                   { "User Layer 31", "string", -1, kMetaChildAligns },
               },
               33);
    Object::DestroyAndUnregister(tags);
}

TEST(ObjectTransfer, GameObjectAndComponentsRoundTripThroughBuffers)
{
    GameObject* source = NewGameObject("Hero");
    source->SetLayer(5);
    HaloLayer* haloLayer = AddNewComponent<HaloLayer>(*source);
    haloLayer->SetEnabled(false);

    dynamic_array<uint8_t> buffer;
    WriteObjectToVector(*source, buffer);
    GameObject* read = ProduceTyped<GameObject>();
    LogCapture log;
    ReadObjectFromVector(*read, buffer);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(read->GetName(), "Hero");
    EXPECT_EQ(read->GetLayer(), 5u);
    ASSERT_EQ(read->GetComponentCount(), 1);
    EXPECT_EQ(read->GetComponentClassIDAtIndex(0), HaloLayer::kClassID);
    // The link resolves to an object that is already live, so the copy lists the source's own
    // component and not a duplicate of it.
    EXPECT_EQ(read->GetComponentPtrAtIndex(0), haloLayer);

    // The buffer can be used again because each write replaces its contents. The size comparison
    // below depends on this as well.
    WriteObjectToVector(*haloLayer, buffer);
    HaloLayer* readHaloLayer = ProduceTyped<HaloLayer>();
    ReadObjectFromVector(*readHaloLayer, buffer);
    EXPECT_EQ(readHaloLayer->GetGameObjectInstanceID(), source->GetInstanceID());
    EXPECT_FALSE(readHaloLayer->GetEnabled());

    // Without object links the component list and the game-object link are left out.
    dynamic_array<uint8_t> withoutLinks;
    WriteObjectToVector(*source, withoutLinks, kTransferSkipObjectLinks);
    WriteObjectToVector(*source, buffer);
    // The difference is the component list: 4 bytes for its count and 12 for the single entry, 16
    // in all.
    EXPECT_EQ(buffer.size() - withoutLinks.size(), 4u + 12u);
    TypeTree tree;
    GenerateTypeTree(*haloLayer, tree, kTransferSkipObjectLinks);
    EXPECT_EQ(FindTypeTreeChild(tree, "m_GameObject"), nullptr);

    Object::DestroyAndUnregister(readHaloLayer);
    // This copy lists the component that belongs to the source, so it is destroyed on its own, and
    // the component goes with the source afterwards.
    Object::DestroyAndUnregister(read);
    DestroyGameObject(source);
}

TEST(ObjectTransfer, ShortLayoutsReadSilentlyAndOverrunsAreReported)
{
    TransferTestAsset* asset = NewAsset("long");
    asset->value = 42;
    dynamic_array<uint8_t> buffer;
    WriteObjectToVector(*asset, buffer);
    // One byte more than the fields take. Reading from a buffer does not report leftover bytes.
    buffer.push_back(0);

    TransferTestAsset* read = NewAsset("");
    {
        LogCapture log;
        ReadObjectFromVector(*read, buffer);
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_EQ(read->value, 42);
    }
    // Takes off the extra byte and 5 real ones. weak is stored last with 8 bytes, so 3 of them
    // remain and its read runs past the end.
    buffer.resize_uninitialized(buffer.size() - 6);
    LogCapture log;
    ReadObjectFromVector(*read, buffer);
    EXPECT_TRUE(log.Contains("Error while reading serialized data."));
    Object::DestroyAndUnregister(read);
    Object::DestroyAndUnregister(asset);
}

TEST(ObjectTransfer, TagManagerWritesTheTablesAndReadingRebuildsThem)
{
    // Names are registered through static functions, not on an object. The TagManager made below
    // writes these shared tables and fills them again when it is read.
    TagManager::RegisterTag(20000, "Enemy");
    TagManager::RegisterLayer(9, "Water Deep");
    TagManager* tags = ProduceTyped<TagManager>();
    dynamic_array<uint8_t> buffer;
    WriteObjectToVector(*tags, buffer);
    // Drops the registered names, so that finding "Enemy" after the read proves that it came from
    // the buffer.
    TagManager::RebuildNameMaps();
    EXPECT_EQ(TagManager::StringToTag("Enemy"), -1);

    ReadObjectFromVector(*tags, buffer);
    EXPECT_EQ(TagManager::StringToTag("Enemy"), 20000);
    EXPECT_EQ(TagManager::LayerToString(9), "Water Deep");
    EXPECT_EQ(TagManager::LayerToString(0), "Default");
    // Clears the shared tables again, so that later tests do not find these names.
    TagManager::RebuildNameMaps();
    Object::DestroyAndUnregister(tags);
}

TEST(ObjectTransfer, TimeManagerSettingsRoundTrip)
{
    TimeManager* source = ProduceTyped<TimeManager>();
    source->SetFixedDeltaTime(0.05F);
    source->SetMaximumDeltaTime(0.25F);
    source->SetTimeScale(0.5F);
    ExpectTree(*source, "TimeManager",
               {
                   { "Fixed Timestep", "float", 4, kMetaSimpleEditor },
                   { "Maximum Allowed Timestep", "float", 4, kMetaSimpleEditor },
                   { "m_TimeScale", "float", 4, kMetaSimpleEditor },
               },
               3);
    TimeManager* read = ProduceTyped<TimeManager>();
    CopySerialized(*source, *read);
    // The values are copied and not recalculated, so comparing the floats exactly is fine.
    EXPECT_EQ(read->GetFixedDeltaTime(), 0.05F);
    EXPECT_EQ(read->GetMaximumDeltaTime(), 0.25F);
    EXPECT_EQ(read->GetTimeScale(), 0.5F);
    Object::DestroyAndUnregister(read);
    Object::DestroyAndUnregister(source);
}

TEST(ObjectTransfer, CopySerializedCopiesFieldsAndKeepsTheDestinationsIdentity)
{
    TransferTestAsset* source = NewAsset("source");
    TransferTestAsset* other = NewAsset("other");
    source->value = 7;
    source->strong = PPtr<Object>(other);
    // Source and destination both start with this flag and the destination ends with 0, so hide
    // flags are neither copied nor kept.
    source->SetHideFlags(kHideFlagsDontSave);
    TransferTestAsset* destination = NewAsset("destination");
    destination->SetHideFlags(kHideFlagsDontSave);
    const int destinationID = destination->GetInstanceID();

    AwakeLog().clear();
    CopySerialized(*source, *destination);
    EXPECT_EQ(destination->GetInstanceID(), destinationID);
    EXPECT_EQ(destination->GetName(), "source");
    EXPECT_EQ(destination->value, 7);
    EXPECT_EQ(destination->strong.GetInstanceID(), other->GetInstanceID());
    EXPECT_EQ(destination->GetHideFlags(), 0);
    // The single entry carries the new name, so the destination awakes once, and after its fields
    // have been written.
    EXPECT_EQ(AwakeLog(), std::vector<std::string> { "source:4" });
    for (Object* object : std::initializer_list<Object*> { source, other, destination })
        Object::DestroyAndUnregister(object);
}

TEST(ObjectTransfer, CollectPPtrsFollowsStrongReferencesOnce)
{
    GameObject* gameObject = NewGameObject("collected");
    HaloLayer* haloLayer = AddNewComponent<HaloLayer>(*gameObject);
    TransferTestAsset* asset = NewAsset("self");
    TransferTestAsset* weakTarget = NewAsset("weak");
    asset->strong = PPtr<Object>(asset);
    asset->weak = PPtr<Object>(weakTarget);

    std::set<int> collected;
    CollectPPtrs(*haloLayer, collected);
    // The component refers to its game object, and the game object lists the component. Such a
    // cycle ends because an object that is already collected is not followed again.
    EXPECT_EQ(collected, (std::set<int> { gameObject->GetInstanceID(), haloLayer->GetInstanceID() }));

    collected.clear();
    CollectPPtrs(*asset, collected);
    // The strong reference of the asset to itself adds nothing new, and weakTarget stays out
    // although the asset refers to it.
    EXPECT_EQ(collected, std::set<int> { asset->GetInstanceID() });

    Object::DestroyAndUnregister(weakTarget);
    Object::DestroyAndUnregister(asset);
    DestroyGameObject(gameObject);
}

namespace
{
    // What one queue of the objects, added in this order, logs as it wakes them: sorted after a
    // threaded load, else in the order added as after a copy.
    std::vector<std::string> WakeQueue(std::initializer_list<Object*> objects, bool sorted)
    {
        AwakeFromLoadQueue queue;
        queue.Reserve(objects.size());
        for (Object* object : objects)
            queue.Add(*object);
        // Cleared after the objects have been added, so the result holds just what the awakening
        // logs.
        AwakeLog().clear();
        if (sorted)
            queue.AwakeFromLoadSorted(kAwakeDidLoadThreaded);
        else
            queue.AwakeFromLoad(kAwakeAfterCopy);
        return AwakeLog();
    }
}

TEST(AwakeFromLoadQueue, AssetsWakeBeforeComponentsEachQueueByInstanceID)
{
    TransferTestComponent* first = ProduceTyped<TransferTestComponent>();
    TransferTestComponent* second = ProduceTyped<TransferTestComponent>();
    TransferTestAsset* asset = NewAsset("asset");
    const std::string a = "component" + std::to_string(first->GetInstanceID());
    const std::string b = "component" + std::to_string(second->GetInstanceID());
    // Run-time IDs count down: the component made first has the higher ID.
    for (bool sorted : { false, true })
    {
        // The asset is first in both orders although it is added last. Sorted, the components go
        // by ascending ID, so second, with the lower ID, comes before first. Unsorted, they keep
        // the order in which they were added.
        const std::vector<std::string> expected = sorted ? std::vector<std::string> { "asset:3", b + ":3", a + ":3" }
                                                         : std::vector<std::string> { "asset:4", a + ":4", b + ":4" };
        EXPECT_EQ(WakeQueue({ first, second, asset }, sorted), expected);
    }

    AwakeFromLoadQueue stale;
    // The component is destroyed between being queued and being woken. The queue has to pass over
    // it, so the log stays empty.
    stale.Add(*second);
    Object::DestroyAndUnregister(second);
    AwakeLog().clear();
    stale.AwakeFromLoad(kAwakeAfterCopy);
    EXPECT_TRUE(AwakeLog().empty());
    Object::DestroyAndUnregister(first);
    Object::DestroyAndUnregister(asset);
}

TEST(AwakeFromLoadQueue, ScriptsAreBoundOnceAssetsAreAwakeAndBeforeAnythingElseWakes)
{
    // The binder is set for the class and not for one queue, so it serves the queues of both
    // rounds below.
    AwakeFromLoadQueue::SetScriptBinder(
        [](Object& script) { AwakeLog().push_back("bind " + std::to_string(script.GetInstanceID())); });
    TransferTestComponent* component = ProduceTyped<TransferTestComponent>();
    // Nothing here makes the script log its own awakening, so it shows up through the binder's
    // entry alone.
    Object* script = Object::Produce(kMonoBehaviourClassID);
    TransferTestAsset* asset = NewAsset("asset");
    const std::string bound = "bind " + std::to_string(script->GetInstanceID());
    const std::string woken = "component" + std::to_string(component->GetInstanceID());
    for (bool sorted : { false, true })
    {
        const std::string mode = sorted ? ":3" : ":4";
        // The script is added first but is bound after the asset has awoken, and the component
        // comes last. Sorting does not change this order of stages.
        EXPECT_EQ(WakeQueue({ script, component, asset }, sorted),
                  (std::vector<std::string> { "asset" + mode, bound, woken + mode }))
            << sorted;
    }
    // Left in place, the binder would go on writing to the log whenever a later test wakes a
    // script.
    AwakeFromLoadQueue::SetScriptBinder(nullptr);
    Object::DestroyAndUnregister(script);
    Object::DestroyAndUnregister(component);
    Object::DestroyAndUnregister(asset);
}
