/*
 * Runs the managed half of a script's GUI pass and gives the engine's GUI code its calls into
 * scripts. ScriptGUIPass::Begin makes a managed copy of the event and opens the pass; End closes
 * it, normally or after an exception, and copies the event back. End therefore needs the event
 * object that Begin returned. The windows' pass uses Begin alone and copies the event back itself.
 */
#include "Runtime/Mono/ScriptGUICalls.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingGUIEvent.h"
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    // Logs what the managed GUI threw; the dispatch goes on.
    void Invoke(int method, void** arguments, int instanceID = 0)
    {
        // A method that was not found makes the call do nothing.
        MonoMethod* managed = GetCommonMethod(method);
        if (managed == nullptr)
            return;
        MonoObject* exception = nullptr;
        // The methods are static, so there is no target object. With a place for the exception
        // given, the runtime hands it back here instead of treating it as unhandled.
        mono_runtime_invoke(managed, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogMonoException(exception, instanceID);
    }

    // Each script's pass calls these three, twice an event: through their thunks, as the runtime's
    // generic invoke looks up its wrapper and boxes the arguments at every call.
    typedef void (*SetBeginGUIArgumentsThunk)(MonoObject* event, int skinMode, int instanceID, MonoBoolean useLayout,
                                              MonoObject* idList, MonoException** exception);
    typedef void (*BeginGUIThunk)(MonoException** exception);
    typedef void (*EndGUIThunk)(MonoBoolean layoutPass, MonoBoolean drawWindows, MonoObject* idList,
                                MonoException** exception);

    template<typename Thunk>
    Thunk PassThunk(int method)
    {
        // The cast is unchecked: the thunk type must match the managed method's parameters
        // exactly, with the exception slot last.
        return reinterpret_cast<Thunk>(GetCommonMethodThunk(method));
    }

    void LogThrown(MonoException* exception, int instanceID)
    {
        if (exception != nullptr)
            LogMonoException(reinterpret_cast<MonoObject*>(exception), instanceID);
    }

    // Not among the well-known methods: found beside EndGUI, once per engine assembly.
    MonoMethod* EndGUIFromException()
    {
        static MonoMethod* s_Method = nullptr;
        static MonoClass* s_Class = nullptr;
        MonoMethod* endGUI = GetCommonMethod(kCommonEndGUI);
        MonoClass* klass = endGUI != nullptr ? mono_method_get_class(endGUI) : nullptr;
        // A reloaded engine assembly brings another class, which makes the method be looked up
        // again. A failed look-up is remembered as well and not repeated for the same class.
        if (klass != s_Class)
        {
            s_Class = klass;
            s_Method = klass != nullptr ? mono_class_get_method_from_name(klass, "EndGUIFromException", 1) : nullptr;
        }
        return s_Method;
    }

    class ScriptGUICalls : public GUIScriptCalls
    {
    public:
        bool GetUseGUILayout(Behaviour& behaviour) override
        {
            // The cast is unchecked, so the behaviours passed in must be script components.
            return static_cast<MonoBehaviour&>(behaviour).GetUseGUILayout();
        }

        void DoGUI(Behaviour& behaviour, InputEvent& event, int a, int b, bool c, int d) override
        {
            static_cast<MonoBehaviour&>(behaviour).DoGUI(event, a, b, c, d);
        }

        // The windows' pass has no OnGUI and no end of its own: EndWindows of the last script's pass
        // lays them out and draws them.
        void BeginWindows(InputEvent& event) override
        {
            MonoObject* list = GetInGameWindowsIDList();
            if (GetCommonMethod(kCommonBeginWindows) == nullptr || list == nullptr)
                return;
            MonoObject* managedEvent = ScriptGUIPass::Begin(event, 0, 0, true, list);
            if (managedEvent == nullptr)
                return;
            int skinMode = 0;
            int layoutOptions = 0;
            // Value arguments go in by address, while a managed object such as the list goes in as
            // itself.
            void* arguments[] = { &skinMode, list, &layoutOptions };
            Invoke(kCommonBeginWindows, arguments);
            // Brings what the managed side did to its copy of the event back to the caller.
            event = ManagedEventRecord(managedEvent);
        }

        void BeginTabControlSearch() override { Invoke(kCommonBeginTabControlSearch, nullptr); }

        void EndTabControlSearch(int direction) override
        {
            void* arguments[] = { &direction };
            Invoke(kCommonEndTabControlSearch, arguments);
        }

        void SetKeyboardControl(int controlID) override
        {
            void* arguments[] = { &controlID };
            Invoke(kCommonInternalSetKeyboardControl, arguments);
        }
    };
}

MonoObject* GetInGameWindowsIDList()
{
    // The list is held through a collector handle, 0 meaning none, and its target is asked for on
    // every call rather than kept as a pointer.
    const uint32_t handle = GetGUIState().m_InGameWindowListHandle;
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}

GUIScriptCalls& GetScriptGUICalls()
{
    static ScriptGUICalls s_Calls;
    return s_Calls;
}

MonoObject* ScriptGUIPass::Begin(const InputEvent& event, int skinMode, int instanceID, bool useLayout,
                                 MonoObject* idList)
{
    // All three are checked before anything runs: the thunks are called without a test of their
    // own, and a pass that could not be ended must not begin.
    if (GetCommonMethod(kCommonSetBeginGUIArguments) == nullptr || GetCommonMethod(kCommonBeginGUI) == nullptr ||
        GetCommonMethod(kCommonEndGUI) == nullptr)
        return nullptr;
    MonoObject* managedEvent = NewManagedEvent(event);
    if (managedEvent == nullptr)
        return nullptr;
    MonoException* exception = nullptr;
    PassThunk<SetBeginGUIArgumentsThunk>(kCommonSetBeginGUIArguments)(managedEvent, skinMode, instanceID, useLayout,
                                                                      idList, &exception);
    LogThrown(exception, instanceID);
    // Cleared so that an exception from the first call is not logged again after the second, which
    // runs even if the first threw.
    exception = nullptr;
    PassThunk<BeginGUIThunk>(kCommonBeginGUI)(&exception);
    LogThrown(exception, instanceID);
    return managedEvent;
}

void ScriptGUIPass::End(InputEvent& event, MonoObject* managedEvent, bool layoutPass, bool drawWindows,
                        MonoObject* idList, MonoObject* exception, int instanceID)
{
    if (exception != nullptr)
    {
        MonoBoolean taken = false;
        if (MonoMethod* method = EndGUIFromException())
        {
            void* arguments[] = { exception };
            MonoObject* thrown = nullptr;
            MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
            // The exception counts as taken only if the method itself did not throw and returned
            // true.
            taken = thrown == nullptr && result != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(result));
        }
        if (!taken)
        {
            // An exception nobody took is logged, and the caller's event stays as it was.
            LogMonoException(exception, instanceID);
            return;
        }
    }
    else
    {
        MonoException* thrown = nullptr;
        PassThunk<EndGUIThunk>(kCommonEndGUI)(layoutPass, drawWindows, idList, &thrown);
        LogThrown(thrown, instanceID);
    }
    event = ManagedEventRecord(managedEvent);
}
