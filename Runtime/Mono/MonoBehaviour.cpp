/*
 * Runs script components: it makes the managed instance of a behaviour's script, fills its fields
 * and calls its methods as the behaviour wakes, runs and goes. SetScript or a load leads to
 * RebuildMonoInstance, which binds the instance and borrows the script's method caches;
 * AwakeAfterLoad and AddToManager then bring Awake, OnEnable and Start, and the manager nodes the
 * repeated callbacks. Field data that arrives before the instance is kept until
 * BindLoadedInstance. A script call can destroy its own behaviour, so code that goes on afterwards
 * first checks a noted instance ID, and several bool results pass the outcome on.
 */
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptComponentRules.h"
#include "Runtime/Mono/MonoScriptHeapCollection.h"
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/Mono/ScriptGUICalls.h"
#include "Runtime/Mono/ScriptingGUIEvent.h"
#include "Runtime/Mono/ScriptMessageDelivery.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptFieldTransfer.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

namespace
{
    // Delayed-call modes: the next start-of-frame, fixed-step or per-frame pass.
    const int kNextAnyPass = kDelayedCallFixedStep | kDelayedCallAfterUpdate | kDelayedCallFrameStart;
    // Negative delays ask for a time already past, and Awake's lies further back than Start's.
    const float kAwakeDelay = -1000.0f;
    const float kStartDelay = -10.0f;

    // The result is dropped, because nothing here touches the behaviour after the call.
    void DelayedAwake(Object* object, void*) { static_cast<MonoBehaviour*>(object)->CallAwake(); }

    void DelayedStart(Object* object, void*) { static_cast<MonoBehaviour*>(object)->CallStart(); }

    void BindLoadedScript(Object& object) { static_cast<MonoBehaviour&>(object).BindLoadedInstance(); }

    // Relies on the order of Mono's type codes: from BOOLEAN to R8 lie char, the sized integers
    // and both floating types, while string, object and structs come later.
    bool IsPrimitive(int type) { return type >= MONO_TYPE_BOOLEAN && type <= MONO_TYPE_R8; }

    // Looks at the first parameter only, and gives null for a method that takes none.
    MonoClass* ParameterClass(MonoMethod* method)
    {
        void* iterator = nullptr;
        MonoType* type = mono_signature_get_params(mono_method_signature(method), &iterator);
        return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
    }

    // An enum reports MONO_TYPE_VALUETYPE here, so it is handled like a struct and not like its
    // underlying integer.
    int TypeOf(MonoClass* klass) { return mono_type_get_type(mono_class_get_type(klass)); }

    // Out of line, so that the behaviour pass's call keeps no registers or room for the message.
    __attribute__((noinline, cold)) void LogCallbackException(MonoObject* exception, int instanceID)
    {
        LogMonoException(exception, instanceID);
    }

    // After a call into a script, which may have destroyed anything: true when the instance ID noted
    // before the call still names the same behaviour, so it may be touched again.
    bool Survived(const MonoBehaviour* behaviour, int instanceID)
    {
        // The behaviour pointer is only compared, not followed, so it may dangle. Comparing
        // against the object found by ID also tells a new object at a reused address from the old
        // one.
        return FindLoadedObjectByInstanceID(instanceID) == behaviour;
    }

    // A boxed primitive of another type in the one a parameter wants: to int from float or double
    // (toward zero), to float from int or double, to double from int or float; null otherwise.
    MonoObject* ConvertPrimitive(MonoObject* argument, int from, int to)
    {
        void* value = mono_object_unbox(argument);
        // A double holds every int32 and every float exactly, so nothing is lost before the final
        // conversion.
        double number;
        if (from == MONO_TYPE_I4)
            number = *static_cast<int32_t*>(value);
        else if (from == MONO_TYPE_R4)
            number = *static_cast<float*>(value);
        else if (from == MONO_TYPE_R8)
            number = *static_cast<double*>(value);
        else
            return nullptr;
        MonoDomain* domain = mono_domain_get();
        // For example 2.9 becomes 2, -2.9 becomes -2 and 3e9 becomes 2147483647. NaN fails both
        // range tests and the comparison with itself, and becomes 0.
        if (to == MONO_TYPE_I4 && from != MONO_TYPE_I4)
        {
            // Out-of-range values clamp rather than wrap.
            const int32_t converted = number >= 2147483647.0    ? 2147483647
                                      : number <= -2147483648.0 ? int32_t(-2147483647 - 1)
                                      : number == number        ? int32_t(number)
                                                                : 0;
            return mono_value_box(domain, mono_get_int32_class(), const_cast<int32_t*>(&converted));
        }
        if (to == MONO_TYPE_R4 && from != MONO_TYPE_R4)
        {
            float converted = float(number);
            return mono_value_box(domain, mono_get_single_class(), &converted);
        }
        if (to == MONO_TYPE_R8 && from != MONO_TYPE_R8)
            return mono_value_box(domain, mono_get_double_class(), &number);
        // Reached when the source already has the wanted type, and for targets such as bool or
        // long.
        return nullptr;
    }
}

IMPLEMENT_CLASS(MonoBehaviour)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

MonoBehaviour::MonoBehaviour(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_ScriptClass(nullptr), m_Methods(nullptr), m_MethodMap(nullptr),
      m_PinnedInstance(nullptr), m_PinnedHandle(0), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this),
      m_GUINode(this), m_ScriptType(kScriptTypeNotInitialized), m_DidAwake(false), m_DidStart(false),
      m_UseGUILayout(true), m_IsDestroying(false)
{
}

MonoBehaviour::~MonoBehaviour()
{
    if (GetCachedScriptingObject() != 0)
        ReleaseMonoInstance();
    // ReleaseMonoInstance does this too, but is skipped without a wrapper. A second call finds the
    // handle 0 and does nothing.
    ReleaseGUIIDList();
    // Also after the instance went with its script: a coroutine waiting for another still names us.
    StopAllCoroutines(*this);
}

