/*
 * Gives the object-model tests components whose reactions to messages can be read back from a log.
 * s_Classes hands RegisterTestComponents to the test startup, and each InitializeClass ties free
 * functions to message identifiers for its class. When a message arrives, the function casts the
 * receiver back to its component and acts on it, in most cases by appending a line to the vector
 * behind Events(). That vector is shared by all the components, so the order of its lines is the
 * order in which things happened.
 */
#include "Runtime/BaseClasses/tests/TestComponents.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"

IMPLEMENT_CLASS(RecordingComponent)
IMPLEMENT_CLASS(InheritingComponent)
IMPLEMENT_CLASS(OverridingComponent)
IMPLEMENT_CLASS(CatchAllComponent)
IMPLEMENT_CLASS(MismatchComponent)
IMPLEMENT_CLASS(MismatchChild)
IMPLEMENT_CLASS(SpawningComponent)

int RecordingComponent::s_InitializeCount = 0;

std::vector<std::string>& Events()
{
    // Built on the first call, so it is ready however early a component records something. It
    // lives as long as the process: lines from one test stay until a caller clears them.
    static std::vector<std::string> events;
    return events;
}

namespace
{
    // The cast is unchecked, so only handlers registered for RecordingComponent or a class derived
    // from it may use this.
    RecordingComponent& Recorder(Object* receiver) { return *static_cast<RecordingComponent*>(receiver); }

    void OnDidAdd(Object* receiver, int, MessageData& data)
    {
        Component* added = static_cast<Component*>(data.pointerValue);
        // Null for a component of another class, which is then logged by its class name because it
        // has no label to show.
        RecordingComponent* recorded = dynamic_object_cast<RecordingComponent>(added);
        Recorder(receiver).Record("added " + (recorded ? recorded->label : Object::ClassName(*added)));
    }
    void OnLayers(Object* receiver, int, MessageData&) { Recorder(receiver).Record("layers"); }
    void OnLayersOverride(Object* receiver, int, MessageData&) { Recorder(receiver).Record("layers override"); }
    void OnTransform(Object* receiver, int, MessageData& data)
    {
        Recorder(receiver).Record("transform " + std::to_string(data.intValue));
    }
    void CatchAll(Object* receiver, int messageIndex, MessageData&)
    {
        Events().push_back(static_cast<CatchAllComponent*>(receiver)->label + ":any " +
                           GetMessageHandler().GetMessageName(messageIndex));
    }
    bool CatchAllWillHandle(Object* receiver, int, MessageData&)
    {
        return static_cast<CatchAllComponent*>(receiver)->willHandle;
    }
    // Logs instead of failing, so a test can tell from the log whether the call got through.
    void Unreachable(Object*, int, MessageData&) { Events().push_back("mismatch handler called"); }
    void Spawn(Object* receiver, int, MessageData&)
    {
        SpawningComponent& spawner = *static_cast<SpawningComponent*>(receiver);
        if (spawner.spawned)
            return;
        // Set before the new component is added, so a layer change that arrives during the add, or
        // later, does not spawn a second one.
        spawner.spawned = true;
        RecordingComponent* spawned = ProduceTyped<RecordingComponent>();
        // Labelled before it is added, so that lines it records while being added already carry
        // the label.
        spawned->label = "spawned";
        spawner.GetGameObject().AddComponentInternal(spawned);
    }
}

void RecordingComponent::InitializeClass()
{
    ++s_InitializeCount;
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &OnDidAdd, kMessageComponent);
    GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &OnLayers);
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnTransform, kMessageInt);
}

void OverridingComponent::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &OnLayersOverride);
}

void CatchAllComponent::InitializeClass()
{
    GameObject::RegisterAllMessagesHandler(kClassID, &CatchAll, &CatchAllWillHandle);
}

void MismatchComponent::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &Unreachable, kMessageInt);
}

void SpawningComponent::InitializeClass() { GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &Spawn); }

namespace
{
    void RegisterTestComponents()
    {
        RegisterClassCallbacks<RecordingComponent>();
        RegisterClassCallbacks<InheritingComponent>();
        RegisterClassCallbacks<OverridingComponent>();
        RegisterClassCallbacks<CatchAllComponent>();
        RegisterClassCallbacks<MismatchComponent>();
        RegisterClassCallbacks<MismatchChild>();
        RegisterClassCallbacks<SpawningComponent>();
    }

    const TestClassRegistration s_Classes(&RegisterTestComponents);
}
