/*
 * Turns the assembly names and script references read with the main data into loaded Mono images
 * and lookups over them. After the transfer, AwakeAfterLoad builds a load mask and hands it to
 * ReloadAssembly, which detaches managed objects, fills m_AssemblyImages and binds the shared
 * class tables. The lookups depend on m_AssemblyImages and m_AssemblyNames using the same index,
 * so a slot that did not load stays null instead of being removed. Script searches work on
 * m_Scripts and prune it as they go. If the engine assembly does not load, the images and tables
 * are emptied again.
 */
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>
#include <chrono>

namespace
{
    const int kEngineAssembly = 0;
    // AwakeAfterLoad leaves this index out of its mask even when the file exists; ReloadAssembly
    // itself follows whatever mask it is given.
    const int kNeverLoadedAssembly = 1;

    // Static rather than a member, so it can be set before a manager exists and outlasts one that
    // is destroyed.
    MonoManager::StopBackgroundLoading* s_StopBackgroundLoading = nullptr;

    void LogError(const std::string& message, int instanceID = 0)
    {
        LogStringToConsole(message, 0, "", -1, kLogError, instanceID);
    }

    // What scripts write to the console reaches the engine's console.
    void InstallConsoleWriter(MonoManager& manager, MonoImage* engineAssembly)
    {
        // An engine assembly without the class, or without an Init that takes no parameters,
        // simply skips this step.
        MonoClass* writer = mono_class_from_name(engineAssembly, "VarurIzorov", "ZiruzLogWriter");
        if (MonoMethod* init = writer != nullptr ? mono_class_get_method_from_name(writer, "Init", 0) : nullptr)
            manager.CallStaticMonoMethod(init, nullptr);
    }

    // Scripts the player has not loaded cannot disagree; every mismatch is reported.
    bool CheckBundleScripts(const std::vector<AssetBundleScriptInfo>& scripts)
    {
        // With no manager no script can be found, so every entry passes and the bundle counts as
        // compatible.
        MonoManager* manager = GetMonoManagerPtr();
        bool compatible = true;
        for (const AssetBundleScriptInfo& entry : scripts)
        {
            MonoScript* script = manager != nullptr
                                     ? manager->FindScript(entry.className, entry.nameSpace, entry.assemblyName)
                                     : nullptr;
            // With three entries, one unknown here, one with an equal hash and one with a
            // different hash, the first two continue and the third logs one warning and makes the
            // result false.
            if (script == nullptr || script->GetPropertiesHash() == entry.hash)
                continue;
            LogStringToConsole(FormatString("AssetBundle loading failed because the %s script serialization hash does "
                                            "not match. Supported: %08x, loading: %08x\n",
                                            script->GetScriptFullClassName().c_str(), script->GetPropertiesHash(),
                                            entry.hash),
                               0, "", -1, kLogWarning);
            compatible = false;
        }
        return compatible;
    }
}

IMPLEMENT_CLASS(MonoManager)
IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

MonoManager::MonoManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

// The tables are shared by the process, so they are cleared by the running manager, or by this one
// when the context no longer holds any manager.
MonoManager::~MonoManager()
{
    // Another manager (one made only to describe the class) leaves the running one's tables alone.
    if (GetMonoManagerPtr() != this && GetMonoManagerPtr() != nullptr)
        return;
    AssetBundle::SetScriptCompatibilityCheck(nullptr);
    ClearCommonScriptingClasses();
    ClearScriptingObjectLayout();
}

// Images and the load result are not transferred; AwakeAfterLoad works them out from the names
// read here.
template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

void MonoManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Installed before the reload because ReloadAssembly takes it off again through ResetTables
    // when the engine assembly is missing; the other order would leave the check in place after
    // such a failure.
    AssetBundle::SetScriptCompatibilityCheck(&CheckBundleScripts);
    std::vector<bool> mask(m_AssemblyNames.size(), false);
    // The engine assembly is requested without looking for its file, so its absence is logged as a
    // failed load. Others that have no file are skipped quietly: with four names and only the file
    // of index 3 missing, the mask is 1, 0, 1, 0 and the result can still be kAllAssembliesLoaded.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = i == kEngineAssembly || (i != kNeverLoadedAssembly && IsFileCreated(GetAssemblyPath(int(i))));
    m_LoadResult = ReloadAssembly(mask);
}

std::string MonoManager::GetEngineAssemblyName() const
{
    // Relative to the data folder, unlike GetAssemblyPath, which puts the base directory in front.
    return m_AssemblyNames.empty() ? std::string() : "Managed/" + m_AssemblyNames[kEngineAssembly];
}

