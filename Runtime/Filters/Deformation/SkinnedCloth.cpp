/*
 * Lets a cloth solver shape the vertices of a skinned mesh. Create builds the solver from the
 * renderer's mesh. SetSkinnedVertices hands it the skinned vertices as targets and remembers the
 * caller's buffers, and WriteBackToSkin writes the cloth's vertices into those buffers and forgets
 * them, so they must stay valid between the two calls. LateUpdate turns the root bone's motion and
 * gravity into accelerations for the solver and advances the fade, which scales how far vertices
 * may stray.
 */
#include "Runtime/Filters/Deformation/SkinnedCloth.h"
#include "Platform/PhysicsKit/ClothScene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/Quaternion.h"
#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_CLASS(SkinnedCloth)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

namespace
{
    // Given to vertices that have no stored coefficients, as after a change to a mesh with more of
    // them.
    const ClothConstrainCoefficients kNewCoefficients { { 0.05F, 0.0F, 0.5F, 0.0F } };

    float InverseFrameTime()
    {
        const float delta = GetTimeManager().GetDeltaTime();
        // A frame of 0.02 s gives 50. For a frame of almost no time it returns 1, which avoids a
        // division by zero.
        return delta > 1e-5F ? 1.0F / delta : 1.0F;
    }
}

template<class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    // The fade state is not stored, so a loaded cloth begins with the constructor's values.
    transfer.Transfer(m_Coefficients, "m_Coefficients", kMetaHidden);
}

SkinnedCloth::SkinnedCloth(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Cloth(memoryLabel, mode), m_Fade(0.0F), m_TargetFade(1.0F), m_FadeTime(0.1F), m_NeedsInitialPositions(true),
      m_LateUpdateNode(this)
{
    // Sets the two world scales, which the initialiser list leaves out.
    SkinnedCloth::Reset();
}

SkinnedCloth::~SkinnedCloth() { ReleaseSolver(); }

void SkinnedCloth::ReleaseSolver()
{
    // Leaves the scenes before it is deleted, so that none keeps a pointer to a freed solver.
    // m_Cloth points at the same object and has to be cleared with it.
    if (m_Solver != nullptr)
        PhysicsManager::RemoveFromClothScenes(*m_Solver);
    delete m_Solver;
    m_Solver = nullptr;
    m_Cloth = nullptr;
}

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = 0.5F;
    m_WorldAccelerationScale = 1.0F;
}

void SkinnedCloth::AddToManager() { GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, 0); }

SkinnedMeshRenderer* SkinnedCloth::GetRenderer() const { return QueryComponent<SkinnedMeshRenderer>(); }

Vector3f SkinnedCloth::GetRootPosition() const
{
    const SkinnedMeshRenderer* renderer = GetRenderer();
    // Without a renderer the position is the origin, so the root counts as standing still.
    return renderer != nullptr ? renderer->GetRootBone().GetPosition() : Vector3f();
}

void SkinnedCloth::Cleanup()
{
    // Clears m_Cloth too, so the base class finds no solver when it cleans up.
    ReleaseSolver();
    Super::Cleanup();
    if (SkinnedMeshRenderer* renderer = GetRenderer())
        renderer->SetCloth(nullptr);
}

void SkinnedCloth::Create()
{
    // Makes a repeated call start from nothing. Each early return below leaves m_Solver null,
    // which the other methods test for.
    Cleanup();
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return;
    // Starts the motion history where the root is now; otherwise the first LateUpdate would take
    // the distance from an old position for one frame's movement.
    m_LastFramePosition = GetRootPosition();
    m_LastFrameVelocity = Vector3f();
    renderer->SetCloth(this);
    // SetSkinnedVertices compares against this to notice that the renderer's mesh was exchanged.
    m_Mesh = mesh;
    if (!SetupMeshData(false, true, 1))
        return;
    physicskit::ClothDesc desc;
    FillClothDesc(desc);
    desc.flags |= physicskit::kClothDisableCollision;
    m_Solver = physicskit::SkinnedClothSolver::Create(desc);
    if (m_Solver == nullptr)
        return;
    // One object under two pointers: the base class works through m_Cloth, while m_Solver owns it.
    m_Cloth = m_Solver;
    PhysicsManager::GetClothScene()->addCloth(*m_Solver);
    // The real pose is not known until the first skinned vertices arrive.
    m_NeedsInitialPositions = true;
    // Needs m_Solver set; without it only the array would be resized.
    ApplyCoefficients();
    m_SkinnedVertices = m_SkinnedNormals = nullptr;
    m_SkinnedStride = 0;
}

