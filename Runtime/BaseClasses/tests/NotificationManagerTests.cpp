/*
 * Checks how a NotificationManager stores, calls and drops observers registered for a notification
 * and an object. The fixture puts a new manager in its context slot before each test and destroys
 * it afterwards. Observe is the callback of every registration here and appends what it receives
 * to the static list behind Calls, so a test posts a notification and then reads from that list
 * who was called and about which object.
 */
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/BaseClasses/tests/TestComponents.h"
#include <gtest/gtest.h>

namespace
{
    struct Call
    {
        Object* object;
        void* userData;
    };
    std::vector<Call>& Calls()
    {
        static std::vector<Call> calls;
        return calls;
    }
    void Observe(Object* object, void* userData, NotificationManager::Entry& entry)
    {
        // The entry passed in must be the one being called, so its user data has to equal the
        // separate argument.
        EXPECT_EQ(entry.userData, userData);
        Calls().push_back({ object, userData });
    }

    // A notification manager in its context slot, as the loaded managers have one.
    class NotificationManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The list is a function static that outlives each test, so calls left by an earlier
            // test would spoil the counts.
            Calls().clear();
            manager = ProduceTyped<NotificationManager>();
            SetManagerInContext(ManagerContext::kNotificationManager, manager);
        }
        void TearDown() override { Object::DestroyAndUnregister(manager); }

        NotificationManager* manager = nullptr;
        // Only the addresses of these two are used, as distinct user data that tells observers
        // apart; their values are not read.
        int first = 1;
        int second = 2;
    };
}

TEST_F(NotificationManagerTest, NotificationsAreNumberedByNameAndOthersAreRefused)
{
    EXPECT_EQ(kDestroyedComponentNotification.messageID, 0);
    GameObject* gameObject = NewGameObject("observed");
    // The refusal is seen through its effects: the post reaches nobody, and there is nothing to
    // remove afterwards.
    manager->AddObserver(kLayersChanged, &Observe, &first, gameObject);
    manager->PostNotification(kLayersChanged, gameObject);
    EXPECT_FALSE(manager->RemoveObserver(kLayersChanged, &first));
    EXPECT_TRUE(Calls().empty());
    DestroyGameObject(gameObject);
}

TEST_F(NotificationManagerTest, OnlyTheFirstObserverOfAnObjectIsCalled)
{
    GameObject* gameObject = NewGameObject("observed");
    GameObject* other = NewGameObject("unobserved");
    manager->AddObserver(kDestroyedComponentNotification, &Observe, &first, gameObject);
    // Same notification and object as the line before, so one post must give one call, carrying
    // &first and not &second.
    manager->AddObserver(kDestroyedComponentNotification, &Observe, &second, gameObject);
    manager->PostNotification(kDestroyedComponentNotification, other);
    EXPECT_TRUE(Calls().empty());
    manager->PostNotification(kDestroyedComponentNotification, gameObject);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].object, gameObject);
    EXPECT_EQ(Calls()[0].userData, &first);
    DestroyGameObject(gameObject);
    DestroyGameObject(other);
}

TEST_F(NotificationManagerTest, RemovingByUserDataDropsItUnderEveryObject)
{
    GameObject* a = NewGameObject("a");
    GameObject* b = NewGameObject("b");
    manager->AddObserver(kDestroyedComponentNotification, &Observe, &first, a);
    manager->AddObserver(kDestroyedComponentNotification, &Observe, &first, b);
    // An observer registered under null is no wildcard: the posts about a and b below pass it by,
    // and only the post about null calls it.
    manager->AddObserver(kDestroyedComponentNotification, &Observe, &second, nullptr);
    EXPECT_TRUE(manager->RemoveObserver(kDestroyedComponentNotification, &first));
    // The first removal already took the entries under both a and b, so nothing is left for a
    // second one.
    EXPECT_FALSE(manager->RemoveObserver(kDestroyedComponentNotification, &first));
    manager->PostNotification(kDestroyedComponentNotification, a);
    manager->PostNotification(kDestroyedComponentNotification, b);
    EXPECT_TRUE(Calls().empty());
    manager->PostNotification(kDestroyedComponentNotification, nullptr);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].userData, &second);
    DestroyGameObject(a);
    DestroyGameObject(b);
}

TEST_F(NotificationManagerTest, ADestroyedComponentIsPostedAboutItself)
{
    GameObject* gameObject = NewGameObject("owner");
    RecordingComponent* component = AddNewComponent<RecordingComponent>(*gameObject);
    manager->AddObserver(kDestroyedComponentNotification, &Observe, &first, component);
    DestroyGameObject(gameObject);
    ASSERT_EQ(Calls().size(), 1u);
    // The component has been destroyed by now, so the recorded pointer is only compared as an
    // address.
    EXPECT_EQ(Calls()[0].object, static_cast<Object*>(component));
}
