#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptRPCMethods.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <cstring>

namespace
{
    const int kScriptSignatureMode = kLogScriptSignatureError | kLogInfo;

    // Indexed as ScriptCallback.
    const char* const kCallbackNames[kScriptCallbackCount] = {
        "Update",
        "LateUpdate",
        "FixedUpdate",
        "Awake",
        "Start",
        "Main",
        "OnRenderObject",
        "OnEnable",
        "OnDisable",
        "OnDisableINTERNAL",
        "Start",
        "Main",
        "OnRenderImage",
        "OnDrawGizmos",
        "OnGUI",
        "OnValidate",
        "OnSerializeNetworkView",
        "OnNetworkInstantiate",
        "OnDestroy",
        "OnAudioFilterRead",
    };

    template<class Visit>
    MonoMethod* FindInHierarchy(MonoClass* klass, Visit matches)
    {
        for (; klass != nullptr; klass = mono_class_get_parent(klass))
        {
            void* iterator = nullptr;
            while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
                if (matches(method))
                    return method;
        }
        return nullptr;
    }

    bool IsStaticMethod(MonoMethod* method)
    {
        uint32_t implementationFlags = 0;
        return (mono_method_get_flags(method, &implementationFlags) & MONO_METHOD_ATTR_STATIC) != 0;
    }

    MonoMethodSignature* Signature(MonoMethod* method) { return mono_method_signature(method); }

    int ParameterCount(MonoMethod* method) { return int(mono_signature_get_param_count(Signature(method))); }

    MonoClass* ParameterClass(MonoMethod* method, int index)
    {
        void* iterator = nullptr;
        MonoType* type = nullptr;
        for (int i = 0; i <= index; ++i)
            type = mono_signature_get_params(Signature(method), &iterator);
        return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
    }

    bool ReturnsEnumerator(MonoMethod* method)
    {
        MonoClass* enumerator = GetCommonClass(kCommonIEnumerator);
        MonoType* result = mono_signature_get_return_type(Signature(method));
        return enumerator != nullptr && result != nullptr && mono_class_from_mono_type(result) == enumerator;
    }

    // A parameter declared as object takes anything; otherwise the expected class must be or
    // derive from the declared one.
    bool Accepts(MonoClass* declared, MonoClass* expected)
    {
        if (declared == mono_get_object_class())
            return true;
        return expected != nullptr && declared != nullptr && mono_class_is_subclass_of(expected, declared, false);
    }

    bool CheckParameters(const MonoScript& script, MonoMethod* method, std::initializer_list<MonoClass*> expected)
    {
        const char* name = mono_method_get_name(method);
        if (ParameterCount(method) != int(expected.size()))
        {
            char text[512];
            snprintf(text, sizeof(text), "%sThe function must have exactly %i parameters.\n%s", "",
                     int(expected.size()), "The function will be ignored.");
            LogStringToConsole(std::string("Script error: ") + name + ".\n" + text, 0, "", -1, kScriptSignatureMode,
                               script.GetInstanceID());
            return false;
        }
        int index = 0;
        for (MonoClass* klass : expected)
        {
            if (!Accepts(ParameterClass(method, index++), klass))
            {
                std::string names;
                for (MonoClass* each : expected)
                    names += std::string(names.empty() ? "" : " and ") + (each ? mono_class_get_name(each) : "");
                LogStringToConsole(std::string("Script error: ") + name + ".\n" +
                                       "The function parameters have to be of type: " + names + "." + "\n" +
                                       "The function will be ignored.",
                                   0, "", -1, kScriptSignatureMode, script.GetInstanceID());
                return false;
            }
        }
        return true;
    }

    void LogMessageError(const MonoScript& script, const char* messageName, const std::string& reason)
    {
        LogStringToConsole(std::string("Script error: ") + messageName + "\n" + reason + "The message will be ignored.",
                           0, "", -1, kScriptSignatureMode, script.GetInstanceID());
    }

