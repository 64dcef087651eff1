/*
 * Holds calls on engine objects until their game time comes, then runs them in the passes their
 * modes name. CallDelayed fills in a call and passes it to Schedule, which files a record by time,
 * in the run or in the tree, and also in the list of its object. Update walks run and tree as one
 * sequence, merged with the queued calls of the lanes, and takes each call out before it runs it.
 * Cancelling goes by the lists per object instead. Callbacks may schedule and cancel during the
 * walk, so m_NextRecord holds the place to resume at and Erase moves it on.
 */
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace
{
    const char* const kCallDelayedFile = "Runtime/GameCode/CallDelayed";

    // Without user data there is nothing to clean up, so a call with a clean-up but null user data
    // ends without it being called.
    void RunCleanup(const DelayedCallManager::DelayedCall& call)
    {
        if (call.cleanup != nullptr && call.userData != nullptr)
            call.cleanup(call.userData);
    }

    void DestroyDelayed(Object* object, void*) { DestroyObjectImmediately(object); }
}

IMPLEMENT_CLASS(DelayedCallManager)

DelayedCallManager::DelayedCallManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_RunFirst(nullptr), m_RunLast(nullptr), m_RunBefore(m_CallObjects.end()),
      m_RunCount(0), m_NextRecord(nullptr), m_LastScheduled(nullptr), m_FreshFirst(nullptr), m_LookedUpObject(0),
      m_LookedUpLatest(nullptr), m_EmptyObjects(0), m_Spare(nullptr), m_QueuedCount(0), m_Sequence(0), m_TimeStamp(0)
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
    // ClearAll leaves the first record it frees in m_Spare when that is empty, so the spare goes
    // after it. The record's destructor has run by then; only its memory is given back.
    if (m_Spare != nullptr)
        DelayedCallNodeAllocator<Record>().deallocate(m_Spare, 1);
}

// The node stays unset here: it means something only once InsertInTree or FlushRun has put the
// record in the tree.
DelayedCallManager::Record::Record(const DelayedCall& call, uint64_t order)
    : sequence(order), previousOfObject(nullptr), nextOfObject(nullptr), previousInRun(nullptr), nextInRun(nullptr),
      inRun(false)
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

DelayedCallManager::Record* DelayedCallManager::First()
{
    // With the tree empty, begin and end are the same, so a run on its own is found here too.
    if (m_RunFirst != nullptr && m_RunBefore == m_CallObjects.begin())
        return m_RunFirst;
    return m_CallObjects.empty() ? m_RunFirst : *m_CallObjects.begin();
}

// Joins run and tree into one sequence. With tree records at 1 and 5 and a run of 2 and 3 before
// the 5, the record after 1 is the run's first, 2; after 3, the run's last, it is the 5 at
// m_RunBefore.
DelayedCallManager::Record* DelayedCallManager::Next(const Record* record)
{
    const Container::iterator end = m_CallObjects.end();
    if (record->inRun)
        return record->nextInRun != nullptr ? record->nextInRun : m_RunBefore != end ? *m_RunBefore : nullptr;
    // Stepping on from the last node climbs the whole tree.
    const Container::iterator after = record->node == std::prev(end) ? end : std::next(record->node);
    // The run sits between this node and the one after it, so it comes first.
    if (m_RunFirst != nullptr && after == m_RunBefore)
        return m_RunFirst;
    return after != end ? *after : nullptr;
}

// The record must be out of all lists already. It is destroyed even when kept, so Schedule can
// construct a new one in the spare memory.
void DelayedCallManager::Free(Record* record)
{
    record->~Record();
    if (m_Spare == nullptr)
        m_Spare = record;
    else
        DelayedCallNodeAllocator<Record>().deallocate(record, 1);
}

// Gives the map entry itself, so that callers can change it. An object not seen before gets a null
// one.
DelayedCallManager::Record*& DelayedCallManager::LatestOf(int objectInstanceID)
{
    if (m_LookedUpLatest == nullptr || m_LookedUpObject != objectInstanceID)
    {
        const auto [entry, added] = m_ByObject.try_emplace(objectInstanceID, nullptr);
        // A new entry counts as an emptied one, which the caller fills.
        if (added)
            ++m_EmptyObjects;
        m_LookedUpObject = objectInstanceID;
        // Growing an unordered_map leaves its elements where they are, so this pointer holds until
        // the entry is erased, which is why the sweep in Unlink resets it.
        m_LookedUpLatest = &entry->second;
    }
    return *m_LookedUpLatest;
}

