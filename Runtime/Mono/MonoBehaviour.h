#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GUI/IDList.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LinkedList.h"
#include <memory>
#include <vector>

typedef struct _MonoObject MonoObject;
struct Coroutine;
struct InputEvent;

// What a subsystem's bindings keep on a script behaviour (the audio filter of a script with
// OnAudioFilterRead, the camera image filter of one with OnRenderImage): made by the maker they
// install for their kind, switched on while the behaviour is in its managers and off while it is
// out, and destroyed with the behaviour.
class ScriptBehaviourExtension
{
public:
    enum Kind
    {
        kAudioFilter,
        kImageFilter,
        kRenderObject,
        kKindCount,
    };
    virtual ~ScriptBehaviourExtension() {}
    virtual void SetActive(bool active) = 0;
};

// The component that carries one instance of a script class and turns the engine's life cycle
// and messages into calls of the script's methods, through its script's method cache. A script's
// exception is logged and never stops the engine. A script may destroy its own behaviour or game
// object in any call: the calls that run one return false when the behaviour is gone afterwards
// (its instance ID no longer names it), and then nothing touches it again. Main thread only.
class MonoBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(MonoBehaviour, Behaviour, kMonoBehaviourClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    MonoBehaviour(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void SmartReset() override;
    std::string GetName() const override;
    void SetName(const std::string& name) override;
    bool IsScriptBehaviour() const override { return true; }
    int GetSupportedMessages() override;
    void WillDestroyComponent() override;
    void Deactivate(DeactivateOperation operation) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();
    static void CleanupClass();

    // Binds the script and, when the behaviour is running, joins its managers again.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
    MonoScript* GetScript() const { return m_Script.Dereference(); }
    void RebuildMonoInstance(MonoObject* instance);
    // After a read that found no instance (a threaded load's): makes it and reads the fields kept
    // from the file into it; nothing otherwise, and nothing a second time.
    void BindLoadedInstance();
    void ReleaseMonoInstance();
    // Before a script asset goes: every behaviour of it that has an instance drops its delayed
    // calls and coroutines, then its instance and its views into the script's method cache.
    static void ReleaseInstancesOfScript(int scriptInstanceID);
    // Before a script object that nothing references is unloaded: its disable notifications; false
    // when the script let go of its instance meanwhile.
    bool CallDisableForUnload();

    // The script instance while it is bound to this behaviour, else null.
    MonoObject* GetInstance() const;
    // Keeps the instance beside its handle while the handle pins it (read without a call into the
    // runtime), or forgets it before the handle stops pinning; whoever changes the handle says so.
    void PinInstance(bool pinned);
    ScriptType GetScriptType() const { return m_ScriptType; }
    MonoMethod* GetMethod(int index) const;
    MonoMethod* FindMethodInMap(const std::string& name) const;
    std::string GetScriptClassName() const;

    bool CallAwake();
    bool CallStart();
    bool CallMethodInactive(int index);
    // Calls with at most one argument (converting a mismatched primitive) and starts a coroutine
    // from a returned enumerator, given back in started; the exception, if any, is logged.
    MonoObject* CallMethodWithCoroutineSupport(MonoMethod* method, MonoObject* argument, Coroutine** started = nullptr);
    // Calls with the arguments exactly as the method's parameters take them, with the same exception
    // logging and coroutine start.
    MonoObject* CallMethodWithArguments(MonoMethod* method, void** arguments);
    bool CallMethodByNameNoArguments(const char* name);
    // Notes that a method of the script's own beyond its set-up and tear-down (an update, a message,
    // a coroutine's resumption, a delayed call) is about to run, once a behaviour: the observer hears
    // of its first, so that a play can tell a behaviour at work from one only woken.
    void NoteWork()
    {
        if (!m_DidWork)
        {
            m_DidWork = true;
            if (s_WorkObserver != nullptr)
                s_WorkObserver(*this);
        }
    }
    using WorkObserver = void (*)(MonoBehaviour& behaviour);
    static void SetWorkObserver(WorkObserver observer) { s_WorkObserver = observer; }

    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    // One GUI pass of OnGUI for the event, which is updated from the script's copy afterwards; a and
    // d begin the pass, b and c end it. True when the event ended used. The behaviour may be gone
    // afterwards.
    bool DoGUI(InputEvent& event, int a, int b, bool c, int d);

    List<Coroutine>& GetActiveCoroutines() { return m_ActiveCoroutines; }
    bool IsDestroying() const { return m_IsDestroying; }

    // The behaviour's extension of a kind; asked of the kind's installed maker when create is set, the
    // behaviour has an instance and its game object is active, and none when the maker makes none for
    // its script.
    ScriptBehaviourExtension* GetExtension(ScriptBehaviourExtension::Kind kind, bool create);
    using ExtensionMaker = std::unique_ptr<ScriptBehaviourExtension> (*)(MonoBehaviour& behaviour);
    static void SetExtensionMaker(ScriptBehaviourExtension::Kind kind, ExtensionMaker maker);

    // The managed argument of a message whose data only a subsystem knows (a collision record), made
    // by the maker its bindings install for the message's parameter type; without one scripts get null.
    using MessageArgumentMaker = MonoObject* (*)(const void* data);
    static void SetMessageArgumentMaker(int parameterType, MessageArgumentMaker maker);

protected:
    ~MonoBehaviour() override;

private:
    // OnDisable and its internal follower, for scriptable objects only.
    bool CallScriptableObjectDisable();
    // Start first when it has not run yet, then the per-frame callback: a started behaviour with its
    // pinned instance and a made thunk in a few loads, anything else through CallUpdateMethodFully.
    void CallUpdateMethod(int index);
    void CallUpdateMethodFully(int index);
    // CallMethodWithCoroutineSupport for the set-up's calls, which are not work of the script's.
    MonoObject* CallSetUpMethod(MonoMethod* method, MonoObject* argument, Coroutine** started);
    // The callback at the index, which must be set, on the instance through its direct entry when it
    // has one, else the runtime's invoke; an exception is logged under the instance ID.
    void InvokeCallback(int index, MonoObject* instance, int instanceID) const;
    MonoObject* InvokeMethodWithArgument(MonoMethod* method, MonoObject* argument, MonoObject** exception);
    // The behaviour may be gone after the call it follows: static, so no member is called on it unless
    // its instance ID still resolves to it.
    static MonoObject* FinishCall(MonoBehaviour* behaviour, int instanceID, MonoMethod* method, MonoObject* result,
                                  MonoObject* exception, Coroutine** started);
    static void HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);
    static bool CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);
    void LogScriptProblem(const std::string& message);
    void ReadUnreadFields();
    // The managed IDList of the GUI storage, made (and the storage with it) when there is none or its
    // wrapper lost the native list; null without the engine assembly.
    MonoObject* GetGUIIDList();
    void ReleaseGUIIDList();

    PPtr<MonoScript> m_Script;
    std::string m_Name;
    MonoClass* m_ScriptClass;
    const ScriptMethodCache* m_Methods;
    const ScriptMethodMap* m_MethodMap;
    MonoObject* m_PinnedInstance;
    uint32_t m_PinnedHandle;
    List<Coroutine> m_ActiveCoroutines;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_GUINode;
    ScriptType m_ScriptType;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_DidWork = false;
    bool m_UseGUILayout;
    bool m_IsDestroying;
    std::unique_ptr<ScriptBehaviourExtension> m_Extensions[ScriptBehaviourExtension::kKindCount];
    // The script's control identifiers and the pinned handle of the managed list over them; made by
    // the first GUI pass.
    struct GUIStorage
    {
        IDList ids;
        uint32_t handle = 0;
    };
    std::unique_ptr<GUIStorage> m_GUIStorage;
    // The script's fields as read while there was no instance to take them (on the loading thread,
    // or before the script was bound), with what their references need; read into the instance once
    // it exists.
    struct UnreadScriptFields
    {
        std::vector<uint8_t> bytes;
        PersistentManager::FileReferenceContext context;
        uint32_t flags = 0;
    };
    std::unique_ptr<UnreadScriptFields> m_UnreadFields;
    static WorkObserver s_WorkObserver;
};
