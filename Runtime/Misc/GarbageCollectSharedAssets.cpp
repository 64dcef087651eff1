/*
 * Frees loaded engine objects that nothing reaches, by marking and then sweeping.
 * GarbageCollectSharedAssets clears the marks, gathers the roots and lets GarbageCollector follow
 * references through a work list; the script heap then shows which wrapped objects managed code
 * still holds, and those are followed too. The marks stay on the objects and carry the result to
 * the sweep, so nothing may clear them in between. Unreachable game objects go first, then
 * SortUnreachable lists the rest and Sweep unloads or rebuilds them.
 */
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <chrono>
#include <map>

namespace
{
    const char kGarbageCollectSharedAssetsFile[] = "Runtime/Misc/GarbageCollectSharedAssets";
    // The reference-remapping transfer's options for a collection.
    const uint32_t kCollectorTransferOptions = 0x2002000;

    // Null until a runtime is installed, so every use tests it first. Nothing here deletes it.
    ScriptHeapCollection* s_ScriptHeap = nullptr;

    // True when at least one of the given bits is set; a combined mask does not test for all of
    // them.
    bool HasMark(const Object& object, uint8_t mark) { return (object.GetCollectorMarks() & mark) != 0; }

    // Adds bits and keeps the others: an object at 0x1 given 0x2 ends at 0x3.
    void SetMark(Object& object, uint8_t mark) { object.SetCollectorMarks(object.GetCollectorMarks() | mark); }

    bool HasDontSave(const Object& object) { return (object.GetHideFlags() & kHideFlagsDontSave) != 0; }

    bool IsReachable(const Object& object) { return HasMark(object, kCollectorReachable); }

    size_t RegisteredObjectCount()
    {
        InstanceIDMap* map = Object::GetInstanceIDMap();
        return map != nullptr ? map->size() : 0;
    }

    void PrintObject(const char* format, Object& object)
    {
        PrintConsole(format, Object::ClassName(object).c_str(), object.GetName().c_str());
    }

    // Reads the object's name and class, so it has to run before the deletion.
    void PrintUnloading(Object& object, int debugUnloadMode)
    {
        if (debugUnloadMode > 1)
            PrintConsole("Unloading %s (%s)\n", object.GetName().c_str(), Object::ClassName(object).c_str());
    }

    // The cast is unchecked: the object must be known to be a script behaviour.
    GameObject* GameObjectOfScriptBehaviour(Object& object)
    {
        return static_cast<Component&>(object).GetGameObjectPtr();
    }

    float ElapsedSecondsSince(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    }

    bool IsBuiltinResourcePath(const std::string& path)
    {
        // The path is lowered before the comparison, so the constants must stay in lower case.
        const std::string lower = ToLower(path);
        return lower == "library/ziruz editor resources" || lower == "library/ziruz default resources";
    }

