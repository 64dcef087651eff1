#pragma once
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/MemoryPool.h"
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>

// The frame passes a delayed call may run in.
enum DelayedCallMode
{
    kDelayedCallFixedStep = 1, // after each fixed step
    kDelayedCallAfterUpdate = 2, // after the behaviour and the late behaviour passes
    kDelayedCallFrameStart = 4, // once per frame, before the fixed steps
    kDelayedCallNotBeforeNextFrame = 8, // no pass of its own: not in the frame it was scheduled in
    kDelayedCallAfterLevelLoad = 16, // when a level has finished loading
    kDelayedCallEndOfFrame = 32, // after rendering
};

typedef void DelayedCallback(Object* object, void* userData);
typedef void DelayedCallCleanup(void* userData);
typedef bool DelayedCallPredicate(void* userData, void* predicateData);

// A call on a node its owner keeps, due in the after-update pass of a later frame once its delay
// has passed: nothing to allocate, no object to look up, no list per object. The calls a frame makes
// most, coroutines going on after the same wait, queue so. Its owner dequeues it before the node or
// what its callbacks use goes; the manager calls run when it comes due, which does what a delayed
// call's callback then its clean-up would, in one call, and only the clean-up when it clears. The
// manager reads the node no more once either is called, so either may free it.
class QueuedCall
{
public:
    typedef void Function(QueuedCall& call);

    QueuedCall(Function* run, Function* cleanup, void* userData) : run(run), cleanup(cleanup), userData(userData) {}
    QueuedCall(const QueuedCall&) = delete;
    QueuedCall& operator=(const QueuedCall&) = delete;

    bool IsQueued() const { return m_Lane >= 0; }

    Function* const run;
    Function* const cleanup;
    void* const userData;

private:
    friend class DelayedCallManager;

    float m_Time = 0.0F;
    int m_Frame = 0;
    int m_TimeStamp = 0;
    uint64_t m_Sequence = 0;
    QueuedCall* m_Previous = nullptr;
    QueuedCall* m_Next = nullptr;
    int m_Lane = -1;
};

// Records and set nodes come one at a time from one process-wide pool per size.
template<class T>
class DelayedCallNodeAllocator
{
public:
    typedef T value_type;
    DelayedCallNodeAllocator() noexcept {}
    template<class U>
    DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count == 1)
            return static_cast<T*>(Pool().Allocate(sizeof(T)));
        return static_cast<T*>(AllocateWithLabel(count * sizeof(T), alignof(T), kMemPoolAlloc, 0,
                                                 "./Runtime/GameCode/CallDelayed", __LINE__));
    }
    void deallocate(T* p, size_t count) noexcept
    {
        if (count == 1)
            Pool().Deallocate(p);
        else
            FreeWithLabel(p, kMemPoolAlloc);
    }
    template<class U>
    bool operator==(const DelayedCallNodeAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    // Never freed: set nodes may outlive the statics that would otherwise destroy it.
    static MemoryPool& Pool()
    {
        static MemoryPool* pool = new MemoryPool(false, "mempoolalloc", int(sizeof(T)), 32768, kMemPoolAlloc);
        return *pool;
    }
};

// Runs callbacks on engine objects at a later game time, in the passes their mode names. A call
// whose object is gone is dropped with its clean-up and never called. Main thread only.
class DelayedCallManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(DelayedCallManager, GlobalGameManager, kDelayedCallManagerClassID)
public:
    struct DelayedCall
    {
        float time;
        int frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCallback* callback;
        DelayedCallCleanup* cleanup;
        int object;
        int mode;
        int timeStamp;
    };
    struct Record;
    // The order of all pending calls, records and queued alike: by due time, then by scheduling.
    static bool DueBefore(float time, uint64_t sequence, float otherTime, uint64_t otherSequence)
    {
        return time < otherTime || (time == otherTime && sequence < otherSequence);
    }
    struct ByTime
    {
        bool operator()(const Record* a, const Record* b) const
        {
            return DueBefore(a->time, a->sequence, b->time, b->sequence);
        }
    };
    typedef std::set<Record*, ByTime, DelayedCallNodeAllocator<Record*>> Container;
    // A scheduled call, with what orders it (time, then scheduling order), its place among the calls
    // of its object, which cancelling walks instead of every record, and its place in the tree or
    // in the run.
    struct Record : DelayedCall
    {
        Record(const DelayedCall& call, uint64_t order);

        uint64_t sequence;
        Record* previousOfObject;
        Record* nextOfObject;
        // In the run: its neighbours there; in the tree: its node.
        Record* previousInRun;
        Record* nextInRun;
        Container::iterator node;
        bool inRun;
    };

    DelayedCallManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // Runs the due calls of one pass.
    virtual void Update(int passMask);

    // A cancel erases the matching records, then runs their clean-ups in time order.
    void CancelCallDelayed(int objectInstanceID, DelayedCallback* callback, DelayedCallPredicate* predicate = nullptr,
                           void* predicateData = nullptr);
    void CancelCallDelayedEither(int objectInstanceID, DelayedCallback* callbackA, DelayedCallback* callbackB);
    void CancelAllCallDelayed(int objectInstanceID);
    bool HasDelayedCall(int objectInstanceID, DelayedCallback* callback, DelayedCallPredicate* predicate = nullptr,
                        void* predicateData = nullptr) const;
    // Every clean-up, in time order; no callback runs.
    void ClearAll();

    // When a call scheduled now comes due; a delay of 0 makes it due in the next matching pass.
    static float DueTime(const TimeManager& time, float delay)
    {
        return float(time.GetCurTime() + (delay == 0.0F ? -1.0 : double(delay)));
    }

    void Schedule(const DelayedCall& call);
    // Queues the call as one scheduled with kDelayedCallAfterUpdate | kDelayedCallNotBeforeNextFrame
    // would be, in the same order among all pending calls. False, and nothing queued, when the call
    // is queued already or no lane takes it (a lane holds calls of one delay, in order): the caller
    // schedules it instead.
    // Inline, as a resumed coroutine queues its next step at once.
    inline bool Queue(QueuedCall& call, float delay);
    void Dequeue(QueuedCall& call);
    int GetTimeStamp() const { return m_TimeStamp; }
    size_t GetPendingCount() const { return m_CallObjects.size() + m_RunCount + m_QueuedCount; }

