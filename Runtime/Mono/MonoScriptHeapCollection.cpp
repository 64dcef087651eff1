/*
 * Turns managed handles weak for one full collection of the Mono heap and strong again afterwards,
 * so wrappers that managed code no longer reaches can be freed. The result of turning a wrapper
 * strong again tells whether it survived. The questions about script instances are passed on to
 * MonoBehaviour.
 */
#include "Runtime/Mono/MonoScriptHeapCollection.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoRuntime.h"
#include <mono/metadata/mono-gc.h>

void MonoScriptHeapCollection::MakeWrapperWeak(Object& object)
{
    // A weak handle lets the collector move the instance.
    if (object.IsScriptBehaviour())
        static_cast<MonoBehaviour&>(object).PinInstance(false);
    MakeManagedWrapperWeak(object);
}

// A player without a started runtime has no managed heap to collect.
void MonoScriptHeapCollection::CollectHeap()
{
    if (GetScriptingRootDomain() != nullptr)
        mono_gc_collect(mono_gc_max_generation());
}

bool MonoScriptHeapCollection::MakeWrapperStrong(Object& object)
{
    const bool survived = MakeManagedWrapperStrong(object);
    // Only an instance that survived is pinned again, undoing the unpinning in MakeWrapperWeak.
    if (survived && object.IsScriptBehaviour())
        static_cast<MonoBehaviour&>(object).PinInstance(true);
    return survived;
}

bool MonoScriptHeapCollection::HasScriptInstance(Object& scriptBehaviour)
{
    // The cast is unchecked: the object must be a script behaviour, here and in the two methods
    // below.
    return static_cast<MonoBehaviour&>(scriptBehaviour).GetInstance() != nullptr;
}

void MonoScriptHeapCollection::RebuildScriptInstance(Object& scriptBehaviour)
{
    static_cast<MonoBehaviour&>(scriptBehaviour).RebuildMonoInstance(nullptr);
}

bool MonoScriptHeapCollection::PrepareScriptObjectUnload(Object& scriptBehaviour)
{
    return static_cast<MonoBehaviour&>(scriptBehaviour).CallDisableForUnload();
}