    // Counts what is left after the sweep. Each object falls into one group, tested in this order:
    // builtin, DontSave, scene object, asset. A scene object with DontSave thus counts only as
    // DontSave, and builtin resources are left out of the class counts.
    void PrintStatistics()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPointers(kObjectClassID, &objects, false);
        PersistentManager* persistent = GetPersistentManagerPtr();
        std::map<int, int> perClass;
        int assets = 0, managed = 0, native = 0, both = 0, sceneObjects = 0, builtin = 0, dontSave = 0;
        for (Object* object : objects)
        {
            if (persistent != nullptr &&
                IsBuiltinResourcePath(persistent->GetPathNameOfInstanceID(object->GetInstanceID())))
            {
                ++builtin;
                continue;
            }
            ++perClass[object->GetClassID()];
            if (HasDontSave(*object))
                ++dontSave;
            else if (!object->IsPersistent())
                ++sceneObjects;
            else
            {
                ++assets;
                // An asset without a wrapper counts as native, one with the kept-by-scripts mark
                // as managed, any other wrapped one as both. That mark is set only from debug mode
                // 1 up, the same modes in which the statistics are printed.
                if (object->GetCachedScriptingObject() == 0)
                    ++native;
                else if (HasMark(*object, kCollectorKeptByScriptsOnly))
                    ++managed;
                else
                    ++both;
            }
        }
        PrintConsole("\n\nDumping class types:\n");
        for (const auto& [classID, count] : perClass)
            PrintConsole("\tClass: %s Count: %d\n", Object::ClassIDToString(classID).c_str(), count);
        PrintConsole("\n\n --- Resources.UnloadUnusedAssets overview\n");
        PrintConsole("Assets: %d (In memory because a script or component references it)\n", assets);
        PrintConsole("\tReferenced by Managed: %d C++: %d Both: %d\n", managed, native, both);
        PrintConsole("Scene Objects: %d (Does it increase? User probably called DontDestroyOnLoad) \n", sceneObjects);
        PrintConsole("Builtin resources: %d (Referenced by scene objects, they are never unloaded by design. Maximum "
                     "2-3 mb)\n",
                     builtin);
        PrintConsole("Objects with HideFlags.DontSave: %d\n", dontSave);
    }

    // The three kinds of object a run unloads or rebuilds, by instance ID, after the marking.
    struct SweepLists
    {
        std::vector<int> scriptObjects;
        // Script behaviours outside the first list whose managed instance was lost.
        std::vector<int> toRebuild;
        // The other unreachable objects, game objects excepted.
        std::vector<int> assets;
    };

    // Gives instance IDs instead of pointers, because the sweep runs script code that can destroy
    // objects still waiting in a list. It must run after the unreachable game objects are freed;
    // one still found here is reported as an error and not listed.
    SweepLists SortUnreachable()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPointers(kObjectClassID, &objects, false);
        SweepLists lists;
        for (Object* object : objects)
        {
            const bool reachable = IsReachable(*object);
            if (object->IsScriptBehaviour())
            {
                // An unreachable script behaviour still on a game object is not unloaded: it is
                // rebuilt if its instance was lost and otherwise left alone.
                if (!reachable && GameObjectOfScriptBehaviour(*object) == nullptr)
                    lists.scriptObjects.push_back(object->GetInstanceID());
                else if (HasMark(*object, kCollectorLostScriptInstance))
                    lists.toRebuild.push_back(object->GetInstanceID());
            }
            else if (!reachable && object->GetClassID() == kGameObjectClassID)
                ErrorStringAt("Marking game object for unloading BUG", kGarbageCollectSharedAssetsFile, __LINE__,
                              object->GetInstanceID());
            else if (!reachable)
                lists.assets.push_back(object->GetInstanceID());
        }
        return lists;
    }

    // What one deletion removed from the registry: the sweep's reloads add objects while it runs, so
    // the counts before and after the whole collection say nothing of what it unloaded.
    template<class Delete>
    int CountDeleted(Delete&& remove)
    {
        // A registry going from 120 to 117 objects gives 3; one that grew meanwhile gives 0, not a
        // negative count.
        const size_t before = RegisteredObjectCount();
        remove();
        const size_t after = RegisteredObjectCount();
        return after < before ? int(before - after) : 0;
    }

    // Answers how many objects it unloaded.
    int Sweep(const SweepLists& lists, int debugUnloadMode)
    {
        int unloaded = 0;
        for (int instanceID : lists.scriptObjects)
        {
            Object* object = FindLoadedObjectByInstanceID(instanceID);
            if (object == nullptr)
                continue;
            PrintUnloading(*object, debugUnloadMode);
            // The runtime may refuse, and the object then stays loaded. Without a runtime nobody
            // is asked.
            if (s_ScriptHeap == nullptr || s_ScriptHeap->PrepareScriptObjectUnload(*object))
                unloaded += CountDeleted([object] { Object::DeleteObjectMemory(object); });
        }
        // Every lost instance is made before any is read: a read resolves its references to other
        // script behaviours, and one made for a reference and made again later would leave the
        // reader holding a released instance.
        std::vector<int> rebuilt;
        for (int instanceID : lists.toRebuild)
        {
            Object* object = Object::IDToObjectOrLoad(instanceID);
            if (object == nullptr)
                continue;
            if (GameObjectOfScriptBehaviour(*object) == nullptr)
            {
                unloaded += CountDeleted([object] { Object::DeleteObjectMemory(object); });
                continue;
            }
            if (s_ScriptHeap != nullptr)
                s_ScriptHeap->RebuildScriptInstance(*object);
            rebuilt.push_back(instanceID);
        }
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            for (int instanceID : rebuilt)
                // A constructor run above may have destroyed another.
                if (Object* object = FindLoadedObjectByInstanceID(instanceID))
                    persistent->ReloadFromDisk(*object);
        for (int instanceID : lists.assets)
        {
            // Looked up and tested again, since the notifications, constructors and reloads above
            // ran after the list was made and the object may be gone by now.
            Object* object = FindLoadedObjectByInstanceID(instanceID);
            if (object == nullptr || IsReachable(*object) || HasDontSave(*object))
                continue;
            PrintUnloading(*object, debugUnloadMode);
            unloaded += CountDeleted([object] { Object::DeleteObjectMemory(object); });
        }
        return unloaded;
    }
}

