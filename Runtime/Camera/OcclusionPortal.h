#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "math/Vector3.h"

// A box that blocks the visibility through it while closed (a door). The level's scene indexes the
// portals its occlusion data knows and keeps their states; a portal pushes its state there when it
// changes, wakes or is deactivated. A portal on an inactive game object never blocks. Main thread.
class OcclusionPortal : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(OcclusionPortal, Ziruz::Component, kOcclusionPortalClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    OcclusionPortal(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open);
    // Open, or on an inactive game object.
    bool GetEffectiveOpen() const;
    int GetPortalIndex() const { return m_PortalIndex; }
    void SetPortalIndex(int index) { m_PortalIndex = index; }

protected:
    ~OcclusionPortal() override = default;

private:
    bool m_Open = true;
    Vector3f m_Center { 0, 0, 0 };
    Vector3f m_Size { 1, 1, 1 };
    int m_PortalIndex = -1;
};
