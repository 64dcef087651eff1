#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "math/Vector3.h"

// A box, in its game object's space, that marks where a camera may be and which objects are
// targets when the level's occlusion data is baked. In the player it is data that scripts read
// and change, with no effect of its own. Main thread only.
class OcclusionArea : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(OcclusionArea, Ziruz::Component, kOcclusionAreaClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    OcclusionArea(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();
    void Reset() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    bool GetIsViewVolume() const { return m_IsViewVolume; }
    bool GetIsTargetVolume() const { return m_IsTargetVolume; }
    int GetTargetResolution() const { return m_TargetResolution; }

protected:
    ~OcclusionArea() override = default;

private:
    Vector3f m_Size { 1, 1, 1 };
    Vector3f m_Center { 0, 0, 0 };
    bool m_IsViewVolume = true;
    bool m_IsTargetVolume = true;
    int m_TargetResolution = 0;
};
