#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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
    : GlobalGameManager(memoryLabel, mode), m_NextIterator(m_CallObjects.end()), m_LastScheduled(m_CallObjects.end()),
      m_FreshFirst(m_CallObjects.end()), m_EmptyObjects(0), m_Sequence(0), m_TimeStamp(0)
{
}

DelayedCallManager::~DelayedCallManager() { ClearAll(); }

DelayedCallManager::Record::Record(const DelayedCall& call, uint64_t order)
    : sequence(order), previousOfObject(nullptr), nextOfObject(nullptr)
{
    // Field by field: the caller has just written the call so, and one wide read across those
    // writes would wait for all of them.
    time = call.time;
    frame = call.frame;
    repeatRate = call.repeatRate;
    repeat = call.repeat;
    userData = call.userData;
    callback = call.callback;
    cleanup = call.cleanup;
    object = call.object;
    mode = call.mode;
    timeStamp = call.timeStamp;
}

void DelayedCallManager::Schedule(const DelayedCall& call)
{
    const uint64_t sequence = ++m_Sequence;
    const auto after = [&call, sequence](const Record& record) {
        return record.time < call.time || (record.time == call.time && record.sequence < sequence);
    };
    const Container::iterator end = m_CallObjects.end();
    const Container::iterator next = m_LastScheduled != end ? After(m_LastScheduled) : end;
    const bool besideLast = m_LastScheduled != end && after(*m_LastScheduled) && (next == end || !after(*next));
    const Container::iterator placed =
        besideLast ? m_CallObjects.emplace_hint(next, call, sequence) : m_CallObjects.emplace(call, sequence).first;
    if (call.timeStamp != m_TimeStamp)
        m_FreshFirst = end;
    else if (!besideLast || m_FreshFirst == end)
        m_FreshFirst = placed;
    m_LastScheduled = placed;

    const auto [entry, added] = m_ByObject.try_emplace(call.object, nullptr);
    const Record*& latest = entry->second;
    if (!added && latest == nullptr)
        --m_EmptyObjects;
    m_LastScheduled->nextOfObject = latest;
    if (latest != nullptr)
        latest->previousOfObject = &*m_LastScheduled;
    latest = &*m_LastScheduled;
}

DelayedCallManager::Container::iterator DelayedCallManager::After(Container::iterator record)
{
    // Stepping on from the last record climbs the whole tree; records are mostly scheduled last.
    return record == std::prev(m_CallObjects.end()) ? m_CallObjects.end() : std::next(record);
}

void DelayedCallManager::Unlink(const Record& record)
{
    if (record.nextOfObject != nullptr)
        record.nextOfObject->previousOfObject = record.previousOfObject;
    if (record.previousOfObject != nullptr)
    {
        record.previousOfObject->nextOfObject = record.nextOfObject;
        return;
    }
    m_ByObject.find(record.object)->second = record.nextOfObject;
    if (record.nextOfObject != nullptr || ++m_EmptyObjects <= m_CallObjects.size() + 64)
        return;
    for (auto entry = m_ByObject.begin(); entry != m_ByObject.end();)
        entry = entry->second == nullptr ? m_ByObject.erase(entry) : std::next(entry);
    m_EmptyObjects = 0;
}

void DelayedCallManager::Erase(Container::iterator record)
{
    if (m_NextIterator == record)
        ++m_NextIterator;
    if (m_FreshFirst == record)
        m_FreshFirst = record == m_LastScheduled ? m_CallObjects.end() : std::next(record);
    if (m_LastScheduled == record)
    {
        m_LastScheduled = m_CallObjects.end();
        m_FreshFirst = m_CallObjects.end();
    }
    Unlink(*record);
    m_CallObjects.erase(record);
}

void DelayedCallManager::Update(int passMask)
{
    const TimeManager& time = GetTimeManager();
    const float now = float(time.GetCurTime());
    const int frame = time.GetFrameCount();
    ++m_TimeStamp;
    m_FreshFirst = m_CallObjects.end();

    Container::iterator record = m_CallObjects.begin();
    while (record != m_CallObjects.end() && record->time <= now)
    {
        // None of the run scheduled in this pass may run in it.
        if (record == m_FreshFirst)
        {
            record = After(m_LastScheduled);
            continue;
        }
        m_NextIterator = std::next(record);
        const DelayedCall& call = *record;
        if ((call.mode & passMask) == 0 || call.timeStamp == m_TimeStamp || frame < call.frame)
        {
            record = m_NextIterator;
            continue;
        }
        const DelayedCall copy = call;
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
            Schedule(next);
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
    const auto entry = m_ByObject.find(objectInstanceID);
    if (entry == m_ByObject.end())
        return;
    const auto cancel = [this](const Record& key) {
        const Container::iterator record = m_CallObjects.find(key);
        if (record == m_CallObjects.end())
            return;
        const DelayedCall copy = *record;
        Erase(record);
        RunCleanup(copy);
    };
    // Most objects have one call to cancel, which needs no list.
    const Record* first = nullptr;
    std::vector<Record> several;
    for (const Record* record = entry->second; record != nullptr; record = record->nextOfObject)
    {
        if (!match(*record))
            continue;
        if (first == nullptr)
            first = record;
        else
        {
            if (several.empty())
                several.push_back(*first);
            several.push_back(*record);
        }
    }
    if (first != nullptr && several.empty())
        cancel(*first);
    // The clean-ups run in time order, as the calls would have.
    std::sort(several.begin(), several.end(), ByTime());
    for (const Record& key : several)
        cancel(key);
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
    const auto entry = m_ByObject.find(objectInstanceID);
    for (const Record* record = entry != m_ByObject.end() ? entry->second : nullptr; record != nullptr;
         record = record->nextOfObject)
        if (record->callback == callback && (predicate == nullptr || predicate(record->userData, predicateData)))
            return true;
    return false;
}

void DelayedCallManager::ClearAll()
{
    for (const DelayedCall& call : m_CallObjects)
        RunCleanup(call);
    m_CallObjects.clear();
    m_ByObject.clear();
    m_EmptyObjects = 0;
    m_NextIterator = m_CallObjects.end();
    m_LastScheduled = m_CallObjects.end();
    m_FreshFirst = m_CallObjects.end();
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
