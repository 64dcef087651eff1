/*
 * Gives newly emitted particles a position, direction and, for meshes, a tint drawn from a sphere,
 * cone, box or mesh. Start runs over the new particles and calls Sample for each, which handles
 * the simple shapes itself and leaves the mesh to SampleMesh. Mesh sampling reads only the tables
 * built by BuildTriangleTable, so BindMesh must run after m_Mesh changes and ForgetMesh when the
 * mesh goes away. All random draws come from the module's one generator, so adding or reordering a
 * draw changes the particles that follow.
 */
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRandom.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

void ShapeModule::BindMesh(Object& owner)
{
    m_MeshUser.RemoveFromList();
    m_MeshUser.SetData(&owner);
    m_CachedMesh = m_Mesh;
    if (m_CachedMesh != nullptr)
        m_CachedMesh->AddObjectUser(m_MeshUser);
    BuildTriangleTable();
}

// m_Mesh itself is kept; only the raw pointer and the tables are dropped, after which mesh
// sampling places nothing.
void ShapeModule::ForgetMesh()
{
    m_MeshUser.RemoveFromList();
    m_CachedMesh = nullptr;
    BuildTriangleTable();
}

void ShapeModule::BuildTriangleTable()
{
    m_Positions.clear();
    m_Normals.clear();
    m_Colors.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0F;
    if (m_CachedMesh == nullptr)
        return;
    const Mesh& mesh = *m_CachedMesh;
    mesh.GetVertices(m_Positions);
    mesh.GetNormals(m_Normals);
    mesh.GetColors32(m_Colors);
    const size_t n = m_Positions.size();
    // Missing normals become zero and missing colours white, so both can be indexed by any valid
    // position index.
    m_Normals.resize(n, Vector3f(0, 0, 0));
    m_Colors.resize(n, ColorRGBA32(255, 255, 255, 255));
    // The vertex tables stay filled when there is no sub-mesh, so particles can still start at
    // vertices.
    if (mesh.GetSubMeshCount() == 0)
        return;
    Mesh::TemporaryIndexContainer indices;
    mesh.GetTriangles(indices, 0);
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const int32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n)
            continue;
        // Half the length of the cross product of two edges: corners (0, 0, 0), (2, 0, 0) and (0,
        // 3, 0) give 6 * 0.5 = 3.
        const float area = Magnitude(Cross(m_Positions[size_t(b)] - m_Positions[size_t(a)],
                                           m_Positions[size_t(c)] - m_Positions[size_t(a)])) *
                           0.5F;
        m_Triangles.push_back({ area, { uint32_t(a), uint32_t(b), uint32_t(c) } });
        m_TotalArea += area;
    }
    // With the largest triangles first, the running sum in SampleMesh usually reaches its
    // threshold after few steps. Triangles of equal area keep the mesh's order.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const MeshTriangle& x, const MeshTriangle& y) { return x.area > y.area; });
}

bool ShapeModule::SampleMesh(const ParticleSystemState& state, Vector3f& p, Vector3f& d, ColorRGBA32& tint)
{
    if (m_Positions.empty())
        return false;
    if (placementMode == 0 || m_Triangles.empty())
    {
        // Without a usable triangle the particles start at vertices.
        const size_t v = size_t(RandomIntRange(random, 0, int(m_Positions.size())));
        p = m_Positions[v];
        d = m_Normals[v];
        tint = m_Colors[v];
    }
    else
    {
        // Picks a triangle with a chance proportional to its area. For areas 6, 3 and 1, a
        // threshold of 7 passes the first sum of 6 and stops at 9, the second triangle.
        const float threshold = RandomRange01(random, 0.0F, m_TotalArea);
        // The total was added up in mesh order and the sum runs in sorted order, so rounding can
        // leave the sum just short of the threshold; the largest triangle is then used.
        const MeshTriangle* picked = &m_Triangles.front();
        float sum = 0.0F;
        for (const MeshTriangle& t : m_Triangles)
        {
            sum += t.area;
            if (sum >= threshold)
            {
                picked = &t;
                break;
            }
        }
        const Vector3f w = placementMode == 1 ? RandomBarycentricOnEdge(random) : RandomBarycentric(random);
        p = Vector3f(0, 0, 0);
        d = Vector3f(0, 0, 0);
        float channels[4] = { 0, 0, 0, 0 };
        for (int k = 0; k < 3; ++k)
        {
            const size_t v = picked->index[k];
            p += m_Positions[v] * w[k];
            d += m_Normals[v] * w[k];
            const ColorRGBA32& c = m_Colors[v];
            channels[0] += float(c.r) * w[k];
            channels[1] += float(c.g) * w[k];
            channels[2] += float(c.b) * w[k];
            channels[3] += float(c.a) * w[k];
        }
        // Clamped before the cast, since converting an out-of-range float to uint8_t is undefined.
        // The fraction is cut off, not rounded.
        const auto byte = [](float x) { return uint8_t(std::clamp(x, 0.0F, 255.0F)); };
        tint = ColorRGBA32(byte(channels[0]), byte(channels[1]), byte(channels[2]), byte(channels[3]));
    }
    p = Scale(p, state.emitterScale);
    return true;
}

