#pragma once
#include "Runtime/Utilities/LinkedList.h"
#include <cstdint>

typedef struct _MonoObject MonoObject;
typedef struct _MonoMethod MonoMethod;
class MonoBehaviour;

// A running coroutine: the enumerator its behaviour advances one step at a time, scheduled again
// by what each step yields. Each holder (the running step, a pending continuation, a coroutine
// waiting for it) is one reference; the record goes at zero unless a managed Coroutine still
// points at it, which then frees it when it is collected. Main thread only, except the managed
// Coroutine's release, which the collector's thread may run.
struct Coroutine
{
    MonoObject* GetEnumerator() const;

    uint32_t enumeratorHandle = 0;
    MonoMethod* creatingMethod = nullptr;
    MonoMethod* moveNext = nullptr;
    MonoMethod* current = nullptr;
    MonoBehaviour* behaviour = nullptr;
    int referenceCount = 0;
    bool referencedByManaged = false;
    bool done = false;
    Coroutine* waiter = nullptr;
    Coroutine* awaited = nullptr;
    ListNode<Coroutine> node;

    Coroutine() : node(this) {}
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
