#pragma once
#include "math/Color.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include <cstdint>
#include <mono/metadata/object.h>

// The natives of the managed Texture, Texture2D and Cubemap that take or give colours, arrays and
// rectangles, or a texture as an argument. A dead or missing texture raises NullReferenceException;
// the Texture2D pixel natives raise ZiruzException for a texture that is not readable and then do
// nothing. Colours, rectangles and vectors come by pointer, as the runtime passes them.
extern "C"
{
    int32_t VarurIzorov_Texture_Internal_GetWidth(MonoObject* texture);
    int32_t VarurIzorov_Texture_Internal_GetHeight(MonoObject* texture);
    void VarurIzorov_Texture_Internal_GetTexelSize(MonoObject* texture, Vector2f* size);

    // A size or format the engine refuses raises ZiruzException and leaves no engine object.
    void VarurIzorov_Texture2D_Internal_Create(MonoObject* self, int32_t width, int32_t height, int32_t format,
                                               MonoBoolean mipmap, MonoBoolean linear);
    void VarurIzorov_Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int32_t x, int32_t y, const ColorRGBAf* color);
    ColorRGBAf VarurIzorov_Texture2D_GetPixel(MonoObject* self, int32_t x, int32_t y);
    ColorRGBAf VarurIzorov_Texture2D_GetPixelBilinear(MonoObject* self, float u, float v);
    // Null when the block is negative or holds more pixels than 32 bits count.
    MonoArray* VarurIzorov_Texture2D_GetPixels(MonoObject* self, int32_t x, int32_t y, int32_t width, int32_t height,
                                               int32_t mipLevel);
    void VarurIzorov_Texture2D_SetPixels(MonoObject* self, int32_t x, int32_t y, int32_t width, int32_t height,
                                         MonoArray* colors, int32_t mipLevel);
    MonoArray* VarurIzorov_Texture2D_GetPixels32(MonoObject* self, int32_t mipLevel);
    void VarurIzorov_Texture2D_SetPixels32(MonoObject* self, MonoArray* colors, int32_t mipLevel);
    void VarurIzorov_Texture2D_Apply(MonoObject* self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable);
    MonoBoolean VarurIzorov_Texture2D_Internal_ResizeWH(MonoObject* self, int32_t width, int32_t height);
    MonoBoolean VarurIzorov_Texture2D_INTERNAL_CALL_Resize(MonoObject* self, int32_t width, int32_t height,
                                                           int32_t format, MonoBoolean mipmap);
    void VarurIzorov_Texture2D_INTERNAL_CALL_Compress(MonoObject* self, MonoBoolean highQuality);
    void VarurIzorov_Texture2D_INTERNAL_CALL_ReadPixels(MonoObject* self, const Rectf* source, int32_t destX,
                                                        int32_t destY, MonoBoolean recalculateMipMaps);
    // Any bytes load: what is neither PNG nor JPEG gives the 8 x 8 question-mark picture.
    MonoBoolean VarurIzorov_Texture2D_LoadImage(MonoObject* self, MonoArray* data);
    MonoArray* VarurIzorov_Texture2D_EncodeToPNG(MonoObject* self);
    // Unreadable textures of the list are logged and packed as missing; null when they do not fit.
    MonoArray* VarurIzorov_Texture2D_PackTextures(MonoObject* self, MonoArray* textures, int32_t spacing,
                                                  int32_t maximumAtlasSize, MonoBoolean makeNoLongerReadable);

    void VarurIzorov_Cubemap_Internal_Create(MonoObject* self, int32_t size, int32_t format, MonoBoolean mipmap);
    void VarurIzorov_Cubemap_INTERNAL_CALL_SetPixel(MonoObject* self, int32_t face, int32_t x, int32_t y,
                                                    const ColorRGBAf* color);
    ColorRGBAf VarurIzorov_Cubemap_GetPixel(MonoObject* self, int32_t face, int32_t x, int32_t y);
    MonoArray* VarurIzorov_Cubemap_GetPixels(MonoObject* self, int32_t face, int32_t mipLevel);
    void VarurIzorov_Cubemap_SetPixels(MonoObject* self, MonoArray* colors, int32_t face, int32_t mipLevel);
    void VarurIzorov_Cubemap_Apply(MonoObject* self, MonoBoolean updateMipmaps);
}

class Texture2D;
// Loads image bytes into a texture for scripts: compressed when the texture already has a
// block-compressed format, never made unreadable.
bool LoadImageForScript(Texture2D& texture, const uint8_t* bytes, size_t size);
// A new texture of the decoded bytes, uncompressed; no bytes, or bytes that are neither PNG nor
// JPEG, give the 8 x 8 question-mark picture.
Texture2D& LoadImageIntoNewTexture(const uint8_t* bytes, size_t size, bool markNonReadable);
