#pragma once
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include <cstdint>
#include <vector>

class Object;

// The marks of one collection, in each object's collector marks. They mean something only during a
// run; each run clears them first.
enum GarbageCollectorMark : uint8_t
{
    kCollectorVisited = 0x1, // queued or processed; never queued twice
    kCollectorReachable = 0x2,
    kCollectorLostScriptInstance =
        0x4, // a script behaviour whose instance did not survive the script heap's collection
    kCollectorKeptByScriptsOnly = 0x8, // a stored object that only a managed reference kept; statistics only
};

// What only the script runtime can do for a collection. The runtime installs one with
// SetScriptHeapCollection; without it no object has a managed wrapper, and the collection follows the
// native references alone.
class ScriptHeapCollection
{
public:
    virtual ~ScriptHeapCollection() {}
    // Lets the runtime's collector free the object's wrapper when no managed reference holds it.
    virtual void MakeWrapperWeak(Object& object) = 0;
    // A full collection of the managed heap.
    virtual void CollectHeap() = 0;
    // Holds the wrapper strongly again: true when it survived the collection; else the object loses
    // its wrapper.
    virtual bool MakeWrapperStrong(Object& object) = 0;
    virtual bool HasScriptInstance(Object& scriptBehaviour) = 0;
    // A new instance for a script behaviour on a game object whose instance did not survive.
    virtual void RebuildScriptInstance(Object& scriptBehaviour) = 0;
    // Before a script object without a game object is unloaded: sends its disable notifications and
    // answers whether it may go.
    virtual bool PrepareScriptObjectUnload(Object& scriptBehaviour) = 0;
};
void SetScriptHeapCollection(ScriptHeapCollection* collection);
// A full collection of the managed heap; nothing without a script runtime.
void CollectScriptHeap();

// The mark phase: the functor the reference-remapping transfer calls for every reference it visits.
// Only loaded objects are followed; nothing is read from disk while marking.
class GarbageCollector : public GenerateIDFunctor
{
public:
    explicit GarbageCollector(int debugUnloadMode) : m_DebugUnloadMode(debugUnloadMode) {}

    int GenerateInstanceID(int instanceID, uint32_t metaFlags) override;

    // Marks the roots, then everything they reach. With deep set, a scene game object's components
    // are marked with it (its transform without following its references).
    void Mark(const std::vector<Object*>& roots, bool deep);
    // Queues an object that is not marked visited yet.
    void Add(Object& object);

private:
    std::vector<Object*> m_WorkList;
    int m_DebugUnloadMode;
};

// Frees every engine object that nothing in the running game reaches any more: not from a scene
// object, a manager, a bundle, an object not to be saved, nor a managed variable. Stored objects come
// back from their files when referenced again. Main thread only; not while the loading thread reads.
void GarbageCollectSharedAssets();
