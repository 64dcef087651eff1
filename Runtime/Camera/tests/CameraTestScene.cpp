/*
 * Supplies the fixture for camera tests without a graphics device: it puts fresh managers in their
 * slots, builds game objects and records the rendering messages they hear. Message handlers
 * registered per class forward to RenderMessageRecorder::Heard, which appends to one log shared by
 * all recorders. SetUp empties that log, and TearDown destroys the objects before the managers
 * they were used with.
 */
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"

IMPLEMENT_CLASS(RenderMessageRecorder)
IMPLEMENT_CLASS(TestRenderer)

namespace
{
    // The message name is a template argument, so each instantiation is a plain function with the
    // handler's signature and needs no extra data. String literals cannot be template arguments,
    // hence the named arrays below.
    template<const char* Name>
    void Record(Object* receiver, int, MessageData&)
    {
        // The cast holds because these handlers are registered only for the recorder's own class
        // ID.
        static_cast<RenderMessageRecorder*>(receiver)->Heard(Name);
    }
    constexpr char kVisible[] = "visible";
    constexpr char kInvisible[] = "invisible";
    constexpr char kWillRender[] = "willrender";
    constexpr char kPreCullName[] = "precull";
    constexpr char kPreRenderName[] = "prerender";
    constexpr char kPostRenderName[] = "postrender";

    void RegisterTestClasses()
    {
        RegisterClassCallbacks<RenderMessageRecorder>();
        RegisterClassCallbacks<TestRenderer>();
    }
    // Constructed during static initialization, which hands over the registration function before
    // main runs.
    const TestClassRegistration s_Classes(&RegisterTestClasses);
}

void RenderMessageRecorder::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kBecameVisible, &Record<kVisible>);
    GameObject::RegisterMessageHandler(kClassID, kBecameInvisible, &Record<kInvisible>);
    GameObject::RegisterMessageHandler(kClassID, kOnWillRenderObject, &Record<kWillRender>);
    GameObject::RegisterMessageHandler(kClassID, kPreCull, &Record<kPreCullName>);
    GameObject::RegisterMessageHandler(kClassID, kPreRender, &Record<kPreRenderName>);
    GameObject::RegisterMessageHandler(kClassID, kPostRender, &Record<kPostRenderName>);
}

std::vector<std::string>& RenderMessageRecorder::Log()
{
    static std::vector<std::string> log;
    return log;
}

void RenderMessageRecorder::Heard(const char* what)
{
    // Produces entries such as "camera:precull". The entry is written before the action runs, so
    // messages caused by the action come after it in the log.
    Log().push_back(GetGameObject().GetName() + ":" + what);
    if (action && actionOn == what)
    {
        // Emptying the member before the call makes the action run once, even if it triggers the
        // same message again. The local copy also stays alive if the action replaces the member or
        // destroys this recorder.
        std::function<void()> once;
        once.swap(action);
        once();
    }
}

void CameraTestScene::SetUp()
{
    RenderMessageRecorder::Log().clear();
    // A time manager that already exists is kept. m_Time then stays null, which tells TearDown
    // that there is none of its own to destroy.
    if (GetManagerPtrFromContext(ManagerContext::kTimeManager) == nullptr)
    {
        m_Time = ProduceTyped<TimeManager>();
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);
    }
    m_RenderManager = ProduceTyped<RenderManager>();
    SetManagerInContext(ManagerContext::kRenderManager, m_RenderManager);
    m_RenderManager->SetWindowRect(Rectf(0, 0, 480, 320));
    m_Scene = ProduceTyped<Scene>();
    SetManagerInContext(ManagerContext::kScene, m_Scene);
    m_Settings = ProduceTyped<RenderSettings>();
    m_Settings->Reset();
    SetManagerInContext(ManagerContext::kRenderSettings, m_Settings);
    // As a loaded level's settings do, so no fog of an earlier test's settings stays published.
    m_Settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
}

void CameraTestScene::TearDown()
{
    // Instance IDs are stored instead of pointers, so an object the test has already destroyed
    // resolves to null and is skipped.
    for (int id : m_GameObjects)
        if (GameObject* gameObject = PPtr<GameObject>(id))
            DestroyObjectImmediately(gameObject);
    m_GameObjects.clear();
    // Runs after the objects are gone and while the scene and render manager still exist.
    Renderer::UpdateAllRenderers();
    Object::DestroyAndUnregister(m_Settings);
    Object::DestroyAndUnregister(m_Scene);
    Object::DestroyAndUnregister(m_RenderManager);
    if (m_Time != nullptr)
        Object::DestroyAndUnregister(m_Time);
}

GameObject& CameraTestScene::MakeGameObject(const std::string& name, std::initializer_list<const char*> components,
                                            const Vector3f& position)
{
    // The Transform comes first, so the position is already set when the other components are
    // added.
    GameObject& gameObject = CreateGameObject(name, { "Transform" });
    gameObject.QueryComponent<Transform>()->SetPosition(position);
    for (const char* component : components)
        AddComponentByName(gameObject, component);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

Camera& CameraTestScene::MakeCamera(const std::string& name, const Vector3f& position)
{
    return *MakeGameObject(name, { "Camera" }, position).QueryComponent<Camera>();
}

TestRenderer& CameraTestScene::MakeRenderer(const std::string& name, const Vector3f& position, int layer, float extent)
{
    // The recorder sits on the same game object as the renderer, so it hears that renderer's
    // visibility messages.
    GameObject& gameObject = MakeGameObject(name, { "TestRenderer", "RenderMessageRecorder" }, position);
    gameObject.SetLayer(layer);
    TestRenderer& renderer = *gameObject.QueryComponent<TestRenderer>();
    renderer.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(extent, extent, extent)));
    return renderer;
}

void CameraTestScene::Destroy(GameObject& gameObject) { DestroyObjectImmediately(&gameObject); }
