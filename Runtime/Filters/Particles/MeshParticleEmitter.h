#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"

class Mesh;

// A legacy emitter that starts particles on the vertices of a mesh (at random or in order) or
// inside its triangles, moving along the surface normal. Only the first sub-mesh is used. A mesh
// filter on the same game object hands it its mesh. All mesh emitters share one generator (seed 4).
class MeshParticleEmitter : public ParticleEmitter
{
    REGISTER_DERIVED_CLASS(MeshParticleEmitter, ParticleEmitter, kMeshParticleEmitterClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    MeshParticleEmitter(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();
    void Reset() override;
    static RandomGenerator& GetRandom();

    // A strip search gives up after this many draws and takes a vertex instead.
    static constexpr int kMaxStripDraws = 64;

    PPtr<Mesh> mesh;
    bool interpolateTriangles = false;
    bool systematic = false;
    float minNormalVelocity = 0.0F;
    float maxNormalVelocity = 0.0F;

protected:
    ~MeshParticleEmitter() override;
    void SetupParticles(ParticleArray& particles, const Offsets& offsets, size_t first) override;

private:
    // The next vertex of the systematic walk, kept across emissions.
    int m_SystematicIndex = 0;
};
