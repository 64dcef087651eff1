/*
 * Turns a mesh's vertices and the current bone transforms into the vertices that are drawn, and
 * keeps the renderer's bounds in step with the bones. Visible, enabled renderers sit in one shared
 * list, which the passes walk; for each, PrepareSkin checks the mesh, brings the vertex buffer up
 * to date and fills a request. Without a cloth the request goes to the device, which skins into
 * the buffer; with one, the skin goes into the renderer's own copy, the cloth changes that copy
 * and it is uploaded. In a stepped frame the order is cloth pass, UploadSkinnedMeshes, then the
 * other pass, with m_ClothFrame carrying the progress between them. Render draws what the buffer
 * holds and skins first when that is out of date.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Deformation/SkinnedCloth.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <limits>

namespace
{
    const char* const kSkinnedMeshRendererFile = "Runtime/Filters/Deformation/SkinnedMeshRenderer";

    // The renderers that are enabled, visible and in an active game object, in the order they joined.
    List<SkinnedMeshRenderer>& GetSkinList()
    {
        // Allocated once and not destroyed at exit, so a renderer destroyed late can still unlink
        // its node from a live list.
        static List<SkinnedMeshRenderer>* list = new List<SkinnedMeshRenderer>();
        return *list;
    }

    // The cast is unchecked: it relies on the handlers below being registered under this class's
    // ID in InitializeClass.
    SkinnedMeshRenderer& Self(Object* receiver) { return *static_cast<SkinnedMeshRenderer*>(receiver); }
    void OnBecameVisible(Object* receiver, int, MessageData&) { Self(receiver).HandleBecameVisible(); }
    void OnBecameInvisible(Object* receiver, int, MessageData&) { Self(receiver).HandleBecameInvisible(); }
    void OnSkinnedMeshRendererDidDeleteMesh(Object* receiver, int, MessageData&) { Self(receiver).MeshDeleted(); }
    void OnSkinnedMeshRendererDidModifyMesh(Object* receiver, int, MessageData&) { Self(receiver).MeshChanged(); }

    // An inverted box, the start value for Encapsulate: the first point added becomes both minimum
    // and maximum. IsValid is false for it until then.
    MinMaxAABB EmptyBox()
    {
        const float infinity = std::numeric_limits<float>::infinity();
        return MinMaxAABB(Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity));
    }

    // False for an inverted box on any axis, and also for one with a NaN, since comparisons with
    // NaN fail. A flat box, minimum equal to maximum, is valid.
    bool IsValid(const MinMaxAABB& box)
    {
        return box.m_Min.x <= box.m_Max.x && box.m_Min.y <= box.m_Max.y && box.m_Min.z <= box.m_Max.z;
    }

    // Returns a separate matrix, so a caller may assign the result to one of the operands, as
    // CalculateSkinningMatrices does with out[i].
    Matrix4x4f Product(const Matrix4x4f& lhs, const Matrix4x4f& rhs)
    {
        Matrix4x4f out;
        MultiplyMatrices3x4(lhs, rhs, out);
        return out;
    }

    // Adds up the sizes of the channels in mask that come before channel. If channels 0 and 1 are
    // present with 12 bytes each, channel 2 starts at 24 whether or not it is present itself.
    // Passing kShaderChannelCount gives the whole stride.
    uint32_t ChannelOffset(uint32_t mask, int channel)
    {
        uint32_t offset = 0;
        for (int c = 0; c < channel; ++c)
            if (mask & (1u << c))
                offset += uint32_t(GetVertexChannelSize(c));
        return offset;
    }

    // The block holds its channels tightly interleaved in channel order, as the buffer does.
    bool IsPacked(const VertexData& data)
    {
        const uint32_t mask = data.GetChannelMask();
        const uint32_t stride = ChannelOffset(mask, kShaderChannelCount);
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            const ChannelLayout& layout = data.GetChannel(c);
            if ((mask & (1u << c)) &&
                (uint32_t(layout.offset) != ChannelOffset(mask, c) || uint32_t(layout.stride) != stride))
                return false;
        }
        return true;
    }

    // The renderers' requests of one pass, kept so that a pass allocates nothing.
    struct PassScratch
    {
        std::vector<SkinningRequest> requests;
        std::vector<SkinnedMeshRenderer*> renderers;
    };
    PassScratch& GetPassScratch()
    {
        static PassScratch* scratch = new PassScratch();
        return *scratch;
    }
}

IMPLEMENT_CLASS(SkinnedMeshRenderer)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, memoryLabel, mode), m_MeshNode(this), m_SkinNode(this)
{
}

// The device may already be gone at shutdown, in which case there is nothing to hand the buffer
// back to. Both nodes leave their lists here, so that neither list keeps a link into a destroyed
// renderer.
SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_VBO != nullptr)
        if (GfxDevice* device = GetGfxDevicePtr())
            device->DeleteVBO(m_VBO);
    m_MeshNode.RemoveFromList();
    m_SkinNode.RemoveFromList();
}

void SkinnedMeshRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kBecameVisible, &OnBecameVisible);
    GameObject::RegisterMessageHandler(kClassID, kBecameInvisible, &OnBecameInvisible);
    GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &OnSkinnedMeshRendererDidDeleteMesh);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMesh, &OnSkinnedMeshRendererDidModifyMesh);
    // Gives the physics manager the two halves of a cloth frame: skin the targets, then upload
    // what the cloths made of them. The captureless lambda fixes the pass argument to false.
    PhysicsManager::SetClothSkinning([] { UpdateAllSkinnedMeshes(false); }, &UploadSkinnedMeshes);
}

template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones");
    // The transfer may just have replaced the list, so transforms resolved from the old one must
    // not be used again.
    m_BonesResolved = false;
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB");
    transfer.Align();
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB::zero;
}

// The mesh is cached before anything else because the bounds and the skinning read m_CachedMesh,
// not m_Mesh.
void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
    GameObject* gameObject = GetGameObjectPtr();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
    TransformChanged();
}

// Leaves the skin list at once but keeps m_Visible, so a later membership update with an active
// object can put the renderer back.
void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    m_SkinNode.RemoveFromList();
}

// A stored quality such as 3 is not a supported count and falls through to the quality level.
// Without quality settings the count of a default-constructed QualitySetting applies.
int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    if (m_Quality == 1 || m_Quality == 2 || m_Quality == 4)
        return m_Quality;
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().blendWeights : QualitySetting().blendWeights;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    GameObject* gameObject = GetGameObjectPtr();
    QueueSceneUpdate(gameObject != nullptr && gameObject->IsActive());
    SetBoundsDirty();
}

Mesh* SkinnedMeshRenderer::GetMesh() const { return m_Mesh; }

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::SetBones(const std::vector<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    m_BonesResolved = false;
    SetBoundsDirty();
}

void SkinnedMeshRenderer::SetRootBone(PPtr<Transform> root)
{
    m_RootBone = root;
    TransformChanged();
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& box)
{
    m_AABB = box;
    // An explicitly given box counts as final: with the flag cleared, UpdateTransformInfo no
    // longer replaces it with one computed from the bones.
    m_DirtyAABB = false;
    SetBoundsDirty();
}

AABB SkinnedMeshRenderer::GetLocalAABB()
{
    // Asked for even when the stored box is returned, because UpdateTransformInfo is what fills
    // m_AABB while it is dirty. Reading m_AABB first could give the old box.
    const TransformInfo& info = GetTransformInfo();
    return m_UpdateWhenOffscreen ? info.localAABB : m_AABB;
}

// Falls back to the rendering transform when the root bone is unset or does not resolve, so
// callers need no null check.
Transform& SkinnedMeshRenderer::GetRootBone() const
{
    Transform* root = m_RootBone;
    return root != nullptr ? *root : GetRenderingTransform();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_MeshChanged = true;
    // Forces both vertices and indices up again. The new mesh may happen to have the same
    // channels, vertex count and index version as the old one, and comparing those alone would
    // then leave the old mesh's data in the buffer.
    m_BufferLaidOut = false;
    SetBoundsDirty();
    m_TransformDirty = true;
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
}

// Acts only on a change, so a renderer is not linked twice and keeps its place in the list. The
// caller passes the game object's active state.
void SkinnedMeshRenderer::UpdateSkinListMembership(bool active)
{
    const bool member = m_Visible && GetEnabled() && active;
    if (member == m_SkinNode.IsInList())
        return;
    if (member)
        GetSkinList().push_back(m_SkinNode);
    else
        m_SkinNode.RemoveFromList();
}

void SkinnedMeshRenderer::SetCloth(SkinnedCloth* cloth)
{
    SkinnedCloth* old = m_Cloth;
    if (old == cloth)
        return;
    // A cloth let go takes back the suspension this renderer held on it.
    if (old != nullptr && m_SuspendedCloth)
        old->SetSuspended(false);
    // The flag stands for one suspension held on the current cloth. It is cleared before the cloth
    // is exchanged, so the new cloth is not released from a suspension it never received.
    m_SuspendedCloth = false;
    m_Cloth = cloth;
}

void SkinnedMeshRenderer::HandleBecameVisible()
{
    m_Visible = true;
    if (SkinnedCloth* cloth = m_Cloth; cloth != nullptr && m_SuspendedCloth)
    {
        // Released only if this renderer took the suspension, which keeps the calls to
        // SetSuspended paired even when visibility messages repeat.
        m_SuspendedCloth = false;
        cloth->SetSuspended(false);
    }
    // The bones may have moved while the renderer was unseen, so bounds that depend on them are
    // worked out anew.
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        m_TransformDirty = true;
    GameObject* gameObject = GetGameObjectPtr();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
    // The frame's pass has run already: skin at the first draw.
    m_NeedsReskin = true;
}

void SkinnedMeshRenderer::HandleBecameInvisible()
{
    m_Visible = false;
    if (SkinnedCloth* cloth = m_Cloth; cloth != nullptr && !m_SuspendedCloth)
    {
        m_SuspendedCloth = true;
        cloth->SetSuspended(true);
    }
    GameObject* gameObject = GetGameObjectPtr();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
}

void SkinnedMeshRenderer::UpdateSceneMembership()
{
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // Bones move without telling the renderer: such renderers refresh their bounds every frame.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        QueueSceneUpdate(true);
        TransformChanged();
    }
    UpdateSkinListMembership(active);
    Super::UpdateSceneMembership();
}

// The raw pointers are kept while the bone list is unchanged and no object has been destroyed
// since they were found. Any destruction might have been a bone, so a changed count discards them
// all rather than risk a dangling pointer.
const std::vector<Transform*>& SkinnedMeshRenderer::ResolveBones()
{
    const uint32_t now = Object::GetDestructionCount();
    if (m_BonesResolved && now == m_BonesResolvedAt)
        return m_BoneTransforms;
    m_BoneTransforms.resize(m_Bones.size());
    // A bone that does not resolve may still be loaded: look again next time.
    bool all = true;
    for (size_t i = 0; i < m_Bones.size(); ++i)
    {
        m_BoneTransforms[i] = m_Bones[i];
        all = all && m_BoneTransforms[i] != nullptr;
    }
    m_BonesResolved = all;
    m_BonesResolvedAt = now;
    return m_BoneTransforms;
}

// Fills all count entries, including those past the end of the bone list: with two bones and a
// count of 3, out[2] is the identity. Returns false when not one bone resolved, which also covers
// a count of zero.
bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, int count)
{
    const std::vector<Transform*>& bones = ResolveBones();
    bool found = false;
    for (int i = 0; i < count; ++i)
    {
        const Transform* bone = i < int(bones.size()) ? bones[size_t(i)] : nullptr;
        if (bone == nullptr)
        {
            out[i] = Matrix4x4f::identity;
            continue;
        }
        bone->GetLocalToWorldMatrix(out[i]);
        found = true;
    }
    return found;
}

bool SkinnedMeshRenderer::CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* out, int count)
{
    const Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || count > int(mesh->GetBindposes().size()))
        return false;
    // The world matrices go straight into out and are multiplied there.
    if (!GetBoneWorldMatrices(out, count))
        return false;
    const std::vector<Matrix4x4f>& bindPoses = mesh->GetBindposes();
    // Applied from right to left: the bind pose takes a mesh vertex into the bone's space, the
    // bone takes it to the world, root takes it into the root's space. With translations along x
    // only, a bind pose of -2, a bone at 13 and a root at 10 take a vertex at 2.5 to 0.5, 13.5 and
    // finally 3.5.
    for (int i = 0; i < count; ++i)
        out[i] = Product(Product(root, out[i]), bindPoses[size_t(i)]);
    return true;
}

// Moves each bone's box by that bone's matrix and joins the results, which avoids visiting the
// vertices. The outcome is in whatever space the matrices lead to: the world for plain bone
// matrices, the root's space for those multiplied by its inverse. It needs one matrix per box and
// one for every bone index the mesh uses, else it returns false.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* bones, int count, MinMaxAABB& out)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return false;
    const std::vector<MinMaxAABB>& boxes = mesh->GetCachedBoneBounds();
    if (size_t(count) != boxes.size() || count <= mesh->GetMaxBoneIndex())
        return false;
    out = EmptyBox();
    for (int i = 0; i < count; ++i)
    {
        // An inverted box has no extent to move; its infinite corners would spoil the joined
        // bounds.
        if (!IsValid(boxes[size_t(i)]))
            continue;
        AABB moved;
        TransformAABB(boxes[size_t(i)].ToAABB(), bones[i], moved);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform& root = GetRootBone();
    Vector3f position;
    Quaternionf rotation;
    const int type = root.GetPositionRotationAndType(position, rotation);
    TransformInfo& info = m_TransformInfo;
    info.transformType = (type & kScaleOddNegative) | (GetBonesPerVertex() != 1 ? kScaleNonUniform : 0);
    // Position and rotation only. PrepareSkin takes the root's inverse without scale to match; if
    // one of the two included scale, the mesh would be drawn with it applied wrongly.
    info.worldMatrix.SetTR(position, rotation);
    info.invScale = 1.0F;

    const int count = int(m_Bones.size());
    std::vector<Matrix4x4f>& bones = m_BoneScratch;
    bones.resize(size_t(count));
    MinMaxAABB box;
    // Bounds straight from the current bones, in world space, then brought back into the root's
    // space. If no bone resolves or the mesh's boxes do not fit the bones, the stored box below
    // serves instead.
    if (m_UpdateWhenOffscreen && GetBoneWorldMatrices(bones.data(), count) &&
        CalculateBoneBounds(bones.data(), count, box))
    {
        info.worldAABB = box.ToAABB();
        InverseTransformAABB(info.worldAABB, position, rotation, info.localAABB);
        return;
    }
    // Computes the stored box once, relative to the root with its scale divided out, so it can
    // later be moved by the root's full matrix. On failure the box is zero and the flag stays set,
    // so the next update tries again.
    if (m_DirtyAABB)
    {
        Matrix4x4f worldToLocal;
        root.GetWorldToLocalMatrix(worldToLocal);
        bool found = GetBoneWorldMatrices(bones.data(), count);
        for (Matrix4x4f& bone : bones)
            bone = Product(worldToLocal, bone);
        if (found && CalculateBoneBounds(bones.data(), count, box))
        {
            m_AABB = box.ToAABB();
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB::zero;
    }
    // Without scale the root's matrix is just position and rotation, so the stored box already is
    // the local one.
    if ((type & (kScaleUniform | kScaleNonUniform)) == 0)
    {
        info.localAABB = m_AABB;
        TransformAABB(m_AABB, position, rotation, info.worldAABB);
        return;
    }
    // The stored box excludes the root's scale while worldMatrix has none, so the scale must go
    // into the local box. For an unrotated root at x = 10 with scale 2, a box of extent 1 at the
    // origin becomes a world box of extent 2 around x = 10 and a local box of extent 2 around the
    // origin.
    const Matrix4x4f localToWorld = root.GetLocalToWorldMatrix();
    TransformAABB(m_AABB, localToWorld, info.worldAABB);
    Matrix4x4f inverse;
    inverse.SetTRInverse(position, rotation);
    TransformAABB(m_AABB, Product(inverse, localToWorld), info.localAABB);
}

void SkinnedMeshRenderer::UploadMesh(Mesh& mesh)
{
    // Read once before either upload, so that refilling the vertices cannot hide from the index
    // test that the buffer was lost.
    const bool lost = m_VBO->IsVertexBufferLost();
    const uint32_t channels = mesh.GetAvailableChannels();
    const uint32_t vertexCount = mesh.GetVertexCount();
    // Decides where skinning reads from. A block laid out like the buffer is read in place and the
    // packed copy is emptied; otherwise the copy is made again on each call, since the mesh's
    // vertices may have changed even when the buffer's layout has not.
    m_SkinsMeshBlock = IsPacked(mesh.GetVertexData());
    if (m_SkinsMeshBlock)
    {
        m_SourceVertices.clear();
        m_SourceStride = ChannelOffset(channels, kShaderChannelCount);
    }
    else
        m_SourceStride = mesh.PackVertices(channels, m_SourceVertices);
    // Skinning rewrites every vertex straight after: the vertices go up only to lay the buffer out.
    if (!m_BufferLaidOut || lost || channels != m_ChannelMask || vertexCount != m_BufferVertexCount)
    {
        VertexBufferData vertices;
        vertices.buffer = m_SkinsMeshBlock ? mesh.GetVertexData().GetDataPtr() : m_SourceVertices.data();
        vertices.channelMask = channels;
        vertices.vertexCount = vertexCount;
        m_VBO->UpdateVertexData(vertices);
        m_ChannelMask = channels;
        m_BufferVertexCount = vertexCount;
    }
    if (!m_BufferLaidOut || lost || mesh.GetIndexVersion() != m_BufferIndexVersion)
    {
        IndexBufferData indices;
        indices.indices = mesh.GetIndexBuffer();
        indices.count = mesh.GetIndexCount();
        m_VBO->UpdateIndexData(indices);
        m_BufferIndexVersion = mesh.GetIndexVersion();
    }
    m_BufferLaidOut = true;
}

// Returns true with a request ready to run except for its output, which the device or
// SkinClothTargets supplies. The request then holds allocated bone matrices: SkinClothTargets
// releases them itself, the other callers pass the request to the device. On false nothing is left
// allocated in it.
bool SkinnedMeshRenderer::PrepareSkin(SkinningRequest& request)
{
    m_NeedsReskin = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSkin().empty() || mesh->GetSkin().size() != mesh->GetVertexCount())
        return false;
    const int boneCount = int(m_Bones.size());
    // The influences index the bone matrices, so a bone list shorter than the highest index in use
    // would make skinning read past their end.
    if (size_t(boneCount) != mesh->GetBindposes().size() || boneCount <= mesh->GetMaxBoneIndex())
    {
        ErrorStringAt("Number of bind poses doesn't match number of bones in skinned mesh.", kSkinnedMeshRendererFile,
                      __LINE__, GetInstanceID());
        return false;
    }
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return false;
    Matrix4x4f root;
    GetRootBone().GetWorldToLocalMatrixNoScale(root);
    request.bonesPerVertex = GetBonesPerVertex();
    request.influences = mesh->GetBoneWeights(request.bonesPerVertex);
    if (request.influences == nullptr)
        return false;
    // From here on every failing return has to release the matrices first.
    SkinningRequest::AllocateBoneMatrices(request, boneCount);
    request.boneCount = boneCount;
    request.vertexCount = int32_t(mesh->GetVertexCount());
    if (!CalculateSkinningMatrices(root, const_cast<Matrix4x4f*>(request.boneMatrices), boneCount))
    {
        SkinningRequest::ReleaseBoneMatrices(request);
        return false;
    }
    if (m_VBO == nullptr)
    {
        m_VBO = device->CreateVBO();
        if (m_VBO == nullptr)
        {
            SkinningRequest::ReleaseBoneMatrices(request);
            return false;
        }
        m_VBO->SetVertexStreamMode(kStreamModeDynamic);
        m_VBO->SetMappable(true);
        // A new buffer holds nothing yet, so both flags are set to make UploadMesh run and send
        // vertices and indices.
        m_MeshChanged = true;
        m_BufferLaidOut = false;
    }
    // Channels a renderer of the shared mesh asked for join its block without a message.
    if (m_MeshChanged || m_VBO->IsVertexBufferLost() || mesh->GetAvailableChannels() != m_ChannelMask)
    {
        UploadMesh(*mesh);
        m_MeshChanged = false;
    }
    // Read after UploadMesh, which may have changed the source, the stride and the channel mask
    // that the rest of the request is built from.
    request.inVertices = m_SkinsMeshBlock ? mesh->GetVertexData().GetDataPtr() : m_SourceVertices.data();
    request.inStride = request.outStride = int32_t(m_SourceStride);
    request.vertexData = &mesh->GetVertexData();
    request.skinNormals = (m_ChannelMask & kShaderChannelMaskNormal) != 0;
    request.skinTangents = request.skinNormals && (m_ChannelMask & kShaderChannelMaskTangent) != 0;
    request.normalOffset = int32_t(ChannelOffset(m_ChannelMask, kShaderChannelNormal));
    request.tangentOffset = int32_t(ChannelOffset(m_ChannelMask, kShaderChannelTangent));
    // Everything the kernels do not transform is copied, a tangent without normals included.
    request.copyOffset = 12 + (request.skinNormals ? 12 : 0);
    // The copied bytes are one run between the normals and a skinned tangent, so this relies on
    // normals following positions and tangents coming last. With 8 bytes of other channels the
    // stride is 12 + 12 + 8 + 16 = 48, and 8 bytes are copied from offset 24. Without normals the
    // stride is 36, and 24 bytes from offset 12 are copied, tangent included.
    request.copySize = int32_t(m_SourceStride) - request.copyOffset - (request.skinTangents ? 16 : 0);
    return true;
}

bool SkinnedMeshRenderer::SkinImmediately()
{
    GfxDevice& device = GetGfxDevice();
    device.BeginSkinning(1);
    SkinningRequest request;
    request.Clear();
    // EndSkinning follows even when the preparation fails, so the batch that was begun is closed
    // in either case.
    const bool ready = PrepareSkin(request) && device.SkinMesh(request, m_VBO);
    device.EndSkinning();
    return ready;
}

bool SkinnedMeshRenderer::SkinClothTargets(SkinnedCloth& cloth)
{
    SkinningRequest request;
    request.Clear();
    if (!PrepareSkin(request))
        return false;
    // Resized before the pointer is taken, as growing may move the storage. The cloth is handed
    // pointers into this vector, so it must not be resized until the cloth has written back.
    m_ClothVertices.resize(size_t(request.vertexCount) * m_SourceStride);
    uint8_t* out = m_ClothVertices.data();
    request.outVertices = out;
    SkinMesh(request);
    SkinningRequest::ReleaseBoneMatrices(request);
    // Taking the vertices may rebuild the cloth; the renderer and its buffer stay.
    cloth.SetSkinnedVertices(out, request.skinNormals ? out + request.normalOffset : nullptr, int(m_SourceStride));
    return true;
}

// The count comes from the copy's size: 4800 bytes at a stride of 48 are 100 vertices. A zero
// stride gives zero instead of a division by zero.
void SkinnedMeshRenderer::UploadClothVertices()
{
    VertexBufferData vertices;
    vertices.buffer = m_ClothVertices.data();
    vertices.channelMask = m_ChannelMask;
    vertices.vertexCount = m_SourceStride != 0 ? uint32_t(m_ClothVertices.size() / m_SourceStride) : 0;
    m_VBO->UpdateVertexData(vertices);
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool nonClothPass)
{
    GfxDevice* device = GetGfxDevicePtr();
    List<SkinnedMeshRenderer>& list = GetSkinList();
    if (device == nullptr || list.empty())
        return;
    if (!nonClothPass)
    {
        for (List<SkinnedMeshRenderer>::iterator i = list.begin(); i != list.end(); ++i)
        {
            SkinnedMeshRenderer& renderer = *i->GetData();
            // Only a successful skin is marked, so UploadSkinnedMeshes passes over renderers whose
            // copy was not refreshed.
            if (SkinnedCloth* cloth = renderer.m_Cloth)
                if (renderer.SkinClothTargets(*cloth))
                    renderer.m_ClothFrame = kClothSkinned;
        }
        return;
    }
    PassScratch& scratch = GetPassScratch();
    std::vector<SkinningRequest>& requests = scratch.requests;
    std::vector<SkinnedMeshRenderer*>& renderers = scratch.renderers;
    requests.clear();
    renderers.clear();
    for (List<SkinnedMeshRenderer>::iterator i = list.begin(); i != list.end(); ++i)
    {
        SkinnedMeshRenderer& renderer = *i->GetData();
        if (SkinnedCloth* cloth = renderer.m_Cloth)
        {
            // Uploaded means the buffer already holds this frame's cloth, and skinning again would
            // overwrite it. The state returns to idle in either case, ready for the next frame.
            const bool stepped = renderer.m_ClothFrame == kClothUploaded;
            renderer.m_ClothFrame = kClothIdle;
            if (!stepped && renderer.SkinClothTargets(*cloth))
            {
                cloth->WriteBackToSkin();
                renderer.UploadClothVertices();
            }
            continue;
        }
        SkinningRequest request;
        request.Clear();
        if (renderer.PrepareSkin(request))
        {
            // The two vectors grow together: requests[i] writes into the buffer of renderers[i].
            requests.push_back(request);
            renderers.push_back(&renderer);
        }
    }
    if (requests.empty())
        return;
    // The batch opens only after all requests are prepared, because its size must be known and
    // preparing may still create or refill buffers.
    device->BeginSkinning(int32_t(requests.size()));
    for (size_t i = 0; i < requests.size(); ++i)
        device->SkinMesh(requests[i], renderers[i]->m_VBO);
    device->EndSkinning();
}

void SkinnedMeshRenderer::UploadSkinnedMeshes()
{
    List<SkinnedMeshRenderer>& list = GetSkinList();
    for (List<SkinnedMeshRenderer>::iterator i = list.begin(); i != list.end(); ++i)
    {
        SkinnedMeshRenderer& renderer = *i->GetData();
        // Skips renderers without a cloth and those the cloth pass did not skin, whose copy may be
        // empty or from an earlier frame.
        if (renderer.m_ClothFrame != kClothSkinned)
            continue;
        renderer.UploadClothVertices();
        renderer.m_ClothFrame = kClothUploaded;
    }
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetSkin().empty())
    {
        ErrorStringAt("SkinnedMeshRenderer requires a mesh with skinning information.", kSkinnedMeshRendererFile,
                      __LINE__, GetInstanceID());
        return;
    }
    if (m_NeedsReskin || m_MeshChanged || m_VBO == nullptr || m_VBO->IsVertexBufferLost())
    {
        // A cloth skinned again within the frame takes its targets without another step.
        SkinnedCloth* cloth = m_Cloth;
        // Either route goes through PrepareSkin, which clears m_NeedsReskin and creates the buffer
        // if need be, so further subsets drawn afterwards reuse the result. If skinning fails,
        // nothing is drawn.
        if (cloth == nullptr ? !SkinImmediately() : !SkinClothTargets(*cloth))
            return;
        if (cloth != nullptr)
        {
            cloth->WriteBackToSkin();
            UploadClothVertices();
        }
    }
    const uint32_t subMeshes = mesh->GetSubMeshCount();
    if (subMeshes == 0 || subsetIndex < 0)
        return;
    // An index past the end draws the last submesh: with three submeshes, index 5 draws number 2.
    const SubMesh& subMesh = mesh->GetSubMesh(std::min(uint32_t(subsetIndex), subMeshes - 1));
    m_VBO->DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.isTriStrip != 0, subMesh.firstVertex,
                   subMesh.vertexCount);
}
