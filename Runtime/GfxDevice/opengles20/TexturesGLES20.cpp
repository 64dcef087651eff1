/*
 * Sends engine textures to OpenGL ES 2.0 and reads the screen back into images. An upload checks
 * its sizes against the data, picks a GPU format through ChooseUploadFormat, binds the texture
 * through the device and hands each level to a LevelUpload, which converts or decodes into its
 * scratch block before calling GL. GetGLFormat is the single table that the format choice, the
 * uploads and the read-back consult. GL names live in a map filled on first use. Everything that
 * touches GL, the destructor included, needs the context current.
 */
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/ScreenReadbackGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/GLExtensions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    const char kTexturesGLES20File[] = "Runtime/GfxDevice/opengles20/TexturesGLES20.cpp";

    // One row of the format table. Compressed formats leave format and type at 0 because
    // glCompressedTexImage2D takes neither.
    struct GLFormat
    {
        GLenum internalFormat; // 0: no GL form
        GLenum format;
        GLenum type;
        // Engine format to use when the GPU cannot take this one. 0 names none, and
        // ChooseUploadFormat then settles on RGBA32.
        int fallback;
    };

    // ES 2.0 wants the internal format equal to the pixel format, so the uncompressed rows repeat
    // one enum in both places. A format that has no row of its own lands in the default, which has
    // no GL form and falls back to RGBA32.
    GLFormat GetGLFormat(int format)
    {
        switch (format)
        {
        case kTexFormatAlpha8: return { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0 };
        case kTexFormatARGB4444: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0 };
        case kTexFormatRGB24: return { GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0 };
        case kTexFormatRGBA32: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0 };
        case kTexFormatRGB565: return { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0 };
        // Has no GL form itself, so textures in it are converted to plain RGB24 first, which
        // avoids growing them to four bytes a texel.
        case kTexFormatRGB24Alt: return { 0, 0, 0, kTexFormatRGB24 };
        case kTexFormatAlpha16: return { 0, 0, 0, kTexFormatAlpha8 };
        case kTexFormatDXT1: return { GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, kTexFormatRGBA32 };
        case kTexFormatDXT3: return { GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, kTexFormatRGBA32 };
        case kTexFormatDXT5: return { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, kTexFormatRGBA32 };
        case kTexFormatPVRTC_RGB2: return { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, kTexFormatRGBA32 };
        case kTexFormatPVRTC_RGBA2: return { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, kTexFormatRGBA32 };
        case kTexFormatPVRTC_RGB4: return { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, kTexFormatRGBA32 };
        case kTexFormatPVRTC_RGBA4: return { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, kTexFormatRGBA32 };
        case kTexFormatETC_RGB4: return { GL_ETC1_RGB8_OES, 0, 0, kTexFormatRGBA32 };
        // The EXT form of the extension wants BGRA as the internal format too, the APPLE one RGBA.
        case kTexFormatBGRA32:
            return { QueryGLExtension("GL_EXT_texture_format_BGRA8888") ? GLenum(GL_BGRA_EXT) : GLenum(GL_RGBA),
                     GL_BGRA_EXT, GL_UNSIGNED_BYTE, kTexFormatRGBA32 };
        default: return { 0, 0, 0, kTexFormatRGBA32 };
        }
    }

    // The PVRTC and DXT tests are range checks, so they rely on the enum keeping each family
    // contiguous. Null means that no warning is logged, not that the format is supported.
    const char* GetDecompressionWarning(int format)
    {
        if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
            return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
        if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
            return "WARNING: DXT texture format is not supported, decompressing texture\n";
        if (format == kTexFormatETC_RGB4)
            return "WARNING: ETC texture format is not supported, decompressing texture\n";
        if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
            return "WARNING: ATC texture format is not supported, decompressing texture\n";
        return nullptr;
    }

    void LogError(const std::string& message) { ErrorStringAt(message, kTexturesGLES20File, __LINE__); }

    // What one upload converts its levels with; the scratch block is reused level after level.
    struct LevelUpload
    {
        int format;
        int uploadFormat;
        bool compressed;
        bool decompress;
        std::vector<uint8_t> scratch;

        // ChooseUploadFormat fills compressed and decompress through its reference parameters, so
        // all three results are set here, once per upload. A decompression warning therefore
        // appears once per texture and not once per level.
        explicit LevelUpload(int sourceFormat) : format(sourceFormat)
        {
            uploadFormat = ChooseUploadFormat(format, compressed, decompress);
        }

        // False ends the upload (logged).
        bool Upload(GLenum target, int level, const uint8_t* source, int width, int height)
        {
            const uint8_t* pixels = source;
            if (decompress)
            {
                // Four bytes a texel for the decoded RGBA32, with each side at least 4 because
                // block formats code 4 x 4 texels at a time. A 2 x 1 level still gets 4 * 4 * 4 =
                // 64 bytes.
                scratch.resize(size_t(std::max(width, 4)) * size_t(std::max(height, 4)) * 4);
                if (!DecompressNativeTextureFormat(format, width, height, source, std::max(width, 4),
                                                   std::max(height, 4), scratch.data()))
                {
                    LogError("Texture format " + std::to_string(format) + " cannot be decompressed");
                    return false;
                }
                pixels = scratch.data();
            }
            else if (format == kTexFormatARGB32 && uploadFormat == kTexFormatRGBA32)
            {
                // The usual conversion, one byte rotation per texel: a loop the compiler vectorises
                // runs several times faster than the general blitter.
                const size_t count = size_t(width) * size_t(height);
                scratch.resize(count * 4);
                for (size_t i = 0; i < count; ++i)
                {
                    // memcpy is used because source may not be aligned for 32-bit reads.
                    uint32_t texel;
                    std::memcpy(&texel, source + i * 4, 4);
                    // On a little-endian CPU, the bytes 11 22 33 44 (A R G B) load as 0x44332211
                    // and rotate to 0x11443322, which is stored as 22 33 44 11 (R G B A).
                    texel = texel >> 8 | texel << 24;
                    std::memcpy(scratch.data() + i * 4, &texel, 4);
                }
                pixels = scratch.data();
            }
            else if (uploadFormat != format)
            {
                scratch.resize(size_t(CalculateImageSize(width, height, uploadFormat)));
                ImageReference converted(width, height, GetRowBytesFromWidthAndFormat(width, uploadFormat),
                                         uploadFormat, scratch.data());
                // BlitImage converts between the two pixel formats at equal size. The const_cast
                // only satisfies the ImageReference constructor: the source is the side being
                // read.
                converted.BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                                                   const_cast<uint8_t*>(source)));
                pixels = scratch.data();
            }
            else if (format == kTexFormatARGB4444)
            {
                // Textures keep alpha in the top nibble, GL wants it in the bottom one.
                const size_t count = size_t(width) * size_t(height);
                scratch.resize(count * 2);
                for (size_t i = 0; i < count; ++i)
                {
                    // Built from two bytes, low one first, so neither the alignment of source nor
                    // the byte order of the CPU matters. For example 0xF123 (A=F, R=1, G=2, B=3)
                    // becomes 0x1230 | 0xF = 0x123F.
                    const uint16_t argb = uint16_t(source[i * 2] | (source[i * 2 + 1] << 8));
                    const uint16_t rgba = uint16_t((argb << 4) | (argb >> 12));
                    scratch[i * 2] = uint8_t(rgba);
                    scratch[i * 2 + 1] = uint8_t(rgba >> 8);
                }
                pixels = scratch.data();
            }
            // Looked up by the upload format, since pixels may by now point to converted data. A
            // fall-back without a GL form ends the upload here instead of passing zero enums to
            // GL.
            const GLFormat gl = GetGLFormat(uploadFormat);
            if (gl.internalFormat == 0)
            {
                LogError("Format not supported: " + std::to_string(uploadFormat) + "!");
                return false;
            }
            // compressed is true only when the source format goes up unchanged, so pixels is still
            // the caller's data and its size follows from format.
            if (compressed)
                glCompressedTexImage2D(target, level, gl.internalFormat, width, height, 0,
                                       GLsizei(CalculateImageSize(width, height, format)), pixels);
            else
                glTexImage2D(target, level, GLint(gl.internalFormat), width, height, 0, gl.format, gl.type, pixels);
            return true;
        }
    };

    // Whether a texture description is one the upload can size: a known format, sizes within the
    // largest texture, and a level count the sizes allow.
    bool IsUploadable(int width, int height, int format, int mipCount)
    {
        // The sizes are tested first because the later tests and HoldsMipChain compute with them.
        // The upper bound is the engine's own limit; what the GPU takes is a separate, possibly
        // smaller limit that UploadTexture2D handles by skipping levels.
        if (width < 1 || height < 1 || width > kMaxTextureDimension || height > kMaxTextureDimension ||
            !IsValidTextureFormat(format) || mipCount < 1 || mipCount > CalculateMipMapCount(width, height, 1))
        {
            LogError("Texture of " + std::to_string(width) + " x " + std::to_string(height) + ", format " +
                     std::to_string(format) + " and " + std::to_string(mipCount) + " levels cannot be uploaded");
            return false;
        }
        return true;
    }

    // Whether dataSize bytes hold the whole chain, checked before any level reaches GL.
    bool HoldsMipChain(int64_t dataSize, int width, int height, int format, int mipCount)
    {
        // Summed in 64 bits so a long chain cannot wrap past the comparison. With 4 bytes a texel,
        // a 4 x 2 texture of three levels needs 32 + 8 + 4 = 44 bytes, the sides stopping at 1 as
        // they halve.
        int64_t size = 0;
        for (int level = 0; level < mipCount; ++level)
            size += CalculateImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format);
        if (size <= dataSize)
            return true;
        LogError("Texture data ends before its mip level");
        return false;
    }
}

