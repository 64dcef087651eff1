#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct MeshArrays;

// Packs the "mesh" of a Mesh object in a scene description as the mesh's own write transfer stores
// it. A built-in shape, arrays (one entry per vertex),
//     { "name": "Rock", "primitive": "cube" | "sphere" | "capsule" | "cylinder" | "plane" }
//     { "name": "Tri", "vertices": [[x, y, z], …], "normals": [[x, y, z], …], "tangents": [[x, y, z, w], …],
//       "colors": [[r, g, b, a], …] (bytes), "uv": [[u, v], …], "uv2": [[u, v], …],
//       "subMeshes": [{ "triangles": [i, …] } or { "strip": [i, …] }, …],
//       "boneWeights": [{ "weights": [w0, w1, w2, w3], "bones": [b0, b1, b2, b3] }, …],
//       "bindPoses": [[16 floats, column by column], …] }
// or a jointed figure of boxes, the cube stretched to each box's size about its centre, each bound
// to one bone (an index of "bindPoses", which it needs; no "boneWeights"); a box with a "joint"
// shares the half of it that faces the joint's point with the joint's bone, which takes that
// weight (0.5 unless given, 0 to 1) there:
//     { "name": "Figure", "boxes": [{ "center": [x, y, z], "size": [x, y, z], "bone": b,
//       "joint": { "bone": b, "at": [x, y, z], "weight": w } }, …],
//       "bindPoses": [[16 floats, column by column], …] }
// Every form takes "compression" (0 to 3). Every array is checked as the mesh's setters check it;
// false with a message naming the key on any fault. Needs the class registry.
bool PackMeshDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error);

// The vertices and triangles of a mesh description's "boxes" as they are packed, in the figure's
// bind pose; false with the same message on a fault.
bool MakeFigureOfBoxes(const nlohmann::json& boxes, MeshArrays& arrays, std::string& error);
