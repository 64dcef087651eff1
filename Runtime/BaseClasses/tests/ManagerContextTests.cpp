#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

TEST(ManagerContext, ClassIDsAreLookedUpByName)
{
    const int expected[ManagerContext::kManagerCount] = { 129, 13, 78, 11, 94, 116, 30, 5, 71, 98, 55, 141,
                                                          52, 47, 147, 149, 155, 126, 29, 104, 127, 157, 196 };
    const ManagerContext& context = GetManagerContextTable();
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
    {
        EXPECT_EQ(expected[i], context.m_ManagerClassIDs[i]) << GetManagerContextClassName(i);
        EXPECT_EQ(GetManagerContextClassName(i), Object::ClassIDToString(expected[i]));
    }
}

TEST(ManagerContext, SlotsStartEmptyAndRangeIsChecked)
{
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kPhysicsManager));
    EXPECT_EQ(nullptr, GetGameManagerIfExists(-1));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kManagerCount));
    SetManagerInContext(99, nullptr); // ignored
    EXPECT_TRUE(IsWorldPlaying());
}

TEST(ManagerContext, DestroyingAManagerEmptiesEverySlotHoldingIt)
{
    Object* tags = Object::Produce(78);
    Object* time = Object::Produce(5);
    SetManagerInContext(ManagerContext::kTagManager, tags);
    SetManagerInContext(ManagerContext::kAudioManager, tags);
    SetManagerInContext(ManagerContext::kTimeManager, time);
    EXPECT_EQ(tags, &GetManagerFromContext(ManagerContext::kTagManager));
    Object::DestroyAndUnregister(tags);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kTagManager));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kAudioManager));
    EXPECT_EQ(time, GetManagerPtrFromContext(ManagerContext::kTimeManager));
    Object::DestroyAndUnregister(time);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kTimeManager));
}
