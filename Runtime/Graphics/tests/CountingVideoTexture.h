/*
 * Provides a video texture that counts its UpdateTexture calls, and a holder that creates one and
 * destroys it at the end of its scope.
 */
#pragma once
#include "Runtime/Graphics/BaseVideoTexture.h"

// A video source that counts the frames it was asked for, made and destroyed with its holder.
class CountingVideoTexture : public BaseVideoTexture
{
public:
    CountingVideoTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
    void UpdateTexture() override { ++updates; }
    int updates = 0;

protected:
    // Protected, so the texture can't be deleted directly or put on the stack; the holder ends it
    // through DestroyAndUnregister.
    ~CountingVideoTexture() override {}
};

class VideoTextureHolder
{
public:
    VideoTextureHolder()
        : m_Texture(static_cast<CountingVideoTexture*>(
              ProduceObjectOfClass<CountingVideoTexture>(kMemTexture, kCreateObjectDefault)))
    {
    }
    ~VideoTextureHolder() { Object::DestroyAndUnregister(m_Texture); }
    // A copy would destroy the same texture a second time.
    VideoTextureHolder(const VideoTextureHolder&) = delete;
    VideoTextureHolder& operator=(const VideoTextureHolder&) = delete;
    CountingVideoTexture* operator->() const { return m_Texture; }

private:
    CountingVideoTexture* m_Texture;
};
