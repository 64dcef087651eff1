/*
 * Runs the game's script classes inside the packer, so that their serialized layout and default
 * values can be taken from live objects. LoadScriptAssemblies starts the runtime and leaves a
 * script manager in s_Manager; GenerateScriptComponentTypeTree looks classes up through it, so it
 * may be called only between a successful load and UnloadScriptAssemblies.
 * CollectScriptAssemblyNames needs no runtime and can supply the names for the load.
 */
#include "tools/packer/ScriptTypeTrees.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/TypeTreeJsonWriter.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
    // Set before the assemblies load, so it stays non-null when that load fails and
    // UnloadScriptAssemblies can still release it.
    MonoManager* s_Manager = nullptr;

    // Missing and non-text fields both give an empty string, and so does anything that is no
    // object, for which contains() is false.
    std::string TextField(const nlohmann::json& fields, const char* name)
    {
        return fields.contains(name) && fields[name].is_string() ? fields[name].get<std::string>() : std::string();
    }

    // The manager is given its list the way the player gets it: read from its serialized fields.
    bool CreateScriptManager(const std::vector<std::string>& assemblyNames, std::string& error)
    {
        s_Manager = static_cast<MonoManager*>(Object::Produce(kMonoManagerClassID));
        s_Manager->Reset();
        TypeTree tree;
        GenerateTypeTree(*s_Manager, tree);
        std::map<int32_t, int> noObjects;
        TypeTreeJsonWriter writer(noObjects, 0);
        std::vector<uint8_t> bytes;
        const nlohmann::json fields = { { "m_AssemblyNames", assemblyNames } };
        if (!writer.Write(tree, &fields, nullptr, bytes, error))
            return false;
        dynamic_array<uint8_t> buffer;
        buffer.assign_external(bytes.data(), bytes.data() + bytes.size());
        ReadObjectFromVector(*s_Manager, buffer);
        SetManagerInContext(ManagerContext::kMonoManager, s_Manager);
        // Slot 1 is switched off by index, so the list must hold at least two names, which
        // LoadScriptAssemblies ensures with its fixed entries.
        std::vector<bool> mask(assemblyNames.size(), true);
        mask[1] = false;
        if (s_Manager->ReloadAssembly(mask) == MonoManager::kAllAssembliesLoaded)
            return true;
        error = "the script assemblies could not all be loaded";
        return false;
    }
}

bool LoadScriptAssemblies(const std::string& dataFolder, const std::vector<std::string>& assemblyNames,
                          InternalCallRegistrar* registerInternalCalls, std::string& error)
{
    SetBaseDirectory(dataFolder);
    if (!InitializeMono({ dataFolder + "/Managed" }, std::string(), registerInternalCalls))
    {
        error = "the script runtime did not start";
        return false;
    }
    // The player's list: the engine assembly, a slot never loaded, then the game's assemblies.
    std::vector<std::string> names = { "VarurIzorov.dll", "" };
    // A name already in the list is passed over, so each keeps its first position: A.dll, B.dll,
    // A.dll adds A.dll at index 2 and B.dll at index 3.
    for (const std::string& name : assemblyNames)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    return CreateScriptManager(names, error);
}

bool HasScriptAssemblies() { return s_Manager != nullptr; }

// Entries of an unexpected shape are skipped without an error. Repeated names are appended as
// often as they occur, since LoadScriptAssemblies drops repeats.
void CollectScriptAssemblyNames(const nlohmann::json& scene, std::vector<std::string>& assemblyNames)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return;
    for (const nlohmann::json& object : scene["objects"])
        if (object.is_object() && object.value("class", nlohmann::json()) == "MonoScript" && object.contains("fields"))
        {
            const std::string name = TextField(object["fields"], "m_AssemblyName");
            if (!name.empty())
                assemblyNames.push_back(name);
        }
}

bool GenerateScriptComponentTypeTree(const nlohmann::json& scriptFields, TypeTree& tree, std::vector<uint8_t>& defaults,
                                     std::string& error)
{
    const std::string className = TextField(scriptFields, "m_ClassName");
    MonoClass* klass = s_Manager->GetClassFromAssembly(TextField(scriptFields, "m_AssemblyName"),
                                                       TextField(scriptFields, "m_Namespace"), className);
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(kMonoScriptClassID));
    script->Reset();
    const bool isScript = klass != nullptr && script->SetScriptClass(klass);
    if (isScript)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(kMonoBehaviourClassID));
        behaviour->Reset();
        behaviour->SetScript(PPtr<MonoScript>(script));
        // The tree and the default bytes are made with the same transfer flag, so the bytes can be
        // read along the tree. When the class is refused, neither output is touched.
        GenerateTypeTree(*behaviour, tree, kTransferFromFile);
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(*behaviour, bytes, kTransferFromFile);
        defaults.assign(bytes.begin(), bytes.end());
        Object::DestroyAndUnregister(behaviour);
    }
    else
        error = "the script class '" + PrintableText(className) + "' is not a script class of the loaded assemblies";
    // Destroyed after the component, which refers to it while its tree and bytes are made.
    Object::DestroyAndUnregister(script);
    return isScript;
}

void UnloadScriptAssemblies()
{
    if (s_Manager == nullptr)
        return;
    // The context lets go of the manager before it is destroyed, and the runtime stops last.
    // Clearing s_Manager makes a second call do nothing.
    SetManagerInContext(ManagerContext::kMonoManager, nullptr);
    Object::DestroyAndUnregister(s_Manager);
    s_Manager = nullptr;
    CleanupMono();
}
