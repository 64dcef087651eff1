#pragma once
#include "Runtime/Graphics/Texture2D.h"

// A Texture2D whose images are depth slices, each with its own 2-D mip chain.
class Texture3D : public Texture2D
{
    REGISTER_DERIVED_CLASS(Texture3D, Texture2D, kTexture3DClassID)
public:
    Texture3D(MemoryLabel memoryLabel, ObjectCreationMode mode) : Texture2D(memoryLabel, mode) {}

    // Width, height and depth must be powers of two.
    bool InitTexture(int width, int height, int format, int flags, int depth) override;
    void UploadTexture(bool dontUseSubImage) override;

protected:
    ~Texture3D() override {}
};