// Expects nothing of the two output flags, which are set on each path. Only one fall-back step is
// taken: the returned format is not itself tested for GPU support.
int ChooseUploadFormat(int format, bool& compressed, bool& decompress)
{
    compressed = IsAnyCompressedTextureFormat(format);
    decompress = false;
    const GLFormat gl = GetGLFormat(format);
    // The range test comes before the array lookup and guards it, so an unknown format number
    // counts as unsupported instead of reading outside the table.
    const bool supported = format >= 0 && format < kTextureFormatCount && gGraphicsCaps.supportsTextureFormat[format];
    if (gl.internalFormat != 0 && supported)
        return format;
    if (compressed)
    {
        // The data will reach GL as plain texels after decoding, so the result no longer counts as
        // compressed. An unsupported uncompressed format leaves both flags false and is converted
        // by the blitter.
        compressed = false;
        decompress = true;
        if (const char* warning = GetDecompressionWarning(format))
            WarningStringAt(warning, kTexturesGLES20File, __LINE__);
    }
    return gl.fallback != 0 ? gl.fallback : kTexFormatRGBA32;
}

TexturesGLES20::~TexturesGLES20()
{
    for (const auto& entry : m_Names)
        glDeleteTextures(1, &entry.second);
}

uint32_t TexturesGLES20::GetGLName(int textureID)
{
    if (textureID < 1)
        return 0;
    // Indexing the map inserts 0 for a new identifier, and the reference lets glGenTextures write
    // the name straight into the entry. Later calls find it non-zero and return it.
    uint32_t& name = m_Names[textureID];
    if (name == 0)
        glGenTextures(1, &name);
    return name;
}

