#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "math/AABB.h"
#include "math/Matrix4x4.h"
#include "math/Vector4.h"
#include <cstdint>

class ChannelAssigns;
class Material;
class MaterialPropertyBlock;

enum RendererType
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererParticle = 4,
    kRendererTrail = 5,
    kRendererLine = 6,
    kRendererIntermediate = 7,
};

// Where a drawable is, copied whole into each visible node. transformType carries the transform's
// scale flags (2 uniform, 4 non-uniform); a scaled matrix is stored unscaled with 1 / scale.
struct TransformInfo
{
    Matrix4x4f worldMatrix = Matrix4x4f::identity;
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0F;
    int transformType = 0;
};

// What the render loops draw: a cached placement, lightmap and shadow settings, and the geometry
// of each material slot. Main thread only.
class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(uint8_t(type)) {}
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one sub-set with the pass already set on the device.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0F; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }

    const TransformInfo& GetTransformInfo()
    {
        if (m_TransformDirty || m_BoundsDirty)
        {
            UpdateTransformInfo();
            m_TransformDirty = m_BoundsDirty = false;
        }
        return m_TransformInfo;
    }
    const AABB& GetWorldAABB() { return GetTransformInfo().worldAABB; }
    bool HasDirtyTransformInfo() const { return m_TransformDirty || m_BoundsDirty; }

    RendererType GetRendererType() const { return RendererType(m_RendererType); }
    // 255 (none) reads as -1; values outside -1..255 store none and log.
    int GetLightmapIndexInt() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
    void SetLightmapIndexInt(int index);
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // 254 and 255 both mean no lightmap.
    bool IsLightmapped() const { return m_LightmapIndex < 254; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    // Values drawn over the materials' own; null when there are none.
    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }

protected:
    Vector4f m_LightmapTilingOffset { 1, 1, 0, 0 };
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = 255;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    MaterialPropertyBlock* m_CustomProperties = nullptr;
};
