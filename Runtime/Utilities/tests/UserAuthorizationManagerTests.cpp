/*
 * Takes the authorization manager through the life of a request: done at once if its modes are
 * already allowed, otherwise pending until a reply grants or denies it. A pending request has a
 * dialog game object, and a second request made meanwhile is logged and comes back done. Granting
 * removes the dialog, finishes the operation and runs its coroutine callback. Each test has its
 * own manager and releases the operations it was given.
 */
#include "Runtime/Utilities/UserAuthorizationManager.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    // Both devices are allowed from the start, so only a mode outside them makes a request wait.
    const int kNotYetAllowed = 4;

    // Global because CountCallback is a plain function; SetUp sets it back to 0 for each test.
    int g_Callbacks = 0;
    void CountCallback(Object*, void*) { ++g_Callbacks; }

    class UserAuthorizationManagerTest : public testing::Test
    {
    protected:
        void SetUp() override { g_Callbacks = 0; }
        // Runs even when an ASSERT ends a test early, with its request still pending.
        void TearDown() override { manager.Reset(); }

        UserAuthorizationManager manager;
    };
}

TEST_F(UserAuthorizationManagerTest, AllowedModesAreDoneAtOnceWithoutDialog)
{
    AsyncOperation* request =
        manager.RequestUserAuthorization(UserAuthorizationManager::kWebCam | UserAuthorizationManager::kMicrophone);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(0, manager.GetRequestedModes());
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    // The caller holds a reference to the operation, finished or not, and gives it up here.
    request->Release();
}

TEST_F(UserAuthorizationManagerTest, GrantedRequestEndsWithDialogGoneAndCallbackRun)
{
    AsyncOperation* request = manager.RequestUserAuthorization(kNotYetAllowed);
    EXPECT_FALSE(request->IsDone());
    GameObject* waiter = NewGameObject("Waiter");
    request->SetCoroutineCallback(&CountCallback, waiter, nullptr, nullptr);

    {
        LogCapture capture;
        // The webcam is allowed already, but the pending request still causes the message. The
        // result is a finished operation and not null, so it is released like the others.
        AsyncOperation* second = manager.RequestUserAuthorization(UserAuthorizationManager::kWebCam);
        EXPECT_TRUE(second->IsDone());
        EXPECT_TRUE(capture.Contains("A RequestUserAuthorization is already pending."));
        second->Release();
    }
    EXPECT_FALSE(request->IsDone()) << "the first request stays pending";

    // The dialog's game object carries no script yet, so there is no component to draw it.
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    std::vector<Object*> dialogs;
    // The dialog has to be looked up by name, since GetAuthorizationDialog() returns the script
    // component and there is none yet.
    Object::FindAllDerivedObjectPointers(GameObject::kClassID, &dialogs, false);
    GameObject* dialog = nullptr;
    for (Object* object : dialogs)
        if (object->GetName() == "UserAuthorizationDialog")
            dialog = static_cast<GameObject*>(object);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(1, dialog->GetHideFlags());
    // Keep the ID, not the pointer: the reply destroys the object, and only a lookup by ID can
    // show that it is gone.
    int dialogID = dialog->GetInstanceID();
    // Once the dialog object has its script, that is what draws the request; no second dialog is made.
    MonoBehaviour* script = AddNewComponent<MonoBehaviour>(*dialog);
    EXPECT_EQ(script, manager.GetAuthorizationDialog());

    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(manager.HasUserAuthorization(kNotYetAllowed));
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(dialogID));
    // Exactly one run, made by the time the reply returns.
    EXPECT_EQ(1, g_Callbacks);
    request->Release();
    DestroyGameObject(waiter);
}

TEST_F(UserAuthorizationManagerTest, DeniedReplyEndsTheRequestAndAllowsNothing)
{
    AsyncOperation* request = manager.RequestUserAuthorization(kNotYetAllowed | UserAuthorizationManager::kWebCam);
    manager.ReplyToUserAuthorizationRequest(false, false);
    EXPECT_TRUE(request->IsDone());
    // A denial takes nothing away either: the webcam was part of the refused request and stays
    // allowed, as does the microphone.
    EXPECT_EQ(UserAuthorizationManager::kWebCam | UserAuthorizationManager::kMicrophone, manager.GetAuthorizedModes());
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    request->Release();
}
