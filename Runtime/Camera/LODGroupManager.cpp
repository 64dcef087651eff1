/*
 * Decides for one camera at a time which levels of each LOD group are active, and how strongly
 * they are faded. Groups are turned into switching distances when they register or change, so the
 * per-camera pass only compares numbers. Masks, fades and group data are parallel arrays that must
 * grow, shrink and move together, since one group index addresses all three. ComputeLODMasks
 * overwrites the results of the previous camera, so GetLODFade answers for the latest call.
 */
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/LODGroup.h"
#include <algorithm>
#include <cmath>

namespace
{
    LODGroupManager* s_Manager = nullptr;
}

LODGroupManager& GetLODGroupManager() { return *s_Manager; }
LODGroupManager* GetLODGroupManagerPtr() { return s_Manager; }
void CreateLODGroupManager()
{
    if (s_Manager == nullptr)
        s_Manager = new LODGroupManager();
}
void DestroyLODGroupManager()
{
    delete s_Manager;
    s_Manager = nullptr;
}

// Slot 0 is created here without a group, and ComputeLODMasks starts at 1, so its mask stays 0.
LODGroupManager::LODGroupManager() : m_LODMasks(1, 0), m_LODFades(1, 0.0F), m_Groups(1) {}

void LODGroupManager::SetLODBias(float bias)
{
    // Written as a positive test so that NaN, for which comparisons are false, is refused too.
    if (bias > 0.0F)
        m_LODBias = bias;
}

void LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int index = int(m_Groups.size());
    m_LODMasks.push_back(0);
    m_LODFades.push_back(0.0F);
    m_Groups.emplace_back();
    group.SetLODGroupIndex(index);
    UpdateLODGroupParameters(index, group, worldReferencePoint, worldSize);
}

void LODGroupManager::RemoveLODGroup(LODGroup& group)
{
    const size_t index = size_t(group.GetLODGroupIndex());
    const size_t last = m_Groups.size() - 1;
    if (index != last)
    {
        m_LODMasks[index] = m_LODMasks[last];
        m_LODFades[index] = m_LODFades[last];
        m_Groups[index] = m_Groups[last];
        // The moved group must learn its new index, or its later updates would write to the slot
        // that is about to be popped.
        m_Groups[index].group->SetLODGroupIndex(int(index));
    }
    m_LODMasks.pop_back();
    m_LODFades.pop_back();
    m_Groups.pop_back();
    // Comes last, as the index was needed above to find the slot.
    group.SetLODGroupIndex(-1);
}

void LODGroupManager::UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint,
                                               float worldSize)
{
    LODGroupData& data = m_Groups[size_t(index)];
    const std::vector<LOD>& lods = group.GetLODs();
    data.group = &group;
    data.worldReferencePoint = worldReferencePoint;
    data.lodCount = std::min(int(lods.size()), kMaximumLODLevels);
    float farthest = 0.0F;
    for (int i = 0; i < data.lodCount; ++i)
    {
        // The relative distance at which the group's screen height falls to the level's threshold:
        // size 2 at height 0.5 gives 4. The square of the largest one lets a cull reject far
        // groups at once.
        data.distances[i] = worldSize / lods[size_t(i)].screenRelativeHeight;
        farthest = std::max(farthest, data.distances[i]);
    }
    data.maxDistanceSqr = farthest * farthest;
    const float band = group.GetScreenRelativeTransitionHeight();
    const float h0 = data.lodCount > 0 ? lods[0].screenRelativeHeight : 0.0F;
    // The band is a height below level 0's threshold, converted to a distance: size 1, height 0.5
    // and band 0.1 give 1 / 0.4 - 1 / 0.5 = 0.5. The same length is used at each level's end.
    data.fadeDistance =
        band > 1e-5F && data.lodCount > 0 && band < h0 ? worldSize / (h0 - band) - worldSize / h0 : 0.0F;
}

const uint8_t* LODGroupManager::ComputeLODMasks(const CullingParameters& p)
{
    // The height of the view at distance 1, or the whole view height when orthographic. pi / 360
    // both halves the angle and turns it into radians: 90 degrees gives 2 * tan(45 degrees) = 2. A
    // larger bias shrinks the factor and keeps detailed levels longer.
    float factor = p.orthographic ? 2.0F * p.orthoSize : 2.0F * std::tan(p.fieldOfView * float(M_PI) / 360.0F);
    factor /= m_LODBias;
    const int first = m_MaximumLODLevel & 0xFF;
    // A first level of 8 or more gives no bit; no group has that many levels, so their masks
    // become 0.
    const uint32_t startBit = first < kMaximumLODLevels ? 1u << first : 0u;
    for (size_t g = 1; g < m_Groups.size(); ++g)
    {
        const LODGroupData& data = m_Groups[g];
        uint32_t mask = 0;
        float fade = 0.0F;
        // Perspective compares squared relative distances; orthographic ones do not depend on distance.
        float sqr = factor * factor;
        if (!p.orthographic)
        {
            const Vector3f d = data.worldReferencePoint - p.lodPosition;
            sqr = Dot(d, d) * factor * factor;
        }
        uint32_t bit = startBit;
        const bool inRange = p.orthographic || sqr <= data.maxDistanceSqr;
        for (int i = first; inRange && i < data.lodCount; ++i, bit <<= 1)
        {
            const float end = data.distances[i];
            // Levels are tried from the most detailed on, and the first whose end lies beyond the
            // camera wins.
            if (!(sqr < end * end))
                continue;
            mask = bit;
            fade = 1.0F;
            if (data.fadeDistance != 0.0F)
            {
                const float before = end - (p.orthographic ? factor : std::sqrt(sqr));
                if (data.fadeDistance > before)
                {
                    // Within the fade distance of its end, the level is drawn together with the
                    // next. With a fade distance of 0.5 and 0.1 left, the nearer level weighs 0.2
                    // and the next 0.8.
                    mask = bit | (bit << 1);
                    fade = before / data.fadeDistance;
                }
            }
            break;
        }
        m_LODMasks[g] = uint8_t(mask);
        m_LODFades[g] = fade;
    }
    return m_LODMasks.data();
}

float LODGroupManager::GetLODFade(int groupIndex, uint32_t rendererMask) const
{
    if (rendererMask == 0 || groupIndex < 0 || size_t(groupIndex) >= m_LODMasks.size())
        return 0.999F;
    const uint32_t active = m_LODMasks[size_t(groupIndex)];
    // Holds when no level is active or when the renderer is in all active ones, such as one shared
    // by both fading levels, which must not fade.
    if ((active & rendererMask) == active)
        return 0.999F;
    // Isolates the lowest set bit, the more detailed of two fading levels: 6 (binary 110) gives 2.
    // The stored fade belongs to that level and its complement to the other.
    const uint32_t low = active & (~active + 1);
    const float fade =
        (rendererMask & low) != 0 ? m_LODFades[size_t(groupIndex)] : 1.0F - m_LODFades[size_t(groupIndex)];
    return std::clamp(fade, 0.0F, 0.999F);
}