void MonoManager::SetStopBackgroundLoading(StopBackgroundLoading* stop) { s_StopBackgroundLoading = stop; }

std::string MonoManager::GetAssemblyPath(int index) const
{
    // The sign is tested before the cast, since a negative index would become a huge size_t.
    if (index < 0 || size_t(index) >= m_AssemblyNames.size())
        return std::string();
    return AppendPathName(GetBaseDirectory(), "Managed/" + m_AssemblyNames[size_t(index)]);
}

MonoManager::ReloadResult MonoManager::ReloadAssembly(const std::vector<bool>& loadMask)
{
    PrintConsole("Begin MonoManager ReloadAssembly\n");
    if (s_StopBackgroundLoading != nullptr)
        s_StopBackgroundLoading();
    const auto start = std::chrono::steady_clock::now();
    // This only reports the repeated call; the reload still goes on and refills the slots.
    if (!m_AssemblyImages.empty())
        LogError("Reload Assembly may not be called multiple times in the player");

    // Managed state is let go in two passes before any image changes: behaviours release their
    // script instances, then the remaining wrappers are unbound from all objects.
    std::vector<Object*> behaviours;
    Object::FindAllDerivedObjectPointers(kMonoBehaviourClassID, &behaviours, false);
    for (Object* behaviour : behaviours)
        static_cast<MonoBehaviour*>(behaviour)->ReleaseMonoInstance();
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(kObjectClassID, &objects, false);
    for (Object* object : objects)
        UnbindManagedWrapper(*object);
    // The cached classes point into the old images, so they go before the slots are overwritten;
    // BindScriptAssemblies builds them anew.
    ClearCommonScriptingClasses();

    bool failed = false;
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // A mask shorter than the name list means "not wanted" for the rest: three names with a
        // mask of one true bit load index 0 and leave slots 1 and 2 null.
        const bool wanted = i < loadMask.size() && loadMask[i];
        // The slot is made even for an assembly that is not wanted, which keeps image i belonging
        // to name i.
        if (m_AssemblyImages.size() < i + 1)
            m_AssemblyImages.resize(i + 1, nullptr);
        m_AssemblyImages[i] = nullptr;
        if (!wanted)
            continue;
        const std::string relative = "Managed/" + m_AssemblyNames[i];
        m_AssemblyImages[i] = LoadScriptAssembly(GetAssemblyPath(int(i)), relative);
        // A failure does not end the loop, so the remaining assemblies are still tried and each
        // failure gets its own message.
        if (m_AssemblyImages[i] == nullptr)
        {
            LogStringToConsole("Loading script assembly \"" + relative + "\" failed!", 0, "", -1,
                               kLogLoadError | kLogInfo, GetInstanceID());
            failed = true;
        }
    }

    // The empty test must come first, as the data may name no assemblies and slot 0 would not
    // exist.
    if (m_AssemblyImages.empty() || m_AssemblyImages[kEngineAssembly] == nullptr)
    {
        // Images that did load are dropped too, so class lookups find nothing without the engine
        // assembly. The vector keeps its size, and GetAssemblyCount still counts the slots.
        for (MonoImage*& image : m_AssemblyImages)
            image = nullptr;
        ResetTables();
        return kEngineAssemblyMissing;
    }
    // Binding comes before the console writer, so the first managed call made here already finds
    // the class tables rebuilt.
    BindScriptAssemblies(m_AssemblyImages.data(), int(m_AssemblyImages.size()));
    InstallConsoleWriter(*this, m_AssemblyImages[kEngineAssembly]);
    // Behaviours and scripts are expected to be read only after the assemblies. Finding some is
    // logged here and below but does not change the result.
    if (Object::FindAllDerivedObjects(kMonoBehaviourClassID, nullptr, false) != 0)
        LogError("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (Object::FindAllDerivedObjects(kMonoScriptClassID, nullptr, false) != 0)
        LogError("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintConsole("- Completed reload, in %6.3f seconds\n", seconds);
    return failed ? kSomeAssembliesFailed : kAllAssembliesLoaded;
}

// Leaves m_Scripts, the names and the image slots alone; the caller nulls the slots itself.
void MonoManager::ResetTables()
{
    AssetBundle::SetScriptCompatibilityCheck(nullptr);
    ClearCommonScriptingClasses();
    ClearScriptingObjectLayout();
}

int MonoManager::GetAssemblyIndex(MonoImage* image) const
{
    // The null test matters because slots that did not load hold null, and a null image would
    // otherwise match the first of them.
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (image != nullptr && m_AssemblyImages[i] == image)
            return int(i);
    return -1;
}

MonoImage* MonoManager::GetAssemblyImage(int index) const
{
    return index >= 0 && size_t(index) < m_AssemblyImages.size() ? m_AssemblyImages[size_t(index)] : nullptr;
}

// Assemblies are tried in index order and the first hit wins, so a class present under the same
// full name in slots 0 and 2 comes from slot 0. Mono takes the namespace before the class name,
// the reverse of the parameters here.
MonoClass* MonoManager::GetClass(const char* className, const char* nameSpace) const
{
    for (MonoImage* image : m_AssemblyImages)
        if (image != nullptr)
            if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
                return klass;
    return nullptr;
}

MonoClass* MonoManager::GetClassFromAssembly(const std::string& assemblyName, const std::string& nameSpace,
                                             const std::string& className) const
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // The match is exact, and the entries double as file names under Managed, so the caller
        // must spell the name as the data does.
        if (m_AssemblyNames[i] != assemblyName)
            continue;
        // A listed assembly that is not loaded answers null at once, without asking the runtime
        // below.
        MonoImage* image = GetAssemblyImage(int(i));
        return image != nullptr ? mono_class_from_name(image, nameSpace.c_str(), className.c_str()) : nullptr;
    }
    // Names outside the list, such as the runtime's own libraries, are looked up among assemblies
    // Mono has already loaded; nothing is loaded for the query.
    MonoAssemblyName* name = mono_assembly_name_new(assemblyName.c_str());
    MonoAssembly* assembly = name != nullptr ? mono_assembly_loaded(name) : nullptr;
    if (name != nullptr)
        mono_assembly_name_free(name);
    return assembly != nullptr
               ? mono_class_from_name(mono_assembly_get_image(assembly), nameSpace.c_str(), className.c_str())
               : nullptr;
}

