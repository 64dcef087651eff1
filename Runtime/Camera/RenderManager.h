#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/CameraUtil.h"
#include <map>
#include <vector>

class Camera;

// What draws itself when the render loops reach its queue, for the current camera.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable() = 0;
};

// What a script draws after each camera's scene, its "OnRenderObject".
class RenderObjectCallback
{
public:
    virtual ~RenderObjectCallback() = default;
    virtual void RenderObject() = 0;
};

// Knows every enabled camera and renders them once a frame, off-screen ones first, each list by
// depth (equal depths in the order added). Cameras are held by instance ID; changes asked for while
// the lists are walked (from camera callbacks) take effect after the walk. Main thread only.
class RenderManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(RenderManager, GlobalGameManager, kRenderManagerClassID)
public:
    typedef std::multimap<int, Renderable*> Renderables;

    RenderManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    void RenderOffscreenCameras();
    void RenderCameras();

    void SetWindowRect(const Rectf& rect);
    // Origin (0, 0), the window's size.
    Rectf GetWindowRect() const { return Rectf(0, 0, m_WindowRect.width, m_WindowRect.height); }
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }

    void AddCameraRenderable(int queue, Renderable& renderable);
    void RemoveCameraRenderable(Renderable& renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    // Called in the order added. A callback may add or remove callbacks, itself included, while they
    // are called: one removed is not called, one added is called from the next walk on. A walk asked
    // for from inside one (a script rendering a camera) calls nothing, so a script never re-enters.
    void AddRenderObjectCallback(RenderObjectCallback& callback);
    void RemoveRenderObjectCallback(RenderObjectCallback& callback);
    void InvokeOnRenderObjectCallbacks();

    // The on-screen and off-screen cameras, by instance ID, in render order.
    const std::vector<int>& GetOnscreenCameras() const { return m_Cameras; }
    const std::vector<int>& GetOffscreenCameras() const { return m_OffscreenCameras; }

protected:
    ~RenderManager() override {}

private:
    void RenderList(std::vector<int>& list, bool onscreen);
    void ApplyPendingChanges();

    int m_CurrentCamera = 0;
    std::vector<int> m_Cameras;
    std::vector<int> m_OffscreenCameras;
    std::vector<int> m_CamerasToAdd;
    std::vector<int> m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect { 0, 0, 128, 128 };
    RectInt m_CurrentViewport { 0, 0, 128, 128 };
    Renderables m_Renderables;
    // Removed ones are left null during a walk and dropped after it.
    std::vector<RenderObjectCallback*> m_RenderObjectCallbacks;
    bool m_InvokingRenderObjects = false;
};

RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();

// Loads the object's matrix into the device with its transform-type bits.
void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType);
// The current quality level's soft-vegetation flag as bit 0.
int GetRenderOptions();
