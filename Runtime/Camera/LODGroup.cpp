/*
 * Keeps a group of renderers registered with the LOD manager while its game object is active, and
 * tells each renderer which levels list it. Activation and edits both go through Unregister
 * followed by Register, so renderer ownership and the manager's distances are rebuilt together
 * from m_LODs. Transform changes take a shorter path that only updates the manager's data for the
 * group. The group index ties the two sides together: the manager assigns it and may change it
 * whenever another group is removed.
 */
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>

namespace
{
    void OnLODGroupTransformChanged(Object* receiver, int, MessageData& data)
    {
        // The message's integer is the mask of what changed in the transform.
        static_cast<LODGroup*>(receiver)->TransformChanged(data.intValue);
    }
}

IMPLEMENT_CLASS(LODGroup)
IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

template<class TransferFunction>
void LODRenderer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
}

template<class TransferFunction>
void LOD::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(renderers, "renderers");
}

template<class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaHidden);
}

LODGroup::LODGroup(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

LODGroup::~LODGroup() { Unregister(); }

void LODGroup::InitializeClass()
{
    // Must come before any enabled group registers, since Register uses the manager without
    // testing for null.
    CreateLODGroupManager();
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnLODGroupTransformChanged, kMessageInt);
}

void LODGroup::CleanupClass() { DestroyLODGroupManager(); }

void LODGroup::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Refresh unregisters first, so waking an already registered group again does not add it
    // twice.
    Refresh(gameObject != nullptr && gameObject->IsActive());
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // The manager stores a fixed array of distances per group, so extra levels are dropped here,
    // from the end of the list.
    if (m_LODs.size() > size_t(LODGroupManager::kMaximumLODLevels))
        m_LODs.resize(LODGroupManager::kMaximumLODLevels);
}

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_ScreenRelativeTransitionHeight = 0.0F;
    m_Size = 1.0F;
    m_LODs.clear();
}

void LODGroup::SmartReset()
{
    Super::SmartReset();
    // Three levels with no renderers yet: level 0 down to 60% of the screen height, level 1 down
    // to 30%, level 2 down to 10%, and nothing below that.
    m_LODs.assign(3, LOD());
    m_LODs[0].screenRelativeHeight = 0.6F;
    m_LODs[1].screenRelativeHeight = 0.3F;
    m_LODs[2].screenRelativeHeight = 0.1F;
}

void LODGroup::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Refresh(false);
}

void LODGroup::SetLODs(const std::vector<LOD>& lods)
{
    m_LODs = lods;
    // Trims the new list before it is registered.
    CheckConsistency();
    ReRegister();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    ReRegister();
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    ReRegister();
}

void LODGroup::SetScreenRelativeTransitionHeight(float height)
{
    m_ScreenRelativeTransitionHeight = height;
    ReRegister();
}

void LODGroup::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    ReRegister();
}

float LODGroup::GetWorldSpaceSize() const
{
    const Transform* transform = QueryComponent<Transform>();
    if (transform == nullptr)
        return m_Size;
    const Vector3f scale = transform->GetWorldScaleLossy();
    // The size is one number, so the largest axis decides, with the sign of a mirrored axis
    // ignored: size 2 at scale (1, -3, 2) gives 6.
    return m_Size * std::max({ std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z) });
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    const Transform* transform = QueryComponent<Transform>();
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

void LODGroup::TransformChanged(int changeMask)
{
    // Neither an unregistered group (-1) nor a disabled one (0) has distances of its own to
    // update; slot 0 is shared by the disabled groups.
    if (m_LODGroupIndex <= 0)
        return;
    LODGroupManager& manager = GetLODGroupManager();
    // Switching distances depend on the world size, so only a scale change needs them recomputed;
    // a move or rotation just shifts the reference point.
    if (changeMask & kScaleChanged)
        manager.UpdateLODGroupParameters(m_LODGroupIndex, *this, GetWorldReferencePoint(), GetWorldSpaceSize());
    else
        manager.UpdateLODGroupReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
}

void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    // Also reached when the manager moves this group into a freed slot, so the renderers must be
    // told or they would follow another group's mask.
    for (Renderer* renderer : m_Renderers)
        renderer->UpdateLODData();
}

void LODGroup::GetRendererLODData(const Renderer& renderer, int& groupIndex, uint32_t& lodMask) const
{
    groupIndex = m_LODGroupIndex;
    lodMask = 0;
    const int id = renderer.GetInstanceID();
    // A renderer may be listed in several levels: one in levels 0 and 1 gets mask 3. The limit of
    // 32 keeps the shift within the mask's width.
    for (size_t i = 0; i < m_LODs.size() && i < 32; ++i)
        for (const LODRenderer& entry : m_LODs[i].renderers)
            if (entry.renderer.GetInstanceID() == id)
                lodMask |= 1u << i;
}

void LODGroup::RemoveRenderer(Renderer& renderer)
{
    // The order of m_Renderers carries no meaning, so the last entry fills the gap. A renderer
    // this group never took is ignored.
    const auto found = std::find(m_Renderers.begin(), m_Renderers.end(), &renderer);
    if (found == m_Renderers.end())
        return;
    *found = m_Renderers.back();
    m_Renderers.pop_back();
}

void LODGroup::Register()
{
    if (m_Enabled)
        GetLODGroupManager().AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSpaceSize());
    else
        m_LODGroupIndex = 0;
    // Runs after the index is set, because the renderers refresh their LOD data here.
    SyncRenderers();
}

void LODGroup::SyncRenderers()
{
    for (const LOD& lod : m_LODs)
        for (const LODRenderer& entry : lod.renderers)
        {
            Renderer* renderer = entry.renderer;
            if (renderer == nullptr)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                // Taken only on first sight, so a renderer listed in several levels enters
                // m_Renderers once; later entries find this group as the owner and only refresh
                // the data.
                renderer->SetLODGroup(this);
                m_Renderers.push_back(renderer);
            }
            else if (owner != this)
                WarningStringAt("Renderer '" + renderer->GetName() + "' is registered with more than one LODGroup ('" +
                                    GetName() + "' and '" + owner->GetName() + "').",
                                "Runtime/Camera/LODGroup", 202, renderer->GetInstanceID());
            renderer->UpdateLODData();
        }
}

void LODGroup::Unregister()
{
    if (m_LODGroupIndex == -1)
        return;
    std::vector<Renderer*> taken;
    // Emptying the member first means that a RemoveRenderer call made during the loop finds
    // nothing and cannot disturb the iteration. It also leaves SetLODGroupIndex(-1) no renderers
    // to visit afterwards.
    taken.swap(m_Renderers);
    for (Renderer* renderer : taken)
    {
        renderer->SetLODGroup(nullptr);
        renderer->UpdateLODData();
    }
    // The manager goes at class clean-up, possibly before the last groups.
    if (LODGroupManager* manager = GetLODGroupManagerPtr(); manager != nullptr && m_LODGroupIndex != 0)
        manager->RemoveLODGroup(*this);
    else
        m_LODGroupIndex = -1;
}

void LODGroup::Refresh(bool active)
{
    Unregister();
    if (active)
        Register();
}

void LODGroup::ReRegister()
{
    // An unregistered group only stores its new values; the next Register reads them.
    if (m_LODGroupIndex == -1)
        return;
    Unregister();
    Register();
}
