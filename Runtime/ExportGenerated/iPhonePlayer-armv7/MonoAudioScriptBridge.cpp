/*
 * Carries blocks of samples between the audio code and script methods, on the main thread or on
 * threads that first have to attach to the runtime. A call takes a ScriptCallScope, finds the
 * managed object and its method, and then invokes it; both sample callbacks share
 * InvokeWithSamples, which copies the block into a pinned managed array and back. Filters and
 * clips have separate arrays, reused without a lock, so two calls of the same kind must not
 * overlap.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/MonoAudioScriptBridge.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Threads/Thread.h"
#include <cstring>
#include <memory>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    const char* const kReaderMethod = "InvokePCMReaderCallback_Internal";
    const char* const kSetPositionMethod = "InvokePCMSetPositionCallback_Internal";

    // The 1 is the parameter count, so an overload with another number of parameters is not found.
    // A null clip gives a null method, which the callers take as nothing to call.
    MonoMethod* FindClipMethod(MonoObject* clip, const char* name)
    {
        return clip != nullptr ? mono_class_get_method_from_name(mono_object_get_class(clip), name, 1) : nullptr;
    }

    // Holds the calling thread's attachment for a call from a kit thread, before anything of the
    // runtime is touched; the main thread needs none.
    class ScriptCallScope
    {
    public:
        // On the main thread m_Attached stays false, so the destructor does not release an
        // attachment this scope did not make. Another thread without a root domain ends up not
        // usable, and the caller must then leave the runtime alone.
        ScriptCallScope()
            : m_Attached(!Thread::IsMainThread() && mono_get_root_domain() != nullptr &&
                         AttachCurrentThread(mono_get_root_domain())),
              m_Usable(Thread::IsMainThread() || m_Attached)
        {
        }
        ~ScriptCallScope()
        {
            if (m_Attached)
                ReleaseMonoThreadAttachment();
        }
        bool Usable() const { return m_Usable; }

    private:
        // Must stay declared before m_Usable: members are initialised in declaration order, and
        // m_Usable reads this one.
        bool m_Attached;
        bool m_Usable;
    };
    // The filter of a script with OnAudioFilterRead, deleted with its behaviour; its unit is bypassed
    // while the behaviour is out of its managers.
    class ScriptAudioFilter : public ScriptBehaviourExtension
    {
    public:
        explicit ScriptAudioFilter(MonoBehaviour& behaviour) : m_Filter(&behaviour) {}
        void SetActive(bool active) override
        {
            if (active)
                m_Filter.GetDSP().setBypass(false);
            else
                m_Filter.GetDSPIfCreated().setBypass(true);
        }
        AudioCustomFilter& GetFilter() { return m_Filter; }

    private:
        AudioCustomFilter m_Filter;
    };

    std::unique_ptr<ScriptBehaviourExtension> MakeScriptAudioFilter(MonoBehaviour& behaviour)
    {
        if (behaviour.GetMethod(kScriptOnAudioFilterRead) == nullptr)
            return nullptr;
        return std::make_unique<ScriptAudioFilter>(behaviour);
    }
} // namespace

// count starts at -1, so the first request makes an array even for length 0. Repeated blocks of
// 2048 floats get the same array; a request for 1024 then frees its handle and pins a new one.
MonoArray* MonoAudioScriptBridge::SampleArray::Get(int wanted)
{
    if (wanted != count)
    {
        if (handle != 0)
            mono_gchandle_free(handle);
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), uintptr_t(wanted));
        handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true);
        count = wanted;
    }
    return reinterpret_cast<MonoArray*>(mono_gchandle_get_target(handle));
}

bool MonoAudioScriptBridge::HasFilterMethod(Ziruz::Component& script)
{
    // The cast is unchecked, so the component passed in must be a MonoBehaviour.
    return static_cast<MonoBehaviour&>(script).GetMethod(kScriptOnAudioFilterRead) != nullptr;
}

AudioCustomFilter* MonoAudioScriptBridge::GetAudioCustomFilter(Ziruz::Component& script, bool create)
{
    auto* filter = dynamic_cast<ScriptAudioFilter*>(
        static_cast<MonoBehaviour&>(script).GetExtension(ScriptBehaviourExtension::kAudioFilter, create));
    return filter != nullptr ? &filter->GetFilter() : nullptr;
}

bool MonoAudioScriptBridge::InvokeWithSamples(MonoObject* instance, MonoMethod* method, SampleArray& array, float* data,
                                              int count, void* extra, int contextID)
{
    if (instance == nullptr || method == nullptr)
        return false;
    MonoArray* samples = array.Get(count);
    float* elements = mono_array_addr(samples, float, 0);
    std::memcpy(elements, data, size_t(count) * sizeof(float));
    // The runtime takes a reference type as the object itself and a value type as a pointer to it,
    // so extra is the address of the channel count. The clip reader has one parameter, and its
    // null second entry is not read.
    void* arguments[] = { samples, extra };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, instance, arguments, &exception);
    if (exception != nullptr)
    {
        LogMonoException(exception, contextID);
        return false;
    }
    std::memcpy(data, elements, size_t(count) * sizeof(float));
    return true;
}

bool MonoAudioScriptBridge::InvokeFilterRead(Behaviour& owner, float* data, int count, int channels)
{
    ScriptCallScope scope;
    if (!scope.Usable())
        return false;
    auto& behaviour = static_cast<MonoBehaviour&>(owner);
    return InvokeWithSamples(behaviour.GetInstance(), behaviour.GetMethod(kScriptOnAudioFilterRead), m_FilterArray,
                             data, count, &channels, behaviour.GetInstanceID());
}

bool MonoAudioScriptBridge::InvokePCMReader(AudioClip& clip, float* data, int count)
{
    ScriptCallScope scope;
    if (!scope.Usable())
        return false;
    MonoObject* managed = NativeObjectToManaged(&clip);
    return InvokeWithSamples(managed, FindClipMethod(managed, kReaderMethod), m_ClipArray, data, count, nullptr,
                             clip.GetInstanceID());
}

void MonoAudioScriptBridge::InvokePCMSetPosition(AudioClip& clip, int position)
{
    ScriptCallScope scope;
    // An unusable scope leaves managed null, FindClipMethod then gives null too, and the one test
    // below covers both cases.
    MonoObject* managed = scope.Usable() ? NativeObjectToManaged(&clip) : nullptr;
    MonoMethod* method = FindClipMethod(managed, kSetPositionMethod);
    if (method == nullptr)
        return;
    void* arguments[] = { &position };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, managed, arguments, &exception);
    if (exception != nullptr)
        LogMonoException(exception, clip.GetInstanceID());
}

void InstallAudioScriptBridge()
{
    static MonoAudioScriptBridge bridge;
    SetAudioScriptBridge(&bridge);
    MonoBehaviour::SetExtensionMaker(ScriptBehaviourExtension::kAudioFilter, &MakeScriptAudioFilter);
}
