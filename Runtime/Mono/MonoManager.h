#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <set>
#include <string>
#include <vector>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoImage MonoImage;
typedef struct _MonoObject MonoObject;
class MonoScript;

// The global manager of the script runtime: loads the game's script assemblies from the data
// folder's Managed folder once the main data is read, keeps the set of script assets, finds
// managed classes and calls managed methods with the checks scripts rely on. The runtime itself
// is started before (InitializeMono). Main thread only.
class MonoManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(MonoManager, GlobalGameManager, kMonoManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum ReloadResult
    {
        kAllAssembliesLoaded = 0,
        kSomeAssembliesFailed = 1,
        kEngineAssemblyMissing = 2,
    };

    MonoManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Bit i asks for assembly i; bit 1 is never loaded. Background loading is finished and stopped
    // first, so no object is read while the script classes change.
    ReloadResult ReloadAssembly(const std::vector<bool>& loadMask);
    // What the load after reading gave; kEngineAssemblyMissing before it.
    ReloadResult GetLoadResult() const { return m_LoadResult; }
    // The engine assembly's path under the data folder, or empty when the data names no assemblies.
    std::string GetEngineAssemblyName() const;

    // The player's background loading, which sits above the script runtime: finishes every queued
    // load, then stops the loading thread. Null: nothing to stop.
    typedef void StopBackgroundLoading();
    static void SetStopBackgroundLoading(StopBackgroundLoading* stop);
    std::string GetAssemblyPath(int index) const;
    int GetAssemblyIndex(MonoImage* image) const;
    MonoImage* GetAssemblyImage(int index) const;
    int GetAssemblyCount() const { return int(m_AssemblyImages.size()); }

    MonoClass* GetClass(const char* className, const char* nameSpace) const;
    MonoClass* GetClassFromAssembly(const std::string& assemblyName, const std::string& nameSpace,
                                    const std::string& className) const;
    // A new object of the class, no constructor run; null for a null class.
    MonoObject* CreateInstance(MonoClass* klass) const;

    // The script set, searched in instance-ID order; references to scripts that are gone are
    // dropped on the way.
    void AddScript(MonoScript& script);
    MonoScript* FindScriptByClassName(const std::string& name);
    MonoScript* FindScriptByClass(MonoClass* klass);
    MonoScript* FindScript(const std::string& className, const std::string& nameSpace, const std::string& assemblyName);

    // Logs a thrown exception and answers null.
    MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments);
    MonoObject* CallStaticMethodByName(const char* className, const char* methodName, void** arguments);

protected:
    ~MonoManager() override;

private:
    struct ByInstanceID
    {
        bool operator()(const PPtr<MonoScript>& a, const PPtr<MonoScript>& b) const
        {
            return a.GetInstanceID() < b.GetInstanceID();
        }
    };
    typedef std::set<PPtr<MonoScript>, ByInstanceID> ScriptSet;
    template<class Match>
    MonoScript* FindScriptMatching(Match match);
    void ResetTables();

    ScriptSet m_Scripts;
    std::vector<MonoImage*> m_AssemblyImages;
    std::vector<std::string> m_AssemblyNames;
    ReloadResult m_LoadResult = kEngineAssemblyMissing;
};

MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