void DelayedCallManager::StartRun(Record* record)
{
    record->inRun = true;
    m_RunFirst = m_RunLast = record;
    m_RunCount = 1;
    // The first tree record due later than this one, or the end. The record itself is not in the
    // tree.
    m_RunBefore = m_CallObjects.upper_bound(record);
}

// m_RunBefore stays as it is: Schedule comes here only with a record before the run's first or
// after the one at m_RunBefore, so none lands between the run and that position.
void DelayedCallManager::InsertInTree(Record* record)
{
    record->inRun = false;
    record->node = m_CallObjects.insert(record).first;
}

void DelayedCallManager::FlushRun()
{
    for (Record* record = m_RunFirst; record != nullptr;)
    {
        Record* const next = record->nextInRun;
        record->inRun = false;
        record->previousInRun = record->nextInRun = nullptr;
        // Each record belongs right before m_RunBefore and they come in time order, so the hint is
        // exact and no search is needed.
        record->node = m_CallObjects.emplace_hint(m_RunBefore, record);
        record = next;
    }
    m_RunFirst = m_RunLast = nullptr;
    m_RunCount = 0;
    m_RunBefore = m_CallObjects.end();
}

void DelayedCallManager::Schedule(const DelayedCall& call)
{
    // A run this short moves into the tree sooner than it keeps a record from the run.
    const size_t kShortRun = 16;
    void* const memory = m_Spare != nullptr ? m_Spare : DelayedCallNodeAllocator<Record>().allocate(1);
    m_Spare = nullptr;
    // Queue draws from the same counter, so calls due at the same time run in the order they were
    // made, whether records or queued.
    Record* const made = new (memory) Record(call, ++m_Sequence);
    const ByTime before;
    if (m_RunFirst == nullptr)
        StartRun(made);
    else if (before(m_RunLast, made) && (m_RunBefore == m_CallObjects.end() || before(made, *m_RunBefore)))
    {
        // Later than the run's last and earlier than the tree record behind it: it joins at the
        // back without a search.
        made->inRun = true;
        made->previousInRun = m_RunLast;
        m_RunLast->nextInRun = made;
        m_RunLast = made;
        ++m_RunCount;
    }
    else if (m_RunCount <= kShortRun || (before(m_RunFirst, made) && before(made, m_RunLast)))
    {
        // In a run of 20 from time 2 to 5, a record at 3 falls inside and the list cannot take it,
        // so the run moves into the tree and a new one starts here. At time 1 it would go into the
        // tree alone and the run would stay.
        FlushRun();
        StartRun(made);
    }
    else
        InsertInTree(made);

    // Asked only now, as Next needs the new record in its place.
    const bool besideLast = m_LastScheduled != nullptr && Next(m_LastScheduled) == made;
    // The stretch from m_FreshFirst to m_LastScheduled must hold neighbours of this pass only. A
    // record with an older stamp, as a repeat has, ends it; one placed elsewhere starts a new one.
    if (call.timeStamp != m_TimeStamp)
        m_FreshFirst = nullptr;
    else if (!besideLast || m_FreshFirst == nullptr)
        m_FreshFirst = made;
    m_LastScheduled = made;

    Record*& latest = LatestOf(call.object);
    // The entry was counted as empty, either just now by LatestOf or when its last record went; it
    // is about to be filled.
    if (latest == nullptr)
        --m_EmptyObjects;
    // New records go in at the head, so the list runs from the latest scheduled to the earliest.
    made->nextOfObject = latest;
    if (latest != nullptr)
        latest->previousOfObject = made;
    latest = made;
}

bool DelayedCallManager::Precedes(const QueuedCall& queued, const Record& record)
{
    return DueBefore(queued.m_Time, queued.m_Sequence, record.time, record.sequence);
}

void DelayedCallManager::Dequeue(QueuedCall& call)
{
    // Makes a second dequeue harmless, such as one by the owner after the manager has taken the
    // call out.
    if (!call.IsQueued())
        return;
    Lane& lane = m_Lanes[call.m_Lane];
    (call.m_Previous != nullptr ? call.m_Previous->m_Next : lane.first) = call.m_Next;
    (call.m_Next != nullptr ? call.m_Next->m_Previous : lane.last) = call.m_Previous;
    call.m_Previous = call.m_Next = nullptr;
    // Marks the node as free, so its own callback can queue it again.
    call.m_Lane = -1;
    --m_QueuedCount;
}