    int ElementType(MonoClass* klass) { return mono_type_get_type(mono_class_get_type(klass)); }

    // Whether a message's one parameter may be declared as the class.
    bool AcceptsMessageParameter(MonoClass* parameter, const MessageIdentifier& message, std::string& expected)
    {
        const int type = message.parameterType;
        MonoImage* engine = GetEngineAssemblyImage();
        if (message.scriptParameterType != nullptr && engine != nullptr &&
            parameter == mono_class_from_name(engine, "VarurIzorov", message.scriptParameterType))
            return true;
        // Every message value reaches a script boxed, so an object parameter takes any of them.
        if (type == kMessageManagedObject || parameter == mono_get_object_class())
            return true;
        if (type == kMessageInt)
            return ElementType(parameter) == MONO_TYPE_I4;
        if (type == kMessageBool)
            return ElementType(parameter) == MONO_TYPE_BOOLEAN;
        if (type == kMessageFloat)
            return ElementType(parameter) == MONO_TYPE_R4;
        if (type == kMessageCollision)
        {
            expected = "Collision";
            return parameter == GetCommonClass(kCommonCollision);
        }
        expected = Object::ClassIDToString(type);
        const int parameterClassID = ClassIDForManagedClass(parameter);
        return parameterClassID >= 0 && Object::IsDerivedFromClassID(parameterClassID, type);
    }
}

IMPLEMENT_CLASS(MonoScript)
IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

MonoScript::MonoScript(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : TextAsset(memoryLabel, mode), m_ExecutionOrder(0), m_PropertiesHash(0), m_Class(nullptr),
      m_RequiredClassesKnown(false), m_ScriptType(kScriptTypeNotInitialized), m_IsEditorScript(false)
{
}

MonoScript::~MonoScript()
{
    // Behaviours reach this script's method cache through their own views of it.
    MonoBehaviour::ReleaseInstancesOfScript(GetInstanceID());
}

template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash");
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Transfer(m_Namespace, "m_Namespace");
    transfer.Transfer(m_AssemblyName, "m_AssemblyName");
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
    transfer.Align();
}

void MonoScript::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A threaded load has bound the class already, in AwakeAfterThreadedLoad, unless its thread
    // found no attachment slot.
    if ((mode & 2) == 0 || m_ScriptType == kScriptTypeNotInitialized)
        Rebind();
}

void MonoScript::AwakeAfterThreadedLoad()
{
    if (!AttachCurrentThread(GetScriptingRootDomain()))
        return;
    Rebind();
    ReleaseMonoThreadAttachment();
}

void MonoScript::Rebind()
{
    MonoManager* manager = GetMonoManagerPtr();
    SetScriptClass(manager != nullptr ? manager->GetClassFromAssembly(m_AssemblyName, m_Namespace, m_ClassName)
                                      : nullptr);
}

bool MonoScript::SetScriptClass(MonoClass* klass)
{
    m_Methods.Clear();
    m_Constructor.Clear();
    m_MethodMap.clear();
    m_RequiredClasses.clear();
    m_RequiredClassesKnown = false;
    m_Class = nullptr;
    if (klass == nullptr)
    {
        m_ScriptType = kScriptTypeClassNotFound;
        return false;
    }
    m_Class = klass;
    MonoClass* monoBehaviour = GetCommonClass(kCommonMonoBehaviour);
    MonoClass* scriptableObject = GetCommonClass(kCommonScriptableObject);
    if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0)
    {
        m_ScriptType = kScriptTypeClassIsAbstract;
        return false;
    }
    if (monoBehaviour != nullptr && mono_class_is_subclass_of(klass, monoBehaviour, false))
        m_ScriptType = kScriptTypeMonoBehaviour;
    else if (scriptableObject != nullptr && mono_class_is_subclass_of(klass, scriptableObject, false))
        m_ScriptType = kScriptTypeScriptableObject;
    else
    {
        m_ScriptType = kScriptTypeNeither;
        return false;
    }

    for (MonoClass* walk = klass; walk != nullptr && walk != monoBehaviour; walk = mono_class_get_parent(walk))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(walk, &iterator))
            if (!IsStaticMethod(method))
                m_MethodMap.emplace(mono_method_get_name(method), method);
    }
    ReportRPCMethods(m_MethodMap);
    BuildMethodCache();
    // Only the class's own: the bases' run from it. Looked up by name, which compares signatures
    // only of the constructors.
    m_Constructor.Assign(1);
    m_Constructor.SetMethod(0, mono_class_get_method_from_name(klass, ".ctor", 0));
    return true;
}

