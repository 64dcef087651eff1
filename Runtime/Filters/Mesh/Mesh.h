#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/SkinKernels.h"
#include <cstdint>
#include <string>
#include <vector>

struct CombineInstance;
struct MessageIdentifier;
class VBO;

struct SubMesh
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;
    uint32_t triangleCount = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB = AABB::zero;

    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Flags of Mesh::SetIndices.
enum SetIndicesFlags
{
    kIndicesSource16Bit = 1,
    kIndicesStrip = 2,
    kIndicesMarkCollisionStale = 4,
    kIndicesResizeOnly = 8,
    kIndicesWholeMesh = 16,
};

// The geometry asset: vertices in a VertexData, one 16-bit index buffer cut into contiguous
// sub-meshes (triangle lists or strips), per-vertex bone influences with the bind poses, a local
// box Setters check their input, log and leave the mesh unchanged on
// failure. A mesh read from a file is checked whole before use; a damaged one logs and loads
// empty. Main thread only.
class Mesh : public NamedObject
{
    REGISTER_DERIVED_CLASS(Mesh, NamedObject, kMeshClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef std::vector<SubMesh> SubMeshContainer;
    typedef std::vector<int32_t> TemporaryIndexContainer;
    typedef ListNode<Object> ObjectUserNode;

    // 16-bit indices address at most this many vertices.
    static constexpr uint32_t kMaxVertexCount = 65535;

    Mesh(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterThreadedLoad() override { m_CollisionMesh.PrecookStreams(*this); }
    bool SkipInAssetGarbageTracking() const override { return true; }

    // Queries.
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    uint32_t GetSubMeshCount() const { return uint32_t(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SubMeshes[index]; }
    const SubMeshContainer& GetSubMeshes() const { return m_SubMeshes; }
    const uint16_t* GetIndexBuffer() const { return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data()); }
    uint32_t GetIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    const AABB& GetBounds() const { return m_LocalAABB; }
    const std::vector<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    const std::vector<BoneInfluence>& GetSkin() const { return m_Skin; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

    // Plain views of a channel for readers (physics, renderers): null when absent.
    const Vector3f* GetVertexPositions() const;
    int GetVertexPositionStride() const { return m_VertexData.GetChannelStride(kShaderChannelVertex); }

    // Copies out of the channels; an absent channel gives an empty array.
    void GetVertices(std::vector<Vector3f>& out) const;
    void GetNormals(std::vector<Vector3f>& out) const;
    void GetTangents(std::vector<float>& out) const; // four floats per vertex
    void GetUv(int set, std::vector<float>& out) const; // two floats per vertex
    void GetColors32(std::vector<ColorRGBA32>& out) const;
    void GetColors(std::vector<ColorRGBAf>& out) const;

    // Setters; arrays of count elements. A channel setter with a null or empty array keeps the
    // channel and its values.
    void SetVertices(const Vector3f* data, uint32_t count);
    bool SetNormals(const Vector3f* data, uint32_t count);
    bool SetTangents(const float* data, uint32_t count);
    bool SetUv(int set, const float* data, uint32_t count);
    bool SetColors(const ColorRGBAf* data, uint32_t count);
    bool SetColors32(const ColorRGBA32* data, uint32_t count);
    // A count of 0 empties the skin.
    bool SetBoneWeights(const BoneInfluence* data, uint32_t count);
    void SetBindposes(const Matrix4x4f* data, uint32_t count);
    // The source is 16-bit with kIndicesSource16Bit, else 32-bit.
    bool SetIndices(const void* indices, uint32_t count, uint32_t subMesh, uint32_t flags);
    void SetSubMeshCount(uint32_t count);
    void SetBounds(const AABB& aabb);
    void Clear(bool keepVertexLayout);
    // Both return the channels added.
    uint32_t ResizeVertices(uint32_t count, uint32_t channels, const StreamInfo* sourceStreams = nullptr);
    uint32_t FormatVertices(uint32_t channels);
    void SetChannelsDirty(uint32_t channels, bool indicesChanged);
    // Moves on whenever the indices may have changed (a load or an index edit), so a buffer of
    // another owner knows when to take them again.
    uint32_t GetIndexVersion() const { return m_IndexVersion; }
    void ResetCaches();

    // Geometry.
    void AppendTriangles(TemporaryIndexContainer& list, uint32_t subMesh) const;
    void GetTriangles(TemporaryIndexContainer& list, uint32_t subMesh) const;
    uint32_t GetTriangles(TemporaryIndexContainer& list) const;
    void GetStrip(TemporaryIndexContainer& list, uint32_t subMesh) const;
    // Recomputes the bounds and turns each triangle-list sub-mesh into one strip of the same
    // triangles, where the stripifier can (no edge of three triangles).
    void Optimize();
    bool GetTriangle(uint32_t triangleIndex, uint32_t* indices) const;
    uint32_t GetTotalTriangleCount() const;
    void RecalculateSubMeshVertexRange(uint32_t subMesh);
    void RecalculateSubMeshBounds(uint32_t subMesh, bool notify);
    void RecalculateBounds(bool notify);
    void RecalculateNormals();
    void FillDefaultChannels(uint32_t first, uint32_t count, uint32_t channels);
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Bone views, cached until the skin or the mesh changes.
    int GetMaxBoneIndex();
    // The skin as 1, 2 or 4 influences per vertex (int32 index, BoneInfluencePair, BoneInfluence);
    // null for an empty skin or another count.
    const void* GetBoneWeights(int bonesPerVertex);
    // One box per bind pose, in the bone's space.
    const std::vector<MinMaxAABB>& GetCachedBoneBounds();

    // The cooked collision meshes colliders share.
    CollisionMeshData& GetCollisionMeshData() { return m_CollisionMesh; }

    // Objects that keep a node here hear "OnDidModifyMesh" after vertex or index changes,
    // "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete".
    void AddObjectUser(ObjectUserNode& node) { m_ObjectUsers.push_back(node); }

    // The mesh's own device buffer holding at least the wanted channels (positions when 0), uploading
    // only what changed; missing receives the wanted channels the mesh lacks. Null without indices or
    // without a device.
    VBO* GetSharedVBO(uint32_t wanted, uint32_t& missing);
    // Of the channels asked for, colour (white) and the second uv set (a copy of the first, else
    // zeros) are added to the mesh itself when it lacks them: a shader reading them sees the neutral
    // value, not whatever attribute value the device holds.
    void SynthesizeRequestedChannels(uint32_t channels);
    // The channels the mesh has of those asked for, interleaved tightly in channel order as the
    // device takes them; returns the stride.
    uint32_t PackVertices(uint32_t channels, std::vector<uint8_t>& out) const;

protected:
    ~Mesh() override;

private:
    friend class CompressedMesh;
    friend void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& output, bool mergeSubMeshes,
                              bool useMatrices);

    // write(first element, stride) fills the channel's count elements when hasData and count are set.
    template<class Write>
    bool WriteChannel(int channel, const char* messageName, bool hasData, uint32_t count, Write write);
    template<class T>
    bool SetChannel(int channel, const char* messageName, const T* data, uint32_t count);
    template<class T>
    void CopyChannel(int channel, std::vector<T>& out) const;
    void NotifyUsers(const MessageIdentifier& message);
    // After a read: the whole mesh against itself; false with the reason.
    bool CheckLoadedData(std::string& error) const;
    void LoadEmpty();

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    int32_t m_MeshUsageFlags = 0;
    dynamic_array<uint8_t> m_IndexBuffer;
    SubMeshContainer m_SubMeshes;
    std::vector<Matrix4x4f> m_BindPose;
    std::vector<MinMaxAABB> m_CachedBonesAABB;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluencePair> m_CachedSkin2;
    std::vector<int32_t> m_CachedSkin1;
    int m_MaxBoneIndex = -1;
    AABB m_LocalAABB = AABB::zero;
    List<Object> m_ObjectUsers;
    CollisionMeshData m_CollisionMesh;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    uint32_t m_IndexVersion = 1;
    VBO* m_VBO = nullptr;
    uint32_t m_UploadedChannels = 0;
    uint32_t m_LastMissingChannels = 0;
};
