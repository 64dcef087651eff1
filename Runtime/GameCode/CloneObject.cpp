/*
 * Clones a game object with its components and children, or a single object that belongs to none.
 * Empty clones are made first and paired with their sources in a table, then each source's fields
 * are streamed into its clone, and last the references between sources are turned into references
 * between clones. CloneObject and CloneObjectAtPosition do all of it and then awake the clones.
 * CloneAndRemapIsland and CloneObjectImpl stop before the awake, which is left to their caller,
 * through AwakeAndActivateClonedObjects with the same table.
 */
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <vector>
#include <algorithm>

// Only appends; Find gives right answers once Sort has run after the last insert.
void TempRemapTable::Insert(int source, int clone) { m_Pairs.push_back(Pair { source, clone }); }

// The sort is stable, so of several pairs with one source the first inserted is kept: (7, 20), (3,
// 21), (7, 22) becomes (3, 21), (7, 20).
void TempRemapTable::Sort()
{
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(), [](const Pair& a, const Pair& b) { return a.source < b.source; });
    Pair* end =
        std::unique(m_Pairs.begin(), m_Pairs.end(), [](const Pair& a, const Pair& b) { return a.source == b.source; });
    m_Pairs.resize_uninitialized(size_t(end - m_Pairs.begin()));
}

// A binary search, 0 when the source has no clone. With the pairs (3, 21), (7, 20), 7 gives 20,
// while 5 stops at the 7, which does not match, and gives 0.
int TempRemapTable::Find(int source) const
{
    const Pair* found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                                         [](const Pair& pair, int id) { return pair.source < id; });
    return found != m_Pairs.end() && found->source == source ? found->clone : 0;
}

// An ID without a clone is returned unchanged, so references to objects outside the cloned ones
// still point to the same objects.
int RemapFunctorTempRemapTable::GenerateInstanceID(int instanceID, uint32_t)
{
    int clone = m_Table.Find(instanceID);
    return clone != 0 ? clone : instanceID;
}

namespace
{
    Object* ResolveInstanceID(int instanceID)
    {
        if (Object* object = FindLoadedObjectByInstanceID(instanceID))
            return object;
        return ReadObjectByInstanceID(instanceID);
    }

    // Null for an object that is neither a game object nor a component; such an object is cloned
    // on its own.
    GameObject* GetGameObjectOfObject(Object& object)
    {
        if (GameObject* gameObject = dynamic_object_cast<GameObject>(&object))
            return gameObject;
        if (Component* component = dynamic_object_cast<Component>(&object))
            return component->GetGameObjectPtr();
        return nullptr;
    }

