/*
 * Turns a mesh into a kit cloth and keeps the arrays that the kit writes and the renderer reads.
 * SetupMeshData welds the mesh and sizes the buffers; FillClothDesc then gives the kit their
 * addresses, so it has to run second, and the vectors must keep their storage while the cloth
 * lives. ProcessMeshForRenderer turns the kit's latest counts and positions into what is drawn,
 * vertices added by tearing included. Settings are checked and stored by their setters, and a
 * changed one raises a wake-up request that UpdateAcceleration consumes on the next fixed step.
 */
#include "Runtime/Dynamics/Cloth.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Matrix4x4.h"
#include "math/Random.h"
#include <algorithm>
#include <cmath>

IMPLEMENT_ABSTRACT_CLASS(Cloth)
IMPLEMENT_OBJECT_SERIALIZE(Cloth)

namespace
{
    const char* const kClothFile = __FILE__;
    const char* const kAtLeastZero = "value must be greater than or equal to 0";
    const char* const kAboveZero = "value must be greater than 0";
    const char* const kAtMostOne = "value must be smaller than or equal to 1";
    // Vertices are indexed in 16 bits, in the kit and in the render arrays.
    const uint32_t kMaxClothVertices = 65535;

    // One generator serves every cloth. It is built on first use with a fixed seed, so the order
    // in which cloths draw from it decides the values each one gets.
    RandomGenerator& ClothRandom()
    {
        static RandomGenerator random(0);
        return random;
    }

    // A NaN fails every range, and takes the lower bound.
    float AtLeastZero(float value)
    {
        if (value >= 0.0F)
            return value;
        ErrorStringAt(kAtLeastZero, kClothFile, __LINE__);
        return 0.0F;
    }

    float AboveZero(float value)
    {
        if (value > 0.0F)
            return value;
        ErrorStringAt(kAboveZero, kClothFile, __LINE__);
        return 0.0F;
    }

    float AtMostOne(float value)
    {
        if (!(value > 1.0F))
            return value;
        ErrorStringAt(kAtMostOne, kClothFile, __LINE__);
        return 1.0F;
    }

    bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}

// The lower check has to run first: AtMostOne lets a NaN through, since NaN > 1 is false, but
// AtLeastZero has turned it into 0 by then. So 1.5 gives 1, while -0.5 and NaN give 0, each with a
// logged message.
float Cloth::UnitRange(float value) { return AtMostOne(AtLeastZero(value)); }
float Cloth::NotNegative(float value) { return AtLeastZero(value); }
float Cloth::Positive(float value) { return AboveZero(value); }

template<class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // The two bools before this leave the stream at an odd position, so it is padded before the
    // vectors.
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}