void ScriptMethodCache::MakeThunk(const Entry& entry)
{
    entry.thunkLooked = true;
    MonoMethod* method = entry.method;
    if (method == nullptr)
        return;
    MonoMethodSignature* signature = mono_method_signature(method);
    // A thunk returns what the method does, by the native calling convention; only a method that
    // returns nothing is safe to call through the one thunk type.
    if (signature == nullptr || mono_signature_get_param_count(signature) != 0 ||
        mono_type_get_type(mono_signature_get_return_type(signature)) != MONO_TYPE_VOID)
        return;
    entry.thunk = reinterpret_cast<ScriptMethodThunk>(mono_method_get_unmanaged_thunk(method));
}

void MonoScript::BuildMethodCache()
{
    MessageHandler& messages = GetMessageHandler();
    const int messageCount = messages.GetMessageCount();
    m_Methods.Assign(size_t(kScriptCallbackCount + messageCount));
    for (int i = 0; i < kScriptCallbackCount; ++i)
    {
        MonoMethod* method = FindMethodInMap(kCallbackNames[i]);
        if (method == nullptr)
            continue;
        bool keep;
        switch (i)
        {
        case kScriptOnSerializeNetworkView:
            keep =
                ParameterCount(method) == 1
                    ? CheckParameters(*this, method, { GetCommonClass(kCommonBitStream) })
                    : CheckParameters(*this, method,
                                      { GetCommonClass(kCommonBitStream), GetCommonClass(kCommonNetworkMessageInfo) });
            break;
        case kScriptOnNetworkInstantiate:
            keep = CheckParameters(*this, method, { GetCommonClass(kCommonNetworkMessageInfo) });
            break;
        case kScriptOnRenderImage:
            keep = CheckParameters(*this, method,
                                   { GetCommonClass(kCommonRenderTexture), GetCommonClass(kCommonRenderTexture) });
            break;
        case kScriptOnAudioFilterRead:
            keep = CheckParameters(*this, method, { GetCommonClass(kCommonSingleArray), mono_get_int32_class() });
            break;
        default:
            if (ParameterCount(method) != 0)
            {
                LogStringToConsole(std::string("Script error: ") + kCallbackNames[i] + "() can not take parameters.", 0,
                                   "", -1, kScriptSignatureMode, GetInstanceID());
                keep = false;
            }
            else if (ReturnsEnumerator(method))
            {
                keep = i == kScriptStart || i == kScriptMain;
                if (!keep && i != kScriptStartNoCoroutine && i != kScriptMainNoCoroutine)
                    LogStringToConsole(std::string("Script error: ") + kCallbackNames[i] + "() can not be a coroutine.",
                                       0, "", -1, kScriptSignatureMode, GetInstanceID());
            }
            else
                keep = true;
        }
        if (keep)
            m_Methods.SetMethod(size_t(i), method);
    }

    for (int k = 0; k < messageCount; ++k)
    {
        const MessageIdentifier* message = messages.MessageIDToMessage(k);
        if (message == nullptr || (message->options & MessageIdentifier::kSendToScripts) == 0)
            continue;
        MonoMethod* method = FindMethodInMap(message->messageName);
        if (method == nullptr)
            continue;
        const int count = ParameterCount(method);
        bool keep = count == 0;
        if (count >= 2)
            LogMessageError(*this, message->messageName, "The message must have 0 or 1 parameters.\n");
        else if (count == 1 && message->parameterType == kMessageNoData)
            LogMessageError(*this, message->messageName, "The message may not have any parameters.\n");
        else if (count == 1)
        {
            std::string expected;
            keep = AcceptsMessageParameter(ParameterClass(method, 0), *message, expected);
            if (!keep)
                LogMessageError(*this, message->messageName,
                                "This message parameter has to be of type: " + expected + "\n");
        }
        if (keep)
            m_Methods.SetMethod(size_t(kScriptCallbackCount + k), method);
    }
}