    // Makes an object of the source's class and notes the pair; its fields are filled later by
    // StreamAndRemapClones. A class that cannot be produced leaves no pair.
    Object* ProduceClone(Object& source, TempRemapTable& table)
    {
        Object* clone = Object::Produce(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
        if (clone != nullptr)
            table.Insert(source.GetInstanceID(), clone->GetInstanceID());
        return clone;
    }

    // Shells of the game object and its components, linked as the source is, then the children's
    // hierarchies below its transform's clone. Gives that clone, null without a transform.
    Transform* CloneGameObjectHierarchy(GameObject& source, Transform* sourceTransform, TempRemapTable& table)
    {
        GameObject* clone = static_cast<GameObject*>(ProduceClone(source, table));
        GameObject::Container& components = clone->GetComponentContainerInternal();
        components.reserve(size_t(source.GetComponentCount()));
        for (int i = 0; i < source.GetComponentCount(); ++i)
        {
            Component* component = source.GetComponentPtrAtIndex(i);
            Component* shell =
                component != nullptr ? static_cast<Component*>(ProduceClone(*component, table)) : nullptr;
            GameObject::ComponentPair pair;
            // An empty slot keeps its class ID with a null pointer, so the clone's components have
            // the same indices as the source's.
            pair.classID = source.GetComponentClassIDAtIndex(i);
            pair.component.SetPointer(shell);
            components.push_back(pair);
            if (shell != nullptr)
                shell->SetGameObjectInternal(clone);
        }
        if (sourceTransform == nullptr)
            return nullptr;
        // Found through the component list filled above, so this cannot move before the loop.
        Transform* cloneTransform = static_cast<Transform*>(clone->QueryComponentExact(kTransformClassID));
        if (cloneTransform == nullptr)
            return nullptr;
        Transform::TransformList& children = cloneTransform->GetChildrenInternal();
        children.resize(size_t(sourceTransform->GetChildrenCount()));
        for (int i = 0; i < sourceTransform->GetChildrenCount(); ++i)
        {
            Transform& child = sourceTransform->GetChild(i);
            Transform* childClone = CloneGameObjectHierarchy(child.GetGameObject(), &child, table);
            // Parent and child are linked from both sides here. The topmost clone gets no parent,
            // even when its source has one.
            if (childClone != nullptr)
                childClone->SetParentInternal(cloneTransform);
            children[i].SetPointer(childClone);
        }
        return cloneTransform;
    }

    void CollectAndProduceClonedIsland(Object& source, TempRemapTable& table)
    {
        table.Reserve(64);
        // A component brings its whole game object along, with all its children.
        if (GameObject* gameObject = GetGameObjectOfObject(source))
            CloneGameObjectHierarchy(*gameObject,
                                     static_cast<Transform*>(gameObject->QueryComponentExact(kTransformClassID)),
                                     table);
        else
            ProduceClone(source, table);
        // All pairs are in by now, and Find needs them sorted.
        table.Sort();
    }

    // Every object's fields go through one block chain into its clone; links between game objects,
    // components and transforms come from the collection, so they are neither copied nor remapped.
    // References are remapped once every clone is read: a script's reference to another clone needs
    // that clone's script instance.
    void StreamAndRemapClones(TempRemapTable& table)
    {
        BlockMemoryCacheWriter blocks(kMemIOTemp);
        RemapFunctorTempRemapTable functor(table);
        PPtrRemapTransfer remap(functor, true, kTransferSkipObjectLinks);
        std::vector<Object*> clones;
        clones.reserve(table.size());
        for (const TempRemapTable::Pair& pair : table)
        {
            Object* source = ResolveInstanceID(pair.source);
            Object* clone = ResolveInstanceID(pair.clone);
            // Nothing to copy from or to; the pair is passed over and the rest go on.
            if (source == nullptr || clone == nullptr)
                continue;
            BinaryWriteTransfer write(kTransferSkipObjectLinks);
            write.SetupWrite(blocks);
            source->VirtualRedirectTransfer(write);
            const size_t size = write.GetCachedWriter().GetPosition();
            write.CompleteWriting();

            MemoryCacherReadBlocks reader(blocks.GetBlocks(), blocks.GetFileLength(),
                                          BlockMemoryCacheWriter::kCacheSize);
            // Must have the same flag as the write, or the reader would look for links the writer
            // has left out.
            BinaryReadTransfer read(kTransferSkipObjectLinks);
            read.SetupRead(reader, 0, size);
            clone->VirtualRedirectTransfer(read);
            read.EndRead();

            // Set after the read, so that the fields just read cannot overwrite it.
            if (GameObject* gameObject = dynamic_object_cast<GameObject>(clone))
                gameObject->SetActiveByteInternal(true);
            clones.push_back(clone);
        }
        for (Object* clone : clones)
            clone->VirtualRedirectTransfer(remap);
    }

    // A clone of "Cube" is called "Cube(Clone)", and a clone of that one "Cube(Clone)(Clone)".
    void NameClone(Object& clone) { clone.SetName(clone.GetName() + "(Clone)"); }
}

Object* CloneAndRemapIsland(Object& source, TempRemapTable& table)
{
    CollectAndProduceClonedIsland(source, table);
    StreamAndRemapClones(table);
    // Gives the counterpart of what was passed in: for a component, its cloned component, not the
    // game object.
    int clone = table.Find(source.GetInstanceID());
    return clone != 0 ? ResolveInstanceID(clone) : nullptr;
}

Object* CloneObjectImpl(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* clone = CloneAndRemapIsland(source, table);
    if (clone == nullptr)
        return nullptr;
    NameClone(*clone);
    // When the source is a component, the clone of its game object is moved. Objects without a
    // transform ignore position and rotation.
    if (GameObject* gameObject = GetGameObjectOfObject(*clone))
        if (Transform* transform = static_cast<Transform*>(gameObject->QueryComponentExact(kTransformClassID)))
        {
            transform->SetPosition(position);
            transform->SetRotation(rotation);
        }
    return clone;
}

// Expects clones whose fields are read and references remapped. All are queued before the first
// awakes.
void AwakeAndActivateClonedObjects(TempRemapTable& table)
{
    AwakeFromLoadQueue queue;
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
        if (Object* clone = ResolveInstanceID(pair.clone))
        {
            // The source's hide flags do not carry over to the clone.
            clone->SetHideFlags(0);
            queue.Add(*clone);
        }
    queue.AwakeFromLoad(kAwakeAfterCopy);
}

// The clone keeps the transform values copied from its source.
Object* CloneObject(Object& source)
{
    TempRemapTable table;
    Object* clone = CloneAndRemapIsland(source, table);
    if (clone == nullptr)
        return nullptr;
    NameClone(*clone);
    AwakeAndActivateClonedObjects(table);
    return clone;
}

Object* CloneObjectAtPosition(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = CloneObjectImpl(source, position, rotation, table);
    if (clone == nullptr)
        return nullptr;
    // Position and rotation are set by now, so the clones awake in their final place.
    AwakeAndActivateClonedObjects(table);
    return clone;
}