template<class Eligible>
QueuedCall* DelayedCallManager::FirstQueued(Eligible eligible) const
{
    QueuedCall* first = nullptr;
    for (const Lane& lane : m_Lanes)
    {
        // A lane is in time order, so its front stands for all of it and only the fronts are
        // compared.
        QueuedCall* const front = lane.first;
        if (front == nullptr || !eligible(*front))
            continue;
        if (first == nullptr || DueBefore(front->m_Time, front->m_Sequence, first->m_Time, first->m_Sequence))
            first = front;
    }
    return first;
}

void DelayedCallManager::Unlink(const Record& record)
{
    if (record.nextOfObject != nullptr)
        record.nextOfObject->previousOfObject = record.previousOfObject;
    // A later record of the object exists, so the map entry points to that one and need not
    // change.
    if (record.previousOfObject != nullptr)
    {
        record.previousOfObject->nextOfObject = record.nextOfObject;
        return;
    }
    LatestOf(record.object) = record.nextOfObject;
    // Emptied entries stay until they outnumber the pending calls by more than 64. With 10
    // pending, the 75th empty entry starts the sweep, so its cost is spread over many erases.
    if (record.nextOfObject != nullptr || ++m_EmptyObjects <= GetPendingCount() + 64)
        return;
    for (auto entry = m_ByObject.begin(); entry != m_ByObject.end();)
        entry = entry->second == nullptr ? m_ByObject.erase(entry) : std::next(entry);
    m_EmptyObjects = 0;
    // The entry it points to may have just been erased.
    m_LookedUpLatest = nullptr;
}

void DelayedCallManager::Erase(Record* record)
{
    // Must come first: Next still needs the record's links and node.
    if (m_NextRecord == record)
        m_NextRecord = Next(record);
    if (m_FreshFirst == record)
        m_FreshFirst = record == m_LastScheduled ? nullptr : Next(record);
    if (m_LastScheduled == record)
    {
        // The stretch of fresh records has lost its end, so it is given up. Update then passes
        // over those records one by one by their time stamps.
        m_LastScheduled = nullptr;
        m_FreshFirst = nullptr;
    }
    Unlink(*record);
    if (record->inRun)
    {
        (record->previousInRun != nullptr ? record->previousInRun->nextInRun : m_RunFirst) = record->nextInRun;
        (record->nextInRun != nullptr ? record->nextInRun->previousInRun : m_RunLast) = record->previousInRun;
        // Without a run, m_RunBefore rests at the end.
        if (--m_RunCount == 0)
            m_RunBefore = m_CallObjects.end();
    }
    else
    {
        // Erasing the node would leave this iterator dangling; the run now sits before the node
        // that follows.
        if (m_RunBefore == record->node)
            ++m_RunBefore;
        m_CallObjects.erase(record->node);
    }
    Free(record);
}