Cloth::Cloth(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_NumVerticesFromPhysics(0), m_Cloth(nullptr), m_ClothScene(nullptr),
      m_SuspendCount(0), m_IsSuspended(false), m_NeedsWakeUp(false), m_NumVertices(0), m_NumVerticesForRendering(0),
      m_NumIndices(0), m_NumIndicesFromPhysics(0), m_NumIndicesForRendering(0), m_NumParentIndices(0)
{
    // The settings are absent from the initializer list and get their first values here. The
    // qualified name states what would run anyway, as virtual dispatch in a constructor stops at
    // this class.
    Cloth::Reset();
}

// The derived part is already gone at this point, so an override of Cleanup in a derived class
// does not run from here.
Cloth::~Cloth() { Cloth::Cleanup(); }

void Cloth::Reset()
{
    Super::Reset();
    m_BendingStiffness = 0.0F;
    m_StretchingStiffness = 1.0F;
    m_Damping = 0.0F;
    m_Thickness = 0.2F;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f();
}

void Cloth::SetKitFlag(uint32_t flag, bool on)
{
    // The other bits are read back and kept. Without a kit cloth nothing happens, and
    // FillClothDesc derives the same flags from the stored settings at creation.
    if (m_Cloth != nullptr)
        m_Cloth->setFlags(on ? m_Cloth->getFlags() | flag : m_Cloth->getFlags() & ~flag);
}

void Cloth::SetBendingStiffness(float value)
{
    value = UnitRange(value);
    if (value != m_BendingStiffness)
    {
        m_BendingStiffness = value;
        m_NeedsWakeUp = true;
    }
    if (m_Cloth == nullptr)
        return;
    // Zero turns bending off through the flag and is not passed on as a stiffness, matching the
    // test in FillClothDesc. A value of 0.3 sends both the stiffness and the flag; 0 only clears
    // the flag.
    if (value > 0.0F)
        m_Cloth->setBendingStiffness(value);
    SetKitFlag(physicskit::kClothBending, value > 0.0F);
}

void Cloth::SetStretchingStiffness(float value)
{
    value = AtMostOne(AboveZero(value));
    if (value != m_StretchingStiffness)
    {
        m_StretchingStiffness = value;
        m_NeedsWakeUp = true;
    }
    if (m_Cloth != nullptr)
        m_Cloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = UnitRange(value);
    if (value != m_Damping)
    {
        m_Damping = value;
        m_NeedsWakeUp = true;
    }
    if (m_Cloth == nullptr)
        return;
    // As with bending, zero only clears the flag and sends no coefficient.
    if (value > 0.0F)
        m_Cloth->setDampingCoefficient(value);
    SetKitFlag(physicskit::kClothDamping, value > 0.0F);
}

void Cloth::SetThickness(float value)
{
    value = AboveZero(value);
    if (value != m_Thickness)
    {
        m_Thickness = value;
        m_NeedsWakeUp = true;
    }
    // One setting drives both kit thicknesses, as it does in FillClothDesc.
    if (m_Cloth != nullptr)
    {
        m_Cloth->setThickness(value);
        m_Cloth->setSelfCollisionThickness(value);
    }
}

void Cloth::SetUseGravity(bool value)
{
    if (value != m_UseGravity)
    {
        m_UseGravity = value;
        m_NeedsWakeUp = true;
    }
    SetKitFlag(physicskit::kClothGravity, value);
}

void Cloth::SetSelfCollision(bool value)
{
    if (value != m_SelfCollision)
    {
        m_SelfCollision = value;
        m_NeedsWakeUp = true;
    }
    SetKitFlag(physicskit::kClothSelfCollision, value);
}

// A non-finite acceleration would spread through every vertex; it is refused and the old one kept.
void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    if (!Finite(value))
    {
        ErrorStringAt("Invalid parameter because it was infinity or nan.", kClothFile, __LINE__);
        return;
    }
    if (value != m_ExternalAcceleration)
    {
        // The kit is not told here. UpdateAcceleration sends the stored vector on each fixed step,
        // so the change arrives with the next one.
        m_ExternalAcceleration = value;
        m_NeedsWakeUp = true;
    }
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    if (!Finite(value))
    {
        ErrorStringAt("Invalid parameter because it was infinity or nan.", kClothFile, __LINE__);
        return;
    }
    if (value != m_RandomAcceleration)
    {
        m_RandomAcceleration = value;
        m_NeedsWakeUp = true;
    }
}

void Cloth::UpdateAcceleration()
{
    if (m_Cloth != nullptr)
    {
        // The random part is drawn anew on each call, so the sum has to be sent every step even
        // when no setting changed.
        m_Cloth->setExternalAcceleration(m_ExternalAcceleration + RandomVector(ClothRandom(), m_RandomAcceleration));
        // While m_IsSuspended is set the wake-up is skipped, yet the request is still cleared
        // below; ResumeSimulation wakes such a cloth itself.
        if (m_NeedsWakeUp && !m_IsSuspended)
            m_Cloth->wakeUp(physicskit::kDefaultWakeCounter);
    }
    m_NeedsWakeUp = false;
}

// Pauses are counted so that several askers can overlap. With the component disabled and one more
// pause requested the count is 2; enabling it brings the count to 1 and the cloth stays paused
// until the other asker lets go. The count moves even when there is no kit cloth.
void Cloth::SetSuspended(bool suspend)
{
    m_SuspendCount += suspend ? 1 : -1;
    if (m_Cloth == nullptr)
        return;
    if (m_SuspendCount != 0)
        SuspendSimulation();
    else
        ResumeSimulation();
}

void Cloth::SuspendSimulation()
{
    // A cloth that is already asleep keeps m_IsSuspended false, so a later resume does not wake
    // one that had come to rest by itself. For a cloth paused earlier, a second request changes
    // nothing.
    if (m_Cloth->isSleeping())
        return;
    m_IsSuspended = true;
    m_Cloth->putToSleep();
}

void Cloth::ResumeSimulation()
{
    if (!m_IsSuspended)
        return;
    m_IsSuspended = false;
    m_Cloth->wakeUp(physicskit::kDefaultWakeCounter);
}