// Reading and reference remapping can change the script, so they work on a copy that SetScript
// takes over together with the rebuilding of the instance; writing passes m_Script as it stands.
// The script's own fields come last: they go straight to the instance, or are kept as bytes when a
// read finds none.
template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
    {
        PPtr<MonoScript> script = m_Script;
        transfer.Transfer(script, "m_Script");
        if constexpr (TransferFunction::IsReading())
            transfer.Transfer(m_Name, "m_Name", kMetaHidden);
        // The loading thread only notes the script: instances are made on the main thread, which
        // reads the fields from the file again once the instance exists.
        if ((transfer.GetFlags() & kTransferOnLoadingThread) != 0)
            m_Script = script;
        else if (TransferFunction::IsReading() || script != m_Script)
            SetScript(script);
    }
    else
    {
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", kMetaHidden);
    }
    // Asked for only once the script is settled, because SetScript above can make or release the
    // instance.
    MonoObject* instance = GetInstance();
    if constexpr (TransferFunction::IsReading())
    {
        if (instance == nullptr)
        {
            // Without an instance there is no object to put the fields in, so the rest of the data
            // is kept unparsed for ReadUnreadFields.
            m_UnreadFields = std::make_unique<UnreadScriptFields>();
            transfer.ReadRest(m_UnreadFields->bytes);
            // A file read without the persistent manager (a bare serialized-file reader) has no
            // references to resolve later.
            PersistentManager* manager = GetPersistentManagerPtr();
            // The kept bytes may hold references that are relative to their file, and by the time
            // they are read another file may be the active one.
            if ((transfer.GetFlags() & kTransferFromFile) != 0 && manager != nullptr)
                m_UnreadFields->context = manager->CaptureActiveFileContext();
            // The loading-thread flag describes this read only; the kept bytes are read again on
            // the main thread.
            m_UnreadFields->flags = transfer.GetFlags() & ~kTransferOnLoadingThread;
            return;
        }
        // The instance takes its fields from this read, so bytes kept from an earlier one are out
        // of date and would later overwrite them.
        m_UnreadFields.reset();
    }
    if (instance != nullptr)
        TransferScriptInstance(transfer, instance, m_ScriptClass);
}

void MonoBehaviour::ReadUnreadFields()
{
    // Moved out first, so that the bytes are used at most once and the mark BindLoadedInstance
    // tests is gone on every path, including the early return without an instance.
    std::unique_ptr<UnreadScriptFields> unread = std::move(m_UnreadFields);
    MonoObject* instance = GetInstance();
    if (unread == nullptr || instance == nullptr || unread->bytes.empty())
        return;
    dynamic_array<uint8_t> buffer;
    buffer.assign_external(unread->bytes.data(), unread->bytes.data() + unread->bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(unread->flags);
    transfer.SetupRead(reader, 0, buffer.size());
    // While this scope lives, file references resolve against the context captured when the bytes
    // were read.
    PersistentManager::FileReferenceScope scope(unread->context);
    TransferScriptInstance(transfer, instance, m_ScriptClass);
    // A different end position means that the script's fields and the data disagree, as with 40
    // bytes kept and 36 read. That is only reported: what was read stays in the instance.
    if (transfer.EndRead() != buffer.size())
        ErrorStringAt(FormatString("A script behaviour has a different serialization layout when loading. (Read %zu "
                                   "bytes but expected %zu bytes)",
                                   transfer.EndRead(), buffer.size()),
                      "Runtime/Mono/MonoBehaviour", __LINE__, GetInstanceID());
}

namespace
{
    MonoScriptComponentRules s_ComponentRules;
    MonoScriptHeapCollection s_HeapCollection;
    // Indexed by extension kind; while an entry is null, GetExtension makes none of that kind.
    MonoBehaviour::ExtensionMaker s_ExtensionMakers[ScriptBehaviourExtension::kKindCount] = {};
    // Few parameter types have one; a plain array outlives every static, for messages sent from exit
    // handlers.
    struct ArgumentMakerEntry
    {
        int parameterType;
        MonoBehaviour::MessageArgumentMaker maker;
    };
    // A slot with a null maker is free, whatever type it still names.
    ArgumentMakerEntry s_ArgumentMakers[4] = {};

    MonoBehaviour::MessageArgumentMaker FindMessageArgumentMaker(int parameterType)
    {
        for (const ArgumentMakerEntry& entry : s_ArgumentMakers)
            if (entry.maker != nullptr && entry.parameterType == parameterType)
                return entry.maker;
        return nullptr;
    }
}

MonoBehaviour::WorkObserver MonoBehaviour::s_WorkObserver = nullptr;

void MonoBehaviour::InitializeClass()
{
    // Both functions receive the message's index, which they shift by kScriptCallbackCount to
    // reach its method in the script's cache.
    GameObject::RegisterAllMessagesHandler(kMonoBehaviourClassID, &HandleNotifyMessage, &CanHandleNotifyMessage);
    SetScriptComponentRules(&s_ComponentRules);
    SetScriptHeapCollection(&s_HeapCollection);
    SetScriptMessageHandler(&DeliverScriptMessage);
    AwakeFromLoadQueue::SetScriptBinder(&BindLoadedScript);
    GUIEventManager::SetScriptCalls(&GetScriptGUICalls());
}

void MonoBehaviour::CleanupClass()
{
    GUIEventManager::SetScriptCalls(nullptr);
    AwakeFromLoadQueue::SetScriptBinder(nullptr);
    SetScriptMessageHandler(nullptr);
    SetScriptComponentRules(nullptr);
    SetScriptHeapCollection(nullptr);
}

// On a game object the name is the game object's own; m_Name serves only a behaviour without one,
// such as a script object. SetName makes the same choice, so a name that was set is the name read
// back.
std::string MonoBehaviour::GetName() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : m_Name;
}

void MonoBehaviour::SetName(const std::string& name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name;
}