void TexturesGLES20::ReleaseGLName(int textureID)
{
    // find is used instead of indexing so that releasing an unknown identifier does not add an
    // entry.
    std::map<int, uint32_t>::iterator found = m_Names.find(textureID);
    if (found == m_Names.end())
        return;
    glDeleteTextures(1, &found->second);
    m_Names.erase(found);
}

// The upload calls act on whatever is bound, so each upload comes here first. Going through the
// device keeps its record of bound textures in step with GL.
void TexturesGLES20::Bind(int textureID, int dimension) { m_Device.SetTexture(0, textureID, dimension); }

// The unnamed parameters are ignored: each call respecifies the levels it sends. Bad sizes and
// short data are logged, while null data returns silently.
void TexturesGLES20::UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width,
                                     int height, int format, int mipCount, bool, int skipMipLevels, int, int)
{
    if (dimension != kTexDim2D)
    {
        LogError("Incorrect texture dimension! (dimension = " + std::to_string(dimension) + ")");
        return;
    }
    if (!IsUploadable(width, height, format, mipCount) || data == nullptr ||
        !HoldsMipChain(dataSize, width, height, format, mipCount))
        return;
    LevelUpload upload(format);
    Bind(textureID, kTexDim2D);
    // GL assumes rows padded to 4 bytes by default, whereas level data is tightly packed. A
    // 3-texel RGB24 row is 9 bytes, and GL would otherwise step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Levels larger than GL takes are stepped over too, so that the first one sent is level 0.
    int skip = std::clamp(skipMipLevels, 0, mipCount - 1);
    // With sizes 4096, 2048, 1024 and a GPU limit of 2048, skip stops at 1 and the 2048 level
    // becomes GL level 0. The last level is never skipped by this loop, hence the second size test
    // below.
    while (skip < mipCount - 1 && (std::max(width >> skip, 1) > gGraphicsCaps.maxTextureSize ||
                                   std::max(height >> skip, 1) > gGraphicsCaps.maxTextureSize))
        ++skip;
    int64_t offset = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
        const int64_t levelSize = CalculateImageSize(w, h, format);
        if (level >= skip && w <= gGraphicsCaps.maxTextureSize && h <= gGraphicsCaps.maxTextureSize &&
            !upload.Upload(GL_TEXTURE_2D, level - skip, data + offset, w, h))
            return;
        // Advanced for skipped levels too, because data always starts at the full-size level.
        offset += levelSize;
    }
}

