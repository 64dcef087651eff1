#pragma once
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Records the rendering messages its game object hears ("visible", "invisible", "willrender",
// "precull", "prerender", "postrender"), each prefixed with the game object's name, and runs an
// action on the first of a chosen message.
class RenderMessageRecorder : public Behaviour
{
    REGISTER_DERIVED_CLASS(RenderMessageRecorder, Behaviour, kFirstTestClassID)
public:
    RenderMessageRecorder(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
    static void InitializeClass();
    int GetSupportedMessages() override { return kSupportsWillRenderObject; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void Heard(const char* what);

    static std::vector<std::string>& Log();
    std::string actionOn;
    std::function<void()> action;

protected:
    ~RenderMessageRecorder() override {}
};

// The render manager, a level's scene and render settings and the time manager in their slots;
// game objects made here are destroyed after the test. No graphics device.
class CameraTestScene : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& MakeGameObject(const std::string& name, std::initializer_list<const char*> components,
                               const Vector3f& position = Vector3f(0, 0, 0));
    Camera& MakeCamera(const std::string& name, const Vector3f& position = Vector3f(0, 0, 0));
    // A renderer with a box of half size extent around its game object.
    class TestRenderer& MakeRenderer(const std::string& name, const Vector3f& position, int layer = 0,
                                     float extent = 0.5F);
    void Destroy(GameObject& gameObject);

    RenderManager* m_RenderManager = nullptr;
    Scene* m_Scene = nullptr;
    RenderSettings* m_Settings = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<int> m_GameObjects;
};

// A renderer whose local bounds are set by the test and which counts its draws.
class TestRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(TestRenderer, Renderer, kFirstTestClassID + 1)
public:
    TestRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode) : Renderer(kRendererMesh, memoryLabel, mode) {}
    void Render(int, const ChannelAssigns&) override { ++draws; }
    void UpdateLocalAABB() override { m_TransformInfo.localAABB = bounds; }
    void SetBounds(const AABB& box)
    {
        bounds = box;
        SetBoundsDirty();
    }

    AABB bounds;
    int draws = 0;

protected:
    ~TestRenderer() override {}
};