MonoObject* MonoBehaviour::GetInstance() const
{
    const uint32_t handle = GetCachedScriptingObject();
    // While the current handle is the one PinInstance noted, the stored pointer is used and the
    // runtime is not asked. A handle replaced elsewhere no longer matches, and the lookup goes by
    // the handle again.
    MonoObject* instance = handle != 0 && handle == m_PinnedHandle ? m_PinnedInstance : GetCachedManagedWrapper(*this);
    // The instance counts only while it leads back to this behaviour, so one that has been unbound
    // or bound to another object gives null.
    return instance != nullptr && ManagedObjectToNativeObject(instance, kMonoBehaviourClassID) == this ? instance
                                                                                                       : nullptr;
}

// ReleaseMonoInstance sets m_Methods to null, so a behaviour without a script instance reports
// every method as absent. Callers therefore test the result and need no separate check of the
// index's sign.
MonoMethod* MonoBehaviour::GetMethod(int index) const
{
    return m_Methods != nullptr && index >= 0 ? m_Methods->GetMethod(size_t(index)) : nullptr;
}

MonoMethod* MonoBehaviour::FindMethodInMap(const std::string& name) const
{
    if (m_MethodMap == nullptr || GetInstance() == nullptr)
        return nullptr;
    auto found = m_MethodMap->find(name);
    return found != m_MethodMap->end() ? found->second : nullptr;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    MonoScript* script = GetScript();
    return script != nullptr ? script->GetScriptClassName() : std::string();
}

void MonoBehaviour::LogScriptProblem(const std::string& message)
{
    LogStringToConsole(message, 0, "", -1, kLogWarning, GetInstanceID());
}

// The same script without a new instance changes nothing, apart from a warning while playing when
// the reference leads to no script. Otherwise the behaviour leaves its managers, gets its instance
// rebuilt and joins them again, so that its nodes and its queued Start follow the methods of the
// new script.
void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance)
{
    if (script == m_Script)
    {
        if (GetScript() == nullptr && IsWorldPlaying())
            LogScriptProblem("The referenced script on this Behaviour is missing!");
        if (instance == nullptr)
            return;
    }
    m_Script = script;
    const bool added = IsAddedToManager();
    const int instanceID = GetInstanceID();
    // Only the removal's OnDisable calls out to the script, which may destroy us.
    if (added)
    {
        // Leaving comes before the rebuild so that OnDisable still reaches the old instance.
        RemoveFromManager();
        if (!Survived(this, instanceID))
            return;
    }
    RebuildMonoInstance(instance);
    if (added)
        AddToManager();
}

// Handle and pointer are noted as a pair, because GetInstance and CallUpdateMethod use the pointer
// only while the behaviour's handle equals the noted one. Unpinning sets both back, which turns
// that short way off.
void MonoBehaviour::PinInstance(bool pinned)
{
    m_PinnedHandle = pinned ? GetCachedScriptingObject() : 0;
    m_PinnedInstance = pinned ? GetCachedManagedWrapper(*this) : nullptr;
}

void MonoBehaviour::ReleaseMonoInstance()
{
    // This has to precede the unbinding, after which the instance can no longer be found. It also
    // clears the instance ID, which UnbindManagedWrapper leaves: a script still holding the old
    // instance would otherwise be led back to this behaviour by that ID.
    if (MonoObject* instance = GetInstance())
        ClearManagedWrapperFields(instance);
    PinInstance(false);
    UnbindManagedWrapper(*this);
    ReleaseGUIIDList();
    // These three belong to the script, so they are dropped and not freed.
    m_ScriptClass = nullptr;
    m_Methods = nullptr;
    m_MethodMap = nullptr;
    m_ScriptType = kScriptTypeNotInitialized;
}

void MonoBehaviour::ReleaseInstancesOfScript(int scriptInstanceID)
{
    std::vector<Object*> behaviours;
    Object::FindAllDerivedObjectPointers(kMonoBehaviourClassID, &behaviours, false);
    Object* delayedCalls = GetManagerPtrFromContext(ManagerContext::kDelayedCallManager);
    for (Object* object : behaviours)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
        // Scripts are compared by ID, so the reference need not be resolved. A behaviour without a
        // handle has no instance to release.
        if (behaviour.m_Script.GetInstanceID() != scriptInstanceID || behaviour.GetCachedScriptingObject() == 0)
            continue;
        // Pending delayed calls and coroutines are dropped ahead of the instance, as they would
        // later go on into a script that is no longer there.
        if (delayedCalls != nullptr)
            static_cast<DelayedCallManager*>(delayedCalls)->CancelAllCallDelayed(behaviour.GetInstanceID());
        StopAllCoroutines(behaviour);
        behaviour.ReleaseMonoInstance();
    }
}

