#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "math/Vector3.h"
#include <vector>

class Renderer;

struct LODRenderer
{
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One level of detail: its renderers are drawn while the group's height on screen, relative to the
// screen's, is above screenRelativeHeight and not above the previous level's.
struct LOD
{
    float screenRelativeHeight = 0.0F;
    std::vector<LODRenderer> renderers;

    static const char* GetTypeString() { return "LOD"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Groups renderers into up to eight levels of detail, which the LOD manager selects per camera by
// the group's size and distance. Its index in the manager is -1 while unregistered and 0 while
// registered disabled. A renderer belongs to the first group that lists it. Main thread only.
class LODGroup : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(LODGroup, Ziruz::Component, kLODGroupClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    LODGroup(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void Deactivate(DeactivateOperation operation) override;

    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    // More than eight levels are cut to eight.
    void SetLODs(const std::vector<LOD>& lods);
    int GetLODCount() const { return int(m_LODs.size()); }
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    // Stores the index and writes it into the scene node of every renderer the group took.
    void SetLODGroupIndex(int index);
    // The group index and the levels (bit i for level i) that list the renderer.
    void GetRendererLODData(const Renderer& renderer, int& groupIndex, uint32_t& lodMask) const;
    // Called by a renderer that goes away.
    void RemoveRenderer(Renderer& renderer);
    float GetWorldSpaceSize() const;
    Vector3f GetWorldReferencePoint() const;
    void TransformChanged(int changeMask);

protected:
    ~LODGroup() override;

private:
    void Register();
    void Unregister();
    void Refresh(bool active);
    void ReRegister();
    void SyncRenderers();

    Vector3f m_LocalReferencePoint = Vector3f(0, 0, 0);
    float m_Size = 1.0F;
    std::vector<LOD> m_LODs;
    int m_LODGroupIndex = -1;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight = 0.0F;
    std::vector<Renderer*> m_Renderers;
};
