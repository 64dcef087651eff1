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
    EXPECT_EQ(1u, none.GetWord());
    EXPECT_EQ(nullptr, none.Get());
    EXPECT_EQ(0u, none.GetWord());

    LazyObjectPtr<Component> wrongClass;
    wrongClass.SetInstanceID(object->GetInstanceID());
    EXPECT_EQ(nullptr, wrongClass.Get());
    Object::DestroyAndUnregister(object);
}

TEST(PPtr, ResolvesResidentRuntimeIDs)
{
    Object* object = Object::Produce(GameObject::kClassID);
    PPtr<GameObject> ref(object->GetInstanceID());
    EXPECT_LT(ref.GetInstanceID(), 0);
    EXPECT_EQ(object, ref.Dereference());
    EXPECT_EQ(nullptr, PPtr<GameObject>().Dereference());
    Object::DestroyAndUnregister(object);
    EXPECT_EQ(nullptr, ref.Dereference());
}
