#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include <memory>
#include <vector>

class Material;
class Mesh;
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
    // What drawing a prototype takes, made from its prefab: the mesh, own copies of its materials (and
    // billboard copies on the shader its shader's "BillboardShader" tag names), their colours and
    // alpha cut-offs, and the tree's size. A prototype that cannot be drawn has no materials.
    struct Prototype
    {
        Prototype() = default;
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;
        ~Prototype();
        void Set(PPtr<GameObject> prefab, float bendFactor);

        PPtr<GameObject> prefab;
        PPtr<Mesh> mesh;
        std::vector<float> halfOverCutoff; // 0.5 / _Cutoff, or 1
        std::vector<PPtr<Material>> materials;
        std::vector<ColorRGBAf> materialColors; // _Color, or white
        std::vector<PPtr<Material>> imposterMaterials;
        float height = 0.0F;
        float top = 0.0F;
        float width = 0.0F;
        float aspectRatio = 0.0F;
        AABB bounds;
        float bendFactor = 0.0F;

    private:
        void DestroyMaterials();
    };

    explicit TreeDatabase(TerrainData& owner) : m_Owner(owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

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
    // Makes the prototypes' records again from their prefabs; the users reload everything.
    void RefreshPrototypes();
    // The same telling nobody: a loaded terrain tells its users itself.
    void MakePrototypeRecords();
    const std::vector<std::unique_ptr<Prototype>>& GetPrototypes() const { return m_Prototypes; }
    // Trees whose prototype is outside the list: none of them can be drawn or given a collider.
    size_t CountInvalidTrees() const;

private:
    TerrainData& m_Owner;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_Instances;
    std::vector<std::unique_ptr<Prototype>> m_Prototypes;
};
