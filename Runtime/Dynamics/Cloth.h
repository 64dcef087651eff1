#pragma once
#include "Platform/PhysicsKit/Cloth.h"
#include "Runtime/GameCode/Behaviour.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include <vector>

class Mesh;
namespace physicskit
{
    class Scene;
}

// The base of the cloth components: a mesh welded into a kit cloth, the buffers the kit writes each
// step, the attribute arrays the renderer draws with, and the settings both kinds share.
class Cloth : public Behaviour
{
    REGISTER_DERIVED_CLASS(Cloth, Behaviour, kClothClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Cloth(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void FixedUpdate() override { UpdateAcceleration(); }
    void SetEnabled(bool enabled) override;

    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    float GetThickness() const { return m_Thickness; }
    void SetThickness(float value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetSelfCollision(bool value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& value);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& value);

    // Each true asks for a pause of the simulation, each false takes one back.
    void SetSuspended(bool suspend);
    bool IsSuspended() const { return m_IsSuspended; }
    bool NeedsWakeUp() const { return m_NeedsWakeUp; }
    physicskit::Cloth* GetKitCloth() const { return m_Cloth; }

    // Brings the render arrays up to date with the kit's last result.
    virtual void ProcessMeshForRenderer();
    virtual void SuspendSimulation();
    virtual void ResumeSimulation();
    virtual void Create() = 0;
    virtual void Cleanup();
    // After its cloth scene's step, on that scene's job: hands the result to what draws it.
    virtual void WriteBackToSkin() {}

    // The simulation arrays at their whole length (room for torn vertices included).
    const std::vector<Vector3f>& GetVertices() const { return m_Vertices; }
    const std::vector<Vector3f>& GetNormals() const { return m_Normals; }
    // What the renderer draws: positions, normals and triangles of the render vertices.
    const Vector3f* GetRenderVertices() const
    {
        return m_VertexMap.empty() ? m_Vertices.data() : m_RenderVertices.data();
    }
    const Vector3f* GetRenderNormals() const { return m_VertexMap.empty() ? m_Normals.data() : m_RenderNormals.data(); }
    const uint16_t* GetRenderIndices() const { return m_VertexMap.empty() ? m_Indices.data() : m_RenderIndices.data(); }
    uint32_t GetNumVerticesForRendering() const { return m_NumVerticesForRendering; }
    uint32_t GetNumIndicesForRendering() const { return m_NumIndicesForRendering; }
    const std::vector<float>& GetUVs() const { return m_UVs; }
    const std::vector<float>& GetUV2s() const { return m_UV2s; }
    const std::vector<ColorRGBA32>& GetColors() const { return m_Colors; }
    const std::vector<float>& GetTangents() const { return m_Tangents; }
    const std::vector<uint16_t>& GetVertexMap() const { return m_VertexMap; }
    uint32_t m_NumVerticesFromPhysics;

protected:
    ~Cloth() override;
    // The settings' checks: out of range (NaN included) logs the message and gives the nearest bound.
    static float UnitRange(float value);
    static float NotNegative(float value);
    static float Positive(float value);
    // Takes the mesh's welded vertices into the arrays; false when there is nothing to simulate.
    bool SetupMeshData(bool worldSpace, bool keepVertexMap, uint32_t vertexMultiplier);
    void FillClothDesc(physicskit::ClothDesc& desc);
    void UpdateAcceleration();
    void SetKitFlag(uint32_t flag, bool on);
    void MarkWakeUp() { m_NeedsWakeUp = true; }
    // Keeps a setting's new value, asking for a wake-up when it changed.
    void Store(float& setting, float value)
    {
        if (value != setting)
        {
            setting = value;
            m_NeedsWakeUp = true;
        }
    }
    uint32_t GetNumVertices() const { return m_NumVertices; }
    // The simulation arrays, which a cloth following a skin fills with its targets.
    std::vector<Vector3f>& EditVertices() { return m_Vertices; }
    std::vector<Vector3f>& EditNormals() { return m_Normals; }

    PPtr<Mesh> m_Mesh;
    physicskit::Cloth* m_Cloth;
    physicskit::Scene* m_ClothScene;

private:
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    int m_SuspendCount;
    bool m_IsSuspended;
    bool m_NeedsWakeUp;
    uint32_t m_NumVertices;
    uint32_t m_NumVerticesForRendering;
    uint32_t m_NumIndices;
    uint32_t m_NumIndicesFromPhysics;
    uint32_t m_NumIndicesForRendering;
    uint32_t m_NumParentIndices;
    std::vector<Vector3f> m_Vertices;
    std::vector<Vector3f> m_RenderVertices;
    std::vector<Vector3f> m_Normals;
    std::vector<Vector3f> m_RenderNormals;
    std::vector<uint16_t> m_Indices;
    std::vector<uint16_t> m_RenderIndices;
    std::vector<float> m_Tangents;
    std::vector<float> m_UVs;
    std::vector<float> m_UV2s;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<uint16_t> m_ParentIndices;
    std::vector<uint16_t> m_VertexMap;
};
