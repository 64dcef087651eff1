#pragma once
#include "math/Vector3.h"
#include <cstdint>
#include <vector>

class LODGroup;
struct CullingParameters;

// The distances at which every registered group's levels change, in flat arrays by group index,
// and for the camera of the current cull which level (or two, while cross-fading) of each group is
// active. Index 0 is reserved for disabled groups: its mask stays 0, so their renderers are never
// drawn. Removal moves the last group into the freed index. Main thread only.
class LODGroupManager
{
public:
    static constexpr int kMaximumLODLevels = 8;

    struct LODGroupData
    {
        Vector3f worldReferencePoint = Vector3f(0, 0, 0);
        float maxDistanceSqr = 0.0F;
        float distances[kMaximumLODLevels] = {};
        int lodCount = 0;
        float fadeDistance = 0.0F;
        LODGroup* group = nullptr;
    };

    LODGroupManager();

    void AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void RemoveLODGroup(LODGroup& group);
    // Levels past the eighth are not used; a transition band at or above level 0's height fades not.
    void UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateLODGroupReferencePoint(int index, const Vector3f& worldReferencePoint)
    {
        m_Groups[size_t(index)].worldReferencePoint = worldReferencePoint;
    }
    // The active level bits of every group index for the camera the parameters describe.
    const uint8_t* ComputeLODMasks(const CullingParameters& parameters);
    // The weight of a renderer with the mask in group index's levels: 0.999 unless it is fading.
    float GetLODFade(int groupIndex, uint32_t rendererMask) const;
    int GetLODGroupCount() const { return int(m_Groups.size()); }
    const LODGroupData& GetLODGroupData(int index) const { return m_Groups[size_t(index)]; }

    float GetLODBias() const { return m_LODBias; }
    // A bias of 0 or less (or not a number) would divide by nothing: it is refused, the bias unchanged.
    void SetLODBias(float bias);
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }

private:
    std::vector<uint8_t> m_LODMasks;
    std::vector<float> m_LODFades;
    std::vector<LODGroupData> m_Groups;
    float m_LODBias = 1.0F;
    int m_MaximumLODLevel = 0;
};

// Made when the LODGroup class initialises, deleted at its clean-up.
LODGroupManager& GetLODGroupManager();
LODGroupManager* GetLODGroupManagerPtr();
void CreateLODGroupManager();
void DestroyLODGroupManager();
