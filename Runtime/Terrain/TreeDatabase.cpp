#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include <algorithm>

void TreeDatabase::SetTreePrototypes(const std::vector<TreePrototype>& prototypes)
{
    m_TreePrototypes = prototypes;
    m_Owner.UpdateUsers(kReloadEverything);
}

void TreeDatabase::SetTreeInstances(const std::vector<TreeInstance>& instances)
{
    m_Instances = instances;
    UpdateTreeInstances();
}

void TreeDatabase::UpdateTreeInstances() { m_Owner.UpdateUsers(kTreeInstancesChanged); }

size_t TreeDatabase::CountInvalidTrees() const
{
    return size_t(std::count_if(m_Instances.begin(), m_Instances.end(), [&](const TreeInstance& tree) {
        return tree.index < 0 || size_t(tree.index) >= m_TreePrototypes.size();
    }));
}