void DelayedCallManager::Update(int passMask)
{
    const TimeManager& time = GetTimeManager();
    const float now = float(time.GetCurTime());
    const int frame = time.GetFrameCount();
    // Calls scheduled or queued from here on carry the new stamp, which keeps them out of this
    // pass even when they are due.
    ++m_TimeStamp;
    m_FreshFirst = nullptr;
    const bool queuedRun = (passMask & kDelayedCallAfterUpdate) != 0;
    const auto dueNow = [&](const QueuedCall& call) {
        return call.m_Time <= now && call.m_TimeStamp != m_TimeStamp && frame >= call.m_Frame;
    };

    Record* record = First();
    for (;;)
    {
        // Records are in time order, so once this one is not due, none behind it is.
        const bool recordDue = record != nullptr && record->time <= now;
        QueuedCall* queued = queuedRun && m_QueuedCount != 0 ? FirstQueued(dueNow) : nullptr;
        if (queued != nullptr && (!recordDue || Precedes(*queued, *record)))
        {
            // Those behind it in its lane follow while they come before what else is first. Nothing
            // queued or scheduled in this pass runs in it and a call may only leave early, so that
            // bound only moves later while they run: one taken now is still first.
            float boundTime = std::numeric_limits<float>::infinity();
            // With nothing else due, the bound stays at infinity and the lane runs on for as long
            // as its front is due.
            uint64_t boundSequence = std::numeric_limits<uint64_t>::max();
            if (recordDue)
            {
                boundTime = record->time;
                boundSequence = record->sequence;
            }
            const Lane& lane = m_Lanes[queued->m_Lane];
            for (const Lane& other : m_Lanes)
            {
                const QueuedCall* const front = other.first;
                if (&other != &lane && front != nullptr && dueNow(*front) &&
                    DueBefore(front->m_Time, front->m_Sequence, boundTime, boundSequence))
                {
                    boundTime = front->m_Time;
                    boundSequence = front->m_Sequence;
                }
            }
            // A queued call may cancel this very record; Erase then moves m_NextRecord on, and the
            // loop picks it up from there afterwards.
            m_NextRecord = record;
            do
            {
                // Out of the lane before it runs, as the call may free its node or queue it again.
                // The next one is read from the lane, not from the node.
                Dequeue(*queued);
                queued->run(*queued);
                queued = lane.first;
            } while (queued != nullptr && dueNow(*queued) &&
                     DueBefore(queued->m_Time, queued->m_Sequence, boundTime, boundSequence));
            record = m_NextRecord;
            continue;
        }
        // A due queued call would have been taken above, so nothing is left for this pass.
        if (!recordDue)
            break;
        // None of the run scheduled in this pass may run in it.
        if (record == m_FreshFirst)
        {
            record = Next(m_LastScheduled);
            continue;
        }
        // Taken before the callback, which may erase records: Erase keeps m_NextRecord valid, but
        // not a local pointer.
        m_NextRecord = Next(record);
        const DelayedCall& call = *record;
        // Such a call stays pending for a later pass. One with mode 3, fixed step and after
        // update, is passed over in a frame-start pass, as 3 & 4 is 0.
        if ((call.mode & passMask) == 0 || call.timeStamp == m_TimeStamp || frame < call.frame)
        {
            record = m_NextRecord;
            continue;
        }
        // Erase frees the record, and the next Schedule may build another in the same memory, so
        // everything below uses the copy.
        const DelayedCall copy = call;
        Object* object = FindLoadedObjectByInstanceID(call.object);
        Erase(record);
        if (object == nullptr)
            RunCleanup(copy);
        else if (copy.repeat)
        {
            DelayedCall next = copy;
            // Counted from the time it was due, not from now, so late passes add no drift: due at
            // 1.0 with a rate of 0.5 and run at 1.2, it comes due again at 1.5.
            next.time += next.repeatRate;
            // Only a call due since the infinite past that repeats infinitely late gets here; it is
            // never due again.
            if (std::isnan(next.time))
                next.time = std::numeric_limits<float>::infinity();
            if (next.mode & kDelayedCallNotBeforeNextFrame)
                next.frame = time.GetFrameCount() + 1;
            // Scheduled before the callback, so that a callback cancelling its own call finds the
            // repeat. The user data goes on with the repeat, so no clean-up runs here.
            Schedule(next);
            copy.callback(object, copy.userData);
        }
        else
        {
            copy.callback(object, copy.userData);
            // Last, as the clean-up may free what the callback uses.
            RunCleanup(copy);
        }
        record = m_NextRecord;
    }
    m_NextRecord = nullptr;
}

template<class Match>
void DelayedCallManager::CancelMatching(int objectInstanceID, Match match)
{
    // Looked up with find, not LatestOf, so that cancelling on an object without calls adds no
    // entry.
    const auto entry = m_ByObject.find(objectInstanceID);
    if (entry == m_ByObject.end())
        return;
    // Most objects have one call to cancel, which needs no list.
    Record* first = nullptr;
    std::vector<Record*> several;
    // The whole list is matched before anything is erased, so a predicate sees user data that no
    // clean-up has touched yet.
    for (Record* record = entry->second; record != nullptr; record = record->nextOfObject)
    {
        if (!match(*record))
            continue;
        if (first == nullptr)
            first = record;
        else
        {
            if (several.empty())
                several.push_back(first);
            several.push_back(record);
        }
    }
    if (first == nullptr)
        return;
    if (several.empty())
    {
        const DelayedCall copy = *first;
        Erase(first);
        RunCleanup(copy);
        return;
    }
    // All go before any clean-up runs, so no clean-up meets a record it could free; the clean-ups
    // run in time order, as the calls would have.
    std::sort(several.begin(), several.end(), ByTime());
    std::vector<DelayedCall> cancelled;
    cancelled.reserve(several.size());
    for (Record* record : several)
    {
        // Copies only the call part of the record, which is all the clean-up needs once Erase has
        // freed the rest.
        cancelled.push_back(*record);
        Erase(record);
    }
    for (const DelayedCall& call : cancelled)
        RunCleanup(call);
}