// Releases the old instance, then binds the given one or makes one of the script's class. The
// constructor runs only for an instance made here; one passed in is bound as it is. When the
// script is missing, of a type that takes no instance or cannot be instantiated, the behaviour is
// left without an instance and GetMethod gives null.
void MonoBehaviour::RebuildMonoInstance(MonoObject* instance)
{
    ReleaseMonoInstance();
    MonoScript* script = GetScript();
    const ScriptType type = script != nullptr ? script->GetScriptType() : kScriptTypeNotInitialized;
    if (IsWorldPlaying())
    {
        if (script == nullptr)
            LogScriptProblem("The referenced script on this Behaviour is missing!");
        else if (type == kScriptTypeClassNotFound)
            LogScriptProblem("The class defined in script file named '" + script->GetName() +
                             "' does not match the file name!");
        else if (type == kScriptTypeNeither)
            LogScriptProblem("The class defined in the script file named '" + script->GetName() +
                             "' is not derived from MonoBehaviour or ScriptableObject!");
        else if (type == kScriptTypeClassIsAbstract)
            LogScriptProblem("The class in script file named '" + script->GetScriptClassName() +
                             "' is abstract. Change script to be not abstract!");
        else if (type == kScriptTypeNotInitialized)
            LogScriptProblem("The class in script file named '" + script->GetScriptClassName() +
                             "' is not yet initialized!");
    }
    // Stored before the test, so that the type is known even for a behaviour that gets no
    // instance.
    m_ScriptType = type;
    if (type != kScriptTypeMonoBehaviour && type != kScriptTypeScriptableObject &&
        type != kScriptTypeEditorScriptableObject)
        return;

    const bool created = instance == nullptr;
    if (created)
    {
        MonoManager* manager = GetMonoManagerPtr();
        instance = manager != nullptr ? manager->CreateInstance(script->GetClass()) : nullptr;
        if (instance == nullptr)
        {
            if (IsWorldPlaying())
                LogScriptProblem("The script behaviour '" + script->GetScriptClassName() +
                                 "' could not be instantiated!");
            return;
        }
    }
    // Bound with its methods before its constructor runs, which may already reach the engine.
    MonoObject* bound = BindManagedWrapper(instance, *this);
    // The wrapper just bound is its handle's target: pinned without asking the runtime for it.
    m_PinnedHandle = GetCachedScriptingObject();
    m_PinnedInstance = bound;
    m_ScriptClass = script->GetClass();
    // Addresses of the script's own tables, not copies, so they hold only as long as the script
    // keeps those tables; ReleaseMonoInstance sets them to null.
    m_Methods = &script->GetMethodCache();
    m_MethodMap = &script->GetMethodMap();
    if (!created)
        return;
    const ScriptMethodCache& constructor = script->GetConstructor();
    if (MonoMethod* method = constructor.GetMethod(0))
    {
        MonoObject* exception = nullptr;
        // A thunk is a direct native entry; without one the runtime's general invoke does the
        // same. An exception is logged and the instance stays bound, even though its constructor
        // did not finish.
        if (ScriptMethodThunk thunk = constructor.GetThunk(0))
            thunk(instance, reinterpret_cast<MonoException**>(&exception));
        else
            mono_runtime_invoke(method, instance, nullptr, &exception);
        if (exception != nullptr)
            LogMonoException(exception, GetInstanceID());
    }
}

void MonoBehaviour::BindLoadedInstance()
{
    // The fields kept from the file mark a read without an instance; reading them clears the mark.
    if (m_UnreadFields == nullptr)
        return;
    // An instance that is already bound is kept and only has its fields read. A script ID of 0
    // names no script, so nothing is built for it.
    if (GetCachedScriptingObject() == 0 && m_Script.GetInstanceID() != 0)
        RebuildMonoInstance(nullptr);
    ReadUnreadFields();
}

void MonoBehaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // A threaded load reads only the script reference; the instance is made on the main thread,
    // before the load wakes anything when the loaded objects wake together, else here.
    BindLoadedInstance();
    // GetSupportedMessages answers 0 without an instance, so a mask taken before the binding above
    // no longer holds.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetSupportedMessagesDirty();
    const int instanceID = GetInstanceID();
    Behaviour::AwakeAfterLoad(mode);
    if (!Survived(this, instanceID))
        return;
    // Read after the base call, inside which script code may have run and changed it.
    MonoObject* instance = GetInstance();
    if (instance != nullptr && !m_DidAwake && GetGameObjectPtr() != nullptr && IsActive())
    {
        // A copy or an activation wakes at once, while other loads queue Awake for the next pass.
        // If OnEnable comes first, AddToManager calls Awake itself, and the queued call then finds
        // m_DidAwake set and does nothing.
        if ((mode & (kAwakeAfterCopy | kAwakeActivate)) == 0)
            CallDelayed(&DelayedAwake, this, kAwakeDelay, nullptr, 0.0f, nullptr, kNextAnyPass);
        else if (!CallAwake())
            return;
    }
    else if (instance != nullptr && !m_DidAwake &&
             (m_ScriptType == kScriptTypeScriptableObject || m_ScriptType == kScriptTypeEditorScriptableObject))
    {
        // A script object needs no active game object, so it hears OnEnable and Awake right here,
        // in that order. The flag goes first, so that script code leading back here does not run
        // them again.
        m_DidAwake = true;
        if (!CallMethodInactive(kScriptOnEnable) || !CallMethodInactive(kScriptAwake))
            return;
    }
    // Loads from disk skip OnValidate, and so does a component script that has no game object yet.
    // The instance is tested again because the calls above may have cost the behaviour its
    // instance without destroying it.
    if ((mode & kAwakeDidLoadFromDisk) == 0 && GetInstance() != nullptr && GetMethod(kScriptOnValidate) != nullptr &&
        (m_ScriptType != kScriptTypeMonoBehaviour || GetGameObjectPtr() != nullptr))
        CallMethodInactive(kScriptOnValidate);
}

void MonoBehaviour::SmartReset()
{
    Behaviour::SmartReset();
    if (GetInstance() != nullptr && !IsWorldPlaying())
        CallMethodByNameNoArguments("Reset");
}

// Runs Awake at most once. False means only that the script destroyed the behaviour: an Awake
// already done or not yet due gives true. On an inactive game object the flag stays clear, so a
// later call can still run it.
bool MonoBehaviour::CallAwake()
{
    if (m_DidAwake || GetInstance() == nullptr)
        return true;
    if (GetGameObjectPtr() != nullptr && !IsActive())
        return true;
    // Set before the call, so that an Awake which leads back here does not start a second one.
    m_DidAwake = true;
    return CallMethodInactive(kScriptAwake);
}

// Runs Main and then Start, at most once per behaviour; either may be absent. The flag is set even
// for a script with neither, because CallUpdateMethod takes its short way only once it is set.
// Both go through CallSetUpMethod, so a Start that returns an IEnumerator begins a coroutine.
bool MonoBehaviour::CallStart()
{
    if (m_DidStart)
        return true;
    m_DidStart = true;
    const int instanceID = GetInstanceID();
    CallSetUpMethod(GetMethod(kScriptMain), nullptr, nullptr);
    // Main may have destroyed the behaviour, and GetMethod for Start would then read an object
    // that is gone.
    if (!Survived(this, instanceID))
        return false;
    CallSetUpMethod(GetMethod(kScriptStart), nullptr, nullptr);
    return Survived(this, instanceID);
}