void SetScriptHeapCollection(ScriptHeapCollection* collection) { s_ScriptHeap = collection; }

void CollectScriptHeap()
{
    if (s_ScriptHeap != nullptr)
        s_ScriptHeap->CollectHeap();
}

// An object that skips tracking gets both marks at once and is not queued, so its own references
// are not followed. Any other becomes reachable only when Mark takes it off the work list; until
// then it is just visited.
void GarbageCollector::Add(Object& object)
{
    if (object.SkipInAssetGarbageTracking())
        SetMark(object, kCollectorVisited | kCollectorReachable);
    else
    {
        SetMark(object, kCollectorVisited);
        m_WorkList.push_back(&object);
    }
}

// Returns the ID it was given, so the transfer remaps nothing and serves only to visit references.
// The visited test ends cycles: when A refers to B and B back to A, A is already visited and is
// not queued again.
int GarbageCollector::GenerateInstanceID(int instanceID, uint32_t)
{
    if (instanceID == 0)
        return instanceID;
    Object* object = FindLoadedObjectByInstanceID(instanceID);
    if (object != nullptr && !HasMark(*object, kCollectorVisited))
        Add(*object);
    return instanceID;
}

// Roots must not be null. They are all marked or queued before the first reference is followed,
// and the work list replaces recursion, so long reference chains do not deepen the call stack.
void GarbageCollector::Mark(const std::vector<Object*>& roots, bool deep)
{
    for (Object* root : roots)
    {
        if (m_DebugUnloadMode > 1)
            PrintObject("Root %s %s\n", *root);
        GameObject* gameObject = dynamic_object_cast<GameObject>(root);
        if (gameObject != nullptr && deep && !gameObject->IsPersistent())
        {
            // Marked without being queued: the components are handled one by one below instead of
            // through the game object's references. A stored game object takes the ordinary path
            // and is followed like any other root.
            SetMark(*gameObject, kCollectorVisited | kCollectorReachable);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentPtrAtIndex(i);
                if (component == nullptr || HasMark(*component, kCollectorVisited))
                    continue;
                // The hierarchy's other members are roots of their own.
                if (component->GetClassID() == kTransformClassID)
                    SetMark(*component, kCollectorVisited | kCollectorReachable);
                else
                    Add(*component);
            }
        }
        else if (!HasMark(*root, kCollectorVisited))
            Add(*root);
    }

    PPtrRemapTransfer transfer(*this, false, kCollectorTransferOptions);
    while (!m_WorkList.empty())
    {
        Object* object = m_WorkList.back();
        // Removed before the transfer, which pushes newly found objects onto the same end; popping
        // afterwards would drop one of those.
        m_WorkList.pop_back();
        if (m_DebugUnloadMode > 1)
            PrintObject("Dependency %s %s\n", *object);
        object->VirtualRedirectTransfer(transfer);
        SetMark(*object, kCollectorVisited | kCollectorReachable);
    }
}

