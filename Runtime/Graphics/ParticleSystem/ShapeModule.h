#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/Utilities/LinkedList.h"
#include <vector>

class Mesh;

// Places new particles on or in a shape around the emitter and turns their direction.
struct ShapeModule : ParticleSystemModuleOf<ShapeModule, "ShapeModule", true>
{
    enum Type
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
    };

    ShapeModule() : random(0) {}

    int type = kCone;
    float radius = 1.0F;
    float angle = 25.0F;
    float boxX = 1.0F, boxY = 1.0F, boxZ = 1.0F;
    int placementMode = 0;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
    RandomGenerator random;

    // Shapes [first, count) with the emitter matrix m; their speed is kept.
    void Start(const ParticleSystemState& state, ParticleArrays& ps, const Matrix4x4f& m, size_t first);
    void CheckConsistency();

    // Leaves the previous mesh's users, resolves m_Mesh, joins its users (the owner then hears of
    // its changes and its deletion) and rebuilds the surface.
    void BindMesh(Object& owner);
    // Reads the cached mesh's vertices and its first sub-mesh's triangles, largest first. Triangles
    // that name a vertex the mesh does not have are left out.
    void BuildTriangleTable();
    void ForgetMesh();
    // The triangles of the surface by decreasing area, for tests.
    struct MeshTriangle
    {
        float area;
        uint32_t index[3];
    };
    const std::vector<MeshTriangle>& GetTriangleTable() const { return m_Triangles; }

    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

private:
    // The local position and direction of one new particle and the colour it is tinted by; false
    // when the shape places nothing.
    bool Sample(const ParticleSystemState& state, Vector3f& position, Vector3f& direction, ColorRGBA32& tint);
    bool SampleMesh(const ParticleSystemState& state, Vector3f& position, Vector3f& direction, ColorRGBA32& tint);

    Mesh* m_CachedMesh = nullptr;
    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_Normals;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<MeshTriangle> m_Triangles;
    float m_TotalArea = 0.0F;
    ListNode<Object> m_MeshUser;
};
