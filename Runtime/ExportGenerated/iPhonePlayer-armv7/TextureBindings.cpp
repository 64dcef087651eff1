/*
 * Runs the script-side calls of Texture, Texture2D and Cubemap on the engine's native texture
 * objects. A call turns the managed object into its native one, and when that fails it ends with
 * an exception pending and a zero, null, false or untouched result. Texture2D calls that read or
 * write pixels mostly go through a stricter lookup that also demands the readable flag. Creation
 * runs the other way: a native texture is produced, initialised and only then tied to the script's
 * object. Pixels cross as managed arrays whose storage is handed straight to the engine, and Apply
 * sends the finished image data on for upload.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/TextureBindings.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <vector>

namespace
{
    const char kTextureBindingsFile[] = "Runtime/ExportGenerated/iPhonePlayer-armv7/TextureBindings.cpp";

    // Null, with the exception pending, for a dead or missing texture.
    template<class T>
    T* Resolve(MonoObject* managed)
    {
        T* texture = ManagedObjectToNative<T>(managed);
        // Raising only leaves the exception pending and control comes back here, so callers still
        // have to test the result for null.
        if (texture == nullptr)
            RaiseNullReferenceException();
        return texture;
    }

    // Null comes back for two reasons, each with its own exception: no native texture, or one that
    // is not readable. The null test comes first, so the second exception never replaces the
    // first.
    Texture2D* ResolveReadable(MonoObject* managed)
    {
        Texture2D* texture = Resolve<Texture2D>(managed);
        if (texture != nullptr && !texture->GetIsReadable())
        {
            // The message travels as an argument of "%s", so a percent sign inside it is not taken
            // for a format specifier.
            RaiseZiruzException("%s", texture->NotReadableMessage().c_str());
            return nullptr;
        }
        return texture;
    }

    // Points into the managed array itself, without a copy, so what the engine writes there is
    // what the script sees. T must have the layout of the array's elements, as nothing checks it.
    // A null or empty array gives null, which is why callers pass the length alongside.
    template<class T>
    T* ArrayElements(MonoArray* array)
    {
        return array != nullptr && ManagedArrayLength(array) > 0 ? mono_array_addr(array, T, 0) : nullptr;
    }

    // Mono hands the array out zeroed, so elements that are not filled later read as zero.
    MonoArray* NewArray(int commonClass, size_t count)
    {
        return mono_array_new(mono_domain_get(), GetCommonClass(commonClass), count);
    }

    // Side of a mip level, halved per level and never below 1: 256 at level 3 is 32, while 4 at
    // level 5 shifts to 0 and becomes 1. The clamp keeps the shift count valid for an int, so a
    // negative level counts as level 0.
    int LevelSize(int size, int mipLevel) { return std::max(size >> std::clamp(mipLevel, 0, 31), 1); }

    // Binds a new engine texture to the script's object, or destroys it and raises when the engine
    // refuses its size or format.
    bool BindCreated(MonoObject* self, Texture2D& texture, bool initialised)
    {
        if (!initialised)
        {
            // The wrapper is not bound yet at this point, so the script's object never points at
            // the destroyed texture.
            Object::DestroyAndUnregister(&texture);
            RaiseZiruzException("Failed to create texture because of invalid parameters.");
            return false;
        }
        BindManagedWrapper(self, texture);
        texture.AwakeAfterLoad(kAwakeAfterCopy);
        return true;
    }

    // The cast is unchecked: classID has to be the class of T. Reset runs before the caller sees
    // the object, so initialising starts from default settings.
    template<class T>
    T* Produce(int classID)
    {
        T* texture = static_cast<T*>(Object::Produce(classID));
        texture->Reset();
        return texture;
    }

    int MipFlags(bool mipmap) { return mipmap ? Texture2D::kMipmapMask : 0; }

    // Without rebuilding, the smaller levels stay as they are, which keeps levels the script wrote
    // itself through a mipLevel argument.
    void Upload(Texture2D& texture, bool rebuildMipmaps)
    {
        if (rebuildMipmaps)
            texture.UpdateImageData();
        else
            texture.UpdateImageDataDontTouchMipmap();
    }

    // A range test on the enum's values: it holds only while the DXT formats sit next to each
    // other, and a format numbered outside the range gives false.
    bool IsBlockCompressed(int format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }
}

bool LoadImageForScript(Texture2D& texture, const uint8_t* bytes, size_t size)
{
    // The format is read before the load, so it is the texture's present format that decides the
    // fourth argument. The last one is the switch for marking the texture non-readable, off here.
    return Texture2D::LoadImage(texture, bytes, size, IsBlockCompressed(texture.GetTextureFormat()), false);
}

// The result of the load is not looked at, so the caller gets a texture whether or not the bytes
// could be decoded. No managed wrapper is bound here.
Texture2D& LoadImageIntoNewTexture(const uint8_t* bytes, size_t size, bool markNonReadable)
{
    Texture2D* texture = Produce<Texture2D>(kTexture2DClassID);
    texture->AwakeAfterLoad(kAwakeDefault);
    Texture2D::LoadImage(*texture, bytes, size, false, markNonReadable);
    return *texture;
}

int32_t VarurIzorov_Texture_Internal_GetWidth(MonoObject* managed)
{
    Texture* texture = Resolve<Texture>(managed);
    return texture != nullptr ? texture->GetDataWidth() : 0;
}

int32_t VarurIzorov_Texture_Internal_GetHeight(MonoObject* managed)
{
    Texture* texture = Resolve<Texture>(managed);
    return texture != nullptr ? texture->GetDataHeight() : 0;
}

void VarurIzorov_Texture_Internal_GetTexelSize(MonoObject* managed, Vector2f* size)
{
    if (Texture* texture = Resolve<Texture>(managed))
        *size = Vector2f(texture->GetTexelSizeX(), texture->GetTexelSizeY());
}

void VarurIzorov_Texture2D_Internal_Create(MonoObject* self, int32_t width, int32_t height, int32_t format,
                                           MonoBoolean mipmap, MonoBoolean linear)
{
    Texture2D* texture = Produce<Texture2D>(kTexture2DClassID);
    // InitTexture runs first, as its result is an argument. The colour space is set only on
    // success, because a refused texture is already destroyed by then. The closing 1 is the image
    // count, where a cubemap passes 6.
    if (BindCreated(self, *texture, texture->InitTexture(width, height, format, MipFlags(mipmap), 1)))
        texture->SetStoredColorSpace(linear ? 0 : 1);
}

void VarurIzorov_Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int32_t x, int32_t y, const ColorRGBAf* color)
{
    if (Texture2D* texture = ResolveReadable(self))
        texture->SetPixel(0, x, y, *color);
}

ColorRGBAf VarurIzorov_Texture2D_GetPixel(MonoObject* self, int32_t x, int32_t y)
{
    Texture2D* texture = ResolveReadable(self);
    return texture != nullptr ? texture->GetPixel(0, x, y) : ColorRGBAf();
}

ColorRGBAf VarurIzorov_Texture2D_GetPixelBilinear(MonoObject* self, float u, float v)
{
    Texture2D* texture = ResolveReadable(self);
    return texture != nullptr ? texture->GetPixelBilinear(0, u, v) : ColorRGBAf();
}

MonoArray* VarurIzorov_Texture2D_GetPixels(MonoObject* self, int32_t x, int32_t y, int32_t width, int32_t height,
                                           int32_t mipLevel)
{
    Texture2D* texture = ResolveReadable(self);
    // The product is taken in 64 bits: 65536 × 65536 would wrap to 0 in 32 bits and pass the test.
    // A refused size returns null without raising anything here.
    if (texture == nullptr || width < 0 || height < 0 || int64_t(width) * height > INT32_MAX)
        return nullptr;
    MonoArray* colors = NewArray(kCommonColor, size_t(width) * size_t(height));
    texture->GetPixels(x, y, width, height, mipLevel, ArrayElements<ColorRGBAf>(colors), 0);
    return colors;
}

void VarurIzorov_Texture2D_SetPixels(MonoObject* self, int32_t x, int32_t y, int32_t width, int32_t height,
                                     MonoArray* colors, int32_t mipLevel)
{
    // The element count goes along with the pointer, since the block's size alone says nothing
    // about how long the script's array is. A null array arrives as null and 0.
    if (Texture2D* texture = ResolveReadable(self))
        texture->SetPixels(x, y, width, height, ArrayElements<ColorRGBAf>(colors), ManagedArrayLengthOrZero(colors),
                           mipLevel, 0);
}

MonoArray* VarurIzorov_Texture2D_GetPixels32(MonoObject* self, int32_t mipLevel)
{
    Texture2D* texture = ResolveReadable(self);
    if (texture == nullptr)
        return nullptr;
    const int width = LevelSize(texture->GetDataWidth(), mipLevel);
    const int height = LevelSize(texture->GetDataHeight(), mipLevel);
    MonoArray* colors = NewArray(kCommonColor32, size_t(width) * size_t(height));
    // A compressed level decodes at its block size: its top left corner is the level.
    int decodedWidth, decodedHeight;
    texture->GetPixels32Extent(mipLevel, decodedWidth, decodedHeight);
    std::vector<ColorRGBA32> decoded(size_t(decodedWidth) * size_t(decodedHeight));
    // Rows are copied one by one because the two widths can differ. If a 2 × 2 level decodes as 4
    // × 4, row 1 is read from element 4 and written to element 2. When decoding fails, the script
    // gets the zeroed array.
    if (texture->GetPixels32(mipLevel, decoded.data()))
        for (int row = 0; row < height; ++row)
            std::memcpy(ArrayElements<ColorRGBA32>(colors) + size_t(row) * width,
                        decoded.data() + size_t(row) * decodedWidth, size_t(width) * sizeof(ColorRGBA32));
    return colors;
}

void VarurIzorov_Texture2D_SetPixels32(MonoObject* self, MonoArray* colors, int32_t mipLevel)
{
    if (Texture2D* texture = ResolveReadable(self))
        texture->SetPixels32(mipLevel, ArrayElements<ColorRGBA32>(colors), ManagedArrayLengthOrZero(colors));
}

void VarurIzorov_Texture2D_Apply(MonoObject* self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable)
{
    Texture2D* texture = ResolveReadable(self);
    if (texture == nullptr)
        return;
    if (makeNoLongerReadable)
    {
        // Both flags change before the upload below, so the upload already sees the texture as
        // non-readable.
        texture->SetIsReadable(false);
        texture->SetIsUnreloadable(true);
    }
    // Compressed formats never have their mip levels rebuilt, even when the script asks for it;
    // their levels are uploaded as they stand.
    Upload(*texture, updateMipmaps && !IsAnyCompressedTextureFormat(texture->GetTextureFormat()));
}

MonoBoolean VarurIzorov_Texture2D_Internal_ResizeWH(MonoObject* self, int32_t width, int32_t height)
{
    Texture2D* texture = ResolveReadable(self);
    // Keeps the present format, and keeps mip levels if the texture has them.
    return texture != nullptr && texture->Resize(width, height, texture->GetTextureFormat(), texture->HasMipMap());
}

MonoBoolean VarurIzorov_Texture2D_INTERNAL_CALL_Resize(MonoObject* self, int32_t width, int32_t height, int32_t format,
                                                       MonoBoolean mipmap)
{
    Texture2D* texture = Resolve<Texture2D>(self);
    return texture != nullptr && texture->Resize(width, height, format, mipmap);
}

void VarurIzorov_Texture2D_INTERNAL_CALL_Compress(MonoObject* self, MonoBoolean highQuality)
{
    if (Texture2D* texture = Resolve<Texture2D>(self))
        texture->Compress(highQuality);
}

void VarurIzorov_Texture2D_INTERNAL_CALL_ReadPixels(MonoObject* self, const Rectf* source, int32_t destX, int32_t destY,
                                                    MonoBoolean recalculateMipMaps)
{
    // Truncated toward zero; a side beyond the integers reads as nothing to copy.
    auto truncate = [](float value) { return value > -2147483648.0F && value < 2147483648.0F ? int(value) : 0; };
    if (Texture2D* texture = ResolveReadable(self))
        texture->ReadPixels(0, truncate(source->x), truncate(source->y), truncate(source->width),
                            truncate(source->height), destX, destY, false, recalculateMipMaps);
}

MonoBoolean VarurIzorov_Texture2D_LoadImage(MonoObject* self, MonoArray* data)
{
    Texture2D* texture = Resolve<Texture2D>(self);
    return texture != nullptr &&
           LoadImageForScript(*texture, ArrayElements<uint8_t>(data), size_t(ManagedArrayLengthOrZero(data)));
}

MonoArray* VarurIzorov_Texture2D_EncodeToPNG(MonoObject* self)
{
    Texture2D* texture = ResolveReadable(self);
    // Encoded into native memory first, as the managed array needs its final length when it is
    // made.
    std::vector<uint8_t> png;
    if (texture == nullptr || !texture->EncodeToPNG(png))
        return nullptr;
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), png.size());
    std::memcpy(ArrayElements<uint8_t>(bytes), png.data(), png.size());
    return bytes;
}

MonoArray* VarurIzorov_Texture2D_PackTextures(MonoObject* self, MonoArray* textures, int32_t spacing,
                                              int32_t maximumAtlasSize, MonoBoolean makeNoLongerReadable)
{
    const int count = ManagedArrayLengthOrZero(textures);
    std::vector<Texture2D*> list(size_t(count), nullptr);
    for (int i = 0; i < count; ++i)
    {
        // A missing entry raises nothing and keeps its slot as null, so positions stay aligned:
        // with the second of three textures unreadable, the list is first, null, third, and there
        // are still three rectangles.
        list[size_t(i)] = ManagedObjectToNative<Texture2D>(mono_array_get(textures, MonoObject*, i));
        if (list[size_t(i)] != nullptr && !list[size_t(i)]->GetIsReadable())
        {
            ErrorStringAt("Texture atlas needs textures to have Readable flag set!", kTextureBindingsFile, __LINE__);
            list[size_t(i)] = nullptr;
        }
    }
    MonoArray* rects = NewArray(kCommonRect, size_t(count));
    Texture2D* atlas = Resolve<Texture2D>(self);
    // The rectangles are written directly into the managed array. If the atlas is missing or
    // packing fails, that array is dropped and the script gets null.
    if (atlas == nullptr || !PackTextures(*atlas, maximumAtlasSize, count, list.data(), ArrayElements<Rectf>(rects),
                                          spacing, true, makeNoLongerReadable))
        return nullptr;
    return rects;
}

void VarurIzorov_Cubemap_Internal_Create(MonoObject* self, int32_t size, int32_t format, MonoBoolean mipmap)
{
    Cubemap* cubemap = Produce<Cubemap>(kCubemapClassID);
    // Faces are square, so size serves as both width and height, and six images are made.
    BindCreated(self, *cubemap, cubemap->InitTexture(size, size, format, MipFlags(mipmap), 6));
}

void VarurIzorov_Cubemap_INTERNAL_CALL_SetPixel(MonoObject* self, int32_t face, int32_t x, int32_t y,
                                                const ColorRGBAf* color)
{
    if (Cubemap* cubemap = Resolve<Cubemap>(self))
        cubemap->SetPixel(face, x, y, *color);
}

ColorRGBAf VarurIzorov_Cubemap_GetPixel(MonoObject* self, int32_t face, int32_t x, int32_t y)
{
    Cubemap* cubemap = Resolve<Cubemap>(self);
    return cubemap != nullptr ? cubemap->GetPixel(face, x, y) : ColorRGBAf();
}

MonoArray* VarurIzorov_Cubemap_GetPixels(MonoObject* self, int32_t face, int32_t mipLevel)
{
    Cubemap* cubemap = Resolve<Cubemap>(self);
    if (cubemap == nullptr)
        return nullptr;
    // One side is enough for a square face: a 128 wide cubemap at level 2 gives 32 × 32, or 1024
    // colours. The face goes in as the image index, which is 0 for a Texture2D.
    const int size = LevelSize(cubemap->GetDataWidth(), mipLevel);
    MonoArray* colors = NewArray(kCommonColor, size_t(size) * size_t(size));
    cubemap->GetPixels(0, 0, size, size, mipLevel, ArrayElements<ColorRGBAf>(colors), face);
    return colors;
}

void VarurIzorov_Cubemap_SetPixels(MonoObject* self, MonoArray* colors, int32_t face, int32_t mipLevel)
{
    Cubemap* cubemap = Resolve<Cubemap>(self);
    if (cubemap == nullptr)
        return;
    // The block is always the whole level of one face, so the script passes no position or size.
    const int size = LevelSize(cubemap->GetDataWidth(), mipLevel);
    cubemap->SetPixels(0, 0, size, size, ArrayElements<ColorRGBAf>(colors), ManagedArrayLengthOrZero(colors), mipLevel,
                       face);
}

void VarurIzorov_Cubemap_Apply(MonoObject* self, MonoBoolean updateMipmaps)
{
    if (Cubemap* cubemap = Resolve<Cubemap>(self))
        Upload(*cubemap, updateMipmaps);
}
