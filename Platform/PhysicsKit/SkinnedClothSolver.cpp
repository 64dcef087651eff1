/*
 * Moves cloth particles by Verlet integration, where speed is held only as the gap between current
 * and previous positions. A step first predicts every particle from that gap and the
 * accelerations, then repeats two corrections: edges pulled towards their rest lengths, then
 * vertices brought back to the limits around their targets. The results then go to the caller's
 * receive buffers. The strided setters supply the targets, normals and limits that the next step
 * reads, so call them before stepping.
 */
#include "Platform/PhysicsKit/SkinnedClothSolver.h"
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace physicskit
{
    namespace
    {
        // The vector keeps its size, so the source must hold that many elements. With a stride of
        // 24, element 2 is read at byte 48. A null source leaves the old values in place.
        template<class T>
        void ReadStrided(std::vector<T>& out, const void* source, uint32_t stride)
        {
            if (source == nullptr)
                return;
            const uint8_t* in = static_cast<const uint8_t*>(source);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = *reinterpret_cast<const T*>(in + i * stride);
        }
    }

    // The caller owns the returned solver.
    SkinnedClothSolver* SkinnedClothSolver::Create(const ClothDesc& desc)
    {
        return desc.IsValid() ? new SkinnedClothSolver(desc) : nullptr;
    }

    // Particles start at rest on their targets. The zero coefficients give a maximum distance of
    // 0, which pins each vertex to its target until setConstrainCoefficients supplies other
    // limits.
    SkinnedClothSolver::SkinnedClothSolver(const ClothDesc& desc)
        : m_Desc(desc), m_Positions(desc.points), m_Previous(desc.points), m_Targets(desc.points),
          m_TargetNormals(desc.points.size(), Vector3f(0.0F, 1.0F, 0.0F)),
          m_Coefficients(desc.points.size(), ClothConstrainCoefficients { 0.0F, 0.0F, 0.0F, 0.0F })
    {
        std::set<std::pair<uint32_t, uint32_t>> seen;
        for (size_t t = 0; t + 2 < desc.triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k)
            {
                // Ordering the ends makes an edge shared by two triangles match itself: triangles
                // 0,1,2 and 2,1,3 give five edges, not six. A duplicate would be corrected twice
                // per iteration.
                const uint32_t a = std::min(desc.triangles[t + k], desc.triangles[t + (k + 1) % 3]);
                const uint32_t b = std::max(desc.triangles[t + k], desc.triangles[t + (k + 1) % 3]);
                if (a != b && seen.insert(std::make_pair(a, b)).second)
                    m_Edges.push_back(Edge { a, b, Magnitude(desc.points[b] - desc.points[a]) });
            }
    }

    void SkinnedClothSolver::setPositions(const Vector3f* positions, uint32_t stride)
    {
        ReadStrided(m_Positions, positions, stride);
        // Equal positions mean zero speed, so a teleported cloth is not flung by the jump.
        m_Previous = m_Positions;
    }

    void SkinnedClothSolver::setConstrainPositions(const Vector3f* positions, uint32_t stride)
    {
        ReadStrided(m_Targets, positions, stride);
    }

    void SkinnedClothSolver::setConstrainNormals(const Vector3f* normals, uint32_t stride)
    {
        // Normals are used as given; they need unit length for the limit spheres to sit at the
        // intended distances.
        ReadStrided(m_TargetNormals, normals, stride);
    }

    void SkinnedClothSolver::setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t stride)
    {
        ReadStrided(m_Coefficients, coefficients, stride);
    }

    void SkinnedClothSolver::step(float seconds)
    {
        // The negated comparison also catches NaN. A sleeping cloth returns here too, leaving the
        // receive buffers untouched.
        if (!(seconds > 0.0F) || !std::isfinite(seconds) || m_Sleeping)
            return;
        Vector3f acceleration = m_Desc.externalAcceleration;
        if ((m_Desc.flags & kClothGravity) != 0)
            acceleration = acceleration + m_Gravity;
        // Damping applies per step, not per second: a coefficient of 0.1 keeps 0.9 of the last
        // displacement.
        const float keep =
            (m_Desc.flags & kClothDamping) != 0 ? 1.0F - std::min(m_Desc.dampingCoefficient, 1.0F) : 1.0F;
        for (size_t i = 0; i < m_Positions.size(); ++i)
        {
            const Vector3f now = m_Positions[i];
            // From rest, an acceleration of -10 over 0.1 seconds moves a particle by -0.1.
            m_Positions[i] = now + (now - m_Previous[i]) * keep + acceleration * (seconds * seconds);
            m_Previous[i] = now;
        }
        const float stiffness = std::min(std::max(m_Desc.stretchingStiffness, 0.0F), 1.0F);
        // At least one pass runs, so the limits apply even with an iteration count of 0.
        for (uint32_t iteration = 0; iteration < std::max(m_Desc.solverIterations, 1U); ++iteration)
        {
            for (const Edge& edge : m_Edges)
            {
                const Vector3f d = m_Positions[edge.b] - m_Positions[edge.a];
                const float length = Magnitude(d);
                // Coincident ends give no direction and would divide by zero.
                if (length <= 0.0F)
                    continue;
                // Each end takes half the error: rest 1, length 1.5 and stiffness 1 move both ends
                // by 0.25.
                const Vector3f move = d * (0.5F * stiffness * (length - edge.rest) / length);
                m_Positions[edge.a] = m_Positions[edge.a] + move;
                m_Positions[edge.b] = m_Positions[edge.b] - move;
            }
            // The skin's limits come last, so they hold after every iteration.
            for (size_t i = 0; i < m_Positions.size(); ++i)
            {
                const ClothConstrainCoefficients& c = m_Coefficients[i];
                const Vector3f& n = m_TargetNormals[i];
                const float radius = std::max(c.maxDistance, 0.0F);
                // With a maximum distance of 2 and a bias of -0.5, the centre lies 1 behind the
                // target, so along the normal the vertex may range from 3 behind to 1 in front.
                const Vector3f centre = m_Targets[i] + n * (c.maxDistanceBias * radius);
                Vector3f offset = m_Positions[i] - centre;
                float distance = Magnitude(offset);
                if (distance > radius)
                    m_Positions[i] = distance > 0.0F ? centre + offset * (radius / distance) : centre;
                if (c.collisionSphereRadius > 0.0F)
                {
                    // Tested second, so this sphere wins where the two limits conflict. A distance
                    // of 0.5 and radius of 2 put its centre 2.5 behind the target and its surface
                    // 0.5 behind.
                    const Vector3f inner = m_Targets[i] - n * (c.collisionSphereDistance + c.collisionSphereRadius);
                    offset = m_Positions[i] - inner;
                    distance = Magnitude(offset);
                    if (distance < c.collisionSphereRadius && distance > 0.0F)
                        m_Positions[i] = inner + offset * (c.collisionSphereRadius / distance);
                }
            }
        }
        WriteResults();
    }

    void SkinnedClothSolver::WriteResults() const
    {
        const ClothReceiveBuffers& buffers = m_Desc.receiveBuffers;
        const uint32_t count = std::min(buffers.maxVertices, uint32_t(m_Positions.size()));
        if (buffers.positions != nullptr)
            std::copy(m_Positions.begin(), m_Positions.begin() + count, buffers.positions);
        if (buffers.normals != nullptr)
        {
            // Area-weighted sums of the triangles' normals, wound as the mesh is.
            std::vector<Vector3f> sums(m_Positions.size(), Vector3f(0.0F, 0.0F, 0.0F));
            for (size_t t = 0; t + 2 < m_Desc.triangles.size(); t += 3)
            {
                const uint16_t* i = &m_Desc.triangles[t];
                // Left unnormalised: its length is twice the triangle's area, which provides the
                // weighting.
                const Vector3f face =
                    Cross(m_Positions[i[1]] - m_Positions[i[0]], m_Positions[i[2]] - m_Positions[i[0]]);
                for (int k = 0; k < 3; ++k)
                    sums[i[k]] = sums[i[k]] + face;
            }
            for (uint32_t v = 0; v < count; ++v)
            {
                const float length = Magnitude(sums[v]);
                // A vertex without triangles, or whose sums cancel, takes its target normal.
                buffers.normals[v] = length > 0.0F ? sums[v] * (1.0F / length) : m_TargetNormals[v];
            }
        }
        if (buffers.numVertices != nullptr)
            *buffers.numVertices = count;
        if (buffers.indices != nullptr)
        {
            const uint32_t indices = std::min(buffers.maxIndices, uint32_t(m_Desc.triangles.size()));
            std::copy(m_Desc.triangles.begin(), m_Desc.triangles.begin() + indices, buffers.indices);
            if (buffers.numIndices != nullptr)
                *buffers.numIndices = indices;
        }
    }
} // namespace physicskit
