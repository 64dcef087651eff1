#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "math/AABB.h"
#include "math/Matrix4x4.h"

class Material;

// Projects its material onto the renderers in its frustum, as a slide projector would: blob
// shadows, decals. While enabled it is a camera renderable at its material's queue (2501 for none
// or the geometry queue, so it draws over the opaque scene), and for each camera that renders that
// queue it draws every renderer it reaches again with its material, with "_Projector",
// "_ProjectorDistance" and "_ProjectorClip" mapping the renderer's space into its own. Main thread.
class Projector : public Behaviour, public Renderable
{
    REGISTER_DERIVED_CLASS(Projector, Behaviour, kProjectorClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Projector(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
    static void InitializeClass();

    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void RenderRenderable() override;

    // Perspective: near at least 0.01, far at least near + 0.01; orthographic: as stored.
    void GetClipPlanes(float& nearPlane, float& farPlane) const;
    Matrix4x4f GetProjectionMatrix() const;
    // Whether the frustum gives finite matrices: an aspect of 0, or an orthographic far at or before
    // near, would divide by zero.
    bool HasFiniteFrustum() const;
    // The queue the projector is listed at, from its material now.
    int CalculateRenderQueue() const;

    float GetNear() const { return m_NearClipPlane; }
    void SetNear(float value) { m_NearClipPlane = value; }
    float GetFar() const { return m_FarClipPlane; }
    void SetFar(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers = layers; }
    Material* GetMaterial() const;
    void SetMaterial(PPtr<Material> material) { m_Material = material; }

protected:
    ~Projector() override;

private:
    static bool DrawNode(void* userData, const struct SceneNode& node, const AABB& bounds);

    float m_NearClipPlane = 0.1F;
    float m_FarClipPlane = 100.0F;
    float m_FieldOfView = 60.0F;
    float m_AspectRatio = 1.0F;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0F;
    PPtr<Material> m_Material;
    uint32_t m_IgnoreLayers = 0;
    bool m_Listed = false;
};