MonoObject* MonoManager::CreateInstance(MonoClass* klass) const
{
    return klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

// The set is keyed by instance ID, so adding the same script twice keeps one entry.
void MonoManager::AddScript(MonoScript& script) { m_Scripts.insert(PPtr<MonoScript>(&script)); }

// Stops at the first match, so dead references are dropped only up to that point: for dead, A,
// dead, B, a search that matches A erases just the first one.
template<class Match>
MonoScript* MonoManager::FindScriptMatching(Match match)
{
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        MonoScript* script = it->Dereference();
        if (script == nullptr)
        {
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
            // skips the increment.
            it = m_Scripts.erase(it);
            continue;
        }
        if (match(*script))
            return script;
        ++it;
    }
    return nullptr;
}

// Namespace and assembly are ignored; among scripts sharing a class name, the one with the lowest
// instance ID is returned.
MonoScript* MonoManager::FindScriptByClassName(const std::string& name)
{
    return FindScriptMatching([&](MonoScript& script) { return script.GetScriptClassName() == name; });
}

MonoScript* MonoManager::FindScriptByClass(MonoClass* klass)
{
    return FindScriptMatching([&](MonoScript& script) { return script.GetClass() == klass; });
}

MonoScript* MonoManager::FindScript(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName)
{
    return FindScriptMatching([&](MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNameSpace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

MonoObject* MonoManager::CallStaticMonoMethod(MonoMethod* method, void** arguments)
{
    // Given this out parameter, Mono stores a thrown exception here instead of letting it pass
    // through native code. Null from this method does not prove a failure, since a void method
    // also gives null.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception == nullptr)
        return result;
    LogMonoException(exception);
    return nullptr;
}

// Namespaces are tried in the listed order, and a class that lacks the method does not end the
// search. The count of -1 accepts any number of parameters, so overloads are not told apart and
// the arguments must fit the method Mono finds first.
MonoObject* MonoManager::CallStaticMethodByName(const char* className, const char* methodName, void** arguments)
{
    static const char* const kNamespaces[] = { "VarurIzorov", "ZiruzEditor", "ZiruzEditorInternal" };
    for (const char* nameSpace : kNamespaces)
        if (MonoClass* klass = GetClass(className, nameSpace))
            if (MonoMethod* method = mono_class_get_method_from_name(klass, methodName, -1))
                return CallStaticMonoMethod(method, arguments);
    LogError(std::string("Couldn't call method ") + methodName + " because the method " + methodName +
             " couldn't be found.");
    return nullptr;
}

MonoManager& GetMonoManager() { return static_cast<MonoManager&>(GetManagerFromContext(ManagerContext::kMonoManager)); }

// May answer null when the context holds no manager, which the destructor and CheckBundleScripts
// both allow for.
MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetManagerPtrFromContext(ManagerContext::kMonoManager));
}
