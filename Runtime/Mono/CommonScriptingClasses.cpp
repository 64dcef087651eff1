/*
 * Looks up the managed classes and methods the engine needs once for a set of assemblies and keeps
 * them in a table indexed by CommonScriptingClass. RebuildCommonScriptingClasses clears the old
 * state, then fills each slot in the way its row in kEntries asks for; the getters just read the
 * slots. Thunks are made on first use and kept beside them. Until a rebuild has run, and after a
 * clear, the slots are null, so callers have to expect null from the getters.
 */
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoScriptComponentRules.h"
#include "Runtime/Mono/ScriptFieldTransfer.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <algorithm>

namespace
{
    // The kind decides where RebuildCommonScriptingClasses searches for an entry and whether a
    // miss is logged. A miss leaves the slot null in either case.
    enum EntryKind
    {
        // Being the first value, this is also what a zero-filled row would mean, with a null class
        // name. Each CommonScriptingClass value therefore needs its own row in kEntries, at the
        // same position.
        kEngineClass, // logs when missing
        // Looked up in the engine assembly like kEngineClass, but a miss stays silent.
        kOptionalClass,
        // Comes from Mono's core library and does not depend on the assemblies passed in.
        kCoreClass,
        kMethod, // logs when missing
        kQuietMethod,
        // Searched in all the given assemblies, under a namespace of its own, and silent when
        // missing.
        kGameCenterClass,
        // Holds a place so that the rows after it keep their index; the slot stays null.
        kNeverFilled,
        kEnumClass,
        kSingleArrayClass,
    };

    struct Entry
    {
        EntryKind kind;
        const char* className; // a core-library class's namespace
        const char* methodName; // a core-library class's name
    };

    // Indexed as CommonScriptingClass.
    const Entry kEntries[kCommonScriptingClassCount] = {
        { kEngineClass, "MonoBehaviour", nullptr },
        { kEngineClass, "Component", nullptr },
        { kEngineClass, "ScriptableObject", nullptr },
        { kEngineClass, "Vector2", nullptr },
        { kEngineClass, "Vector3", nullptr },
        { kEngineClass, "Vector4", nullptr },
        { kEngineClass, "Rect", nullptr },
        { kEngineClass, "Quaternion", nullptr },
        { kEngineClass, "Matrix4x4", nullptr },
        { kEngineClass, "Bounds", nullptr },
        { kEngineClass, "Resolution", nullptr },
        { kEngineClass, "Particle", nullptr },
        { kEngineClass, "Color", nullptr },
        { kEngineClass, "Color32", nullptr },
        { kOptionalClass, "RaycastHit", nullptr },
        { kOptionalClass, "AnimationState", nullptr },
        { kOptionalClass, "Collider", nullptr },
        { kEngineClass, "Camera", nullptr },
        { kEngineClass, "RenderTexture", nullptr },
        { kEngineClass, "LayerMask", nullptr },
        { kEngineClass, "SerializeField", nullptr },
        { kEnumClass, nullptr, nullptr },
        { kCoreClass, "System.Collections", "IEnumerator" },
        { kCoreClass, "System", "UInt16" },
        { kCoreClass, "System", "UInt32" },
        { kCoreClass, "System", "Int16" },
        { kCoreClass, "System", "Int32" },
        { kCoreClass, "System", "Byte" },
        { kCoreClass, "System", "String" },
        { kCoreClass, "System", "Single" },
        { kCoreClass, "System", "Double" },
        { kEngineClass, "WaitForSeconds", nullptr },
        { kEngineClass, "WaitForFixedUpdate", nullptr },
        { kEngineClass, "WaitForEndOfFrame", nullptr },
        { kEngineClass, "AssetBundleCreateRequest", nullptr },
        { kOptionalClass, "WWW", nullptr },
        { kNeverFilled, nullptr, nullptr },
        { kOptionalClass, "Mesh", nullptr },
        { kEngineClass, "Coroutine", nullptr },
        { kOptionalClass, "Collision", nullptr },
        { kOptionalClass, "ContactPoint", nullptr },
        { kOptionalClass, "ControllerColliderHit", nullptr },
        { kEngineClass, "Event", nullptr },
        { kEngineClass, "Object", nullptr },
        { kEngineClass, "HideInInspector", nullptr },
        { kEngineClass, "SerializePrivateVariables", nullptr },
        { kOptionalClass, "RPC", nullptr },
        { kOptionalClass, "HostData", nullptr },
        { kOptionalClass, "BitStream", nullptr },
        { kOptionalClass, "NetworkPlayer", nullptr },
        { kOptionalClass, "NetworkViewID", nullptr },
        { kOptionalClass, "NetworkMessageInfo", nullptr },
        { kEngineClass, "GUIStyle", nullptr },
        { kEngineClass, "AnimationCurve", nullptr },
        { kEngineClass, "Keyframe", nullptr },
        { kEngineClass, "BoneWeight", nullptr },
        { kMethod, "SetupCoroutine", "InvokeMember" },
        { kMethod, "SetupCoroutine", "InvokeStatic" },
        { kMethod, "AttributeHelperEngine", "GetRequiredComponents" },
        { kMethod, "AttributeHelperEngine", "CheckIsEditorScript" },
        { kMethod, "StackTraceUtility", "ExtractStackTrace" },
        { kMethod, "StackTraceUtility", "ExtractStringFromExceptionInternal" },
        { kMethod, "StackTraceUtility", "PostprocessStacktrace" },
        { kMethod, "Application", "CallLogCallback" },
        { kQuietMethod, "Terrain", "CullAllTerrains" },
        { kQuietMethod, "Terrain", "CullAllTerrainsShadowCaster" },
        { kOptionalClass, "DetailPrototype", nullptr },
        { kOptionalClass, "TreePrototype", nullptr },
        { kOptionalClass, "TreeInstance", nullptr },
        { kOptionalClass, "SplatPrototype", nullptr },
        { kEngineClass, "AnimationEvent", nullptr },
        { kEngineClass, "AssetBundleRequest", nullptr },
        { kEngineClass, "AsyncOperation", nullptr },
        { kEngineClass, "CacheIndex", nullptr },
        { kOptionalClass, "CachedFile", nullptr },
        { kEngineClass, "IDList", nullptr },
        { kEngineClass, "Event", nullptr },
        { kEngineClass, "ImageEffectOpaque", nullptr },
        { kEngineClass, "ImageEffectTransformsToLDR", nullptr },
        { kQuietMethod, "GUIUtility", "SetBeginGUIArguments" },
        { kQuietMethod, "GUIUtility", "BeginGUI" },
        { kQuietMethod, "GUIUtility", "EndGUI" },
        { kQuietMethod, "GUIUtility", "BeginTabControlSearch" },
        { kQuietMethod, "GUIUtility", "EndTabControlSearch" },
        { kMethod, "GUIUtility", "Internal_GetKeyboardControl" },
        { kMethod, "GUIUtility", "Internal_SetKeyboardControl" },
        { kQuietMethod, "GUI", "BeginWindows" },
        { kQuietMethod, "GUI", "EndWindows" },
        { kQuietMethod, "GUILayoutUtility", "ClearCachedLayouts" },
        { kSingleArrayClass, nullptr, nullptr },
        { kGameCenterClass, "GameCenterPlatform", nullptr },
        { kGameCenterClass, "GcScoreData", nullptr },
        { kGameCenterClass, "GcAchievementData", nullptr },
        { kGameCenterClass, "GcAchievementDescriptionData", nullptr },
        { kGameCenterClass, "GcUserProfileData", nullptr },
    };