const std::vector<MonoClass*>& MonoScript::GetRequiredClasses()
{
    MonoMethod* method = GetCommonMethod(kCommonGetRequiredComponents);
    if (m_RequiredClassesKnown || method == nullptr || m_Class == nullptr)
        return m_RequiredClasses;
    m_RequiredClassesKnown = true;
    void* arguments[] = { mono_type_get_object(mono_domain_get(), mono_class_get_type(m_Class)) };
    MonoObject* exception = nullptr;
    MonoArray* types = reinterpret_cast<MonoArray*>(mono_runtime_invoke(method, nullptr, arguments, &exception));
    if (exception != nullptr)
    {
        LogMonoException(exception);
        return m_RequiredClasses;
    }
    for (uintptr_t i = 0; types != nullptr && i < mono_array_length(types); ++i)
        if (MonoReflectionType* type = mono_array_get(types, MonoReflectionType*, i))
            m_RequiredClasses.push_back(mono_class_from_mono_type(mono_reflection_type_get_type(type)));
    return m_RequiredClasses;
}

void MonoScript::InitFromClass(MonoClass* klass)
{
    m_ClassName = mono_class_get_name(klass);
    m_Namespace = mono_class_get_namespace(klass);
    m_PropertiesHash = 0;
    m_AssemblyName = std::string(mono_image_get_name(mono_class_get_image(klass))) + ".dll";
    m_IsEditorScript = false;
}

MonoScript* MonoScript::CreateScriptForClass(MonoClass* klass)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(kMonoScriptClassID));
    script->Reset();
    script->InitFromClass(klass);
    if (MonoManager* manager = GetMonoManagerPtr())
        manager->AddScript(*script);
    script->AwakeAfterLoad(kAwakeAfterCopy);
    return script;
}

MonoMethod* MonoScript::FindMethodInMap(const std::string& name) const
{
    auto found = m_MethodMap.find(name);
    return found != m_MethodMap.end() ? found->second : nullptr;
}

std::string MonoScript::GetScriptFullClassName() const
{
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

MonoMethod* FindMethod(MonoClass* klass, const char* name, bool isStatic)
{
    return FindInHierarchy(klass, [&](MonoMethod* method) {
        return std::strcmp(mono_method_get_name(method), name) == 0 && IsStaticMethod(method) == isStatic;
    });
}

MonoMethod* FindMethodWithSuffix(MonoClass* klass, const char* suffix)
{
    const size_t suffixLength = std::strlen(suffix);
    return FindInHierarchy(klass, [&](MonoMethod* method) {
        const char* name = mono_method_get_name(method);
        const size_t length = std::strlen(name);
        return !IsStaticMethod(method) && length >= suffixLength &&
               std::strcmp(name + length - suffixLength, suffix) == 0;
    });
}

MonoMethod* FindParameterlessMethod(MonoClass* klass, const char* name)
{
    return FindInHierarchy(klass, [&](MonoMethod* method) {
        return !IsStaticMethod(method) && ParameterCount(method) == 0 &&
               std::strcmp(mono_method_get_name(method), name) == 0;
    });
}
