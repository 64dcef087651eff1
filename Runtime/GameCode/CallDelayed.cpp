#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cmath>
#include <limits>

namespace
{
    const char* const kSourceFile = "Runtime/GameCode/CallDelayed";

    void RunCleanup(const DelayedCallManager::DelayedCall& call)
    {
        if (call.cleanup != nullptr && call.userData != nullptr)
            call.cleanup(call.userData);
    }

    void DestroyDelayed(Object* object, void*) { DestroyObjectImmediately(object); }
}

IMPLEMENT_CLASS(DelayedCallManager)

DelayedCallManager& GetDelayedCallManager()
{
    return static_cast<DelayedCallManager&>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

DelayedCallManager::DelayedCallManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_NextIterator(m_CallObjects.end()), m_TimeStamp(0)
{
}

DelayedCallManager::~DelayedCallManager() { ClearAll(); }

void DelayedCallManager::Erase(Container::iterator record)
{
    if (m_NextIterator == record)
        ++m_NextIterator;
    m_CallObjects.erase(record);
}

void DelayedCallManager::Update(int passMask)
{
    const TimeManager& time = GetTimeManager();
    const float now = float(time.GetCurTime());
    const int frame = time.GetFrameCount();
    ++m_TimeStamp;

    Container::iterator record = m_CallObjects.begin();
    while (record != m_CallObjects.end() && record->time <= now)
    {
        m_NextIterator = std::next(record);
        const DelayedCall& call = *record;
        if ((call.mode & passMask) == 0 || call.timeStamp == m_TimeStamp || frame < call.frame)
        {
            record = m_NextIterator;
            continue;
        }
        DelayedCall copy = call;
        Object* object = FindLoadedObjectByInstanceID(call.object);
        Erase(record);
        if (object == nullptr)
            RunCleanup(copy);
        else if (copy.repeat)
        {
            DelayedCall next = copy;
            next.time += next.repeatRate;
            // Only a call due since the infinite past that repeats infinitely late gets here; it is
            // never due again.
            if (std::isnan(next.time))
                next.time = std::numeric_limits<float>::infinity();
            if (next.mode & kDelayedCallNotBeforeNextFrame)
                next.frame = time.GetFrameCount() + 1;
            m_CallObjects.insert(next);
            copy.callback(object, copy.userData);
        }
        else
        {
            copy.callback(object, copy.userData);
            RunCleanup(copy);
        }
        record = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
}

template<class Match>
void DelayedCallManager::CancelMatching(int objectInstanceID, Match match)
{
    for (Container::iterator record = m_CallObjects.begin(); record != m_CallObjects.end();)
    {
        if (record->object != objectInstanceID || !match(*record))
        {
            ++record;
            continue;
        }
        const DelayedCall copy = *record;
        Container::iterator next = std::next(record);
        Erase(record);
        record = next;
        RunCleanup(copy);
    }
}

void DelayedCallManager::CancelCallDelayed(int objectInstanceID, DelayedCallback* callback,
                                           DelayedCallPredicate* predicate, void* predicateData)
{
    CancelMatching(objectInstanceID, [&](const DelayedCall& call) {
        return call.callback == callback && (predicate == nullptr || predicate(call.userData, predicateData));
    });
}

void DelayedCallManager::CancelCallDelayedEither(int objectInstanceID, DelayedCallback* callbackA,
                                                 DelayedCallback* callbackB)
{
    CancelMatching(objectInstanceID,
                   [&](const DelayedCall& call) { return call.callback == callbackA || call.callback == callbackB; });
}

void DelayedCallManager::CancelAllCallDelayed(int objectInstanceID)
{
    CancelMatching(objectInstanceID, [](const DelayedCall&) { return true; });
}

bool DelayedCallManager::HasDelayedCall(int objectInstanceID, DelayedCallback* callback,
                                        DelayedCallPredicate* predicate, void* predicateData) const
{
    for (const DelayedCall& call : m_CallObjects)
        if (call.object == objectInstanceID && call.callback == callback &&
            (predicate == nullptr || predicate(call.userData, predicateData)))
            return true;
    return false;
}

void DelayedCallManager::ClearAll()
{
    for (const DelayedCall& call : m_CallObjects)
        RunCleanup(call);
    m_CallObjects.clear();
    m_NextIterator = m_CallObjects.end();
}

void CallDelayed(DelayedCallback* callback, Object* object, float delay, void* userData, float repeatRate,
                 DelayedCallCleanup* cleanup, int mode)
{
    if (std::isnan(delay) || std::isnan(repeatRate))
    {
        ErrorStringAt("CallDelayed: the delay and the repeat rate must be numbers of seconds.", kSourceFile, __LINE__,
                      object != nullptr ? object->GetInstanceID() : 0);
        if (cleanup != nullptr && userData != nullptr)
            cleanup(userData);
        return;
    }
    const TimeManager& time = GetTimeManager();
    DelayedCallManager& manager = GetDelayedCallManager();
    DelayedCallManager::DelayedCall call;
    call.time = float(time.GetCurTime() + (delay == 0.0F ? -1.0 : double(delay)));
    call.frame = (mode & kDelayedCallNotBeforeNextFrame) ? time.GetFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0F;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = object != nullptr ? object->GetInstanceID() : 0;
    call.mode = mode;
    call.timeStamp = manager.GetTimeStamp();
    manager.Schedule(call);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    CallDelayed(&DestroyDelayed, object, delay, nullptr, 0.0F, nullptr,
                kDelayedCallFixedStep | kDelayedCallAfterUpdate);
}