bool MonoBehaviour::DoGUI(InputEvent& event, int a, int b, bool c, int d)
{
    if (GetInstance() == nullptr || GetMethod(kScriptOnGUI) == nullptr)
        return false;
    const int instanceID = GetInstanceID();
    // Start is due before the first OnGUI just as before the first update; when the queued Start
    // has not run yet, it runs here.
    if (!CallStart())
        return false;
    // Fetched after Start, whose script code may have changed or released the instance.
    MonoObject* instance = GetInstance();
    MonoObject* list = instance != nullptr ? GetGUIIDList() : nullptr;
    if (list == nullptr)
        return false;
    NoteWork();
    MonoObject* managedEvent = ScriptGUIPass::Begin(event, d, instanceID, a != 0, list);
    if (managedEvent == nullptr)
        return false;
    // From here on the script may destroy this behaviour: only what lives on the stack is used.
    MonoObject* exception = nullptr;
    if (ScriptMethodThunk thunk = m_Methods->GetThunk(size_t(kScriptOnGUI)))
        thunk(instance, reinterpret_cast<MonoException**>(&exception));
    else
        mono_runtime_invoke(m_Methods->GetMethod(size_t(kScriptOnGUI)), instance, nullptr, &exception);
    // End runs after an exception as well and is handed it, so that the pass opened by Begin is
    // closed either way.
    ScriptGUIPass::End(event, managedEvent, b != 0, c, list, exception, instanceID);
    return event.type == InputEvent::kUsed;
}

// Gives one managed list per behaviour, held by a pinned handle, with its record pointer set to
// the native IDs in m_GUIStorage. The list is reused as long as that pointer still matches;
// otherwise it is reported, its handle freed and a new list made over the same IDs. Null when the
// runtime has no class for the list, and DoGUI then skips the pass.
MonoObject* MonoBehaviour::GetGUIIDList()
{
    // Made on first use, so a behaviour that never draws a GUI carries only the pointer.
    if (m_GUIStorage == nullptr)
        m_GUIStorage.reset(new GUIStorage);
    GUIStorage& storage = *m_GUIStorage;
    if (storage.handle != 0)
    {
        MonoObject* list = mono_gchandle_get_target(storage.handle);
        if (list != nullptr && GetManagedRecordPointer(list) == &storage.ids)
            return list;
        mono_gchandle_free(storage.handle);
        storage.handle = 0;
        if (FindLoadedObjectByInstanceID(GetInstanceID()) != this)
            LogStringToConsole("dynamic_instanceID_cast<MonoBehaviour*> (GetInstanceID()) != this", 0, "", -1,
                               kLogAssert, GetInstanceID());
        LogStringToConsole(FormatString("GUI ID List is invalid. Recreating GUI ID List: %s class: %s",
                                        GetName().c_str(), GetScriptClassName().c_str()),
                           0, "", -1, kLogError, GetInstanceID());
    }
    MonoClass* klass = GetCommonClass(kCommonIDList);
    if (klass == nullptr)
        return nullptr;
    MonoObject* list = mono_object_new(mono_domain_get(), klass);
    // The managed constructor runs before the record pointer is set, so it cannot overwrite that
    // field afterwards.
    mono_runtime_object_init(list);
    SetManagedRecordPointer(list, &storage.ids);
    storage.handle = mono_gchandle_new(list, 1);
    return list;
}

// The managed list outlives the behaviour: it is told its native list is gone.
void MonoBehaviour::ReleaseGUIIDList()
{
    if (m_GUIStorage == nullptr || m_GUIStorage->handle == 0)
        return;
    if (MonoObject* list = mono_gchandle_get_target(m_GUIStorage->handle))
        SetManagedRecordPointer(list, nullptr);
    mono_gchandle_free(m_GUIStorage->handle);
    // Zero marks the list as absent, which makes a second release harmless. The native IDs stay in
    // the storage, and a later GetGUIIDList builds a new list over them.
    m_GUIStorage->handle = 0;
}

// True when there was nothing to call and when the behaviour outlived the call, even if the script
// threw. False means that it was destroyed, and the caller must return without touching it.
bool MonoBehaviour::CallMethodInactive(int index)
{
    MonoObject* instance = GetInstance();
    // Also on an inactive game object: a deactivated game object is marked inactive before its
    // behaviours hear OnDisable.
    if (instance == nullptr || GetMethod(index) == nullptr)
        return true;
    const int instanceID = GetInstanceID();
    InvokeCallback(index, instance, instanceID);
    return Survived(this, instanceID);
}

// The caller has checked that the method exists, as m_Methods is used here untested. The instance
// ID is passed in because the behaviour may already be gone when an exception is logged.
void MonoBehaviour::InvokeCallback(int index, MonoObject* instance, int instanceID) const
{
    MonoObject* exception = nullptr;
    if (ScriptMethodThunk thunk = m_Methods->GetThunk(size_t(index)))
        thunk(instance, reinterpret_cast<MonoException**>(&exception));
    else
        mono_runtime_invoke(m_Methods->GetMethod(size_t(index)), instance, nullptr, &exception);
    if (exception != nullptr)
        LogMonoException(exception, instanceID);
}