protected:
    ~DelayedCallManager() override;

private:
    // The records in time order, or null past the last.
    Record* First();
    Record* Next(const Record* record);
    void StartRun(Record* record);
    void InsertInTree(Record* record);
    void FlushRun();
    // Moves the pass's resume position on first when it points at the record.
    void Erase(Record* record);
    void Free(Record* record);
    // The first in time order of the lanes' fronts that are eligible, or null; a lane whose front
    // is not is skipped whole, as all behind it were queued later.
    template<class Eligible>
    QueuedCall* FirstQueued(Eligible eligible) const;
    static bool Precedes(const QueuedCall& queued, const Record& record);
    Record*& LatestOf(int objectInstanceID);
    void Unlink(const Record& record);
    template<class Match>
    void CancelMatching(int objectInstanceID, Match match);

    // The pending records are split in two: a run, a list of neighbouring records in time order
    // that sits just before m_RunBefore in the tree, and the tree of all others. A pass of coroutines
    // resumes from the run's front and schedules at its back, so most records go in and out without
    // a tree search or rebalancing; a record that falls inside the run moves the run into the tree.
    Container m_CallObjects;
    Record* m_RunFirst;
    Record* m_RunLast;
    Container::iterator m_RunBefore;
    size_t m_RunCount;
    Record* m_NextRecord;
    // The record scheduled last, while it is pending.
    Record* m_LastScheduled;
    // While set, the first of a run of neighbouring records ending at m_LastScheduled that were all
    // scheduled in the current pass: the pass steps over the run at once.
    Record* m_FreshFirst;
    // The latest-scheduled pending record of each object; an object whose records are all gone keeps
    // a null entry until the next sweep, so an object that schedules again each frame reuses it.
    std::unordered_map<int, Record*> m_ByObject;
    // The entry of the object looked up last, until a sweep erases entries: most schedules and
    // unlinks in a row are of one object, a behaviour resuming its coroutines.
    int m_LookedUpObject;
    Record** m_LookedUpLatest;
    size_t m_EmptyObjects;
    // The record freed last, kept for the next schedule: a resumed coroutine frees its call's record
    // just before it schedules the next, which so reuses memory still in cache.
    Record* m_Spare;
    // Queued calls of one delay, in time order as they are queued in it; most waits of a game are a
    // few delays, the next frame's first of all.
    struct Lane
    {
        float delay = 0.0F;
        QueuedCall* first = nullptr;
        QueuedCall* last = nullptr;
    };
    static const int kLanes = 4;
    Lane m_Lanes[kLanes];
    int m_LastLane = 0;
    size_t m_QueuedCount;
    uint64_t m_Sequence;
    int m_TimeStamp;
};

inline DelayedCallManager& GetDelayedCallManager()
{
    return static_cast<DelayedCallManager&>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

inline bool DelayedCallManager::Queue(QueuedCall& call, float delay)
{
    if (call.IsQueued() || !std::isfinite(delay))
        return false;
    // The lane of this delay, or else an empty one, which takes it; the lane taken last first, as
    // a pass queues most calls after the same wait.
    int chosen = m_LastLane;
    if (m_Lanes[chosen].delay != delay)
    {
        chosen = -1;
        for (int i = 0; i < kLanes; ++i)
        {
            if (m_Lanes[i].delay == delay)
            {
                chosen = i;
                break;
            }
            if (chosen < 0 && m_Lanes[i].first == nullptr)
                chosen = i;
        }
    }
    if (chosen < 0)
        return false;
    const TimeManager& time = GetTimeManager();
    const float due = DueTime(time, delay);
    const int frame = time.GetFrameCount() + 1;
    Lane& lane = m_Lanes[chosen];
    // Only a clock or frame count set back puts a call before the lane's last.
    if (lane.last != nullptr && (due < lane.last->m_Time || frame < lane.last->m_Frame))
        return false;
    lane.delay = delay;
    call.m_Time = due;
    call.m_Frame = frame;
    call.m_TimeStamp = m_TimeStamp;
    call.m_Sequence = ++m_Sequence;
    call.m_Lane = chosen;
    m_LastLane = chosen;
    call.m_Previous = lane.last;
    call.m_Next = nullptr;
    (lane.last != nullptr ? lane.last->m_Next : lane.first) = &call;
    lane.last = &call;
    ++m_QueuedCount;
    return true;
}

// Schedules a call on the object, due after the delay in game time (0 makes it due in the next
// matching pass); a repeat rate above 0 repeats it. An infinite delay or rate is kept and simply
// never comes due; a NaN one is refused (logged, the clean-up run), as it would break the time
// order.
void CallDelayed(DelayedCallback* callback, Object* object, float delay, void* userData, float repeatRate,
                 DelayedCallCleanup* cleanup, int mode);
// Destroys the object with DestroyObjectImmediately after the delay.
void DestroyObjectDelayed(Object* object, float delay);