void Cloth::Cleanup()
{
    // A scene released with the level has taken its cloths with it.
    if (m_Cloth != nullptr && m_ClothScene == PhysicsManager::GetDynamicsScene())
        m_ClothScene->releaseCloth(*m_Cloth);
    // Clearing the pointer makes a repeated call skip the release, which matters because both
    // Deactivate and the destructor come here. The arrays keep their storage; only the counts go
    // to zero.
    m_Cloth = nullptr;
    m_NumVertices = m_NumVerticesFromPhysics = m_NumVerticesForRendering = 0;
    m_NumIndices = m_NumIndicesFromPhysics = m_NumIndicesForRendering = 0;
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

void Cloth::SetEnabled(bool enabled)
{
    // A call that changes nothing must not reach SetSuspended: disabling twice would add two
    // pauses, and a single enable would take back only one.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SetSuspended(!enabled);
}

void Cloth::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Cloth != nullptr)
    {
        // Loaded values were written straight into the fields. Passing each through its own setter
        // applies the range checks and brings the live cloth up to date, even though the stored
        // value is equal.
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetExternalAcceleration(m_ExternalAcceleration);
        SetRandomAcceleration(m_RandomAcceleration);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Super::AwakeAfterLoad(mode);
    // An inactive object holds no kit cloth. An active one keeps the cloth it has and wakes it, or
    // builds one.
    if (!IsActive())
        Cleanup();
    else if (m_Cloth != nullptr)
        m_NeedsWakeUp = true;
    else
        Create();
    // The count starts afresh, so a disabled component holds exactly one pause, which
    // SetEnabled(true) takes back. This follows Create so that a new cloth can be put to sleep at
    // once.
    m_SuspendCount = 0;
    if (!GetEnabled())
        SetSuspended(true);
}

