/*
 * Keeps a terrain's tree prototypes and placed trees, and builds from the prototypes the records
 * that trees are drawn with. A change goes into the lists first, is validated, and then reaches
 * the owner's UpdateUsers: instance edits end in UpdateTreeInstances, prototype edits in
 * RefreshPrototypes, which remakes the records before telling anyone. A caller that edits through
 * the non-const getters has to start that last step itself. Records and prototypes share indices,
 * so a tree's index finds both.
 */
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include <algorithm>
#include <cmath>

namespace
{
    const char* const kTreeDatabaseFile = "Runtime/Terrain/TreeDatabase";
}

TreeDatabase::Prototype::~Prototype() { DestroyMaterials(); }

// The copies were made by Set for this record, so the record has to destroy them; one that is
// already gone resolves to null and is skipped. The four lists run in step, one entry per
// material, and are emptied together.
void TreeDatabase::Prototype::DestroyMaterials()
{
    for (auto* list : { &materials, &imposterMaterials })
    {
        for (const PPtr<Material>& copy : *list)
            if (Material* material = copy)
                Object::DestroyAndUnregister(material);
        list->clear();
    }
    halfOverCutoff.clear();
    materialColors.clear();
}

void TreeDatabase::Prototype::Set(PPtr<GameObject> newPrefab, float newBendFactor)
{
    // Comes before the early returns: a Set that fails then leaves materials empty, which is how
    // TreeRenderer's constructor tells a prototype that cannot be drawn.
    DestroyMaterials();
    prefab = newPrefab;
    bendFactor = newBendFactor;
    GameObject* object = prefab;
    if (object == nullptr)
    {
        LogStringAt("A tree couldn't be loaded because the prefab is missing", kTreeDatabaseFile, __LINE__);
        return;
    }
    const std::string name = "The tree " + object->GetName();
    MeshFilter* filter = object->QueryComponent<MeshFilter>();
    Mesh* shared = filter != nullptr ? filter->GetSharedMesh() : nullptr;
    Renderer* renderer = object->QueryComponent<Renderer>();
    if (shared == nullptr || renderer == nullptr)
    {
        LogStringAt(name + " couldn't be instanced because the prefab contains no valid mesh renderer",
                    kTreeDatabaseFile, __LINE__, object->GetInstanceID());
        return;
    }
    mesh = shared;
    std::vector<Material*> sources;
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
        sources.push_back(renderer->GetMaterial(i));
    // Checked before any copy is made, so one missing material leaves the record with no materials
    // instead of a partial list out of step with the submeshes.
    if (std::find(sources.begin(), sources.end(), nullptr) != sources.end())
    {
        LogStringAt(name + " couldn't be instanced because one of the materials is missing", kTreeDatabaseFile,
                    __LINE__, object->GetInstanceID());
        return;
    }
    ZudiziDer::FastPropertyName color, cutoff;
    color.Init("_Color");
    cutoff.Init("_Cutoff");
    ScriptMapper* mapper = GetScriptMapperPtr();
    for (Material* source : sources)
    {
        materialColors.push_back(source->HasProperty(color) ? source->GetColor(color) : ColorRGBAf(1, 1, 1, 1));
        // A cut-off of 0.25 is stored as 2, and DrawMeshTree gets it back as 0.5 / 2. The 1 stored
        // for a material without the property reads back as 0.5.
        halfOverCutoff.push_back(source->HasProperty(cutoff) ? 0.5F / source->GetFloat(cutoff) : 1.0F);
        materials.push_back(Material::CreateMaterialCopy(*source, kHideFlagsHideAndDontSave));
        Material* imposter = Material::CreateMaterialCopy(*source, kHideFlagsHideAndDontSave);
        imposterMaterials.push_back(imposter);
        const std::string billboard = source->GetTag("BillboardShader", false, std::string());
        Shader* shader = billboard.empty() || mapper == nullptr ? nullptr : mapper->FindShader(billboard);
        if (shader != nullptr)
            imposter->SetShader(shader);
        else if (billboard.empty())
            LogStringAt(name + " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not "
                               "work correctly.",
                        kTreeDatabaseFile, __LINE__, object->GetInstanceID());
    }
    bounds = shared->GetBounds();
    const Vector3f c = bounds.GetCenter(), e = bounds.GetExtent();
    height = 2.0F * e.y;
    // Bounds from -0.5 to 9.5 give a height of 10 and a top of 9.5; height - top is the part below
    // the pivot.
    top = c.y + e.y;
    // Measured from the pivot, not the centre, so the farthest side on x or z counts: x from -1 to
    // 3 and z from -2 to 2 give 3 × 1.9 = 5.7.
    width = std::max({ std::fabs(c.x - e.x), std::fabs(c.x + e.x), std::fabs(c.z - e.z), std::fabs(c.z + e.z) }) * 1.9F;
    aspectRatio = height != 0.0F ? width / height : 0.0F;
}

void TreeDatabase::SetTreePrototypes(const std::vector<TreePrototype>& prototypes)
{
    m_TreePrototypes = prototypes;
    // The list has to be replaced first, as ValidateTrees clamps against its size.
    ValidateTrees();
    RefreshPrototypes();
}

void TreeDatabase::RefreshPrototypes()
{
    MakePrototypeRecords();
    m_Owner.UpdateUsers(kReloadEverything);
}

void TreeDatabase::MakePrototypeRecords()
{
    m_Prototypes.clear();
    for (const TreePrototype& source : m_TreePrototypes)
    {
        // A prototype gets a record even when Set fails, so record i stays the record of prototype
        // i.
        m_Prototypes.push_back(std::make_unique<Prototype>());
        m_Prototypes.back()->Set(source.prefab, source.bendFactor);
    }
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
        // With three prototypes, index 7 becomes 2 and -3 becomes 0: a tree whose prototype went
        // away turns into another kind and stays in the list.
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
        // Turns a height into the normalised units of TreeInstance: 30 at a scale of 120 is 0.25.
        // A scale of 0 yields 0 instead of a division by zero.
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
    // The y handed in is ignored; the ground under x and z decides it.
    m_Instances.back().position.y = GroundHeight(m_Owner.GetHeightmap(), tree.position);
    UpdateTreeInstances();
}

int TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int prototype)
{
    const size_t before = m_Instances.size();
    m_Instances.erase(std::remove_if(m_Instances.begin(), m_Instances.end(),
                                     [&](const TreeInstance& tree) {
                                         // Distances are in normalised units, so on a 1000 × 500
                                         // terrain a radius of 0.1 reaches 100 along x but 50
                                         // along z. position.y holds the z coordinate.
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
    ErrorStringAt("only implemented in editor", kTreeDatabaseFile, __LINE__, m_Owner.GetInstanceID());
}

size_t TreeDatabase::CountInvalidTrees() const
{
    return size_t(std::count_if(m_Instances.begin(), m_Instances.end(), [&](const TreeInstance& tree) {
        return tree.index < 0 || size_t(tree.index) >= m_TreePrototypes.size();
    }));
}