    MonoClass* FindInAssemblies(MonoImage* const* assemblies, int count, const char* nameSpace, const char* name)
    {
        // Null images are skipped, and the first match wins, so the order of the assemblies
        // decides between classes of the same name.
        for (int i = 0; i < count; ++i)
            if (assemblies[i] != nullptr)
                if (MonoClass* klass = mono_class_from_name(assemblies[i], nameSpace, name))
                    return klass;
        return nullptr;
    }

    // Logs an error and returns, so one missing class does not keep the remaining slots from being
    // filled.
    void LogMissing(const std::string& message) { LogStringToConsole(message, 0, "", -1, kLogError); }

    // Script traces name their files from the folder the player's data lies in on.
    void PassProjectFolder(MonoImage* const* assemblies, int count)
    {
        MonoClass* klass = FindInAssemblies(assemblies, count, "VarurIzorov", "StackTraceUtility");
        MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, "SetProjectFolder", 1) : nullptr;
        // A missing class or method is no error here: traces then go without the folder.
        if (method == nullptr)
            return;
        std::string folder = GetBaseDirectory();
        // Brings the folder to forward slashes with one at the end, so "Games\Data" becomes
        // "Games/Data/". An empty folder stays empty, since a lone slash would mean the root.
        std::replace(folder.begin(), folder.end(), '\\', '/');
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        void* arguments[] = { MonoStringNew(folder) };
        // With an address to write to, Mono hands a managed exception back here, where it is
        // logged and the rebuild can go on.
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogMonoException(exception);
    }

    // Holds MonoClass or MonoMethod pointers, depending on the entry's kind. The type is lost
    // here, so the getter used must match the kind of the index.
    void* s_Entries[kCommonScriptingClassCount] = {};
    // Filled one by one by GetCommonMethodThunk, and valid only together with the method in the
    // same slot of s_Entries.
    void* s_Thunks[kCommonScriptingClassCount] = {};
    MonoImage* s_EngineAssembly = nullptr;
}

