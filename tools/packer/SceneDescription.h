#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// One object of a serialized file as the packer makes it: its local identifier (path ID), class
// and the bytes its class's write transfer would give, references as (file ID, path ID).
struct PackedObject
{
    int32_t localIdentifier = 0;
    int16_t classID = 0;
    std::vector<uint8_t> data;
};

// The contents of one serialized file: objects in ascending local identifier, and the path names
// of the files that file IDs 1, 2, … refer to.
struct PackedFile
{
    std::vector<std::string> externals;
    std::vector<PackedObject> objects;
};

// Parses the text of a scene description. Besides invalid JSON it refuses a key given twice in one
// object, which JSON readers settle each their own way, and nesting deeper than any type tree goes,
// which would only cost time and memory. False with a one-line message; invalid JSON is reported
// with the line and column where the reader stopped.
bool ParseSceneDescription(const std::string& text, nlohmann::json& scene, std::string& error);

// Turns a scene description into a file's contents by walking each class's own type tree:
//     { "externals": ["sharedassets0.assets"],
//       "objects": [ { "id": 1, "class": "GameObject", "fields": { "m_Name": "Hero", … } }, … ] }
// Fields go by their serialized names; a field left out keeps the value a freshly made object of
// the class has (a script component's fields as its script class's constructor leaves them). A
// boolean script field takes true or false (or 1 and 0). A
// reference is a local identifier of this file, null, or { "file": k, "id": n }; a local one must
// name an object of the class its field holds, and transforms whose fathers or children lists
// lead back to themselves are refused. Containers are
// JSON arrays (map elements are { "first": …, "second": … }), raw data an array of bytes.
// A Mesh may be given by a "mesh" and an AnimationClip by a "clip" in place of "fields"
// (MeshDescription.h, ClipDescription.h).
// A key the description does not know is refused wherever it appears, and a number that does not
// fit its field, float or integer, is refused as written. Needs the class registry. False, with a
// message naming the object and field, on any error.
bool PackSceneDescription(const nlohmann::json& scene, PackedFile& file, std::string& error);