// Fits one boxed argument to a method with at most one parameter: unboxed for a value type, as the
// object itself for a reference. What does not match directly is left to the managed InvokeMember
// helper. An exception is handed back for the caller to log.
MonoObject* MonoBehaviour::InvokeMethodWithArgument(MonoMethod* method, MonoObject* argument, MonoObject** exception)
{
    MonoObject* instance = GetInstance();
    const char* name = mono_method_get_name(method);
    const int count = int(mono_signature_get_param_count(mono_method_signature(method)));
    // An argument given to a parameterless method is dropped, and the method still runs.
    if (count == 0)
        return mono_runtime_invoke(method, instance, nullptr, exception);
    if (count != 1 || argument == nullptr)
    {
        char text[1024];
        snprintf(text, sizeof(text), "Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
        std::string message = text;
        // A null argument for a one-parameter method reads "with no parameters but the function
        // requires 1"; an argument for a method of two reads "with 1 parameter but the function
        // requires 2".
        snprintf(text, sizeof(text),
                 argument == nullptr ? "Calling function %s with no parameters but the function requires %d."
                                     : "Calling function %s with 1 parameter but the function requires %d.",
                 name, count);
        LogStringToConsole(message + text, 0, "", -1, kLogError, GetInstanceID());
        return nullptr;
    }
    MonoClass* parameter = ParameterClass(method);
    MonoClass* given = mono_object_get_class(argument);
    const int wanted = TypeOf(parameter);
    bool matches = false;
    // The runtime's invoke wants a pointer to the bare value for a value type and the object for a
    // reference, so the value branches below replace this.
    void* passed = argument;
    if (IsPrimitive(wanted) && mono_class_is_valuetype(given) && IsPrimitive(TypeOf(given)))
    {
        // An int 3 for a float parameter is boxed anew as 3.0. An int for a bool has no
        // conversion: the argument becomes null, and the method returns below without calling
        // anything.
        if (TypeOf(given) != wanted)
            argument = ConvertPrimitive(argument, TypeOf(given), wanted);
        matches = argument != nullptr;
        passed = matches ? mono_object_unbox(argument) : nullptr;
    }
    else if (wanted == MONO_TYPE_VALUETYPE)
    {
        // The unboxed bytes are read in the parameter's own layout, so the class must be the same
        // one.
        matches = given == parameter;
        passed = matches ? mono_object_unbox(argument) : nullptr;
    }
    else if (wanted == MONO_TYPE_CLASS)
        matches = mono_class_is_subclass_of(given, parameter, false);
    else if (wanted == MONO_TYPE_STRING)
        matches = given == mono_get_string_class();
    else if (wanted == MONO_TYPE_OBJECT)
        matches = true;
    if (matches)
    {
        void* arguments[] = { passed };
        return mono_runtime_invoke(method, instance, arguments, exception);
    }
    // Arrays and generic types have type codes of their own and come here, as do arguments of an
    // unrelated class.
    MonoMethod* invokeMember = GetCommonMethod(kCommonInvokeMember);
    if (invokeMember == nullptr || argument == nullptr)
        return nullptr;
    void* arguments[] = { instance, MonoStringNew(name), argument };
    return mono_runtime_invoke(invokeMember, nullptr, arguments, exception);
}

MonoObject* MonoBehaviour::CallMethodWithCoroutineSupport(MonoMethod* method, MonoObject* argument, Coroutine** started)
{
    // Noted only when a call will follow. CallStart uses CallSetUpMethod directly and so goes
    // without the note.
    if (method != nullptr && GetInstance() != nullptr)
        NoteWork();
    return CallSetUpMethod(method, argument, started);
}

MonoObject* MonoBehaviour::CallSetUpMethod(MonoMethod* method, MonoObject* argument, Coroutine** started)
{
    if (method == nullptr || GetInstance() == nullptr)
        return nullptr;
    // Taken before the call, because FinishCall needs it to tell whether the behaviour still
    // exists.
    const int instanceID = GetInstanceID();
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeMethodWithArgument(method, argument, &exception);
    return FinishCall(this, instanceID, method, result, exception, started);
}

// The arguments go to the runtime as they are, pointers to values for value types and objects for
// references, so their number and types are for the caller to match.
MonoObject* MonoBehaviour::CallMethodWithArguments(MonoMethod* method, void** arguments)
{
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return nullptr;
    NoteWork();
    const int instanceID = GetInstanceID();
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, arguments, &exception);
    return FinishCall(this, instanceID, method, result, exception, nullptr);
}

// Takes the behaviour as a plain pointer, since the call that just ended may have destroyed it;
// the pointer is followed only after Survived confirms it. The result comes back in either case,
// and null after an exception.
MonoObject* MonoBehaviour::FinishCall(MonoBehaviour* behaviour, int instanceID, MonoMethod* method, MonoObject* result,
                                      MonoObject* exception, Coroutine** started)
{
    if (exception != nullptr)
    {
        LogMonoException(exception, instanceID);
        return nullptr;
    }
    // A script that destroyed its behaviour has no coroutine to start: the behaviour is gone.
    if (!Survived(behaviour, instanceID))
        return result;
    MonoClass* enumerator = GetCommonClass(kCommonIEnumerator);
    // The declared return type decides, not the object returned: a method declared to return
    // object starts no coroutine even if it hands back an enumerator.
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
    if (result != nullptr && enumerator != nullptr && mono_class_from_mono_type(returnType) == enumerator &&
        behaviour->GetInstance() != nullptr)
    {
        // May be null, when the enumerator finishes in its first step. Without a coroutine to
        // start, *started is left alone, so the caller sets it beforehand.
        Coroutine* coroutine = StartCoroutineManaged(*behaviour, result, method);
        if (started != nullptr)
            *started = coroutine;
    }
    return result;
}

// True says that the method was found and called, also when it threw or destroyed the behaviour. A
// returned enumerator is ignored here, so no coroutine starts.
bool MonoBehaviour::CallMethodByNameNoArguments(const char* name)
{
    MonoObject* instance = GetInstance();
    MonoMethod* method = instance != nullptr ? FindParameterlessMethod(m_ScriptClass, name) : nullptr;
    if (method == nullptr)
        return false;
    NoteWork();
    const int instanceID = GetInstanceID();
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, instance, nullptr, &exception);
    if (exception != nullptr)
        LogMonoException(exception, instanceID);
    return true;
}

void MonoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr)
        return;
    for (int kind = 0; kind < ScriptBehaviourExtension::kKindCount; ++kind)
        if (ScriptBehaviourExtension* extension = GetExtension(ScriptBehaviourExtension::Kind(kind), true))
            extension->SetActive(true);
    // Queued, not called: if an update or OnGUI comes first, it runs CallStart itself, and the
    // queued call then finds m_DidStart set.
    if (GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr)
        CallDelayed(&DelayedStart, this, kStartDelay, nullptr, 0.0f, nullptr, kNextAnyPass);
    MonoScript* script = GetScript();
    const int order = script != nullptr ? script->GetExecutionOrder() : 0;
    // A node joins only when the script has the callback, so the pass spends nothing on scripts
    // without it.
    if (GetMethod(kScriptUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kScriptFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kScriptLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    // Awake has to precede OnEnable, and the one AwakeAfterLoad queues may still be waiting, so it
    // is called from here.
    if (GetMethod(kScriptOnEnable) != nullptr)
    {
        // An Awake that disabled the behaviour or deactivated its game object has already taken it
        // out of its managers, OnDisable included: nothing of this joining is due any more.
        if (!CallAwake() || GetInstance() == nullptr || !IsAddedToManager())
            return;
        if (!CallMethodInactive(kScriptOnEnable))
            return;
    }
    if (GetMethod(kScriptOnGUI) != nullptr)
        if (GUIEventManager* gui = GetGUIEventManager())
            gui->AddGUIBehaviour(m_GUINode);
}

void MonoBehaviour::RemoveFromManager()
{
    // The nodes and extensions are taken out before any script code runs, because OnDisable may
    // destroy the behaviour and nothing of it may be touched after that.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    for (std::unique_ptr<ScriptBehaviourExtension>& extension : m_Extensions)
        if (extension != nullptr)
            extension->SetActive(false);
    if (GetInstance() == nullptr)
        return;
    // A behaviour whose Awake never ran gets no OnDisable either.
    if (m_DidAwake && (!CallMethodInactive(kScriptOnDisable) || !CallMethodInactive(kScriptOnDisableInternal)))
        return;
    // Without this a behaviour that leaves before its first update would still be started while it
    // is out of the managers. AddToManager queues the call again.
    if (GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr)
        GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &DelayedStart);
}

ScriptBehaviourExtension* MonoBehaviour::GetExtension(ScriptBehaviourExtension::Kind kind, bool create)
{
    std::unique_ptr<ScriptBehaviourExtension>& extension = m_Extensions[kind];
    // Asking to create is not enough: the kind needs a registered maker and the behaviour must be
    // active, else the result stays null.
    if (extension == nullptr && create && s_ExtensionMakers[kind] != nullptr && IsActive())
        extension = s_ExtensionMakers[kind](*this);
    return extension.get();
}

void MonoBehaviour::SetExtensionMaker(ScriptBehaviourExtension::Kind kind, ExtensionMaker maker)
{
    s_ExtensionMakers[kind] = maker;
}

// Replaces the maker of a type already entered, otherwise takes the first free slot. A null maker
// frees the type's slot, and for a type not entered does nothing.
void MonoBehaviour::SetMessageArgumentMaker(int parameterType, MessageArgumentMaker maker)
{
    ArgumentMakerEntry* free = nullptr;
    for (ArgumentMakerEntry& entry : s_ArgumentMakers)
    {
        if (entry.maker != nullptr && entry.parameterType == parameterType)
        {
            entry.maker = maker;
            return;
        }
        // Only remembered here: the type may still be found in a later slot, and filling this one
        // at once would enter it twice.
        if (entry.maker == nullptr && free == nullptr)
            free = &entry;
    }
    if (maker != nullptr && free != nullptr)
        *free = { parameterType, maker };
    else if (maker != nullptr)
        ErrorStringAt("No room for another script message argument maker", "Runtime/Mono/MonoBehaviour", __LINE__);
}

void MonoBehaviour::CallUpdateMethod(int index)
{
    // The behaviour pass's common case, in a few loads: started, the pinned instance still bound to
    // this behaviour, the callback's thunk made. Anything else takes the full path.
    const uint32_t handle = GetCachedScriptingObject();
    const ScriptMethodThunk thunk =
        m_DidStart && handle != 0 && handle == m_PinnedHandle && m_Methods != nullptr && index >= 0
            ? m_Methods->GetMadeThunk(size_t(index))
            : nullptr;
    MonoObject* const instance = m_PinnedInstance;
    // The thunk is tested first because it is null whenever the handle no longer matches; the
    // pinned pointer may then be stale and must not be read.
    if (thunk == nullptr || instance == nullptr || CachedNativeObject(instance) != this)
    {
        CallUpdateMethodFully(index);
        return;
    }
    // Nothing of the behaviour is touched after the call, which may have destroyed it.
    NoteWork();
    const int instanceID = GetInstanceID();
    MonoObject* exception = nullptr;
    thunk(instance, reinterpret_cast<MonoException**>(&exception));
    if (exception != nullptr)
        LogCallbackException(exception, instanceID);
}

// Not inlined into the common case, whose call would then keep its registers too.
__attribute__((noinline)) void MonoBehaviour::CallUpdateMethodFully(int index)
{
    // One read of the instance, and nothing of the behaviour touched after the call, which may have
    // destroyed it.
    MonoObject* instance = GetInstance();
    if (instance == nullptr)
        return;
    // When CallStart gives false the behaviour is gone and nothing more of it is read. Otherwise
    // the instance is fetched again, since Start may have changed or released it.
    if (!m_DidStart && (!CallStart() || (instance = GetInstance()) == nullptr))
        return;
    if (GetMethod(index) == nullptr)
        return;
    NoteWork();
    InvokeCallback(index, instance, GetInstanceID());
}

void MonoBehaviour::Update() { CallUpdateMethod(kScriptUpdate); }

void MonoBehaviour::FixedUpdate() { CallUpdateMethod(kScriptFixedUpdate); }

void MonoBehaviour::LateUpdate() { CallUpdateMethod(kScriptLateUpdate); }

