#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    const char* const kSourceFile = "Runtime/Terrain/TreeDatabase";
}

void TreeDatabase::SetTreePrototypes(const std::vector<TreePrototype>& prototypes)
{
    m_TreePrototypes = prototypes;
    ValidateTrees();
    m_Owner.UpdateUsers(kReloadEverything);
}

void TreeDatabase::SetTreeInstances(const std::vector<TreeInstance>& instances)
{
    m_Instances = instances;
    UpdateTreeInstances();
}

void TreeDatabase::ValidateTrees()
{
    const int last = int(m_TreePrototypes.size()) - 1;
    for (TreeInstance& tree : m_Instances)
    {
        tree.position = Vector3f(std::clamp(tree.position.x, 0.0F, 1.0F), std::clamp(tree.position.y, 0.0F, 1.0F),
                                 std::clamp(tree.position.z, 0.0F, 1.0F));
        tree.index = tree.index < 0 ? 0 : std::min(tree.index, last);
    }
}

void TreeDatabase::UpdateTreeInstances()
{
    ValidateTrees();
    m_Owner.UpdateUsers(kTreeInstancesChanged);
}

namespace
{
    float GroundHeight(const Heightmap& heightmap, const Vector3f& position)
    {
        const float scale = heightmap.GetScale().y;
        return scale != 0.0F ? heightmap.GetInterpolatedHeight(position.x, position.z) / scale : 0.0F;
    }
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_Instances)
        tree.position.y = GroundHeight(m_Owner.GetHeightmap(), tree.position);
    UpdateTreeInstances();
}

void TreeDatabase::AddTree(const TreeInstance& tree)
{
    m_Instances.push_back(tree);
    m_Instances.back().position.y = GroundHeight(m_Owner.GetHeightmap(), tree.position);
    UpdateTreeInstances();
}

int TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int prototype)
{
    const size_t before = m_Instances.size();
    m_Instances.erase(std::remove_if(m_Instances.begin(), m_Instances.end(),
                                     [&](const TreeInstance& tree) {
                                         const float dx = tree.position.x - position.x;
                                         const float dz = tree.position.z - position.y;
                                         return (prototype == -1 || tree.index == prototype) &&
                                                dx * dx + dz * dz <= radius * radius;
                                     }),
                      m_Instances.end());
    const int removed = int(before - m_Instances.size());
    if (removed > 0)
        UpdateTreeInstances();
    return removed;
}

void TreeDatabase::RemoveTreePrototype(int)
{
    ErrorStringAt("only implemented in editor", kSourceFile, __LINE__, m_Owner.GetInstanceID());
}

size_t TreeDatabase::CountInvalidTrees() const
{
    return size_t(std::count_if(m_Instances.begin(), m_Instances.end(), [&](const TreeInstance& tree) {
        return tree.index < 0 || size_t(tree.index) >= m_TreePrototypes.size();
    }));
}
