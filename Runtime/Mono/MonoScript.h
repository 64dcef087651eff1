#pragma once
#include "Runtime/BaseClasses/PlainClasses.h"
#include <map>
#include <string>
#include <vector>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;

// The fixed callbacks of a script's method cache; message k of the message handler follows at
// kScriptCallbackCount + k.
enum ScriptCallback
{
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    kScriptStartNoCoroutine = 4,
    kScriptMainNoCoroutine = 5,
    kScriptOnRenderObject = 6,
    kScriptOnEnable = 7,
    kScriptOnDisable = 8,
    kScriptOnDisableInternal = 9,
    kScriptStart = 10,
    kScriptMain = 11,
    kScriptOnRenderImage = 12,
    kScriptOnDrawGizmos = 13,
    kScriptOnGUI = 14,
    kScriptOnValidate = 15,
    kScriptOnSerializeNetworkView = 16,
    kScriptOnNetworkInstantiate = 17,
    kScriptOnDestroy = 18,
    kScriptOnAudioFilterRead = 19,
    kScriptCallbackCount = 20,
};

// What a script's class is; the behaviour treats 3 like 1, though no script is ever given 3.
enum ScriptType
{
    kScriptTypeNotInitialized = -1,
    kScriptTypeMonoBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeNeither = 2,
    kScriptTypeEditorScriptableObject = 3,
    kScriptTypeClassNotFound = 4,
    kScriptTypeClassIsAbstract = 5,
};

typedef struct _MonoObject MonoObject;
typedef struct _MonoException MonoException;

// A method that takes nothing and returns nothing, called straight from native code: the runtime's
// generic invoke looks its wrapper up again on every call, a thunk is that wrapper.
typedef void (*ScriptMethodThunk)(MonoObject* self, MonoException** exception);

// A script's callbacks by index (null where the class has none), each with its thunk, made on first
// use for the methods a thunk can call. Main thread only.
class ScriptMethodCache
{
public:
    void Assign(size_t count) { m_Entries.assign(count, Entry()); }
    void Clear() { m_Entries.clear(); }
    size_t Size() const { return m_Entries.size(); }
    void SetMethod(size_t index, MonoMethod* method) { m_Entries[index] = Entry { method }; }
    MonoMethod* GetMethod(size_t index) const { return index < m_Entries.size() ? m_Entries[index].method : nullptr; }
    // The thunk if it has been made, else null.
    ScriptMethodThunk GetMadeThunk(size_t index) const
    {
        return index < m_Entries.size() ? m_Entries[index].thunk : nullptr;
    }
    // Null when the index holds no method or one with parameters or a result.
    ScriptMethodThunk GetThunk(size_t index) const
    {
        if (index >= m_Entries.size())
            return nullptr;
        const Entry& entry = m_Entries[index];
        if (!entry.thunkLooked)
            MakeThunk(entry);
        return entry.thunk;
    }

private:
    struct Entry
    {
        MonoMethod* method = nullptr;
        mutable ScriptMethodThunk thunk = nullptr;
        mutable bool thunkLooked = false;
    };
    static void MakeThunk(const Entry& entry);
    std::vector<Entry> m_Entries;
};
// Every instance method of a script class by name, the most derived declaration of a name.
typedef std::map<std::string, MonoMethod*> ScriptMethodMap;

// The asset that names one managed class of the game's scripts, bound to that class after loading,
// with the method cache every behaviour of the script shares. Main thread only.
class MonoScript : public TextAsset
{
    REGISTER_DERIVED_CLASS(MonoScript, TextAsset, kMonoScriptClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    MonoScript(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterThreadedLoad() override;
    bool SkipInAssetGarbageTracking() const override { return true; }

    void Rebind();
    // Binds, classifies and builds the caches; false for a class that cannot be a script.
    bool SetScriptClass(MonoClass* klass);
    void InitFromClass(MonoClass* klass);

    MonoClass* GetClass() const { return m_Class; }
    ScriptType GetScriptType() const { return m_ScriptType; }
    const ScriptMethodCache& GetMethodCache() const { return m_Methods; }
    const ScriptMethodMap& GetMethodMap() const { return m_MethodMap; }
    // The class's own parameterless constructor at index 0, if it has one.
    const ScriptMethodCache& GetConstructor() const { return m_Constructor; }
    // The classes the class's required-component attributes name, null entries left out: asked of
    // the class once, as every component of the script added at run time needs them.
    const std::vector<MonoClass*>& GetRequiredClasses();
    MonoMethod* FindMethodInMap(const std::string& name) const;
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    // The serialization hash of the class's stored fields as the data was built.
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    const std::string& GetScriptClassName() const { return m_ClassName; }
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    std::string GetScriptFullClassName() const;
    bool IsEditorScript() const { return m_IsEditorScript; }

    // A script made at run time for a class without a script asset, added to the script set.
    static MonoScript* CreateScriptForClass(MonoClass* klass);

protected:
    ~MonoScript() override;

private:
    void BuildMethodCache();

    int32_t m_ExecutionOrder;
    uint32_t m_PropertiesHash;
    MonoClass* m_Class;
    ScriptMethodCache m_Methods;
    ScriptMethodCache m_Constructor;
    ScriptMethodMap m_MethodMap;
    std::vector<MonoClass*> m_RequiredClasses;
    bool m_RequiredClassesKnown;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    ScriptType m_ScriptType;
    bool m_IsEditorScript;
};

// Method look-ups that walk from the class to its bases until a match.
MonoMethod* FindMethod(MonoClass* klass, const char* name, bool isStatic);
MonoMethod* FindMethodWithSuffix(MonoClass* klass, const char* suffix);
MonoMethod* FindParameterlessMethod(MonoClass* klass, const char* name);
