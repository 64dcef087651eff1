/*
 * Counts references under a mutex and runs an operation's coroutine callback and cleanup at most
 * once per registration.
 */
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/BaseClasses/PPtr.h"

void RefCounter::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    ++m_Counter;
}

bool RefCounter::Release()
{
    Mutex::AutoLock lock(m_Mutex);
    return --m_Counter == 0;
}

void AsyncOperation::Release()
{
    if (m_RefCount.Release())
        delete this;
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* owner, void* userData,
                                          CleanupFunction cleanup)
{
    m_CoroutineCallback = callback;
    // Kept as an ID rather than a pointer, so an owner destroyed meanwhile is noticed when the
    // callback is due.
    m_OwnerInstanceID = owner ? owner->GetInstanceID() : 0;
    m_UserData = userData;
    m_CleanupFunction = cleanup;
}

void AsyncOperation::InvokeCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    CoroutineCallback callback = m_CoroutineCallback;
    // Cleared before the call, so a nested InvokeCoroutine or CleanupCoroutine returns at once and
    // the cleanup does not run twice.
    m_CoroutineCallback = nullptr;
    if (Object* owner = PPtr<Object>(m_OwnerInstanceID).Dereference())
        callback(owner, m_UserData);
    if (m_CleanupFunction)
        m_CleanupFunction(m_UserData);
}

void AsyncOperation::CleanupCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    m_CoroutineCallback = nullptr;
    if (m_CleanupFunction)
        m_CleanupFunction(m_UserData);
}