bool ShapeModule::Sample(const ParticleSystemState& state, Vector3f& p, Vector3f& d, ColorRGBA32& tint)
{
    switch (type)
    {
    case kSphere:
    case kHemisphere: p = RandomInsideUnitSphere(random) * radius; break;
    case kSphereShell:
    case kHemisphereShell: p = RandomOnUnitSphere(random) * radius; break;
    case kCone: {
        const Vector2f c1 = RandomInsideUnitCircle(random);
        const Vector2f c2 = RandomInsideUnitCircle(random);
        const float a = angle / 360.0F * kTwoPI;
        // The start point lies on a disc at z = 0, and the direction comes from a second,
        // independent disc point. At 25 degrees, a point on that disc's rim gives about (0.42, 0,
        // 0.91); points further in lean closer to z.
        p = Vector3f(c1.x * radius, c1.y * radius, 0.0F);
        d = Vector3f(c2.x * std::sin(a), c2.y * std::sin(a), std::cos(a));
        return true;
    }
    case kBox:
        p = Vector3f(RandomRange01(random, -boxX * 0.5F, boxX * 0.5F), RandomRange01(random, -boxY * 0.5F, boxY * 0.5F),
                     RandomRange01(random, -boxZ * 0.5F, boxZ * 0.5F));
        d = Vector3f(0, 0, 1);
        return true;
    default: return SampleMesh(state, p, d, tint);
    }
    if (type == kHemisphere || type == kHemisphereShell)
        p.z = std::fabs(p.z);
    // Directions point outward from the centre; their length is the distance from it, and Start
    // normalizes them.
    d = p;
    return true;
}

void ShapeModule::Start(const ParticleSystemState& state, ParticleArrays& ps, const Matrix4x4f& m, size_t first)
{
    const Vector3f origin = m.GetPosition();
    for (size_t i = first; i < ps.count(); ++i)
    {
        Vector3f p, d;
        ColorRGBA32 tint(255, 255, 255, 255);
        // A particle the shape cannot place keeps the position, velocity and colour it already
        // has.
        if (!Sample(state, p, d, tint))
            continue;
        if (type == kMesh)
        {
            ColorRGBA32& c = ps.color[i];
            // The products are computed as int, so they do not overflow a byte, and the division
            // rounds down: 200 tinted by 128 gives 100.
            c = ColorRGBA32(uint8_t(c.r * tint.r / 255), uint8_t(c.g * tint.g / 255), uint8_t(c.b * tint.b / 255),
                            uint8_t(c.a * tint.a / 255));
        }
        if (randomDirection)
            d = RandomOnUnitSphere(random);
        d = NormalizeOrZero(d);
        // Only the length of the old velocity is used; a zero direction therefore leaves the
        // particle without velocity.
        const float speed = Magnitude(ps.velocity[i]);
        ps.velocity[i] = m.MultiplyVector3(d * speed);
        // Subtracting the origin removes the matrix's translation, which leaves the offset from
        // the emitter to add to the existing position.
        const Vector3f rotated = m.MultiplyPoint3(p) - origin;
        ps.position[i] = Scale(ps.position[i] + rotated, state.emitterScale);
        if (ps.usesAxisOfRotation)
        {
            // The axis is perpendicular to both the direction and z: (0.6, 0, 0.8) gives (0, 0.6,
            // 0), normalized to y. A direction within about 6 degrees of z, as every box particle
            // has unless randomized, gives too short a product, so the offset is tried next and y
            // is the last resort. Normalize thus never gets a zero vector.
            Vector3f axis = Cross(-d, Vector3f(0, 0, 1));
            if (SqrMagnitude(axis) <= 0.01F)
                axis = Cross(-rotated, Vector3f(0, 0, 1));
            if (SqrMagnitude(axis) <= 0.01F)
                axis = Vector3f(0, 1, 0);
            ps.axisOfRotation[i] = Normalize(axis);
        }
    }
}

void ShapeModule::CheckConsistency()
{
    // Clamped first, because the branches below rely on the order of the enum values.
    type = std::clamp(type, 0, int(kMesh));
    // The sphere shapes take their direction from the position, so a zero radius would leave none.
    // The cone has its own direction and may shrink to a point.
    if (type <= kHemisphereShell)
        radius = std::max(radius, 0.01F);
    else if (type == kCone)
    {
        angle = std::clamp(angle, 0.0F, 90.0F);
        radius = std::max(radius, 0.0F);
    }
    else if (type == kBox)
    {
        boxX = std::max(boxX, 0.0F);
        boxY = std::max(boxY, 0.0F);
        boxZ = std::max(boxZ, 0.0F);
    }
    else
        placementMode = std::clamp(placementMode, 0, 2);
}
