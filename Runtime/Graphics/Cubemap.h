#pragma once
#include "Runtime/Graphics/Texture2D.h"

// A Texture2D of six square faces (image index = face), each with its own mip chain.
class Cubemap : public Texture2D
{
    REGISTER_DERIVED_CLASS(Cubemap, Texture2D, kCubemapClassID)
public:
    Cubemap(MemoryLabel memoryLabel, ObjectCreationMode mode) : Texture2D(memoryLabel, mode) {}

    // The image count is always six; faces must be square powers of two.
    bool InitTexture(int width, int height, int format, int flags, int imageCount) override;
    void UploadTexture(bool dontUseSubImage) override;

protected:
    ~Cubemap() override {}
};
