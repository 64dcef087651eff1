#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <set>

class RenderTexture;

// Temporary render textures: a released texture stays alive for the next request of the same
// description, and one that nobody asked for during 16 frames is destroyed. Main thread only.
class RenderBufferManager
{
public:
    // How the texture treats sRGB.
    enum ReadWrite
    {
        kRWDefault = 0, // sRGB when the active colour space is linear
        kRWLinear = 1,
        kRWSRGB = 2,
    };

    RenderBufferManager() = default;
    ~RenderBufferManager() { Cleanup(); }
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // Null for a cube map of unsuitable size, and for sizes below 1 (the current camera's size,
    // which needs a camera).
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, bool cubemap,
                                 bool discardHint, int readWrite);
    // Logs and does nothing for a texture this pool did not hand out.
    void ReleaseTempBuffer(RenderTexture* rt);
    // Once a frame.
    void GarbageCollect();
    // Destroys every texture, handed out or pooled.
    void Cleanup();

    int GetCurrentFrame() const { return m_CurrentFrame; }
    size_t GetFreeCount() const { return m_FreeTextures.size(); }
    size_t GetTakenCount() const { return m_TakenTextures.size(); }

private:
    struct FreeEntry
    {
        int32_t frame;
        int32_t instanceID;
    };

    std::list<FreeEntry> m_FreeTextures; // oldest release first
    std::set<int32_t> m_TakenTextures;
    int32_t m_CurrentFrame = 0;
    int32_t m_TempBufferCounter = 0;
};

void InitializeRenderBufferManager();
void CleanupRenderBufferManager();
RenderBufferManager& GetRenderBufferManager();
// Null outside the engine's graphics start-up and clean-up.
RenderBufferManager* GetRenderBufferManagerPtr();
