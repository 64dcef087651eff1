/*
 * Tests three kinds of object reference against real game objects: one that looks up its instance
 * ID on first use and keeps the result, one that looks it up when dereferenced, and one that
 * notices when its object has been destroyed. Each test produces its own objects and destroys them
 * before it ends.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <gtest/gtest.h>

TEST(LazyObjectPtr, ResolvesOnceAndKeepsTheResult)
{
    Object* object = Object::Produce(GameObject::kClassID);
    LazyObjectPtr<GameObject> ref;
    ref.SetInstanceID(object->GetInstanceID());
    EXPECT_FALSE(ref.IsResolved());
    EXPECT_EQ(object->GetInstanceID(), ref.GetInstanceID());
    EXPECT_EQ(object, ref.Get());
    EXPECT_TRUE(ref.IsResolved());
    EXPECT_EQ(object->GetInstanceID(), ref.GetInstanceID());

    LazyObjectPtr<GameObject> none;
    none.SetInstanceID(0);
    // An unresolved reference to ID 0 holds the word 1, and Get turns it into 0, so a null that
    // was looked up differs from one that was not.
    EXPECT_EQ(1u, none.GetWord());
    EXPECT_EQ(nullptr, none.Get());
    EXPECT_EQ(0u, none.GetWord());

    LazyObjectPtr<Component> wrongClass;
    // The ID belongs to a living GameObject, which is not a Component, so the lookup must check
    // the class as well as the ID.
    wrongClass.SetInstanceID(object->GetInstanceID());
    EXPECT_EQ(nullptr, wrongClass.Get());
    Object::DestroyAndUnregister(object);
}

TEST(PPtr, ResolvesResidentRuntimeIDs)
{
    Object* object = Object::Produce(GameObject::kClassID);
    PPtr<GameObject> ref(object->GetInstanceID());
    // Objects produced at run time get negative instance IDs.
    EXPECT_LT(ref.GetInstanceID(), 0);
    EXPECT_EQ(object, ref.Dereference());
    EXPECT_EQ(nullptr, PPtr<GameObject>().Dereference());
    Object::DestroyAndUnregister(object);
    EXPECT_EQ(nullptr, ref.Dereference());
}

TEST(GuardedObjectPtr, FollowsItsObjectAcrossOtherDestructions)
{
    Object* kept = Object::Produce(GameObject::kClassID);
    Object* doomed = Object::Produce(GameObject::kClassID);
    GuardedObjectPtr<GameObject> keptRef(static_cast<GameObject*>(kept));
    GuardedObjectPtr<GameObject> doomedRef(static_cast<GameObject*>(doomed));
    const uint32_t before = Object::GetDestructionCount();
    Object::DestroyAndUnregister(doomed);
    EXPECT_NE(before, Object::GetDestructionCount());
    // The destruction count has moved on, yet that alone must not empty a reference whose own
    // object still lives.
    EXPECT_EQ(kept, keptRef.Get());
    EXPECT_EQ(nullptr, doomedRef.Get());
    // An object made later in the freed memory is not taken for the destroyed one.
    Object* successor = Object::Produce(GameObject::kClassID);
    EXPECT_EQ(nullptr, doomedRef.Get());
    Object::DestroyAndUnregister(successor);
    Object::DestroyAndUnregister(kept);
    EXPECT_EQ(nullptr, keptRef.Get());
}