void SkinnedCloth::ApplyCoefficients()
{
    // The solver is given one entry per cloth vertex. Existing entries are kept, surplus ones are
    // cut.
    m_Coefficients.resize(GetNumVertices(), kNewCoefficients);
    if (m_Solver == nullptr)
        return;
    if (m_Fade == 1.0F)
    {
        m_Solver->setConstrainCoefficients(m_Coefficients.data(), sizeof(ClothConstrainCoefficients));
        return;
    }
    // Scales a copy, so the stored distances survive the fade: at 0.5 a distance of 0.2 is sent as
    // 0.1.
    std::vector<ClothConstrainCoefficients> faded(m_Coefficients);
    for (ClothConstrainCoefficients& c : faded)
        c.maxDistance *= m_Fade;
    m_Solver->setConstrainCoefficients(faded.data(), sizeof(ClothConstrainCoefficients));
}

void SkinnedCloth::SetCoefficients(const ClothConstrainCoefficients* coefficients)
{
    // No length is passed: the caller must supply as many entries as m_Coefficients holds.
    std::copy(coefficients, coefficients + m_Coefficients.size(), m_Coefficients.begin());
    ApplyCoefficients();
}

void SkinnedCloth::SetEnabledFading(bool enabled, float interpolationTime)
{
    if (enabled)
    {
        if (!GetEnabled())
            SetEnabled(true);
        m_TargetFade = 1.0F;
    }
    else
        m_TargetFade = 0.0F;
    // Has to follow SetEnabled, which puts the fade time back to 0.1.
    m_FadeTime = interpolationTime;
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    // A repeated call must not restart a fade in progress.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (!enabled)
    {
        if (renderer != nullptr)
            renderer->SetCloth(nullptr);
        return;
    }
    m_Fade = 0.0F;
    m_TargetFade = 1.0F;
    m_FadeTime = 0.1F;
    // The solver may still hold the shape from before it was disabled, so the next skinned
    // vertices replace it.
    m_NeedsInitialPositions = true;
    if (renderer == nullptr)
        return;
    renderer->SetCloth(this);
    m_LastFramePosition = GetRootPosition();
    m_LastFrameVelocity = Vector3f();
}

void SkinnedCloth::LateUpdate()
{
    if (m_Solver != nullptr)
    {
        // Has to run before the solver's external acceleration is read back below and the motion
        // added to it.
        UpdateAcceleration();
        const float inverseTime = InverseFrameTime();
        const Vector3f position = GetRootPosition();
        // Old minus new, so it points against the movement: 0.1 along x in 0.02 s gives -5.
        const Vector3f velocity = (m_LastFramePosition - position) * inverseTime;
        // A drag against the motion, growing with the square of the speed, and the change of speed.
        Vector3f motion = velocity * (m_WorldVelocityScale * Magnitude(velocity));
        // From rest to that speed, with the scales of Reset, the drag is -5 * 0.5 * 5 = -12.5 and
        // this term takes off another 5 * 50 = 250. At a steady speed it is zero.
        motion -= (m_LastFrameVelocity - velocity) * (inverseTime * m_WorldAccelerationScale);
        m_LastFramePosition = position;
        m_LastFrameVelocity = velocity;
        // The cloth lives in the root bone's space: world accelerations are turned into it.
        const SkinnedMeshRenderer* renderer = GetRenderer();
        // For a unit quaternion the conjugate is the inverse, so it turns world directions into
        // the root's space.
        const Quaternionf toRoot =
            renderer != nullptr ? Conjugate(renderer->GetRootBone().GetRotation()) : Quaternionf::identity;
        m_Solver->setExternalAcceleration(RotateVectorByQuat(toRoot, m_Solver->getExternalAcceleration() + motion));
        const PhysicsManager* physics = GetPhysicsManagerPtr();
        m_Solver->setGravity(
            RotateVectorByQuat(toRoot, physics != nullptr ? physics->GetGravity() : Vector3f(0.0F, -9.81F, 0.0F)));
    }
    if (m_Fade != m_TargetFade)
    {
        // Zero means an immediate change and would otherwise be divided by.
        if (m_FadeTime == 0.0F)
            m_Fade = m_TargetFade;
        else
        {
            // A frame of 0.02 s with a fade time of 0.1 s moves the fade by 0.2, so it takes about
            // five frames. The clamping lands exactly on the target, which the equality tests on
            // m_Fade rely on.
            const float step = GetTimeManager().GetDeltaTime() / m_FadeTime;
            m_Fade =
                m_Fade < m_TargetFade ? std::min(m_Fade + step, m_TargetFade) : std::max(m_Fade - step, m_TargetFade);
        }
        ApplyCoefficients();
    }
    // Also a cloth faded out before it had faded in: it would otherwise stay on for good.
    if (m_Fade == 0.0F && m_TargetFade == 0.0F)
        SetEnabled(false);
}

