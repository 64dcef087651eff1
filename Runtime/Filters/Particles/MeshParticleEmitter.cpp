/*
 * Starts particles on a mesh: at vertices taken in turn or at random, or at random points inside
 * triangles. LoadSurface checks the first submesh and gathers what is needed of it; SetupParticles
 * then picks a point for each new particle, scales and rotates it, and adds velocity along the
 * normal. A mesh filter can hand its mesh over through the callback that InitializeClass
 * registers. m_SystematicIndex carries the turn from one emission to the next.
 */
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRandom.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <vector>

namespace
{
    // What one emission reads of the mesh, checked once: indices outside the vertices, a slice
    // past the index buffer, short strips and triangle counts larger than the list are not trusted.
    struct SpawnSurface
    {
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        // Points into the mesh's own index buffer, while the vectors are copies, so a surface must
        // not outlive the mesh or a change of its indices.
        const uint16_t* indices = nullptr;
        int indexCount = 0;
        int triangleCount = 0;
        bool strip = false;

        int VertexCount() const { return int(positions.size()); }
        // Checks the upper bound alone: the corners come from unsigned 16-bit indices, and the
        // caller has ruled out the -1 marker.
        bool Valid(int a, int b, int c) const
        {
            const int n = VertexCount();
            return a < n && b < n && c < n;
        }
    };

    bool LoadSurface(const Mesh& mesh, SpawnSurface& s)
    {
        if (mesh.GetSubMeshCount() == 0)
            return false;
        const SubMesh& sub = mesh.GetSubMesh(0);
        // Indices are two bytes wide, so an odd offset cannot start one. The sum is made in 64
        // bits so that large values cannot wrap around; offset 12 with 6 indices needs 6 + 6 = 12
        // in the buffer.
        if (sub.indexCount == 0 || (sub.firstByte & 1U) != 0 ||
            (uint64_t(sub.firstByte) / 2 + sub.indexCount) > uint64_t(mesh.GetIndexCount()))
            return false;
        mesh.GetVertices(s.positions);
        mesh.GetNormals(s.normals);
        // Normals that do not match the positions in number are dropped, and the particles then
        // get no velocity along a normal.
        if (s.normals.size() != s.positions.size())
            s.normals.clear();
        s.indices = mesh.GetIndexBuffer() + sub.firstByte / 2;
        s.indexCount = int(sub.indexCount);
        s.strip = sub.isTriStrip != 0;
        // Seven indices hold two triangles, whatever larger count the submesh states.
        s.triangleCount = int(std::min<uint32_t>(sub.triangleCount, sub.indexCount / 3));
        return true;
    }

    void TakeFilterMesh(GameObject& gameObject, Mesh* mesh)
    {
        if (auto* emitter = gameObject.QueryComponent<MeshParticleEmitter>())
            emitter->mesh = mesh;
    }
}

IMPLEMENT_CLASS(MeshParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)

MeshParticleEmitter::MeshParticleEmitter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : ParticleEmitter(memoryLabel, mode)
{
}

MeshParticleEmitter::~MeshParticleEmitter() = default;

void MeshParticleEmitter::InitializeClass() { MeshFilter::SetMeshEmitterHandOff(&TakeFilterMesh); }

RandomGenerator& MeshParticleEmitter::GetRandom()
{
    static RandomGenerator generator(4);
    return generator;
}

