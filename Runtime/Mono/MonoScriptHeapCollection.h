#pragma once
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

// The unused-asset collection's view of the script runtime: wrapper handles that turn weak for one
// full collection of the managed heap, and the script behaviours' instances. The script behaviour
// class installs it.
class MonoScriptHeapCollection : public ScriptHeapCollection
{
public:
    void MakeWrapperWeak(Object& object) override;
    void CollectHeap() override;
    bool MakeWrapperStrong(Object& object) override;
    bool HasScriptInstance(Object& scriptBehaviour) override;
    void RebuildScriptInstance(Object& scriptBehaviour) override;
    bool PrepareScriptObjectUnload(Object& scriptBehaviour) override;
};
