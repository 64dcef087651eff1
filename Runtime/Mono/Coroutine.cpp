/*
 * Runs managed enumerators as coroutines of a behaviour, one step per Run. StartCoroutineManaged
 * creates the record and runs its first step; Run calls MoveNext, reads Current and, by the kind
 * of the yielded object, has Schedule, WaitFor, WaitForDownload or WaitForOperation arrange what
 * comes next. An arranged step or wait holds one count in referenceCount, given back when it has
 * run or is cancelled, so a coroutine with nothing arranged ends in Release. The record itself is
 * deleted once both the engine and the managed side have let go.
 */
#include "Runtime/Mono/Coroutine.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    // The second flag matters when the delay is zero: it keeps a coroutine that yields null during
    // an update from being resumed again within that same update.
    const int kNextFrame = kDelayedCallAfterUpdate | kDelayedCallNotBeforeNextFrame;

    void Continue(Object* object, void* userData);
    void Release(void* userData);

    // Takes one reference for the pending step, which ContinueQueued, ReleaseQueued or the cleanup
    // Release gives back. Only a next-frame step can use the coroutine's own nextStep; a
    // fixed-step or end-of-frame step, or one that Queue refuses, goes through CallDelayed.
    void Schedule(Coroutine& coroutine, float delay, int mode)
    {
        ++coroutine.referenceCount;
        if (mode == kNextFrame && GetDelayedCallManager().Queue(coroutine.nextStep, delay))
            return;
        CallDelayed(&Continue, coroutine.behaviour, delay, &coroutine, 0.0f, &Release, mode);
    }

    // Drops one reference. The last one ends the coroutine: it is marked done, unlinked from both
    // sides of a wait and from its behaviour's list, and its enumerator is let go. While a managed
    // object still holds the record, the record stays, and WaitFor can read done from it.
    void Release(void* userData)
    {
        Coroutine* coroutine = static_cast<Coroutine*>(userData);
        if (--coroutine->referenceCount > 0)
            return;
        coroutine->done = true;
        // A coroutine that ran to its end has already resumed and cleared its waiter in Run, so a
        // waiter found here was waiting for one that ended early. It is not resumed; it loses the
        // reference its wait held and ends too if that was its last.
        if (Coroutine* waiter = coroutine->waiter)
        {
            coroutine->waiter = nullptr;
            waiter->awaited = nullptr;
            Release(waiter);
        }
        if (coroutine->awaited != nullptr)
        {
            coroutine->awaited->waiter = nullptr;
            coroutine->awaited = nullptr;
        }
        coroutine->node.RemoveFromList();
        if (coroutine->enumeratorHandle != 0)
            mono_gchandle_free(coroutine->enumeratorHandle);
        coroutine->enumeratorHandle = 0;
        coroutine->enumerator = nullptr;
        // The last use of the record on this thread: the collector's may free it from here on.
        if (coroutine->holders.ReleaseEngine())
            delete coroutine;
    }

    // A class missing from the table matches nothing, and a subclass counts as the class itself.
    bool IsOf(MonoClass* valueClass, int common)
    {
        MonoClass* klass = GetCommonClass(common);
        return klass != nullptr && (valueClass == klass || mono_class_is_subclass_of(valueClass, klass, false));
    }

    // What a yielded object is, told by its class, which the coroutine keeps with the class's vtable:
    // a coroutine mostly yields objects of one class, which one read of the object then tells.
    YieldKind KindOf(Coroutine& coroutine, MonoObject* current)
    {
        if (current->vtable == coroutine.yieldVTable)
            return coroutine.yieldKind;
        MonoClass* currentClass = mono_object_get_class(current);
        YieldKind kind = YieldKind::kOther;
        // The first match wins. The result is kept even when it is kOther, so a run of objects of
        // an unrecognised class is tested only once.
        if (IsOf(currentClass, kCommonWaitForSeconds))
            kind = YieldKind::kSeconds;
        else if (IsOf(currentClass, kCommonWaitForFixedUpdate))
            kind = YieldKind::kFixedUpdate;
        else if (IsOf(currentClass, kCommonWaitForEndOfFrame))
            kind = YieldKind::kEndOfFrame;
        else if (IsOf(currentClass, kCommonCoroutine))
            kind = YieldKind::kCoroutine;
        else if (IsOf(currentClass, kCommonAsyncOperation))
            kind = YieldKind::kOperation;
        else if (IsOf(currentClass, kCommonWWW))
            kind = YieldKind::kDownload;
        coroutine.yieldVTable = current->vtable;
        coroutine.yieldClass = currentClass;
        coroutine.yieldKind = kind;
        return kind;
    }

    // Read in place, at the field's offset found once per loaded class: a lookup by name and a read
    // through the runtime cost more than the rest of the resume.
    float WaitSeconds(MonoObject* wait, MonoClass* waitClass)
    {
        static MonoClass* s_Class = nullptr;
        static int s_Offset = -1;
        // The offset counts from the start of the object, header included, so it can be added to
        // the object pointer as it is. A missing field, or one that is not a 32-bit float, gives
        // -1; the wait is then 0 seconds, which resumes the coroutine next frame.
        if (waitClass != s_Class)
        {
            MonoClassField* field = mono_class_get_field_from_name(waitClass, "m_Seconds");
            s_Offset = field != nullptr && mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_R4
                           ? int(mono_field_get_offset(field))
                           : -1;
            s_Class = waitClass;
        }
        float seconds = 0.0f;
        if (s_Offset >= 0)
            std::memcpy(&seconds, reinterpret_cast<const char*>(wait) + s_Offset, sizeof seconds);
        return seconds;
    }

    Coroutine* RecordOf(MonoObject* managedCoroutine)
    {
        return static_cast<Coroutine*>(GetManagedRecordPointer(managedCoroutine));
    }

    void Run(Coroutine& coroutine);

    // A coroutine that yielded a download or an operation, and the reference it holds on it.
    template<class Target>
    struct Wait
    {
        Coroutine* coroutine;
        Target* target;
    };
    typedef Wait<WWW> DownloadWait;
    typedef Wait<AsyncOperation> OperationWait;

    // One behaviour can have several downloads being polled, so the address of the wait picks out
    // the call to cancel.
    bool IsWait(void* userData, void* wait) { return userData == wait; }

    // The cleanup of both kinds of wait, and the one place where their two references are given
    // back. The wait is deleted last because both pointers are read from it.
    template<class Target>
    void EndWait(void* userData)
    {
        Wait<Target>* wait = static_cast<Wait<Target>*>(userData);
        wait->target->Release();
        Release(wait->coroutine);
        delete wait;
    }

    // Once a frame until the download is done; the wait ends before the coroutine goes on, so what
    // it yields next is a wait of its own.
    void CheckDownload(Object* object, void* userData)
    {
        DownloadWait* wait = static_cast<DownloadWait*>(userData);
        if (!wait->target->IsDone())
            return;
        // Cancelling the call runs EndWait, which deletes the wait and drops its reference. The
        // coroutine is therefore read from the wait first and held by a reference of its own until
        // Run has returned. If it was stopped meanwhile, its behaviour no longer matches and it is
        // only let go.
        Coroutine& coroutine = *wait->coroutine;
        ++coroutine.referenceCount;
        GetDelayedCallManager().CancelCallDelayed(object->GetInstanceID(), &CheckDownload, &IsWait, wait);
        if (object == coroutine.behaviour)
            Run(coroutine);
        Release(&coroutine);
    }

    // A disposed download has nothing to wait for: the coroutine goes on next frame.
    void WaitForDownload(Coroutine& coroutine, WWW* download)
    {
        if (download == nullptr)
        {
            Schedule(coroutine, 0.0f, kNextFrame);
            return;
        }
        download->Retain();
        ++coroutine.referenceCount;
        // The smallest positive float is the repeat interval, so the check keeps coming round
        // until CheckDownload cancels it; Schedule passes 0.0f there for a single step.
        CallDelayed(&CheckDownload, coroutine.behaviour, 0.0f, new DownloadWait { &coroutine, download },
                    std::numeric_limits<float>::denorm_min(), &EndWait<WWW>, kNextFrame);
    }

    void ResumeAfterOperation(Object* owner, void* userData)
    {
        // The reference is not dropped here: that is left to EndWait, which was handed over
        // together with this callback.
        Coroutine& coroutine = *static_cast<OperationWait*>(userData)->coroutine;
        // A coroutine stopped meanwhile has no behaviour any more.
        if (owner == coroutine.behaviour)
            Run(coroutine);
    }

    // The operation's owner resumes the coroutine when it finishes; one already done, or a handle
    // without an operation, resumes it next frame. An operation holds one waiting coroutine: a second
    // one is told so and goes on next frame, and the first still resumes when the operation ends.
    void WaitForOperation(Coroutine& coroutine, AsyncOperation* operation)
    {
        // A finished operation does not count as taken, since nobody has to wait for it any more.
        const bool taken = operation != nullptr && !operation->IsDone() && operation->HasCoroutineCallback();
        if (taken)
            LogStringToConsole("This asynchronous operation is already being yielded from another coroutine. An "
                               "asynchronous operation can only be yielded once.",
                               0, "", -1, kLogError, coroutine.behaviour->GetInstanceID());
        if (operation == nullptr || operation->IsDone() || taken)
        {
            Schedule(coroutine, 0.0f, kNextFrame);
            return;
        }
        operation->Retain();
        ++coroutine.referenceCount;
        operation->SetCoroutineCallback(&ResumeAfterOperation, coroutine.behaviour,
                                        new OperationWait { &coroutine, operation }, &EndWait<AsyncOperation>);
    }

    // Links the two records both ways, with one reference belonging to the link. Run drops it when
    // the other coroutine finishes, Release when the other ends early, and StopAllCoroutines when
    // the waiting one is stopped. If the other is already done, no frame passes: the caller goes
    // straight on to its next step.
    void WaitFor(Coroutine& coroutine, Coroutine& other)
    {
        if (other.done)
        {
            Run(coroutine);
            return;
        }
        // A record has room for one waiter. Nothing is arranged for a second one, so it ends once
        // the caller of its Run drops its reference.
        if (other.waiter != nullptr)
        {
            LogStringToConsole("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                               "coroutine can wait for another coroutine!",
                               0, "", -1, kLogInfo, coroutine.behaviour->GetInstanceID());
            return;
        }
        other.waiter = &coroutine;
        coroutine.awaited = &other;
        ++coroutine.referenceCount;
    }

    // Both ways of calling report a thrown exception through the same pointer, and the result
    // means nothing then, so Run looks at the exception before the result. The slower way returns
    // a boxed bool, or null after an exception.
    bool MoveNext(Coroutine& coroutine, MonoObject* enumerator, MonoObject** exception)
    {
        if (coroutine.moveNextEntry != nullptr)
            return coroutine.moveNextEntry(enumerator, reinterpret_cast<MonoException**>(exception)) != 0;
        MonoObject* more = mono_runtime_invoke(coroutine.moveNext, enumerator, nullptr, exception);
        return more != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(more));
    }

    // The method's direct entry when it takes nothing and returns what the entry's type says.
    void* DirectEntry(MonoMethod* method, bool returnsReference)
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr || mono_signature_get_param_count(signature) != 0)
            return nullptr;
        MonoType* result = mono_signature_get_return_type(signature);
        // The entry is called through a fixed C type, so the return type has to match it. A
        // Current that returns an int, for example, gets null here and is called through
        // mono_runtime_invoke, which boxes the value.
        const bool fits =
            returnsReference ? mono_type_is_reference(result) != 0 : mono_type_get_type(result) == MONO_TYPE_BOOLEAN;
        return fits ? mono_method_get_unmanaged_thunk(method) : nullptr;
    }

    // The token of the field the body returns when it is only that read: ldarg.0; ldfld; ret, or as
    // a compiler without optimisation writes it, after a nop and through a local and a jump to the
    // next instruction.
    uint32_t ReturnedFieldToken(const unsigned char* code, uint32_t size)
    {
        const unsigned char kNop = 0x00;
        if (code != nullptr && size > 0 && code[0] == kNop)
        {
            ++code;
            --size;
        }
        static const unsigned char kPlain[] = { 0x2A };
        static const unsigned char kThroughLocal[] = { 0x0A, 0x2B, 0x00, 0x06, 0x2A };
        static const unsigned char kThroughLocalLongJump[] = { 0x0A, 0x38, 0x00, 0x00, 0x00, 0x00, 0x06, 0x2A };
        // The first two instructions fill 6 bytes: one for ldarg.0, one for ldfld and four for the
        // token. The tail must fill the rest exactly, as a longer body would do more than the
        // read. The length is compared first, so memcmp stays inside the body.
        const auto endsWith = [&](const unsigned char* tail, uint32_t length) {
            return size == 6 + length && std::memcmp(code + 6, tail, length) == 0;
        };
        if (code == nullptr || size < 7 || code[0] != 0x02 || code[1] != 0x7B)
            return 0;
        if (!endsWith(kPlain, sizeof kPlain) && !endsWith(kThroughLocal, sizeof kThroughLocal) &&
            !endsWith(kThroughLocalLongJump, sizeof kThroughLocalLongJump))
            return 0;
        // The token is stored low byte first. The body 02 7B 05 00 00 04 2A has size 7, which is 6
        // plus the one-byte tail, and gives 0x04000005. The zero returned for any other body is
        // refused by ReturnedFieldOffset.
        return uint32_t(code[2]) | uint32_t(code[3]) << 8 | uint32_t(code[4]) << 16 | uint32_t(code[5]) << 24;
    }

    // The offset of the reference field the getter returns, when its body is only that read, or -1.
    // A field named by reference rather than by definition, as in a generic class, is left to the
    // call.
    int ReturnedFieldOffset(MonoMethod* getter)
    {
        const uint32_t kFieldDefinition = 0x04000000;
        MonoClass* klass = mono_method_get_class(getter);
        // Only a plain class goes on; value types and instances of generic classes carry other
        // type codes and are left to the call.
        if (mono_type_get_type(mono_class_get_type(klass)) != MONO_TYPE_CLASS)
            return -1;
        MonoMethodHeader* header = mono_method_get_header(getter);
        if (header == nullptr)
            return -1;
        uint32_t size = 0;
        uint32_t maxStack = 0;
        const unsigned char* code = mono_method_header_get_code(header, &size, &maxStack);
        const uint32_t token = ReturnedFieldToken(code, size);
        // The code bytes belong to the header, so the token has to be taken before the header is
        // freed.
        mono_metadata_free_mh(header);
        // The top byte of a token names its table and the other three the row: 0x04000005 is the
        // fifth field definition, while a member reference starts with 0x0A and is refused.
        if ((token & 0xFF000000u) != kFieldDefinition)
            return -1;
        MonoClassField* field = mono_class_get_field(klass, token);
        // Current reads an object pointer at this offset, so a static field, which does not lie in
        // the object, or a field holding a value must not pass.
        if (field == nullptr || (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0 ||
            mono_type_is_reference(mono_field_get_type(field)) == 0)
            return -1;
        return int(mono_field_get_offset(field));
    }

    MonoObject* Current(Coroutine& coroutine, MonoObject* enumerator, MonoObject** exception)
    {
        // Three ways to the same value, the cheapest first. This one runs no managed code, so it
        // can neither throw nor stop the coroutine.
        if (coroutine.currentOffset >= 0)
        {
            MonoObject* current = nullptr;
            std::memcpy(&current, reinterpret_cast<const char*>(enumerator) + coroutine.currentOffset, sizeof current);
            return current;
        }
        if (coroutine.currentEntry != nullptr)
            return coroutine.currentEntry(enumerator, reinterpret_cast<MonoException**>(exception));
        return mono_runtime_invoke(coroutine.current, enumerator, nullptr, exception);
    }

    // Takes the coroutine one step further and arranges the next. The caller must hold a reference
    // across the call. Returning with nothing arranged is how a coroutine ends, because the
    // reference the caller then drops is the last.
    void Run(Coroutine& coroutine)
    {
        // Read before any managed code runs: MoveNext may destroy the behaviour, and the errors
        // logged below still need its ID.
        const int context = coroutine.behaviour != nullptr ? coroutine.behaviourID : 0;
        MonoObject* enumerator = coroutine.enumerator;
        // Keeps the record alive while MoveNext runs managed code, which may stop this very
        // coroutine.
        ++coroutine.referenceCount;
        MonoObject* exception = nullptr;
        const bool more = MoveNext(coroutine, enumerator, &exception);
        // The count has to be read first, since Release may delete the record. Resumed from the
        // queue, a coroutine comes in with 1 and has 2 here, so it goes on. A 1 here means all
        // other references went during MoveNext and Release has just ended the coroutine, so it
        // must not be touched again.
        const int count = coroutine.referenceCount;
        Release(&coroutine);
        if (count == 1)
            return;
        if (exception != nullptr)
        {
            LogMonoException(exception, context);
            return;
        }
        if (!more)
        {
            // The waiter goes on within this call, not a frame later. Both links are cleared
            // first, so its next step can wait for another coroutine and the Release that ends
            // this one finds no waiter to drop a second time.
            if (Coroutine* waiter = coroutine.waiter)
            {
                coroutine.waiter = nullptr;
                waiter->awaited = nullptr;
                if (waiter->behaviour != nullptr)
                    Run(*waiter);
                Release(waiter);
            }
            return;
        }
        // MoveNext may have stopped the coroutine while another reference kept the record; without
        // a behaviour there is nothing to schedule the next step on.
        if (coroutine.behaviour == nullptr)
            return;
        MonoObject* current = Current(coroutine, enumerator, &exception);
        if (exception != nullptr)
        {
            LogMonoException(exception, context);
            return;
        }
        // A Current that destroyed the owner or stopped its coroutines ends this one.
        if (coroutine.behaviour == nullptr)
            return;
        if (current == nullptr)
        {
            Schedule(coroutine, 0.0f, kNextFrame);
            return;
        }
        switch (KindOf(coroutine, current))
        {
        // A wait of 2.5 seconds becomes a next-frame step with a delay of 2.5, and a wait of 0
        // acts like a yielded null.
        case YieldKind::kSeconds: Schedule(coroutine, WaitSeconds(current, coroutine.yieldClass), kNextFrame); break;
        case YieldKind::kFixedUpdate: Schedule(coroutine, 0.0f, kDelayedCallFixedStep); break;
        case YieldKind::kEndOfFrame: Schedule(coroutine, 0.0f, kDelayedCallEndOfFrame); break;
        case YieldKind::kCoroutine:
            if (Coroutine* other = RecordOf(current))
                WaitFor(coroutine, *other);
            break;
        case YieldKind::kOperation:
            WaitForOperation(coroutine, static_cast<AsyncOperation*>(GetManagedRecordPointer(current)));
            break;
        case YieldKind::kDownload:
            WaitForDownload(coroutine, static_cast<WWW*>(GetManagedRecordPointer(current)));
            break;
        case YieldKind::kOther: Schedule(coroutine, 0.0f, kNextFrame); break;
        }
    }

    void Continue(Object* object, void* userData)
    {
        Coroutine& coroutine = *static_cast<Coroutine*>(userData);
        // A stopped coroutine has no behaviour and fails this test. The step's reference is
        // dropped by the cleanup given to CallDelayed, not here.
        if (object != nullptr && object == coroutine.behaviour)
        {
            coroutine.behaviour->NoteWork();
            Run(coroutine);
        }
        else
            LogStringToConsole("Coroutine continue failure", 0, "", -1, kLogError);
    }

    bool IsContinuation(void* userData, void* methodName)
    {
        // A coroutine started straight from an enumerator has no creating method, so no name
        // matches it.
        MonoMethod* method = static_cast<Coroutine*>(userData)->creatingMethod;
        return method != nullptr &&
               std::strcmp(mono_method_get_name(method), static_cast<const char*>(methodName)) == 0;
    }

    bool IsActive(MonoBehaviour& behaviour) { return behaviour.GetGameObjectPtr() != nullptr && behaviour.IsActive(); }

    // A queued step needs no check of its behaviour: stopping a coroutine dequeues it.
    void ContinueQueued(QueuedCall& step)
    {
        Coroutine& coroutine = *static_cast<Coroutine*>(step.userData);
        if (coroutine.behaviour != nullptr)
            coroutine.behaviour->NoteWork();
        // If Run queues another step, that step takes its own reference before this one's is
        // dropped: the count goes from 1 to 2 and back to 1. Dropping this one first could end the
        // coroutine before it ran.
        Run(coroutine);
        Release(&coroutine);
    }
    void ReleaseQueued(QueuedCall& step) { Release(step.userData); }
}