void MonoBehaviour::Deactivate(DeactivateOperation operation)
{
    if (operation != 1)
        StopAllCoroutines(*this);
    Behaviour::Deactivate(operation);
}

void MonoBehaviour::WillDestroyComponent()
{
    // Script code run from the first round may destroy its own object and lead back here; the
    // flag, set before any script call, turns that second round into a log line.
    if (m_IsDestroying)
    {
        LogStringToConsole("DestroyImmediate should not be called on the same game object when destroying a "
                           "MonoBehaviour",
                           0, "", -1, kLogError, GetInstanceID());
        return;
    }
    m_IsDestroying = true;
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    // A script object hears OnDisable first, as it has no manager to leave. For a component the
    // call does nothing and gives true, since RemoveFromManager sends its OnDisable.
    if (CallScriptableObjectDisable())
        CallMethodInactive(kScriptOnDestroy);
}

bool MonoBehaviour::CallScriptableObjectDisable()
{
    if (m_ScriptType != kScriptTypeScriptableObject && m_ScriptType != kScriptTypeEditorScriptableObject)
        return true;
    return CallMethodInactive(kScriptOnDisable) && CallMethodInactive(kScriptOnDisableInternal);
}

// False when OnDisable destroyed the behaviour or cost it its instance. Without an instance or a
// script there is nothing to call, and the answer is true.
bool MonoBehaviour::CallDisableForUnload()
{
    if (GetInstance() == nullptr || GetScript() == nullptr)
        return true;
    return CallScriptableObjectDisable() && GetInstance() != nullptr;
}

int MonoBehaviour::GetSupportedMessages()
{
    if (GetInstance() == nullptr)
        return 0;
    // The identifiers carry the indices the handler gave their names, so no name is looked up:
    // every script component asks this twice as it wakes.
    auto handles = [&](const MessageIdentifier& message) {
        // Messages follow the built-in callbacks in the method cache, so message 3 sits at
        // kScriptCallbackCount + 3. A negative ID has to be refused, as the sum would land on a
        // built-in callback.
        return message.messageID >= 0 && GetMethod(kScriptCallbackCount + message.messageID) != nullptr;
    };
    // Enter and exit share one bit, so either alone sets it. A script with collision exit and
    // OnWillRenderObject gives 2 | 16 = 18.
    int mask = 0;
    if (handles(kCollisionEnter) || handles(kCollisionExit))
        mask |= 2;
    if (handles(kCollisionStay))
        mask |= 1;
    if (handles(kOnWillRenderObject))
        mask |= 16;
    return mask;
}

bool MonoBehaviour::CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData&)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    return behaviour.GetInstance() != nullptr && behaviour.GetMethod(kScriptCallbackCount + messageIndex) != nullptr;
}

// Turns the message's native payload into one managed object and calls the script method of that
// index. InvokeMethodWithArgument then fits the object to the parameter, and a method that returns
// an IEnumerator starts a coroutine.
void MonoBehaviour::HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    MonoMethod* method = behaviour.GetMethod(kScriptCallbackCount + messageIndex);
    if (behaviour.GetInstance() == nullptr || method == nullptr)
        return;
    const MessageIdentifier* message = GetMessageHandler().MessageIDToMessage(messageIndex);
    if (!behaviour.GetEnabled() && message != nullptr && (message->options & MessageIdentifier::kDontSendToDisabled))
        return;
    MonoObject* argument = nullptr;
    MonoDomain* domain = mono_domain_get();
    switch (data.type)
    {
    case kMessageNoData: break;
    case kMessageInt: {
        // An integer message may stand for a value of an int's size: a player index, an error code.
        MonoClass* parameter =
            mono_signature_get_param_count(mono_method_signature(method)) == 1 ? ParameterClass(method) : nullptr;
        uint32_t alignment = 0;
        const bool asValue = parameter != nullptr && mono_class_is_valuetype(parameter) &&
                             mono_class_value_size(parameter, &alignment) == int(sizeof(data.intValue));
        argument = mono_value_box(domain, asValue ? parameter : mono_get_int32_class(), &data.intValue);
        break;
    }
    case kMessageBool: {
        // Boxing copies a managed boolean from the address given, so the value is first put into a
        // variable of that type.
        MonoBoolean value = data.boolValue ? 1 : 0;
        argument = mono_value_box(domain, mono_get_boolean_class(), &value);
        break;
    }
    case kMessageFloat: argument = mono_value_box(domain, mono_get_single_class(), &data.floatValue); break;
    case kMessageManagedObject: {
        argument = static_cast<MonoObject*>(data.pointerValue);
        MonoClass* parameter =
            mono_signature_get_param_count(mono_method_signature(method)) == 1 ? ParameterClass(method) : nullptr;
        // A null object passes this check and is judged by InvokeMethodWithArgument. So does an
        // object for a method without exactly one parameter, for which no parameter class was
        // taken.
        if (argument != nullptr && parameter != nullptr &&
            !mono_class_is_subclass_of(mono_object_get_class(argument), parameter, false))
        {
            LogStringToConsole(std::string(mono_method_get_name(method)) +
                                   " couldn't be called because the expected "
                                   "parameter " +
                                   mono_class_get_name(mono_object_get_class(argument)) + " doesn't match " +
                                   mono_class_get_name(parameter) + ".",
                               0, "", -1, kLogError, behaviour.GetInstanceID());
            return;
        }
        break;
    }
    case kMessageCollision: {
        // Without a registered maker the argument stays null: a parameterless method still runs,
        // while one that takes the collision is reported as called with no parameters.
        MessageArgumentMaker maker = FindMessageArgumentMaker(data.type);
        argument = maker != nullptr ? maker(data.pointerValue) : nullptr;
        break;
    }
    // The remaining types carry a pointer to an engine object, which the script receives as its
    // managed wrapper, or as null when it has none.
    default: argument = NativeObjectToManaged(static_cast<Object*>(data.pointerValue)); break;
    }
    behaviour.CallMethodWithCoroutineSupport(method, argument);
}
