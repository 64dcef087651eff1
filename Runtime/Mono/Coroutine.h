#pragma once
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Utilities/LinkedList.h"
#include <atomic>
#include <cstdint>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
typedef struct MonoVTable MonoVTable;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoException MonoException;
class MonoBehaviour;

// What a coroutine yielded, which says when it goes on.
enum class YieldKind : uint8_t
{
    kOther, // next frame, as null
    kSeconds,
    kFixedUpdate,
    kEndOfFrame,
    kCoroutine,
    kOperation,
    kDownload,
};

// Who holds a coroutine record beyond its steps: the engine, until its last reference goes, and the
// managed Coroutine of it, until the collector finalises that on its own thread. Each lets go once,
// in one atomic step that also tells it whether the other already has: the second frees the record,
// so neither reads it after the other freed it.
class CoroutineHolders
{
public:
    void AddManaged() { m_Holders.fetch_or(kManaged, std::memory_order_relaxed); }
    // True when the caller let go last and frees the record.
    bool ReleaseEngine() { return Release(kEngine); }
    bool ReleaseManaged() { return Release(kManaged); }

private:
    enum : uint8_t
    {
        kEngine = 1,
        kManaged = 2,
    };
    bool Release(uint8_t holder) { return m_Holders.fetch_and(uint8_t(~holder), std::memory_order_acq_rel) == holder; }

    std::atomic<uint8_t> m_Holders { kEngine };
};

// A running coroutine: the enumerator its behaviour advances one step at a time, scheduled again
// by what each step yields. Each holder (the running step, a pending continuation, a coroutine
// waiting for it) is one reference, counted on the main thread only; at zero the engine lets go of
// the record, which goes once its managed Coroutine, if any, is collected too.
// What each step reads (its queued call, the enumerator and how to advance it, the behaviour, the
// count, what it yielded) comes first, in the record's first two cache lines: a frame steps every
// coroutine once, so each line more is one more miss per coroutine.
struct alignas(64) Coroutine
{
    // The direct entries of MoveNext and of a Current that returns a reference, called straight from
    // native code; null for a Current of a value type, which the runtime's invoke boxes.
    typedef uint8_t (*MoveNextEntry)(MonoObject* self, MonoException** exception);
    typedef MonoObject* (*CurrentEntry)(MonoObject* self, MonoException** exception);

    // Its next step when that comes after a wait a lane of the delayed calls takes.
    QueuedCall nextStep;
    // Pinned by the handle, so the pointer stays valid while the handle lives.
    MonoObject* enumerator = nullptr;
    MoveNextEntry moveNextEntry = nullptr;
    MonoBehaviour* behaviour = nullptr;
    int referenceCount = 0;
    // Where in the enumerator Current is read when it only returns a field of it, as a compiled
    // iterator's does; -1 for one that is called.
    int currentOffset = -1;
    // The class of what it yielded last, its vtable and what it is; a vtable lives as long as the
    // domain, which outlives the coroutine.
    MonoVTable* yieldVTable = nullptr;
    YieldKind yieldKind = YieldKind::kOther;
    CoroutineHolders holders;
    bool done = false;
    // The behaviour's instance ID, which its log lines name even once it is gone.
    int behaviourID = 0;
    Coroutine* waiter = nullptr;
    MonoClass* yieldClass = nullptr;
    Coroutine* awaited = nullptr;
    ListNode<Coroutine> node;
    uint32_t enumeratorHandle = 0;
    MonoMethod* creatingMethod = nullptr;
    MonoMethod* moveNext = nullptr;
    MonoMethod* current = nullptr;
    CurrentEntry currentEntry = nullptr;

    Coroutine();
};

// Null when the enumerator has no MoveNext and Current, and when it finishes in its first step.
Coroutine* StartCoroutineManaged(MonoBehaviour& behaviour, MonoObject* enumerator, MonoMethod* creatingMethod);
// The managed Coroutine for a record, or null; both need an active game object.
MonoObject* StartCoroutine_Auto(MonoBehaviour& behaviour, MonoObject* enumerator);
MonoObject* StartCoroutine(MonoBehaviour& behaviour, const char* methodName, MonoObject* argument);
MonoObject* CreateManagedCoroutine(Coroutine* coroutine);
void ReleaseCoroutine(Coroutine* coroutine);
void StopCoroutine(MonoBehaviour& behaviour, const char* methodName);
void StopAllCoroutines(MonoBehaviour& behaviour);