// Both failing returns come before any member is written, so the old arrays survive a refused
// mesh. vertexMultiplier must be at least 1 and is the growth allowed for tearing; 1 leaves no
// extra room. The examples below use a cube of 24 mesh vertices welded to 8 points, with a
// multiplier of 2.
bool Cloth::SetupMeshData(bool worldSpace, bool keepVertexMap, uint32_t vertexMultiplier)
{
    Mesh* mesh = m_Mesh;
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles, remap;
    if (mesh == nullptr || !CollisionMeshData::ExtractCollisionData(*mesh, points, triangles, remap))
        return false;
    // Simulated and render vertices must each fit with their tearing room. A mesh of 50,000
    // vertices welded to 20,000 passes the first test at multiplier 2 with 40,000, but fails the
    // second with 50,000 + 20,000 = 70,000.
    const uint32_t meshVertices = mesh->GetVertexCount();
    const uint32_t welded = uint32_t(points.size());
    // Sixteen-bit indices cannot reach past 65,535 vertices; such a mesh is refused whole rather than cut.
    if (welded * vertexMultiplier > kMaxClothVertices ||
        meshVertices + (vertexMultiplier - 1) * welded > kMaxClothVertices)
    {
        ErrorStringAt("Cloth meshes may have at most 65535 vertices", kClothFile, __LINE__, GetInstanceID());
        return false;
    }
    m_NumVertices = welded;
    m_NumIndices = uint32_t(triangles.size());
    std::vector<float> uvs, uv2s, tangents;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector3f> normals;
    mesh->GetUv(0, uvs);
    mesh->GetUv(1, uv2s);
    mesh->GetColors32(colors);
    mesh->GetTangents(tangents);
    mesh->GetNormals(normals);

    // Entry i names the welded vertex that mesh vertex i follows. The limit checked above lets
    // these indices fit in 16 bits.
    m_VertexMap.assign(remap.begin(), remap.end());
    if (!keepVertexMap)
    {
        // Render vertices stay apart only when a welded vertex differs from its point in an attribute.
        auto differs = [&](uint32_t i) {
            const uint32_t j = remap[i];
            return (!uvs.empty() && (uvs[2 * i] != uvs[2 * j] || uvs[2 * i + 1] != uvs[2 * j + 1])) ||
                   (!uv2s.empty() && (uv2s[2 * i] != uv2s[2 * j] || uv2s[2 * i + 1] != uv2s[2 * j + 1])) ||
                   (!colors.empty() && !(colors[i] == colors[j]));
        };
        bool separate = false;
        for (uint32_t i = welded; i < meshVertices && !separate; ++i)
            separate = differs(i);
        // An empty map is the sign, read by the render getters and by ProcessMeshForRenderer, that
        // the simulation arrays are drawn directly.
        if (!separate)
            m_VertexMap.clear();
    }
    // The cube gets max(8 * 2, 8) = 16 simulation vertices, unless the kit had already reported
    // more.
    const uint32_t vertexCapacity = std::max(welded * vertexMultiplier, std::max(welded, m_NumVerticesFromPhysics));
    m_Vertices.assign(vertexCapacity, Vector3f());
    std::copy(points.begin(), points.end(), m_Vertices.begin());
    m_Normals.assign(vertexCapacity, Vector3f());
    m_Indices.assign(m_NumIndices * vertexMultiplier, 0);
    std::copy(triangles.begin(), triangles.end(), m_Indices.begin());
    if (vertexMultiplier < 2)
        m_ParentIndices.clear();
    else
        m_ParentIndices.assign(vertexCapacity, 0);

    uint32_t renderCapacity = vertexCapacity;
    if (m_VertexMap.empty() || keepVertexMap)
    {
        m_RenderIndices.clear();
        m_RenderVertices.clear();
        m_RenderNormals.clear();
        m_NumIndicesForRendering = m_NumIndices;
        m_NumVerticesForRendering = m_NumVertices;
    }
    else
    {
        Mesh::TemporaryIndexContainer list;
        mesh->GetTriangles(list);
        m_RenderIndices.assign(list.size() + m_NumIndices * (vertexMultiplier - 1), 0);
        std::copy(list.begin(), list.end(), m_RenderIndices.begin());
        m_NumIndicesForRendering = uint32_t(list.size());
        // A torn simulation vertex adds one render vertex, so the extra room is counted in welded
        // vertices: 24 + 8 = 32 for the cube.
        renderCapacity = meshVertices + (vertexMultiplier - 1) * welded;
        m_RenderVertices.assign(renderCapacity, Vector3f());
        m_RenderNormals.assign(renderCapacity, Vector3f());
        m_NumVerticesForRendering = meshVertices;
    }

    // Missing normals are logged, but setup goes on. Where several mesh vertices share a point,
    // the normal of the last one stays.
    if (normals.empty())
        ErrorStringAt("Cloth simulation requires normals!", kClothFile, __LINE__, GetInstanceID());
    else if (!m_VertexMap.empty())
        for (uint32_t i = 0; i < meshVertices; ++i)
            m_Normals[m_VertexMap[i]] = normals[i];
    else
        std::copy(normals.begin(), normals.begin() + welded, m_Normals.begin());

    if (!keepVertexMap)
    {
        // Each array gets room for the full capacity but values only for the present vertices. The
        // cube's mapped UVs take 32 * 2 = 64 floats, of which the first 48 are copied. An
        // attribute the mesh lacks stays empty.
        auto fill = [&](auto& out, const auto& in, uint32_t perVertex) {
            out.clear();
            if (in.empty())
                return;
            out.assign(size_t(renderCapacity) * perVertex, typename std::decay_t<decltype(out)>::value_type());
            std::copy(in.begin(), in.begin() + size_t(m_NumVerticesForRendering) * perVertex, out.begin());
        };
        fill(m_UVs, uvs, 2);
        fill(m_UV2s, uv2s, 2);
        fill(m_Colors, colors, 1);
        fill(m_Tangents, tangents, 4);
    }

    if (worldSpace)
    {
        const Transform& transform = *QueryComponent<Transform>();
        const Matrix4x4f toWorld = transform.GetLocalToWorldMatrix();
        Matrix4x4f noScale;
        // Normals take the matrix without scale, so a scaled object does not change their length.
        transform.GetLocalToWorldMatrixNoScale(noScale);
        for (uint32_t i = 0; i < welded; ++i)
        {
            m_Vertices[i] = toWorld.MultiplyPoint3(m_Vertices[i]);
            if (!normals.empty())
                m_Normals[i] = noScale.MultiplyVector3(m_Normals[i]);
        }
    }
    // Equal counts tell ProcessMeshForRenderer that nothing has torn yet, until the kit writes a
    // larger number.
    m_NumVerticesFromPhysics = m_NumVertices;
    return true;
}

void Cloth::FillClothDesc(physicskit::ClothDesc& desc)
{
    physicskit::ClothReceiveBuffers& buffers = desc.receiveBuffers;
    // The kit receives raw addresses of these vectors and of the counter members. Reallocating a
    // vector while the cloth exists would leave it writing to freed memory.
    buffers.positions = m_Vertices.data();
    buffers.normals = m_Normals.empty() ? nullptr : m_Normals.data();
    buffers.maxVertices = uint32_t(m_Vertices.size());
    buffers.numVertices = &m_NumVerticesFromPhysics;
    buffers.indices = m_Indices.data();
    buffers.maxIndices = uint32_t(m_Indices.size());
    buffers.numIndices = &m_NumIndicesFromPhysics;
    if (!m_ParentIndices.empty())
    {
        buffers.parentIndices = m_ParentIndices.data();
        buffers.maxParentIndices = uint32_t(m_ParentIndices.size());
        buffers.numParentIndices = &m_NumParentIndices;
    }
    // Only the vertices and indices in use describe the cloth; the tearing room behind them is
    // announced through the maximums above.
    desc.points.assign(m_Vertices.begin(), m_Vertices.begin() + m_NumVertices);
    desc.triangles.assign(m_Indices.begin(), m_Indices.begin() + m_NumIndices);
    desc.collisionGroup = uint16_t(GetGameObject().GetLayer());
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    auto flag = [&](uint32_t bit, bool on) { desc.flags = on ? desc.flags | bit : desc.flags & ~bit; };
    flag(physicskit::kClothBending, m_BendingStiffness > 0.0F);
    flag(physicskit::kClothDamping, m_Damping > 0.0F);
    flag(physicskit::kClothGravity, m_UseGravity);
    flag(physicskit::kClothSelfCollision, m_SelfCollision);
}

