#pragma once
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Misc/StripBuilder.h"
#include <vector>

// Draws a polyline through its points as a camera-facing strip whose width and colour run linearly
// from the first point to the last. The points are world positions or, without useWorldSpace,
// positions relative to the game object's Transform. In the scene only while it has two points or
// more. Main thread.
class LineRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(LineRenderer, Renderer, kLineRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    LineRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // An index outside the points is an error and changes nothing.
    void SetPosition(int index, const Vector3f& position);
    // Keeps the first points; new ones are at the origin. A negative count is an error.
    void SetVertexCount(int count);
    int GetVertexCount() const { return int(m_Positions.size()); }
    const Vector3f& GetPosition(int index) const { return m_Positions[size_t(index)]; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool flag);
    void SetWidth(float start, float end);
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);
    const LineParameters& GetParameters() const { return m_Parameters; }

protected:
    ~LineRenderer() override;

private:
    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    std::vector<Vector3f> m_Positions;
};
