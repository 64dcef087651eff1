#pragma once
#include "Runtime/Threads/Mutex.h"
#include <atomic>

class Object;

// A count changed only under its mutex, so any thread may retain and release.
class RefCounter
{
public:
    RefCounter() : m_Counter(1) {}
    void Retain();
    // True when the count reached 0.
    bool Release();
    int Count() const { return m_Counter; }

private:
    int m_Counter;
    Mutex m_Mutex;
};

// The reference-counted base of every operation a script can wait for. It starts with one
// reference; the last Release deletes it.
class AsyncOperation
{
public:
    typedef void (*CoroutineCallback)(Object* owner, void* userData);
    typedef void (*CleanupFunction)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    void Retain() { m_RefCount.Retain(); }
    void Release();
    int GetReferenceCount() const { return m_RefCount.Count(); }

    void SetCoroutineCallback(CoroutineCallback callback, Object* owner, void* userData, CleanupFunction cleanup);
    // True from SetCoroutineCallback until the callback was invoked or cleaned up.
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // The callback runs only while its owner still exists; the cleanup always runs once.
    void InvokeCoroutine();
    // For operations dropped unfinished: cleanup only.
    void CleanupCoroutine();

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) {}

protected:
    virtual ~AsyncOperation() = default;

private:
    RefCounter m_RefCount;
    CoroutineCallback m_CoroutineCallback = nullptr;
    CleanupFunction m_CleanupFunction = nullptr;
    void* m_UserData = nullptr;
    int m_OwnerInstanceID = 0;
};

// An operation queued on the background loader: Perform runs on the loading thread,
// IntegrateMainThread afterwards on the main thread.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Complete.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress; }
    // Any thread: scripts change it while the loading thread picks the next operation by it.
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    virtual void Perform() = 0;
    virtual void IntegrateMainThread() {}
    virtual bool HasIntegrateMainThread() { return false; }
    // When any queued operation answers true the loader finishes them all within the frame.
    virtual bool MustCompleteNextFrame() { return false; }

protected:
    // Progress is published before completion, so a thread that sees it done sees the final progress.
    void SetComplete() { m_Complete.store(true, std::memory_order_release); }

    std::atomic<int> m_Priority { 0 };
    float m_Progress = 0.0f;

private:
    std::atomic<bool> m_Complete { false };
};
