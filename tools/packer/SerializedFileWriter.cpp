/*
 * Turns scene description files into serialized files, alone or gathered in an asset bundle. Both
 * packing functions go through PackSceneBytes, which reads and parses the text, lets the font,
 * flare, atlas, texture, text, audio and terrain steps work on the scene, packs it and has
 * WriteSerializedFile lay out the bytes. The result is built in memory, and replacing the output
 * is the last step, reached only when the steps before it have succeeded.
 */
#include "tools/packer/SerializedFileWriter.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "tools/packer/AtlasDescription.h"
#include "tools/packer/AudioDescription.h"
#include "tools/packer/FileContents.h"
#include "tools/packer/TerrainDescription.h"
#include "tools/packer/TextDescription.h"
#include "tools/packer/FlareDescription.h"
#include "tools/packer/FontDescription.h"
#include "tools/packer/TextureDescription.h"
#include <filesystem>
#include <nlohmann/json.hpp>

const char* const kPackedEngineVersion = "3.5.7f6";

namespace
{
    const uint32_t kFileVersion = 9;
    const int32_t kTargetPlatform = 9;
    // Four 32-bit big-endian numbers, the byte-order flag and three bytes that stay zero.
    const size_t kHeaderSize = 20;
    // Far past any scene; what is longer is no description (or a device that never ends).
    const size_t kMaxDescriptionBytes = size_t(64) << 20;

    void Bytes(std::vector<uint8_t>& out, const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }
    // Copies the host's bytes, so the little-endian order declared at header byte 16 holds on a
    // little-endian host.
    void Int(std::vector<uint8_t>& out, int32_t value) { Bytes(out, &value, 4); }
    void String(std::vector<uint8_t>& out, const std::string& text) { Bytes(out, text.c_str(), text.size() + 1); }
    void BigEndian(std::vector<uint8_t>& out, size_t offset, uint32_t value)
    {
        for (int b = 0; b < 4; ++b)
            out[offset + b] = uint8_t(value >> (24 - 8 * b));
    }
    // 13 with multiple 8 gives 20 / 8 * 8 = 16; a value that is already a multiple stays as it is.
    size_t RoundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }
}

std::vector<uint8_t> WriteSerializedFile(const PackedFile& file)
{
    std::vector<uint8_t> metadata;
    String(metadata, kPackedEngineVersion);
    Int(metadata, kTargetPlatform);
    Int(metadata, 0); // type trees
    Int(metadata, 0); // 32-bit local identifiers
    Int(metadata, int32_t(file.objects.size()));
    size_t start = 0;
    for (const PackedObject& object : file.objects)
    {
        // Offsets count from the start of the data region and must follow the same rounding as the
        // loop that writes the data. Sizes 5, 10 and 4 give starts 0, 8 and 24, the last because
        // 18 is rounded up.
        start = RoundUp(start, 8);
        Int(metadata, object.localIdentifier);
        Int(metadata, int32_t(start));
        Int(metadata, int32_t(object.data.size()));
        Int(metadata, object.classID); // type identifier
        Bytes(metadata, &object.classID, 2);
        const uint16_t destroyed = 0;
        Bytes(metadata, &destroyed, 2);
        start += object.data.size();
    }
    Int(metadata, int32_t(file.externals.size()));
    for (const std::string& path : file.externals)
    {
        String(metadata, ""); // extra path
        const uint32_t guid[4] = {};
        Bytes(metadata, guid, sizeof(guid));
        Int(metadata, 0); // type
        String(metadata, path);
    }
    String(metadata, ""); // user information

    // Room for the header is kept here, because its sizes and offsets are known only after the
    // data is laid out.
    std::vector<uint8_t> out(kHeaderSize, 0);
    out.insert(out.end(), metadata.begin(), metadata.end());
    const size_t dataOffset = RoundUp(out.size(), 16);
    out.resize(dataOffset, 0);
    for (const PackedObject& object : file.objects)
    {
        // Padding goes before an object, so none follows the last one.
        out.resize(dataOffset + RoundUp(out.size() - dataOffset, 8), 0);
        out.insert(out.end(), object.data.begin(), object.data.end());
    }
    // The metadata size leaves out both the header and the padding before the data, while the file
    // size counts everything.
    BigEndian(out, 0, uint32_t(metadata.size()));
    BigEndian(out, 4, uint32_t(out.size()));
    BigEndian(out, 8, kFileVersion);
    BigEndian(out, 12, uint32_t(dataOffset));
    out[16] = 0; // little-endian metadata
    return out;
}

bool ReadSceneDescriptionFile(const std::string& descriptionPath, nlohmann::json& scene, std::string& error)
{
    std::string text;
    return ReadFileContents(descriptionPath, kMaxDescriptionBytes, text, error) &&
           ParseSceneDescription(text, scene, error);
}

namespace
{
    std::string FolderOf(const std::string& path)
    {
        // A bare file name has no parent path, so "level1" gives "." and "out/level1" gives "out".
        const std::string folder = std::filesystem::path(path).parent_path().string();
        return folder.empty() ? "." : folder;
    }

    // soundFolder: where the build made the sound files the descriptions name, beside the output.
    bool PackSceneBytes(const std::string& descriptionPath, const std::string& soundFolder, std::vector<uint8_t>& bytes,
                        std::string& error)
    {
        // A file that cannot be read says so with its path already; what is wrong inside it gets the path here.
        std::string text;
        if (!ReadFileContents(descriptionPath, kMaxDescriptionBytes, text, error))
            return false;
        nlohmann::json scene;
        PackedFile file;
        const std::string folder = std::filesystem::path(descriptionPath).parent_path().string();
        // The chain stops at the first failure, so error holds that step's message.
        // PackSceneDescription comes last because it refuses keys it does not know, and the
        // expansion steps must have done their work by then.
        if (!ParseSceneDescription(text, scene, error) ||
            !ExpandFontDescriptions(scene, folder.empty() ? "." : folder, error) ||
            !ExpandFlareDescriptions(scene, error) ||
            !ExpandAtlasDescriptions(scene, folder.empty() ? "." : folder, error) ||
            !ExpandTextureDescriptions(scene, folder.empty() ? "." : folder, error) ||
            !ExpandTextDescriptions(scene, folder.empty() ? "." : folder, error) ||
            !ExpandAudioDescriptions(scene, soundFolder, error) || !ExpandTerrainDescriptions(scene, error) ||
            !PackSceneDescription(scene, file, error))
        {
            error = descriptionPath + ": " + error;
            return false;
        }
        bytes = WriteSerializedFile(file);
        return true;
    }
}

bool PackSceneFile(const std::string& descriptionPath, const std::string& outputPath, std::string& error)
{
    std::vector<uint8_t> bytes;
    return PackSceneBytes(descriptionPath, FolderOf(outputPath), bytes, error) &&
           ReplaceFileContents(outputPath, bytes, error);
}

bool PackAssetBundleFile(const std::vector<std::pair<std::string, std::string>>& files, bool compressed,
                         const std::string& outputPath, std::string& error)
{
    std::vector<WebStreamFile> packed;
    for (const auto& file : files)
    {
        // The entry is added first so that its contents are filled in place. Sounds are sought
        // beside the bundle, wherever the description itself lies.
        packed.push_back({ file.first, {} });
        if (!PackSceneBytes(file.second, FolderOf(outputPath), packed.back().contents, error))
            return false;
    }
    std::vector<uint8_t> bytes;
    if (!WriteWebStreamFile(packed, compressed, bytes))
    {
        error = outputPath + ": LZMA encoding failed";
        return false;
    }
    return ReplaceFileContents(outputPath, bytes, error);
}
