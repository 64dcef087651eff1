#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class NavMeshData;
class Transform;

// One baked off-mesh connection of the scene's mesh: switches it on or off, overrides its cost and
// tells whether an agent is crossing it. Main thread only.
class OffMeshLink : public Component
{
    REGISTER_DERIVED_CLASS(OffMeshLink, Component, kOffMeshLinkClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    static const unsigned kNoPolygon = 0xFFFFFFFFu;

    OffMeshLink(MemoryLabel memoryLabel, ObjectCreationMode mode);
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated);
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    bool GetOccupied() const;
    unsigned GetPolygon() const { return m_DtPolyRef; }
    void SetPolygon(unsigned polygon) { m_DtPolyRef = polygon; }
    // Gives every loaded link's owner, activation and cost to the mesh data: links may wake before
    // their level's mesh has its data.
    static void ApplyAllTo(NavMeshData& data);

protected:
    ~OffMeshLink() override {}

private:
    void ApplyTo(NavMeshData& data) const;

    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    unsigned m_DtPolyRef;
    float m_CostOverride;
    bool m_BiDirectional;
    bool m_Activated;
};
