#pragma once
#include "tools/packer/SceneDescription.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The engine version every file is stamped with; the reader refuses any other.
extern const char* const kPackedEngineVersion;

// Lays out a file's contents as a version-9 serialized file with little-endian metadata: the
// big-endian header, the metadata (engine version, target platform 9, no type trees, the object
// table in ascending local identifier, the externals), then the objects' data, each starting at a
// multiple of 8 inside the data region, which starts at a multiple of 16. The same contents give
// the same bytes.
std::vector<uint8_t> WriteSerializedFile(const PackedFile& file);

// Reads and parses a scene description file; false with a message.
bool ReadSceneDescriptionFile(const std::string& descriptionPath, nlohmann::json& scene, std::string& error);

// Packs a scene description file into a serialized file at outputPath; false with a message, and
// then outputPath is as it was. The sound files its clips name are found in outputPath's folder.
bool PackSceneFile(const std::string& descriptionPath, const std::string& outputPath, std::string& error);

// Packs scene descriptions (pairs of file name inside the bundle and description path) into an asset
// bundle: a web stream file, LZMA-compressed ("ZiruzWeb") or plain ("ZiruzRaw"); false with a message.
// The sound files their clips name are found in outputPath's folder.
bool PackAssetBundleFile(const std::vector<std::pair<std::string, std::string>>& files, bool compressed,
                         const std::string& outputPath, std::string& error);
