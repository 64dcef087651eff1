/*
 * Turns an object's "texture" description into the fields of a stored texture. ExpandTexture reads
 * the settings, gets an ARGB32 picture from a PNG file or a generated pattern, converts it to the
 * wanted format, and adds mipmaps and block compression if asked. SetPictureFields then writes the
 * result into "fields". ExpandTextureDescriptions does this for the objects in order and stops at
 * the first failure, with the object's index in the message.
 */
#include "tools/packer/TextureDescription.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/FileContents.h"
#include "tools/packer/GeneratedTextures.h"
#include "tools/packer/TextureCompression.h"
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
    // A PNG larger than the largest texture fails in the decoder; this only bounds the read.
    constexpr size_t kMaxPNGBytes = 256u << 20;

    // The names a description may use. CompressTexture has to support each compressed format
    // listed here, because ExpandTexture does not look at its result.
    const std::map<std::string, int> kFormats = {
        { "Alpha8", kTexFormatAlpha8 }, { "ARGB4444", kTexFormatARGB4444 }, { "RGB24", kTexFormatRGB24 },
        { "RGBA32", kTexFormatRGBA32 }, { "ARGB32", kTexFormatARGB32 },     { "RGB565", kTexFormatRGB565 },
        { "BGRA32", kTexFormatBGRA32 }, { "DXT1", kTexFormatDXT1 },         { "ETC_RGB4", kTexFormatETC_RGB4 },
    };

    // Fields computed from the picture. SetPictureFields refuses a description that sets one of
    // them itself, so the list has to match what it writes.
    const char* const kDerivedFields[] = { "m_Width",  "m_Height",     "m_CompleteImageSize", "m_TextureFormat",
                                           "m_MipMap", "m_ImageCount", "m_TextureDimension",  "image data" };

    // An empty png on return tells the caller to generate the picture. Unknown keys are refused
    // here only for the PNG form; a pattern's description goes whole to GenerateTexture.
    bool ReadSpecification(const nlohmann::json& texture, std::string& png, int& format, bool& mipmaps,
                           std::string& error)
    {
        const bool generated = texture.is_object() && texture.contains("generate");
        if (!generated && (!texture.is_object() || !texture.contains("png") || !texture["png"].is_string()))
        {
            error = "\"texture\" needs a \"png\" path or a pattern to \"generate\"";
            return false;
        }
        if (!generated)
            for (const auto& [key, value] : texture.items())
                if (key != "png" && key != "format" && key != "mipmaps")
                {
                    error = "unknown key '" + key + "' in \"texture\"";
                    return false;
                }
        png = generated ? std::string() : texture["png"].get<std::string>();
        // Used when no format is named; it is also the layout in which both kinds of picture are
        // first held.
        format = kTexFormatARGB32;
        if (texture.contains("format"))
        {
            auto found =
                texture["format"].is_string() ? kFormats.find(texture["format"].get<std::string>()) : kFormats.end();
            if (found == kFormats.end())
            {
                error = "the texture format " + texture["format"].dump() + " is not a format the packer writes";
                return false;
            }
            format = found->second;
        }
        mipmaps = false;
        if (texture.contains("mipmaps"))
        {
            if (!texture["mipmaps"].is_boolean())
            {
                error = "\"mipmaps\" must be true or false";
                return false;
            }
            mipmaps = texture["mipmaps"].get<bool>();
        }
        return true;
    }

    bool ExpandTexture(nlohmann::json& object, const std::string& folder, std::string& error)
    {
        std::string png;
        int format;
        bool mipmaps;
        if (!ReadSpecification(object["texture"], png, format, mipmaps, error))
            return false;
        // Indexing adds a null when the key is absent, so missing and null fields are treated
        // alike.
        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        if (!fields.is_object())
        {
            error = "\"fields\" must be an object";
            return false;
        }
        std::unique_ptr<Image> picture;
        if (png.empty())
        {
            int width = 0, height = 0;
            std::vector<uint8_t> rgba;
            if (!GenerateTexture(object["texture"], width, height, rgba, error))
                return false;
            picture = std::make_unique<Image>(width, height, kTexFormatARGB32);
            ImageReference pixels(*picture);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // The generated rows are packed tightly, while the image's rows are stepped by
                    // its own row size, which need not be width * 4.
                    const uint8_t* from = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    uint8_t* to = pixels.GetImageData() + size_t(y) * size_t(pixels.GetRowBytes()) + size_t(x) * 4;
                    // Reorders RGBA bytes to ARGB: alpha moves from last to first and the colours
                    // shift up by one.
                    to[0] = from[3];
                    to[1] = from[0];
                    to[2] = from[1];
                    to[3] = from[2];
                }
        }
        else
        {
            const std::string path = png.starts_with("/") ? png : folder + "/" + png;
            std::string bytes;
            if (!ReadFileContents(path, kMaxPNGBytes, bytes, error))
                return false;
            // The picture can be allocated only once the decoder knows its size, so the callback
            // makes it and returns a view of its memory. picture stays the owner.
            const bool decoded = DecodePNG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                           [&picture](int width, int height) {
                                               picture = std::make_unique<Image>(width, height, kTexFormatARGB32);
                                               return ImageReference(*picture);
                                           });
            if (!decoded)
            {
                error = path + " is not a PNG picture the engine can load";
                return false;
            }
        }
        const int width = picture->GetWidth(), height = picture->GetHeight();
        // A compressed format is built from the RGBA pictures of its levels, each compressed alone.
        const bool compressed = IsAnyCompressedTextureFormat(format);
        // The levels of a compressed texture are first built as RGBA32, the byte order
        // CompressTexture reads.
        const int pixels = compressed ? int(kTexFormatRGBA32) : format;
        const int64_t imageSize =
            mipmaps ? CalculateImageMipMapSize(width, height, pixels) : CalculateImageSize(width, height, pixels);
        std::vector<uint8_t> data(static_cast<size_t>(imageSize));
        // Converts the ARGB32 picture to the wanted layout and writes it at the start of data, as
        // level 0.
        ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, pixels), pixels, data.data())
            .BlitImage(*picture, ImageReference::BLIT_COPY);
        // Has to follow the copy, since the smaller levels are made from level 0 and stored behind
        // it.
        if (mipmaps)
            CreateMipMap(data.data(), width, height, 1, GetBytesFromTextureFormat(pixels), pixels);
        if (compressed)
        {
            std::vector<uint8_t> blocks;
            size_t offset = 0;
            for (int level = 0; level < (mipmaps ? CalculateMipMapCount(width, height, 1) : 1); ++level)
            {
                // Each side halves on its own and stops at 1: an 8 x 2 picture goes on to 4 x 1, 2
                // x 1 and 1 x 1.
                const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
                CompressTexture(format, w, h, data.data() + offset, blocks);
                // The uncompressed levels lie one behind the other at 4 bytes a pixel, so an 8 x 2
                // level moves the offset by 64. blocks grows separately, by 8 bytes for each 4 x 4
                // block.
                offset += size_t(w) * size_t(h) * 4;
            }
            // From here on data holds only the blocks, so the size stored in the fields is the
            // compressed one.
            data = std::move(blocks);
        }

        if (!SetPictureFields(fields, width, height, format, mipmaps, data, error))
            return false;
        object.erase("texture");
        return true;
    }
}

bool SetPictureFields(nlohmann::json& fields, int width, int height, int format, bool mipmaps,
                      const std::vector<uint8_t>& data, std::string& error)
{
    // All names are checked before the first write, so a refusal leaves the fields unchanged.
    for (const char* derived : kDerivedFields)
        if (fields.contains(derived))
        {
            error = std::string("the field '") + derived + "' comes from the picture";
            return false;
        }
    fields["m_Width"] = width;
    fields["m_Height"] = height;
    fields["m_CompleteImageSize"] = data.size();
    fields["m_TextureFormat"] = format;
    fields["m_MipMap"] = mipmaps;
    fields["m_ImageCount"] = 1;
    fields["m_TextureDimension"] = 2;
    // The byte vector becomes a JSON array with one number for each byte.
    fields["image data"] = data;
    return true;
}

bool ExpandTextureDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true; // the packing itself reports the shape
    nlohmann::json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("texture") && !ExpandTexture(objects[i], folder, error))
        {
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
