/*
 * Keeps the cameras in two depth-ordered lists of instance IDs and walks a list to cull and render
 * each one. While a walk runs, adding or removing a camera only queues its ID, and the queues are
 * applied once the walk ends. It also keeps the renderables that the render loops call by queue,
 * and the callbacks for rendered objects, which have a similar guard against changes during their
 * own walk.
 */
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include <algorithm>

IMPLEMENT_CLASS(RenderManager)

RenderManager& GetRenderManager()
{
    return static_cast<RenderManager&>(GetManagerFromContext(ManagerContext::kRenderManager));
}

RenderManager* GetRenderManagerPtr()
{
    return static_cast<RenderManager*>(GetManagerPtrFromContext(ManagerContext::kRenderManager));
}

namespace
{
    void Erase(std::vector<int>& list, int id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

    // Inserts before the first camera of greater depth, so equal depths keep the order added: a
    // new depth 1 in 0, 1, 2 lands just before the 2. IDs that no longer resolve are stepped over.
    void InsertByDepth(std::vector<int>& list, Camera& camera)
    {
        auto position = std::find_if(list.begin(), list.end(), [&camera](int id) {
            Camera* other = PPtr<Camera>(id);
            return other != nullptr && other->GetDepth() > camera.GetDepth();
        });
        list.insert(position, camera.GetInstanceID());
    }
}

RenderManager::RenderManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

void RenderManager::AddCamera(Camera& camera)
{
    const int id = camera.GetInstanceID();
    if (m_InsideRenderOrCull)
    {
        // Adding cancels a waiting removal, and RemoveCamera cancels a waiting addition, so the
        // last request wins. An ID queued twice still ends up in the list once, because the direct
        // path below erases before it inserts.
        Erase(m_CamerasToRemove, id);
        m_CamerasToAdd.push_back(id);
        return;
    }
    Erase(m_CamerasToAdd, id);
    Erase(m_CamerasToRemove, id);
    // Erased from both lists, since the target texture may have changed since the last call.
    // Adding a camera again is thus also how it moves to another list or depth.
    Erase(m_Cameras, id);
    Erase(m_OffscreenCameras, id);
    InsertByDepth(camera.GetTargetTexture() != nullptr ? m_OffscreenCameras : m_Cameras, camera);
}

void RenderManager::RemoveCamera(Camera& camera)
{
    const int id = camera.GetInstanceID();
    Erase(m_CamerasToAdd, id);
    Erase(m_CamerasToRemove, id);
    if (m_InsideRenderOrCull)
        m_CamerasToRemove.push_back(id);
    else
    {
        Erase(m_Cameras, id);
        Erase(m_OffscreenCameras, id);
    }
    // A removed camera should not stay current: the first on-screen one takes over, or 0 for none.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras.front();
}

Camera* RenderManager::GetCurrentCamera() const { return PPtr<Camera>(m_CurrentCamera); }

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void RenderManager::ApplyPendingChanges()
{
    // The queues are swapped out first because AddCamera and RemoveCamera erase from them, which
    // would break a loop over the members. m_InsideRenderOrCull must be false by now, or both
    // calls would merely queue the IDs again.
    std::vector<int> remove, add;
    remove.swap(m_CamerasToRemove);
    add.swap(m_CamerasToAdd);
    for (int id : remove)
        if (Camera* camera = PPtr<Camera>(id))
            RemoveCamera(*camera);
        else
        {
            // The camera is already destroyed, so there is no object to pass to RemoveCamera and
            // its ID is erased directly.
            Erase(m_Cameras, id);
            Erase(m_OffscreenCameras, id);
        }
    for (int id : add)
        if (Camera* camera = PPtr<Camera>(id))
            AddCamera(*camera);
}

void RenderManager::RenderList(std::vector<int>& list, bool onscreen)
{
    m_InsideRenderOrCull = true;
    const RectInt viewport = m_CurrentViewport;
    // The list does not change during the walk (changes wait), but a callback may destroy any camera:
    // each is resolved by instance ID when its turn comes.
    for (size_t i = 0; i < list.size(); ++i)
    {
        const int id = list[i];
        Scene* scene = GetScenePtr();
        if (onscreen && scene != nullptr)
            scene->BeginCameraRender();
        if (onscreen && Camera::GetAnimationBoundsCulling() != nullptr)
            Camera::GetAnimationBoundsCulling()->beginCameraPass();
        // Set before the camera is resolved, so code called from Cull or Render sees it as
        // current; it stays set after the walk.
        m_CurrentCamera = id;
        Camera* camera = PPtr<Camera>(id);
        if (camera != nullptr && camera->GetEnabled() && camera->IsActive())
        {
            camera->Cull();
            // Culling may run callbacks that destroy or disable the camera, so the pointer is
            // fetched and checked anew.
            camera = PPtr<Camera>(id);
            if (camera != nullptr && camera->GetEnabled() && camera->IsActive())
                camera->Render(Camera::kRenderFlagSetRenderTarget);
        }
        if (onscreen && (scene = GetScenePtr()) != nullptr)
            scene->ProcessPendingRemovals();
    }
    // Off-screen cameras leave the viewport as they found it; after an on-screen walk the last one
    // set remains.
    if (!onscreen)
        m_CurrentViewport = viewport;
    m_InsideRenderOrCull = false;
    ApplyPendingChanges();
}

void RenderManager::RenderOffscreenCameras() { RenderList(m_OffscreenCameras, false); }

void RenderManager::RenderCameras()
{
    RenderList(m_Cameras, true);
    // Cleared after the whole on-screen walk rather than per camera, so that each camera in it
    // still finds them.
    if (Scene* scene = GetScenePtr())
        scene->ClearIntermediateRenderers();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    // Stored before the loop, so a camera that asks for the window size while resetting its aspect
    // gets the new one.
    m_WindowRect = rect;
    for (int id : m_Cameras)
        if (Camera* camera = PPtr<Camera>(id); camera != nullptr && camera->IsImplicitAspect())
            camera->ResetAspect();
}

void RenderManager::AddCameraRenderable(int queue, Renderable& renderable)
{
    // Goes after the entries already at this queue, so those run in the order added. The pointer
    // is not owned: a renderable must be removed before it is destroyed.
    m_Renderables.insert(m_Renderables.upper_bound(queue), { queue, &renderable });
}

void RenderManager::RemoveCameraRenderable(Renderable& renderable)
{
    // Drops each entry of the renderable, as it may be registered at several queues.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == &renderable ? m_Renderables.erase(it) : std::next(it);
}

void RenderManager::AddRenderObjectCallback(RenderObjectCallback& callback)
{
    m_RenderObjectCallbacks.push_back(&callback);
}

void RenderManager::RemoveRenderObjectCallback(RenderObjectCallback& callback)
{
    auto found = std::find(m_RenderObjectCallbacks.begin(), m_RenderObjectCallbacks.end(), &callback);
    if (found == m_RenderObjectCallbacks.end())
        return;
    // Erasing during a walk would shift the rest: if the first of A, B and C removed itself, B
    // would move to index 0 and the walk would go on with C.
    if (m_InvokingRenderObjects)
        *found = nullptr;
    else
        m_RenderObjectCallbacks.erase(found);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (m_InvokingRenderObjects || m_RenderObjectCallbacks.empty())
        return;
    m_InvokingRenderObjects = true;
    // Read by index: a callback may add others, which moves the storage.
    const size_t count = m_RenderObjectCallbacks.size();
    for (size_t i = 0; i < count; ++i)
        if (RenderObjectCallback* callback = m_RenderObjectCallbacks[i])
            callback->RenderObject();
    m_InvokingRenderObjects = false;
    std::erase(m_RenderObjectCallbacks, nullptr);
}

void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix.GetPtr(), uint32_t(transformType));
}

int GetRenderOptions()
{
    // Passes are matched against this bit, so one that requires it is left out when the flag is
    // off or there are no quality settings.
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation ? 1 : 0;
}