void GarbageCollectSharedAssets()
{
    const auto start = std::chrono::steady_clock::now();
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Mode 0 prints only the closing line, mode 1 adds the statistics, and higher modes also name
    // single objects.
    const int debugUnloadMode = settings != nullptr ? settings->debugUnloadMode : 0;

    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(kObjectClassID, &objects, false);
    std::vector<Object*> wrapped, gameObjects, roots;
    for (Object* object : objects)
    {
        // A visited mark left from an earlier run would keep the object from being queued, and
        // what it refers to would then be missed.
        object->SetCollectorMarks(0);
        if (object->GetCachedScriptingObject() != 0)
            wrapped.push_back(object);
        if (object->GetClassID() == kGameObjectClassID)
        {
            // Each game object is remembered for the sweep, but only scene ones and those with
            // DontSave are roots. A stored one survives only if something reaches it.
            gameObjects.push_back(object);
            if (!object->IsPersistent() || HasDontSave(*object))
                roots.push_back(object);
        }
        else if (object->GetClassID() == kAssetBundleClassID || HasDontSave(*object))
            roots.push_back(object);
    }
    // A manager that is already a root through DontSave does no harm here, as Mark skips visited
    // objects.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        if (Object* manager = GetManagerPtrFromContext(slot))
            roots.push_back(manager);

    GarbageCollector collector(debugUnloadMode);
    collector.Mark(roots, true);

    // What only a managed variable holds survives the script heap's collection; what nothing holds
    // loses its wrapper.
    if (s_ScriptHeap != nullptr && !wrapped.empty())
    {
        // A script behaviour reached natively keeps its strong wrapper, so the heap collection
        // cannot take its instance. No reference is followed until the final Mark, so the test
        // answers alike in both loops and each wrapper made weak is also passed to
        // MakeWrapperStrong.
        const auto keptScriptBehaviour = [](Object& object) {
            return object.IsScriptBehaviour() && IsReachable(object);
        };
        for (Object* object : wrapped)
            if (!keptScriptBehaviour(*object))
                s_ScriptHeap->MakeWrapperWeak(*object);
        // Has to come after every wrapper is weak: one still held strongly could keep others alive
        // through its managed references.
        s_ScriptHeap->CollectHeap();
        for (Object* object : wrapped)
        {
            if (keptScriptBehaviour(*object))
                continue;
            if (s_ScriptHeap->MakeWrapperStrong(*object))
            {
                if (debugUnloadMode > 1)
                    PrintConsole("Mono references %s (%s)", object->GetName().c_str(),
                                 Object::ClassName(*object).c_str());
                // Tested before the object is queued below, while reachable still means reached
                // from the native roots.
                if (debugUnloadMode >= 1 && !IsReachable(*object))
                    SetMark(*object, kCollectorKeptByScriptsOnly);
                if (!HasMark(*object, kCollectorVisited))
                    collector.Add(*object);
            }
            // Only noted here, because the second marking may still reach the behaviour;
            // SortUnreachable decides between unloading and rebuilding.
            if (object->IsScriptBehaviour() && !s_ScriptHeap->HasScriptInstance(*object))
                SetMark(*object, kCollectorLostScriptInstance);
        }
        // Has no roots of its own and works off what the loop above queued, so objects that
        // surviving wrappers refer to natively are kept as well.
        collector.Mark({}, false);
    }

    // Held over the whole sweep; each path from here has to reach the unlock below.
    Object::LockObjectCreation();
    int unloaded = 0;
    // Freed before the sorting, which lists the loaded objects afresh and so does not see the
    // components freed along with their game objects.
    for (Object* gameObject : gameObjects)
        if (!IsReachable(*gameObject))
            unloaded += CountDeleted([gameObject] { DeleteGameObjectMemory(static_cast<GameObject&>(*gameObject)); });
    unloaded += Sweep(SortUnreachable(), debugUnloadMode);
    if (debugUnloadMode > 0)
        PrintStatistics();
    // Read before the unlock, so that the count belongs to the end of this sweep.
    const size_t objectCountAfter = RegisteredObjectCount();
    Object::UnlockObjectCreation();
    // The persistent manager's lock comes before the registry's (opening a file reserves room in the
    // registry), so its files close once the registry is released.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->UnloadUnusedStreams();
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d. Operation took %f ms.\n",
                 unloaded, int(objectCountAfter), ElapsedSecondsSince(start) * 1000.0f);
}
