#pragma once
#include "Runtime/Camera/Renderer.h"
#include <vector>

class Cloth;
class VBO;

// Draws the cloth of its game object: the simulation's world-space vertices with the identity
// matrix, uploaded into the renderer's own dynamic buffer whenever the simulation has new ones, and
// bounded by them. It can hold the simulation while no camera sees the cloth. Main thread only.
class ClothRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ClothRenderer, Renderer, kClothRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    ClothRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Reset() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateSceneMembership() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    // The channels of the last upload's request that the cloth had no data for, left out of the buffer.
    uint32_t GetMissingChannels() const { return m_MissingChannels; }

protected:
    ~ClothRenderer() override;

private:
    Cloth* GetCloth() const;
    // Takes the simulation's new result into the cloth's render arrays and the bounds.
    void UpdateClothData(Cloth& cloth);
    void UpdateBounds(const Cloth& cloth);
    void UploadToVBO(Cloth& cloth, uint32_t requested);

    VBO* m_VBO = nullptr;
    uint32_t m_BufferChannels = 0;
    uint32_t m_MissingChannels = 0;
    AABB m_ClothAABB = AABB::zero;
    bool m_PauseWhenNotVisible = true;
    bool m_PausedByInvisibility = false;
    bool m_ClothBoundsDirty = true;
    // Data taken from the cloth since the last upload.
    bool m_BufferStale = true;
    std::vector<uint8_t> m_Vertices;
    // The buffer keeps pointing at its indices, so they are the renderer's own copy.
    std::vector<uint16_t> m_Indices;
};