// Forgets what was looked up, along with the field plans and component types kept elsewhere. The
// pointers belong to Mono's loaded images, so none of them may be used once those are unloaded.
void ClearCommonScriptingClasses()
{
    ClearScriptFieldPlans();
    ClearManagedComponentTypes();
    // Iterates by reference; a plain pointer variable would clear a copy and leave the slot as it
    // was.
    for (void*& entry : s_Entries)
        entry = nullptr;
    // GetCommonMethodThunk looks at the thunk slot first, so one left here would be returned for a
    // method that is gone.
    for (void*& thunk : s_Thunks)
        thunk = nullptr;
    s_EngineAssembly = nullptr;
}

// Expects the engine's own assembly first in the list, since engine and optional classes are
// looked up in that one alone. Methods and the Game Center classes may come from any assembly
// given.
void RebuildCommonScriptingClasses(MonoImage* const* assemblies, int assemblyCount)
{
    // Clearing first also drops the thunks and derived plans of the previous assemblies, which
    // filling the slots anew would not do.
    ClearCommonScriptingClasses();
    // An empty list or a null first image is allowed: the engine classes are then logged as
    // missing, while those from the core library are still found.
    MonoImage* engineAssembly = assemblyCount > 0 ? assemblies[0] : nullptr;
    s_EngineAssembly = engineAssembly;
    for (int i = 0; i < kCommonScriptingClassCount; ++i)
    {
        const Entry& entry = kEntries[i];
        switch (entry.kind)
        {
        case kEngineClass:
        case kOptionalClass:
            s_Entries[i] = engineAssembly != nullptr
                               ? mono_class_from_name(engineAssembly, "VarurIzorov", entry.className)
                               : nullptr;
            if (s_Entries[i] == nullptr && entry.kind == kEngineClass)
                LogMissing(std::string("Mono Class ") + entry.className +
                           " couldn't be found! This might lead to random crashes later on!");
            break;
        case kCoreClass:
            // Core rows use the two name fields differently: "System.Collections" and
            // "IEnumerator" are namespace and class here, not class and method.
            s_Entries[i] = mono_class_from_name(mono_get_corlib(), entry.className, entry.methodName);
            break;
        case kEnumClass: s_Entries[i] = mono_get_enum_class(); break;
        // Rank 1 gives the class of a plain float array.
        case kSingleArrayClass: s_Entries[i] = mono_array_class_get(mono_get_single_class(), 1); break;
        case kGameCenterClass:
            s_Entries[i] =
                FindInAssemblies(assemblies, assemblyCount, "VarurIzorov.SocialPlatforms.GameCenter", entry.className);
            break;
        case kMethod:
        case kQuietMethod: {
            MonoClass* klass = FindInAssemblies(assemblies, assemblyCount, "VarurIzorov", entry.className);
            // A parameter count of -1 makes Mono accept any number of parameters, so overloads of
            // the name are not told apart.
            s_Entries[i] = klass != nullptr ? mono_class_get_method_from_name(klass, entry.methodName, -1) : nullptr;
            if (s_Entries[i] == nullptr && entry.kind == kMethod)
                LogMissing(std::string("Mono Class ") + entry.className + " and method " + entry.methodName +
                           " couldn't be found! This might lead to random crashes later on!");
            break;
        }
        case kNeverFilled: break;
        }
    }
    // Runs after the loop because it calls managed code and may log an exception, and by then the
    // common classes and methods are in place.
    PassProjectFolder(assemblies, assemblyCount);
}

// The index is not checked. It must lie between 0 and kCommonScriptingClassCount - 1 and name a
// class slot; a method slot would come back as a wrongly typed pointer.
MonoClass* GetCommonClass(int index) { return static_cast<MonoClass*>(s_Entries[index]); }

// Takes the index of a method slot, under the same unchecked rule as GetCommonClass, and gives
// null for a method that was not found.
MonoMethod* GetCommonMethod(int index) { return static_cast<MonoMethod*>(s_Entries[index]); }

void* GetCommonMethodThunk(int index)
{
    // The first call for a found method creates the thunk and later calls reuse it. With no method
    // in the slot nothing is created and null is returned.
    if (s_Thunks[index] == nullptr && s_Entries[index] != nullptr)
        s_Thunks[index] = mono_method_get_unmanaged_thunk(GetCommonMethod(index));
    return s_Thunks[index];
}

MonoImage* GetEngineAssemblyImage() { return s_EngineAssembly; }

// Runs the managed trace formatter over the text. When the method is missing or throws, output is
// left untouched, so a caller can put the raw text there beforehand as a fallback.
void PostprocessStackTrace(const char* text, std::string& output)
{
    MonoMethod* method = GetCommonMethod(kCommonPostprocessStacktrace);
    if (method == nullptr)
        return;
    MonoBoolean stripEngineFrames = 1;
    // The string goes in as the object itself and the flag by address, as Mono expects for a
    // reference and a value type.
    void* args[] = { MonoStringNew(text), &stripEngineFrames };
    MonoObject* failure = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, args, &failure);
    if (failure != nullptr)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    // Reached only when nothing was thrown. The invoke returns a plain object, and the cast relies
    // on the managed method returning a string.
    output = MonoStringToCpp(reinterpret_cast<MonoString*>(result));
}
