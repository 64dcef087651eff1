#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include <vector>

class TerrainData;

struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 0.0F;

    static const char* GetTypeString() { return "TreePrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

// A placed tree; its position is normalised to the terrain's size (0 … 1 on each axis).
struct TreeInstance
{
    Vector3f position;
    float widthScale = 1.0F;
    float heightScale = 1.0F;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 lightmapColor = ColorRGBA32(255, 255, 255, 255);
    int index = 0;
    float scratchValue = 0.0F; // the tree renderer's squared camera distance; not serialized

    static const char* GetTypeString() { return "TreeInstance"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};

// The trees of a terrain: the prototypes and the placed instances. Both travel inside the detail
// record; users of the terrain hear of every change. Main thread only.
class TreeDatabase
{
public:
    explicit TreeDatabase(TerrainData& owner) : m_Owner(owner) {}

    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    // Replaces the prototypes; the trees are kept to the new list and the users reload everything.
    void SetTreePrototypes(const std::vector<TreePrototype>& prototypes);
    void SetTreeInstances(const std::vector<TreeInstance>& instances);
    bool HasTreeInstances() const { return !m_Instances.empty(); }
    // Positions clamped to 0 … 1, prototype indices to the list (-1 with no prototypes).
    void ValidateTrees();
    // Validates the trees, then tells the users that they changed.
    void UpdateTreeInstances();
    // Stands every tree on the height map, then updates the instances.
    void RecalculateTreePositions();
    // Appends the tree standing on the height map.
    void AddTree(const TreeInstance& tree);
    // Removes the trees of the prototype (-1: any) within radius of the normalised (x, z) point,
    // the rim included; how many went. Nobody is told when none did.
    int RemoveTrees(const Vector2f& position, float radius, int prototype);
    void RemoveTreePrototype(int index);
    // Trees whose prototype is outside the list: none of them can be drawn or given a collider.
    size_t CountInvalidTrees() const;

private:
    TerrainData& m_Owner;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_Instances;
};