void DelayedCallManager::CancelCallDelayed(int objectInstanceID, DelayedCallback* callback,
                                           DelayedCallPredicate* predicate, void* predicateData)
{
    // The predicate is asked only about calls with this callback, so it can rely on the type of
    // user data that callback takes.
    CancelMatching(objectInstanceID, [&](const DelayedCall& call) {
        return call.callback == callback && (predicate == nullptr || predicate(call.userData, predicateData));
    });
}

// One cancel for both callbacks puts their clean-ups in a single time order, which two cancels in
// a row would not.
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

// Looks at records only, not at queued calls. From inside a callback, the call now running is no
// longer found, but its repeat is.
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
    // Queued calls leave one at a time, so a clean-up that dequeues another finds it still queued.
    const auto any = [](const QueuedCall&) { return true; };
    for (Record* record = First();;)
    {
        // Looked up afresh each round, since a clean-up may have dequeued others.
        QueuedCall* const queued = FirstQueued(any);
        if (queued != nullptr && (record == nullptr || Precedes(*queued, *record)))
        {
            Dequeue(*queued);
            queued->cleanup(*queued);
            continue;
        }
        if (record == nullptr)
            break;
        // The records stay linked until all clean-ups have run, so the walk can step on from this
        // one.
        RunCleanup(*record);
        record = Next(record);
    }
    for (Record* record = m_RunFirst; record != nullptr;)
    {
        Record* const next = record->nextInRun;
        Free(record);
        record = next;
    }
    m_RunFirst = m_RunLast = nullptr;
    m_RunCount = 0;
    // The set holds bare pointers, and clearing it compares nothing, so the freed records are not
    // read again.
    for (Record* record : m_CallObjects)
        Free(record);
    m_CallObjects.clear();
    m_RunBefore = m_CallObjects.end();
    m_ByObject.clear();
    m_LookedUpLatest = nullptr;
    m_EmptyObjects = 0;
    // When a callback clears during a pass, Update finds nothing to resume at and ends.
    m_NextRecord = nullptr;
    m_LastScheduled = nullptr;
    m_FreshFirst = nullptr;
}

void CallDelayed(DelayedCallback* callback, Object* object, float delay, void* userData, float repeatRate,
                 DelayedCallCleanup* cleanup, int mode)
{
    if (std::isnan(delay) || std::isnan(repeatRate))
    {
        ErrorStringAt("CallDelayed: the delay and the repeat rate must be numbers of seconds.", kCallDelayedFile,
                      __LINE__, object != nullptr ? object->GetInstanceID() : 0);
        if (cleanup != nullptr && userData != nullptr)
            cleanup(userData);
        return;
    }
    const TimeManager& time = GetTimeManager();
    DelayedCallManager& manager = GetDelayedCallManager();
    DelayedCallManager::DelayedCall call;
    // At time 10, a delay of 2 gives 12, while a delay of 0 gives 9, which is already past and so
    // due in the next pass that matches.
    call.time = DelayedCallManager::DueTime(time, delay);
    call.frame = (mode & kDelayedCallNotBeforeNextFrame) ? time.GetFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0F;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    // Kept as an ID, not a pointer, so that Update can tell when the object is gone.
    call.object = object != nullptr ? object->GetInstanceID() : 0;
    call.mode = mode;
    // Inside a pass this is the current stamp, which bars the call from that pass. Outside, it is
    // the last pass's, which the next Update moves beyond.
    call.timeStamp = manager.GetTimeStamp();
    manager.Schedule(call);
}

// Runs in whichever comes first, a fixed step or an after-update pass, and that may still be in
// this frame.
void DestroyObjectDelayed(Object* object, float delay)
{
    CallDelayed(&DestroyDelayed, object, delay, nullptr, 0.0F, nullptr,
                kDelayedCallFixedStep | kDelayedCallAfterUpdate);
}