template<class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(interpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(minNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(maxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(mesh, "m_Mesh");
}

void MeshParticleEmitter::Reset()
{
    Super::Reset();
    interpolateTriangles = false;
    systematic = false;
    minNormalVelocity = 0.0F;
    maxNormalVelocity = 0.0F;
}

void MeshParticleEmitter::SetupParticles(ParticleArray& particles, const Offsets& offsets, size_t first)
{
    const Mesh* source = mesh;
    SpawnSurface surface;
    if (source == nullptr || !LoadSurface(*source, surface))
        return;
    const int vertexCount = surface.VertexCount();
    if (vertexCount == 0)
        return;
    RandomGenerator& r = GetRandom();
    const float d = FrameDeltaTime();
    const Matrix3x3f scale = QueryComponent<Transform>()->GetWorldScale();
    Matrix3x3f normalMatrix = offsets.rotation;
    normalMatrix *= scale;
    // The inverse transpose keeps normals at right angles to a stretched surface: under a scale of
    // (2, 1, 1) the normal (1, 1, 0) turns to the direction of (0.5, 1, 0).
    normalMatrix.InvertTranspose();
    const bool hasNormals = !surface.normals.empty();

    for (size_t i = first; i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        // A value of -1 means that no vertex is chosen yet and sends the particle to the triangle
        // branches.
        int vertex = -1;
        if (systematic)
        {
            // The mesh may have fewer vertices than at the last emission, so an index past the end
            // starts over at 0.
            if (m_SystematicIndex >= vertexCount || m_SystematicIndex < 0)
                m_SystematicIndex = 0;
            vertex = m_SystematicIndex;
            m_SystematicIndex = (m_SystematicIndex + 1) % vertexCount;
        }
        else if (!interpolateTriangles)
            vertex = RandomIntRange(r, 0, vertexCount);
        SetupParticleEnergy(r, p, d);

        Vector3f q, n;
        int corners[3] = { -1, -1, -1 };
        if (vertex < 0 && surface.strip && surface.indexCount >= 3)
        {
            // Degenerate triangles are stepped over; a strip of nothing else ends in a vertex.
            for (int draw = 0; draw < kMaxStripDraws && corners[0] < 0; ++draw)
                for (int k = RandomIntRange(r, 2, surface.indexCount); k < surface.indexCount; ++k)
                {
                    // A strip triangle is three successive indices, so k starts at 2. In 0 1 2 2 3
                    // 4, a draw of k = 3 steps over 1 2 2 and 2 2 3 and takes 2 3 4. The walk ends
                    // at the last index without wrapping, so another draw may be needed.
                    const int a = surface.indices[k - 2], b = surface.indices[k - 1], c = surface.indices[k];
                    if (a != b && b != c && a != c)
                    {
                        corners[0] = a, corners[1] = b, corners[2] = c;
                        break;
                    }
                }
        }
        else if (vertex < 0 && !surface.strip && surface.triangleCount > 0)
        {
            const int t = RandomIntRange(r, 0, surface.triangleCount);
            corners[0] = surface.indices[3 * t], corners[1] = surface.indices[3 * t + 1];
            corners[2] = surface.indices[3 * t + 2];
        }
        if (corners[0] >= 0 && surface.Valid(corners[0], corners[1], corners[2]))
        {
            const Vector3f w = RandomBarycentric(r);
            q = surface.positions[size_t(corners[0])] * w.x + surface.positions[size_t(corners[1])] * w.y +
                surface.positions[size_t(corners[2])] * w.z;
            n = hasNormals ? surface.normals[size_t(corners[0])] * w.x + surface.normals[size_t(corners[1])] * w.y +
                                 surface.normals[size_t(corners[2])] * w.z
                           : Vector3f(0, 0, 0);
        }
        else
        {
            // No vertex is set here when no triangle was found or its indices were out of range; a
            // random vertex takes its place.
            if (vertex < 0)
                vertex = RandomIntRange(r, 0, vertexCount);
            q = surface.positions[size_t(vertex)];
            n = hasNormals ? surface.normals[size_t(vertex)] : Vector3f(0, 0, 0);
        }
        q = scale.MultiplyPoint3(q);
        // Blending and scaling change a normal's length, so it is normalised last and the speed
        // drawn below is not distorted.
        n = hasNormals ? NormalizeOrZero(normalMatrix.MultiplyPoint3(n)) : Vector3f(0, 0, 0);

        p.position = SpreadAlongPath(r, offsets, d) + offsets.rotation.MultiplyPoint3(q);
        p.velocity = offsets.velocityOffset + n * r.GetRange(minNormalVelocity, maxNormalVelocity);
        p.velocity += RandomVelocity(r, offsets);
        SetupSpin(r, p);
        SetupColorAndSize(r, p);
        GetInfo().aabb.Encapsulate(p.position);
    }
}