void TexturesGLES20::UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int faceSize,
                                       int format, int mipCount, bool, int)
{
    if (!IsUploadable(faceSize, faceSize, format, mipCount) || data == nullptr ||
        !HoldsMipChain(faceDataSize, faceSize, faceSize, format, mipCount))
        return;
    // faceDataSize is the distance between faces and may exceed the chain it holds, so the total
    // is checked separately. The product is taken in 64 bits, as six faces of 400 MB would
    // overflow an int.
    if (int64_t(faceDataSize) * 6 > int64_t(dataSize))
    {
        LogError("Cube map data does not hold six faces");
        return;
    }
    LevelUpload upload(format);
    Bind(textureID, kTexDimCUBE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The six face targets are consecutive GL enums starting at positive X, so the data must hold
    // the faces in that order: +X, -X, +Y, -Y, +Z, -Z.
    for (int face = 0; face < 6; ++face)
    {
        // Each face restarts from its own multiple of faceDataSize, so padding after a chain does
        // not shift the next face.
        int64_t offset = int64_t(face) * faceDataSize;
        for (int level = 0; level < mipCount; ++level)
        {
            const int size = std::max(faceSize >> level, 1);
            if (!upload.Upload(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, data + offset, size, size))
                return;
            offset += CalculateImageSize(size, size, format);
        }
    }
}

// Replaces a rectangle of level 0 only. The texture must already have storage there, and in the
// same GL format, which follows from passing the engine format it was uploaded in.
void TexturesGLES20::UploadTextureSubImage2D(int textureID, const uint8_t* data, int x, int y, int width, int height,
                                             int format)
{
    // Built before the checks because its constructor decides whether the format is block
    // compressed; such formats are refused here, even those the GPU samples directly.
    LevelUpload upload(format);
    if (data == nullptr || width < 1 || height < 1 || upload.compressed || upload.decompress)
    {
        LogError("A texture rectangle of " + std::to_string(width) + " x " + std::to_string(height) + " in format " +
                 std::to_string(format) + " cannot be uploaded");
        return;
    }
    const uint8_t* pixels = data;
    if (upload.uploadFormat != format)
    {
        upload.scratch.resize(size_t(CalculateImageSize(width, height, upload.uploadFormat)));
        ImageReference converted(width, height, GetRowBytesFromWidthAndFormat(width, upload.uploadFormat),
                                 upload.uploadFormat, upload.scratch.data());
        converted.BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                                           const_cast<uint8_t*>(data)));
        pixels = upload.scratch.data();
    }
    const GLFormat gl = GetGLFormat(upload.uploadFormat);
    Bind(textureID, kTexDim2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, gl.format, gl.type, pixels);
}

// Logs and leaves the texture untouched: core ES 2.0 has no 3D texture target.
void TexturesGLES20::UploadTexture3D(int, const uint8_t*, int, int, int, int, int, int, bool)
{
    LogError("3D textures are not supported by OpenGLES!");
}

void TexturesGLES20::DeleteTexture(int textureID) { m_Device.DeleteTexture(textureID); }

void TexturesGLES20::SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                      bool hasMipMap, int)
{
    m_Device.SetTextureParams(textureID, dimension, filterMode, wrapMode, anisoLevel, hasMipMap);
}

// Fills part of image from the framebuffer, reading straight into it when format and row layout
// allow and through a temporary RGBA32 image otherwise. Formats outside the four listed leave the
// image unchanged without a message.
void TexturesGLES20::ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY)
{
    const int format = image.GetFormat();
    if (format != kTexFormatRGBA32 && format != kTexFormatAlpha8 && format != kTexFormatRGB24 &&
        format != kTexFormatARGB32)
        return;
    // Only what lands inside the image is read.
    const ImageReference target = image.ClipImage(destX, destY, width, height);
    // Negative destinations are refused because cutting off the left or bottom edge would also
    // require moving x and y, which stay as given.
    if (target.GetImageData() == nullptr || destX < 0 || destY < 0)
        return;
    width = target.GetWidth();
    height = target.GetHeight();
    // A local object, so it lasts until the function returns and covers both glReadPixels paths.
    ScreenReadbackGLES20 readback;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // GL writes rows tightly: straight into the image only when its rows are exactly that.
    const bool tightRows = target.GetRowBytes() == GetRowBytesFromWidthAndFormat(width, format);
    GLint readFormat = 0, readType = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const GLFormat gl = GetGLFormat(format);
    // ES 2.0 promises RGBA with unsigned bytes plus one further pair of the driver's choosing.
    // RGBA32 therefore always qualifies, Alpha8 and RGB24 only when they are that pair, and ARGB32
    // never, having no GL format in the table.
    const bool direct = format == kTexFormatRGBA32 ||
                        (gl.format != 0 && GLenum(readFormat) == gl.format && GLenum(readType) == gl.type);
    if (direct && tightRows)
    {
        glReadPixels(x, y, width, height, gl.format, gl.type, target.GetImageData());
        return;
    }
    Image rgba(width, height, kTexFormatRGBA32);
    if (rgba.GetImageData() == nullptr)
        return;
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.GetImageData());
    // The blit converts to the image's own format and honours its row stride. It goes to the
    // original image with destX and destY, since target already starts at that corner.
    image.BlitImageAt(destX, destY, rgba);
}
