#pragma once
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Particles/Particle.h"
#include "math/Rect.h"
#include <utility>
#include <vector>

// Draws the particles of the legacy ParticleEmitter on its game object as quads, all in one chunk
// of the dynamic buffer: camera-facing (sorted back to front or not), stretched forwards or
// backwards along the velocity, horizontal or vertical, with a texture sheet that advances as a
// particle's energy runs out. In the scene only while the emitter has particles. Main thread.
class ParticleRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ParticleRenderer, Renderer, kParticleRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum LegacyRenderMode
    {
        kBillboard = 0,
        kForwardStretched = 1,
        kSortedBillboard = 2,
        kStretched = 3,
        kHorizontalBillboard = 4,
        kVerticalBillboard = 5,
    };

    ParticleRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // The emitter's frame asks for a bounds refresh.
    void SetNeedsUpdate() { QueueSceneUpdate(true); }

    // The sheet's frames from the tile counts: row 0 at the top, one frame meaning none.
    void UpdateUVFrames();
    // Replaces the frames by a copy of the rectangles; the tile counts stay.
    void SetUVFrames(const Rectf* rectangles, int count);
    const std::vector<Rectf>& GetUVFrames() const { return m_Frames; }
    int GetUVAnimationXTile() const { return m_UVAnimation.xTile; }
    int GetUVAnimationYTile() const { return m_UVAnimation.yTile; }
    float GetUVAnimationCycles() const { return m_UVAnimation.cycles; }
    void SetUVAnimationXTile(int n);
    void SetUVAnimationYTile(int n);
    void SetUVAnimationCycles(float cycles);

    // Settings, stored as given; modes outside 0 to 5 draw nothing.
    int renderMode = kBillboard;
    float lengthScale = 2.0F;
    float velocityScale = 0.0F;
    float maxParticleSize = 0.25F;
    float cameraVelocityScale = 0.0F;

protected:
    ~ParticleRenderer() override;

private:
    void AddStretchedBounds(const ParticleArray& particles, MinMaxAABB& box) const;

    // Columns, rows and passes over the sheet in a particle's life.
    struct UVAnimation
    {
        int xTile = 1;
        int yTile = 1;
        float cycles = 1.0F;

        static const char* GetTypeString() { return "UVAnimation"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    UVAnimation m_UVAnimation;
    std::vector<Rectf> m_Frames;
    // The sort's scratch, kept across draws.
    std::vector<std::pair<float, Particle>> m_SortScratch;
};
