/*
 * Keeps the allowed modes as a bit mask and takes one request through its life.
 * RequestUserAuthorization records the modes and creates an operation, GetAuthorizationDialog
 * supplies the object that asks the user, and ReplyToUserAuthorizationRequest stores the answer
 * and wakes the waiting coroutine. A nonzero m_RequestedModes is what marks a request as pending,
 * for the manager and its operation alike.
 */
#include "Runtime/Utilities/UserAuthorizationManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager manager;
    return manager;
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int modes)
{
    if (m_RequestedModes != 0)
    {
        ErrorStringAt("A RequestUserAuthorization is already pending.", "Runtime/Utilities/UserAuthorizationManager",
                      69);
        return new UserAuthorizationManagerErrorOperation();
    }
    // Modes of 0 also end here, so a pending request has a nonzero mask. The operation serves
    // simply as one that is done from the start.
    if (HasUserAuthorization(modes))
        return new UserAuthorizationManagerErrorOperation();

    m_RequestedModes = modes;
    m_Operation = new UserAuthorizationManagerOperation(*this);
    // This reference is the manager's own, held until the reply or Reset; the caller has another.
    m_Operation->Retain();
    return m_Operation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted, bool remember)
{
    if (granted)
        m_AuthorizedModes |= m_RequestedModes;
    // The operation reports done once this is 0, so it must be cleared before the coroutine is
    // resumed.
    m_RequestedModes = 0;
    if (GameObject* dialog = m_Dialog.Dereference())
        DestroyObjectImmediately(dialog);
    m_Dialog = PPtr<GameObject>();
    if (UserAuthorizationManagerOperation* operation = m_Operation)
    {
        // Cleared before the call, as the resumed coroutine may request again and store a new
        // operation here.
        m_Operation = nullptr;
        operation->InvokeCoroutine();
        operation->Release();
    }
}

Component* UserAuthorizationManager::GetAuthorizationDialog()
{
    if (m_RequestedModes == 0)
        return nullptr;
    GameObject* dialog = m_Dialog.Dereference();
    if (dialog == nullptr)
    {
        dialog = &CreateGameObject("UserAuthorizationDialog", { "Transform" });
        dialog->SetHideFlags(kHideFlagsHideInHierarchy);
        // The script that draws the request and answers it; without the built-in script (no
        // default resources) the object stays bare and the request is never answered.
        if (Object* script = GetBuiltinResourceManager().GetResource(kMonoScriptClassID, "UserAuthorizationDialog"))
            AddComponent(*dialog, kMonoBehaviourClassID, script);
        m_Dialog = PPtr<GameObject>(dialog);
    }
    return dialog->QueryComponentByClassID(kMonoBehaviourClassID);
}

void UserAuthorizationManager::Reset()
{
    m_AuthorizedModes = kWebCam | kMicrophone;
    m_RequestedModes = 0;
    // Unlike a reply, this releases the operation without invoking its coroutine.
    if (UserAuthorizationManagerOperation* operation = m_Operation)
    {
        m_Operation = nullptr;
        operation->Release();
    }
}
