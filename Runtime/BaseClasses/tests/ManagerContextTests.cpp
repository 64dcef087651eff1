/*
 * Tests the table of global managers, where each slot has a class ID looked up by name and a
 * pointer to the manager object, if there is one. The slots and the world-playing flag are shared
 * by the whole process, so each test puts back what it changed.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

TEST(ManagerContext, ClassIDsAreLookedUpByName)
{
    // Listed in slot order: entry i must be the class of slot i, and the name of slot i must lead
    // back from that class ID.
    const int expected[ManagerContext::kManagerCount] = {
        kPlayerSettingsClassID,        kInputManagerClassID,       kTagManagerClassID,      kAudioManagerClassID,
        kScriptMapperClassID,          kMonoManagerClassID,        kRenderManagerClassID,   kTimeManagerClassID,
        kAnimationManagerClassID,      kDelayedCallManagerClassID, kPhysicsManagerClassID,  kBuildSettingsClassID,
        kNotificationManagerClassID,   kQualitySettingsClassID,    kResourceManagerClassID, kNetworkManagerClassID,
        kMasterServerInterfaceClassID, kNavMeshLayersClassID,      kSceneClassID,           kRenderSettingsClassID,
        kHaloManagerClassID,           kLightmapSettingsClassID,   kNavMeshSettingsClassID,
    };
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
    // kManagerCount is one past the last slot, so it must be refused like -1.
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kManagerCount));
    SetManagerInContext(99, nullptr); // ignored
    // The world plays only once the player has its first level.
    EXPECT_FALSE(IsWorldPlaying());
    SetWorldPlaying(true);
    EXPECT_TRUE(IsWorldPlaying());
    // Back to the starting value, which the first check of this test depends on.
    SetWorldPlaying(false);
}

TEST(ManagerContext, DestroyingAManagerEmptiesEverySlotHoldingIt)
{
    Object* tags = Object::Produce(kTagManagerClassID);
    Object* time = Object::Produce(kTimeManagerClassID);
    SetManagerInContext(ManagerContext::kTagManager, tags);
    // One object in two slots shows that destruction searches all slots and doesn't stop at the
    // first match.
    SetManagerInContext(ManagerContext::kAudioManager, tags);
    SetManagerInContext(ManagerContext::kTimeManager, time);
    EXPECT_EQ(tags, &GetManagerFromContext(ManagerContext::kTagManager));
    Object::DestroyAndUnregister(tags);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kTagManager));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kAudioManager));
    // The other manager must stay in its slot; only pointers to the destroyed object are emptied.
    EXPECT_EQ(time, GetManagerPtrFromContext(ManagerContext::kTimeManager));
    Object::DestroyAndUnregister(time);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kTimeManager));
}