void SkinnedCloth::SetSkinnedVertices(void* vertices, void* normals, int stride)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // The map has one entry per mesh vertex, so another size means the mesh changed under the
    // cloth.
    if (mesh != static_cast<Mesh*>(m_Mesh) || (mesh != nullptr && mesh->GetVertexCount() != GetVertexMap().size()))
        Create();
    // Cleared before the solver test, so that WriteBackToSkin cannot write into buffers from an
    // earlier call.
    m_SkinnedVertices = m_SkinnedNormals = nullptr;
    m_SkinnedStride = 0;
    if (m_Solver == nullptr)
        return;
    const std::vector<uint16_t>& map = GetVertexMap();
    std::vector<Vector3f>& targets = EditVertices();
    std::vector<Vector3f>& targetNormals = EditNormals();
    const uint8_t* in = static_cast<const uint8_t*>(vertices);
    const uint8_t* inNormals = static_cast<const uint8_t*>(normals);
    // Mesh vertices that share a cloth vertex write to the same slot, and the last one stays.
    for (size_t i = 0; i < map.size(); ++i)
    {
        std::memcpy(&targets[map[i]], in + i * size_t(stride), sizeof(Vector3f));
        if (inNormals != nullptr)
            std::memcpy(&targetNormals[map[i]], inNormals + i * size_t(stride), sizeof(Vector3f));
    }
    // Once after creation or enabling, the vertices are placed on the skin itself; without this
    // they would set out from an outdated shape. Later frames only move the targets.
    if (m_NeedsInitialPositions)
    {
        m_NeedsInitialPositions = false;
        m_Solver->setPositions(targets.data(), sizeof(Vector3f));
    }
    m_Solver->setConstrainPositions(targets.data(), sizeof(Vector3f));
    if (inNormals != nullptr)
        m_Solver->setConstrainNormals(targetNormals.data(), sizeof(Vector3f));
    m_SkinnedVertices = static_cast<uint8_t*>(vertices);
    m_SkinnedNormals = static_cast<uint8_t*>(normals);
    m_SkinnedStride = stride;
}

void SkinnedCloth::WriteBackToSkin()
{
    // Null when no solver took the vertices or they were already written back; the call then does
    // nothing.
    if (m_SkinnedVertices == nullptr)
        return;
    const std::vector<uint16_t>& map = GetVertexMap();
    const std::vector<Vector3f>& positions = GetVertices();
    const std::vector<Vector3f>& normals = GetNormals();
    // Mesh vertices that share a cloth vertex all receive the same position, so seams stay closed.
    for (size_t i = 0; i < map.size(); ++i)
    {
        std::memcpy(m_SkinnedVertices + i * size_t(m_SkinnedStride), &positions[map[i]], sizeof(Vector3f));
        if (m_SkinnedNormals != nullptr)
            std::memcpy(m_SkinnedNormals + i * size_t(m_SkinnedStride), &normals[map[i]], sizeof(Vector3f));
    }
    // The buffers belong to the caller and may be gone by the next frame.
    m_SkinnedVertices = m_SkinnedNormals = nullptr;
}
