#pragma once
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Misc/StripBuilder.h"
#include <deque>

// The colours from the newest point (0) to the oldest (4).
struct TrailColors
{
    static constexpr int kCount = 5;
    ColorRGBA32 colors[kCount];

    static const char* GetTypeString() { return "Gradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        for (int i = 0; i < kCount; ++i)
        {
            char name[] = "m_Color[ ]";
            name[8] = char('0' + i);
            transfer.Transfer(colors[i], name);
        }
    }
};

// Draws a fading ribbon behind its moving game object: in each frame its Transform moved, the world
// position is recorded once it lies farther than minVertexDistance from the newest point, and every
// point is dropped time seconds after it was recorded. The ribbon runs from the object's current
// position back to the oldest point, its width from startWidth to endWidth, its colour through the
// five colours. With autodestruct, the game object destroys itself once its trail has died away.
// Main thread.
class TrailRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(TrailRenderer, Renderer, kTrailRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum AutodestructState
    {
        kAutodestructOff = 0,
        kAutodestructOn = 1,
        kAutodestructArmed = 2,
    };

    TrailRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void Reset() override;
    void UpdateTransformInfo() override;
    // The per-frame trail update; the renderer queues itself again for the next frame.
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    void SetAutodestruct(bool flag) { m_Autodestruct = flag ? kAutodestructOn : kAutodestructOff; }
    int GetAutodestructState() const { return m_Autodestruct; }
    ColorRGBA32* GetColors() { return m_Colors.colors; }
    // Recorded world positions, newest first.
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }
    const AABB& GetBounds() const { return m_Bounds; }
    void MarkMoved() { m_Moved = true; }

protected:
    ~TrailRenderer() override;

private:
    bool m_Moved = false;
    LineParameters m_Parameters;
    std::deque<Vector3f> m_Points;
    std::deque<float> m_Times;
    float m_Time = 5.0F;
    float m_MinVertexDistance = 0.1F;
    TrailColors m_Colors;
    AABB m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    int m_Autodestruct = kAutodestructOff;
};