void Cloth::ProcessMeshForRenderer()
{
    const bool mapped = !m_VertexMap.empty();
    // Render vertices of torn-off simulation vertices take the attributes of where they came from.
    auto copyAttributes = [&](uint32_t from, uint32_t to) {
        // The size test also skips attributes the mesh does not have, as their arrays are empty.
        auto copy = [&](auto& array, uint32_t perVertex) {
            if (size_t(std::max(from, to) + 1) * perVertex <= array.size())
                std::copy_n(array.begin() + std::ptrdiff_t(from * perVertex), perVertex,
                            array.begin() + std::ptrdiff_t(to * perVertex));
        };
        copy(m_UVs, 2);
        copy(m_UV2s, 2);
        copy(m_Colors, 1);
        copy(m_Tangents, 4);
    };
    if (m_NumVerticesFromPhysics > m_NumVertices)
    {
        const uint32_t renderCapacity = uint32_t(mapped ? m_RenderVertices.size() : m_Vertices.size());
        // If the mapped cube tears from 8 to 10 vertices, the map grows from 24 to 26 entries:
        // render vertex 24 follows simulation vertex 8, and 25 follows 9.
        const uint32_t start = mapped ? uint32_t(m_VertexMap.size()) : m_NumVertices;
        // Growth is cut to the room left, so no new vertex lands past the end of the render
        // arrays.
        const uint32_t added = std::min(m_NumVerticesFromPhysics - m_NumVertices, renderCapacity - start);
        for (uint32_t k = 0; k < added; ++k)
        {
            const uint32_t vertex = m_NumVertices + k;
            // A mapped vertex gets its attributes in the corner loop below, which knows the render
            // vertex it replaces; an unmapped one copies them from its parent at once.
            if (mapped)
                m_VertexMap.push_back(uint16_t(vertex));
            else if (vertex < m_ParentIndices.size())
                copyAttributes(m_ParentIndices[vertex], vertex);
        }
        m_NumVertices += added;
        m_NumVerticesForRendering += added;
    }
    if (m_NumIndicesFromPhysics > m_NumIndices)
    {
        m_NumIndices = m_NumIndicesFromPhysics;
        if (!mapped)
            m_NumIndicesForRendering = m_NumIndices;
    }
    if (!mapped)
        return;
    // The kit writes only the simulation arrays, so the separate render copies are refreshed on
    // every call, torn or not.
    for (size_t i = 0; i < m_VertexMap.size(); ++i)
    {
        m_RenderVertices[i] = m_Vertices[m_VertexMap[i]];
        m_RenderNormals[i] = m_Normals[m_VertexMap[i]];
    }
    // The render triangles follow the simulated ones corner for corner: a corner the kit moved to a
    // torn vertex moves to the render vertex that follows it, which takes the corner's attributes.
    const uint32_t offset = uint32_t(m_VertexMap.size()) - m_NumVertices;
    const uint32_t corners = std::min(m_NumIndices, m_NumIndicesForRendering);
    for (uint32_t j = 0; j < corners; ++j)
    {
        const uint32_t simulated = m_Indices[j];
        const uint32_t rendered = m_RenderIndices[j];
        // For the torn cube the offset is 26 - 10 = 16, so simulation vertex 8 leads to render
        // vertex 24.
        const uint32_t follower = simulated + offset;
        // A corner whose render vertex already follows the right simulation vertex stays as it is.
        // The other two tests reject a follower that is outside the map or belongs to another
        // vertex.
        if ((rendered < m_VertexMap.size() && m_VertexMap[rendered] == simulated) || follower >= m_VertexMap.size() ||
            m_VertexMap[follower] != simulated)
            continue;
        // With the corner rewritten, the first test above holds on the next call, so it is not
        // moved again.
        m_RenderIndices[j] = uint16_t(follower);
        copyAttributes(rendered, follower);
    }
}