// The step and the list node both keep the address of this record, so a record must stay where it
// was created.
Coroutine::Coroutine() : nextStep(&ContinueQueued, &ReleaseQueued, this), node(this) {}

// Creates the record, links it to the behaviour and runs the first step at once, up to the first
// yield. The result is null when the enumerator lacks a method, and also when the coroutine is
// already over after that step.
Coroutine* StartCoroutineManaged(MonoBehaviour& behaviour, MonoObject* enumerator, MonoMethod* creatingMethod)
{
    MonoClass* klass = mono_object_get_class(enumerator);
    MonoMethod* moveNext = FindMethod(klass, "MoveNext", false);
    // An explicitly implemented interface property has the interface's name in front of
    // get_Current, so only the end of the name is compared.
    MonoMethod* current = FindMethodWithSuffix(klass, "get_Current");
    if (moveNext == nullptr || current == nullptr)
    {
        const std::string message =
            creatingMethod != nullptr
                ? std::string("Coroutine '") + mono_method_get_name(creatingMethod) + "' couldn't be started!"
                : std::string("Coroutine couldn't be started!");
        LogStringToConsole(message, 0, "", -1, kLogInfo, behaviour.GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = new Coroutine();
    // The handle pins the enumerator, which keeps it from being collected or moved; the raw
    // pointer stored next depends on that until Release frees the handle.
    coroutine->enumeratorHandle = mono_gchandle_new(enumerator, true);
    coroutine->enumerator = enumerator;
    coroutine->creatingMethod = creatingMethod;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->moveNextEntry = reinterpret_cast<Coroutine::MoveNextEntry>(DirectEntry(moveNext, false));
    coroutine->currentEntry = reinterpret_cast<Coroutine::CurrentEntry>(DirectEntry(current, true));
    // The direct read is tried only for a getter that DirectEntry accepted, so one without
    // parameters that returns a reference.
    if (coroutine->currentEntry != nullptr)
        coroutine->currentOffset = ReturnedFieldOffset(current);
    coroutine->behaviour = &behaviour;
    coroutine->behaviourID = behaviour.GetInstanceID();
    coroutine->referenceCount = 1;
    behaviour.GetActiveCoroutines().push_back(coroutine->node);
    Run(*coroutine);
    // Read before Release, which may delete the record. After a yielded null, the starter's
    // reference and that of the queued step make 2, and the coroutine is returned. If the
    // enumerator ended in its first step, the count is 1 and the pointer must not be handed out.
    const int count = coroutine->referenceCount;
    Release(coroutine);
    return count > 1 ? coroutine : nullptr;
}

// Wraps a coroutine for scripts and counts the wrapper as a managed holder, which ReleaseCoroutine
// later takes back. A null coroutine gives a null object, so a script gets null for one that is
// already over.
MonoObject* CreateManagedCoroutine(Coroutine* coroutine)
{
    MonoClass* klass = GetCommonClass(kCommonCoroutine);
    if (coroutine == nullptr || klass == nullptr)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    // The field receives the record's address, hence the address of the local pointer below.
    MonoClassField* field = mono_class_get_field_from_name(klass, "m_Ptr");
    if (field != nullptr)
        mono_field_set_value(managed, field, &coroutine);
    coroutine->holders.AddManaged();
    return managed;
}

MonoObject* StartCoroutine_Auto(MonoBehaviour& behaviour, MonoObject* enumerator)
{
    if (!IsActive(behaviour))
    {
        LogStringToConsole("Coroutine couldn't be started because the the game object '" + behaviour.GetName() +
                               "' is inactive!",
                           0, "", -1, kLogError, behaviour.GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutine(StartCoroutineManaged(behaviour, enumerator, nullptr));
}

MonoObject* StartCoroutine(MonoBehaviour& behaviour, const char* methodName, MonoObject* argument)
{
    if (!IsActive(behaviour))
    {
        LogStringToConsole(std::string("Coroutine '") + methodName +
                               "' couldn't be started because the the game "
                               "object '" +
                               behaviour.GetName() + "' is inactive!",
                           0, "", -1, kLogError, behaviour.GetInstanceID());
        return nullptr;
    }
    MonoMethod* method = behaviour.FindMethodInMap(methodName);
    if (method == nullptr)
    {
        LogStringToConsole(std::string("Coroutine '") + methodName + "' couldn't be started!", 0, "", -1, kLogError,
                           behaviour.GetInstanceID());
        return nullptr;
    }
    // Stays null if the call sets nothing, and the script then gets null as well.
    Coroutine* started = nullptr;
    behaviour.CallMethodWithCoroutineSupport(method, argument, &started);
    return CreateManagedCoroutine(started);
}

// The managed counterpart of the end of Release: whichever side lets go last deletes the record.
void ReleaseCoroutine(Coroutine* coroutine)
{
    if (coroutine != nullptr && coroutine->holders.ReleaseManaged())
        delete coroutine;
}

// Looks in both places where Schedule can put a step: the delayed calls, matched by Continue and
// the method name, and the coroutines' own queued steps.
void StopCoroutine(MonoBehaviour& behaviour, const char* methodName)
{
    DelayedCallManager& calls = GetDelayedCallManager();
    char* const name = const_cast<char*>(methodName);
    calls.CancelCallDelayed(behaviour.GetInstanceID(), &Continue, &IsContinuation, name);
    // All leave the queue before any lets go, as cancelled calls do.
    std::vector<Coroutine*> stopped;
    for (ListNode<Coroutine>& node : behaviour.GetActiveCoroutines())
    {
        Coroutine& coroutine = *node.GetData();
        if (coroutine.nextStep.IsQueued() && IsContinuation(&coroutine, name))
        {
            calls.Dequeue(coroutine.nextStep);
            stopped.push_back(&coroutine);
        }
    }
    // Releasing the last reference takes the coroutine out of the behaviour's list, which would
    // disturb the loop above if it were done there.
    for (Coroutine* coroutine : stopped)
        Release(coroutine);
}

void StopAllCoroutines(MonoBehaviour& behaviour)
{
    // Detaches the behaviour from its coroutines. One in the middle of a step, or waiting for an
    // operation, only loses its behaviour here; Run or ResumeAfterOperation sees that and does not
    // go on, and whoever holds its reference drops it later.
    List<Coroutine>& coroutines = behaviour.GetActiveCoroutines();
    if (coroutines.empty())
        return;
    DelayedCallManager& calls = GetDelayedCallManager();
    calls.CancelCallDelayedEither(behaviour.GetInstanceID(), &Continue, &CheckDownload);
    // The front is fetched anew each time, because a Release can end other coroutines and take
    // them out of the list as well. Removing the node first makes sure that the loop comes to an
    // end.
    while (!coroutines.empty())
    {
        Coroutine& coroutine = *(*coroutines.begin()).GetData();
        coroutine.node.RemoveFromList();
        coroutine.behaviour = nullptr;
        // A queued coroutine waits for nothing else.
        if (coroutine.nextStep.IsQueued())
        {
            calls.Dequeue(coroutine.nextStep);
            Release(&coroutine);
        }
        else if (Coroutine* awaited = coroutine.awaited)
        {
            // The link is cut before its reference is dropped, so the awaited coroutine does not
            // later resume or release a waiter that is gone.
            awaited->waiter = nullptr;
            coroutine.awaited = nullptr;
            Release(&coroutine);
        }
    }
}
