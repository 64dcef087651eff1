#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"

class Camera;
class Material;

// A camera's own skybox material, drawn instead of the render settings' one.
class Skybox : public Behaviour
{
    REGISTER_DERIVED_CLASS(Skybox, Behaviour, kSkyboxClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Skybox(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

    // Draws the material around the camera, whose view is on the device; the matrices are restored.
    static void RenderSkybox(Material* material, const Camera& camera);

protected:
    ~Skybox() override {}

private:
    PPtr<Material> m_CustomSkybox;
};
