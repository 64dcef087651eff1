#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/AsyncOperation.h"

// Which sensitive devices the user allowed, and the one request scripts may have pending.
// Main thread only.
class UserAuthorizationManager
{
public:
    enum Mode
    {
        kWebCam = 1,
        kMicrophone = 2,
    };

    UserAuthorizationManager() = default;
    UserAuthorizationManager(const UserAuthorizationManager&) = delete;
    UserAuthorizationManager& operator=(const UserAuthorizationManager&) = delete;

    // Done at once when a request is pending (logged) or everything asked for is allowed already;
    // otherwise pending until the user answers. The caller owns one reference.
    AsyncOperation* RequestUserAuthorization(int modes);
    void ReplyToUserAuthorizationRequest(bool granted, bool remember);
    // The script component that draws the pending request, creating its game object on first use;
    // null when nothing is requested.
    Component* GetAuthorizationDialog();
    void Reset();

    int GetAuthorizedModes() const { return m_AuthorizedModes; }
    int GetRequestedModes() const { return m_RequestedModes; }
    bool HasUserAuthorization(int modes) const { return (m_AuthorizedModes & modes) == modes; }

    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        explicit UserAuthorizationManagerOperation(const UserAuthorizationManager& manager) : m_Manager(manager) {}
        bool IsDone() override { return m_Manager.GetRequestedModes() == 0; }
        float GetProgress() override { return 0.0f; }

    private:
        const UserAuthorizationManager& m_Manager;
    };

    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

private:
    int m_AuthorizedModes = kWebCam | kMicrophone;
    int m_RequestedModes = 0;
    UserAuthorizationManagerOperation* m_Operation = nullptr;
    PPtr<GameObject> m_Dialog;
};

UserAuthorizationManager& GetUserAuthorizationManager();
