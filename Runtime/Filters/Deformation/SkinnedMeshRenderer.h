#pragma once
#include "Runtime/Camera/Renderer.h"
#include <vector>

class Mesh;
class SkinnedCloth;
class VBO;
struct SkinningRequest;

// Draws a mesh deformed by bone transforms. Each frame the skinning pass skins the renderers that a
// camera saw into their own dynamic vertex buffers on worker threads; one that became visible since
// is skinned at its first draw. The mesh is drawn with the root bone's position and rotation; all
// scale lives in the bone matrices. Main thread, except the skinning jobs.
class SkinnedMeshRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(SkinnedMeshRenderer, Renderer, kSkinnedMeshRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    SkinnedMeshRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    void HandleBecameVisible();
    void HandleBecameInvisible();
    void MeshDeleted() { m_CachedMesh = nullptr; }
    void MeshChanged() { m_MeshChanged = true; }
    // The cloth that takes this renderer's skinned vertices each frame and gives back what it draws.
    void SetCloth(SkinnedCloth* cloth);

    // Bones per vertex asked for: 1, 2 or 4, or 0 for the quality level's; any other value reads as 0.
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    int GetBonesPerVertex() const;
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const std::vector<PPtr<Transform>>& bones);
    PPtr<Transform> GetRootBonePPtr() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root);
    // The bounds relative to the root bone: recomputed from the bones with update-when-offscreen,
    // else the stored box.
    AABB GetLocalAABB();
    void SetLocalAABB(const AABB& box);
    Transform& GetRootBone() const;

    // out[i] = root × bone i's world matrix × bind pose i; a bone that is gone counts as the identity.
    // False when no bone resolves. out holds count matrices, count the bind poses' number at most.
    bool CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* out, int count);

    // The skinning passes over every visible renderer. The cloth pass (false), run by the physics
    // manager before its cloth jobs, skins the renderers with a cloth as the cloths' targets; the
    // player loop's pass (true) skins the others, and those with a cloth that no cloth pass took this
    // frame (the world not playing) as their skin, the cloth left where it was.
    static void UpdateAllSkinnedMeshes(bool nonClothPass);
    // After the cloth jobs: uploads what the cloths left in the renderers the cloth pass skinned.
    static void UploadSkinnedMeshes();

protected:
    ~SkinnedMeshRenderer() override;

private:
    void UpdateCachedMesh();
    void UpdateSkinListMembership(bool active);
    // The bones' transforms, found again by instance ID after a change of the list or whenever an
    // object has been destroyed since the last look.
    const std::vector<Transform*>& ResolveBones();
    bool GetBoneWorldMatrices(Matrix4x4f* out, int count);
    bool CalculateBoneBounds(const Matrix4x4f* bones, int count, MinMaxAABB& out);
    bool PrepareSkin(SkinningRequest& request);
    bool SkinImmediately();
    // Skins into the renderer's own copy and hands it to the cloth as its targets.
    bool SkinClothTargets(SkinnedCloth& cloth);
    // Uploads the copy as the cloth left it.
    void UploadClothVertices();
    void UploadMesh(Mesh& mesh);

    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    std::vector<PPtr<Transform>> m_Bones;
    std::vector<Transform*> m_BoneTransforms;
    uint32_t m_BonesResolvedAt = 0;
    bool m_BonesResolved = false;
    // Reused each frame for the bounds from the bones.
    std::vector<Matrix4x4f> m_BoneScratch;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = AABB::zero;
    bool m_DirtyAABB = true;

    Mesh* m_CachedMesh = nullptr;
    VBO* m_VBO = nullptr;
    // The mesh's vertices in the buffer's layout, which the jobs read while they write the buffer:
    // the mesh's own block when it is laid out so, else a packed copy.
    std::vector<uint8_t> m_SourceVertices;
    bool m_SkinsMeshBlock = false;
    uint32_t m_SourceStride = 0;
    // What the buffer was last laid out for, and the mesh's indices it holds.
    uint32_t m_ChannelMask = 0;
    uint32_t m_BufferVertexCount = 0;
    uint32_t m_BufferIndexVersion = 0;
    bool m_BufferLaidOut = false;
    bool m_Visible = false;
    bool m_MeshChanged = false;
    bool m_NeedsReskin = false;
    ListNode<Object> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_SkinNode;
    PPtr<SkinnedCloth> m_Cloth;
    std::vector<uint8_t> m_ClothVertices;
    // Where this frame's cloth stands: skinned by the cloth pass, then uploaded after its step.
    enum ClothFrame : uint8_t
    {
        kClothIdle,
        kClothSkinned,
        kClothUploaded
    } m_ClothFrame = kClothIdle;
    // This renderer holds a suspension of its cloth while unseen.
    bool m_SuspendedCloth = false;
};
