/*
 * Packs a mesh described in JSON into the bytes that the engine's write transfer gives for a Mesh
 * object. The geometry comes from boxes, a named primitive or arrays written out in the
 * description, and each source fills the same MeshArrays, so the later checks and setters need not
 * know which it was. A figure of boxes also yields one BoxBinding per vertex, which SetSkin turns
 * into bone weights in place of written ones. The mesh gets its vertices before its sub-meshes and
 * skin, because written indices and bone weights are checked against its vertex count. Faults in
 * the description return false with a message in error.
 */
#include "tools/packer/MeshDescription.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/MeshPrimitives.h"
#include <memory>

namespace
{
    // Just under the largest finite float, about 3.4e38, so a number within this bound stays
    // finite when the double read from JSON is narrowed to float.
    const double kLargestFloat = 3.0e38;

    // Lets a unique_ptr hand the mesh back through the engine's object registry instead of plain
    // delete, so the early returns after its creation release it too.
    struct MeshDeleter
    {
        void operator()(Mesh* mesh) const { Object::DestroyAndUnregister(mesh); }
    };

    // Appends width numbers in [low, high] from an array of exactly that many (width 0: one bare number).
    template<class T>
    bool ReadEntry(const nlohmann::json& entry, size_t width, double low, double high, std::vector<T>& out)
    {
        // The size must match before the loop below indexes the entry, and a bare number is let
        // through only for width 0.
        if (width != 0 && (!entry.is_array() || entry.size() != width))
            return false;
        // Width 0 still makes one pass, which reads the entry itself.
        for (size_t k = 0; k < std::max<size_t>(width, 1); ++k)
        {
            const nlohmann::json& number = width == 0 ? entry : entry[k];
            // Written as a negated "inside the range" test, so a NaN, which fails every
            // comparison, is refused as well.
            if (!number.is_number() || !(number.get<double>() >= low && number.get<double>() <= high))
                return false;
            // The range test has to come first, since converting a double that T cannot hold is
            // undefined. Numbers appended before a later one fails stay in out, so callers give up
            // on false rather than use it.
            out.push_back(T(number.get<double>()));
        }
        return true;
    }

    // The array under key, entry by entry; an absent key is an empty array.
    template<class T>
    bool ReadNumbers(const nlohmann::json& object, const char* key, size_t width, double low, double high,
                     std::vector<T>& out, std::string& error)
    {
        // The result is one flat run of numbers: two entries of width 3 leave six values in out,
        // and callers divide by the width to count entries.
        out.clear();
        // Absence is no error here; the empty result later passes MatchesVertices as "this mesh
        // has none".
        if (!object.contains(key))
            return true;
        bool valid = object[key].is_array();
        for (size_t i = 0; valid && i < object[key].size(); ++i)
            valid = ReadEntry(object[key][i], width, low, high, out);
        if (!valid)
            error = std::string("\"") + key + "\" must be an array of " +
                    (width == 0 ? std::string("numbers") : "arrays of " + std::to_string(width) + " numbers") +
                    " from " + nlohmann::json(low).dump() + " to " + nlohmann::json(high).dump();
        return valid;
    }

    // Fills everything but the triangles, which written-out meshes name under "subMeshes".
    // Tangents and uv stay flat, at four and two floats a vertex, while positions and normals are
    // regrouped into vectors.
    bool ReadArrays(const nlohmann::json& description, MeshArrays& arrays, std::string& error)
    {
        std::vector<float> positions, normals;
        if (!ReadNumbers(description, "vertices", 3, -kLargestFloat, kLargestFloat, positions, error) ||
            !ReadNumbers(description, "normals", 3, -kLargestFloat, kLargestFloat, normals, error) ||
            !ReadNumbers(description, "tangents", 4, -kLargestFloat, kLargestFloat, arrays.tangents, error) ||
            !ReadNumbers(description, "uv", 2, -kLargestFloat, kLargestFloat, arrays.uv, error))
            return false;
        // Stepping by three cannot run past the end, because ReadNumbers accepts only whole
        // entries of three.
        for (size_t i = 0; i < positions.size(); i += 3)
            arrays.positions.push_back(Vector3f(&positions[i]));
        for (size_t i = 0; i < normals.size(); i += 3)
            arrays.normals.push_back(Vector3f(&normals[i]));
        return true;
    }

    // How a vertex of a figure of boxes is bound: to its box's bone, sharing weight with the bone of
    // the box's joint on the half of the box that faces it.
    struct BoxBinding
    {
        // Both are indices into "bindPoses". Without a joint, shared stays 0 with weight 0, so it
        // still has to name an existing pose in SetSkin.
        int32_t bone, shared;
        // The box's own bone takes the rest, 1 - sharedWeight; it is 0 on the half of the box
        // turned away from the joint.
        float sharedWeight;
    };

    // Sets the three results only when the whole joint is valid.
    bool ReadJoint(const nlohmann::json& joint, int32_t& bone, Vector3f& at, float& weight)
    {
        std::vector<int32_t> index;
        std::vector<float> point, share;
        std::string unknown;
        // The order matters: a const JSON object may not be indexed by a key it lacks, so the
        // contains tests stand before the reads. The integer test is separate because ReadEntry
        // would also take 2.5.
        if (!joint.is_object() || !joint.contains("bone") || !joint.contains("at") ||
            FindUnknownKey(joint, { "bone", "at", "weight" }, unknown) || !joint["bone"].is_number_integer() ||
            !ReadEntry(joint["bone"], 0, 0, double(Mesh::kMaxVertexCount), index) ||
            !ReadEntry(joint["at"], 3, -kLargestFloat, kLargestFloat, point) ||
            (joint.contains("weight") && !ReadEntry(joint["weight"], 0, 0, 1, share)))
            return false;
        bone = index[0];
        at = Vector3f(point.data());
        // A joint without a "weight" splits the vertex evenly between the two bones.
        weight = share.empty() ? 0.5F : share[0];
        return true;
    }

    // A figure of boxes: each the built-in cube stretched to its size about its centre (out, one
    // binding per vertex).
    bool ReadBoxes(const nlohmann::json& boxes, MeshArrays& arrays, std::vector<BoxBinding>& bindings,
                   std::string& error)
    {
        MeshArrays cube;
        MakePrimitive("cube", cube);
        // An empty list is refused, so a mesh made of boxes has bindings, and SetSkin can tell
        // such a mesh by their presence.
        bool valid = boxes.is_array() && !boxes.empty();
        for (size_t b = 0; valid && b < boxes.size(); ++b)
        {
            std::vector<float> center, size;
            std::vector<int32_t> bone;
            std::string unknown;
            int32_t jointBone = 0;
            Vector3f joint;
            float jointWeight = 0;
            valid = boxes[b].is_object() && boxes[b].contains("center") && boxes[b].contains("size") &&
                    boxes[b].contains("bone") &&
                    !FindUnknownKey(boxes[b], { "center", "size", "bone", "joint" }, unknown) &&
                    ReadEntry(boxes[b]["center"], 3, -kLargestFloat, kLargestFloat, center) &&
                    ReadEntry(boxes[b]["size"], 3, 0, kLargestFloat, size) &&
                    ReadEntry(boxes[b]["bone"], 0, 0, double(Mesh::kMaxVertexCount), bone) &&
                    boxes[b]["bone"].is_number_integer() &&
                    (!boxes[b].contains("joint") || ReadJoint(boxes[b]["joint"], jointBone, joint, jointWeight));
            if (!valid)
                break;
            const Vector3f middle(center.data());
            // Taken before this box's vertices are appended: the cube's indices count from 0, and
            // adding first makes them point at this box's copy rather than at the first box's.
            const uint32_t first = uint32_t(arrays.positions.size());
            for (const Vector3f& p : cube.positions)
            {
                const Vector3f offset(p.x * size[0], p.y * size[1], p.z * size[2]);
                arrays.positions.push_back(middle + offset);
                // The sign of the dot product splits the box by the plane through its centre that
                // faces the joint. With the centre at (0, 1, 0) and the joint at (0, 2, 0), an
                // offset of y = 0.5 gives 0.5 and shares, and y = -0.5 gives -0.5 and does not. A
                // joint exactly at the centre gives 0 for every vertex, so none share.
                const bool shares = boxes[b].contains("joint") && Dot(offset, joint - middle) > 0;
                // Pushed in step with the position, so binding i belongs to vertex i.
                bindings.push_back({ bone[0], jointBone, shares ? jointWeight : 0.0F });
            }
            // Stretching along the axes does not turn a cube's faces, so the normals are copied
            // unscaled.
            arrays.normals.insert(arrays.normals.end(), cube.normals.begin(), cube.normals.end());
            arrays.tangents.insert(arrays.tangents.end(), cube.tangents.begin(), cube.tangents.end());
            arrays.uv.insert(arrays.uv.end(), cube.uv.begin(), cube.uv.end());
            for (uint32_t index : cube.triangles)
                arrays.triangles.push_back(first + index);
        }
        if (!valid)
            error = "\"boxes\" must be an array of one or more { \"center\": [x, y, z], \"size\": [x, y, z] (not "
                    "negative), \"bone\": index of a bind pose, and optionally \"joint\": { \"bone\": index, "
                    "\"at\": [x, y, z], \"weight\": 0 to 1 } }";
        return valid;
    }

    // A per-vertex array is empty or has one entry per vertex.
    bool MatchesVertices(size_t entries, size_t vertexCount, const char* key, std::string& error)
    {
        if (entries == 0 || entries == vertexCount)
            return true;
        error = std::string("\"") + key + "\" has " + std::to_string(entries) + " entries for " +
                std::to_string(vertexCount) + " vertices";
        return false;
    }

    bool SetSubMeshes(const nlohmann::json& subMeshes, Mesh& mesh, std::string& error)
    {
        if (!subMeshes.is_array())
        {
            error = "\"subMeshes\" must be an array";
            return false;
        }
        // The count is set first so that each SetIndices below has its sub-mesh to fill.
        mesh.SetSubMeshCount(uint32_t(subMeshes.size()));
        for (size_t s = 0; s < subMeshes.size(); ++s)
        {
            const std::string where = "sub-mesh " + std::to_string(s);
            std::string unknown;
            // Exactly one key that is also a known one: this rules out an empty object as well as
            // "triangles" and "strip" together.
            if (!subMeshes[s].is_object() || subMeshes[s].size() != 1 ||
                FindUnknownKey(subMeshes[s], { "triangles", "strip" }, unknown))
            {
                error = where + " must be { \"triangles\": [...] } or { \"strip\": [...] }";
                return false;
            }
            const bool strip = subMeshes[s].contains("strip");
            std::vector<uint32_t> indices;
            // The count becomes a double before 1 is taken off, so a mesh with no vertices gives
            // an upper bound of -1, which no index meets, instead of wrapping round to a huge one.
            if (!ReadNumbers(subMeshes[s], strip ? "strip" : "triangles", 0, 0, double(mesh.GetVertexCount()) - 1,
                             indices, error))
            {
                error = where + ": " + error + " (vertex indices)";
                return false;
            }
            if (!strip && indices.size() % 3 != 0)
            {
                error = where + ": the number of triangle indices must be a multiple of 3";
                return false;
            }
            mesh.SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(s), strip ? kIndicesStrip : 0);
        }
        return true;
    }

    // boxBindings: the binding of each vertex of a figure of boxes, which leaves "boneWeights" out.
    bool SetSkin(const nlohmann::json& description, const std::vector<BoxBinding>& boxBindings, Mesh& mesh,
                 std::string& error)
    {
        std::vector<float> poses;
        // An absent key leaves no matrices, and then no bone index can be valid in either branch
        // below.
        if (!ReadNumbers(description, "bindPoses", 16, -kLargestFloat, kLargestFloat, poses, error))
            return false;
        std::vector<Matrix4x4f> matrices;
        for (size_t i = 0; i < poses.size(); i += 16)
            matrices.push_back(Matrix4x4f(&poses[i]));
        mesh.SetBindposes(matrices.data(), uint32_t(matrices.size()));
        if (!boxBindings.empty())
        {
            std::vector<BoneInfluence> skin;
            for (const BoxBinding& binding : boxBindings)
            {
                // The shared bone is checked even at weight 0, since its index is written into the
                // skin regardless.
                for (const int32_t bone : { binding.bone, binding.shared })
                    if (size_t(bone) >= matrices.size())
                    {
                        error = "a box names bone " + std::to_string(bone) + " of " + std::to_string(matrices.size()) +
                                " \"bindPoses\"";
                        return false;
                    }
                // The heavier influence first, so fewer bones a vertex keep the one that matters.
                const float own = 1 - binding.sharedWeight;
                // With a joint weight of 0.75, own is 0.25 and the shared bone goes first; at 0.5
                // each, the box's own bone does. The two unused slots carry weight 0.
                skin.push_back(own >= binding.sharedWeight ? BoneInfluence { { own, binding.sharedWeight, 0, 0 },
                                                                             { binding.bone, binding.shared, 0, 0 } }
                                                           : BoneInfluence { { binding.sharedWeight, own, 0, 0 },
                                                                             { binding.shared, binding.bone, 0, 0 } });
            }
            mesh.SetBoneWeights(skin.data(), uint32_t(skin.size()));
            return true;
        }
        // No weights leaves an unskinned mesh, though any bind poses given have already been set.
        if (!description.contains("boneWeights"))
            return true;
        const nlohmann::json& entries = description["boneWeights"];
        std::vector<BoneInfluence> skin;
        bool valid = entries.is_array();
        for (size_t i = 0; valid && i < entries.size(); ++i)
        {
            const nlohmann::json& entry = entries[i];
            std::vector<float> weights;
            std::vector<int32_t> bones;
            std::string unknown;
            valid = entry.is_object() && entry.contains("weights") && entry.contains("bones") &&
                    !FindUnknownKey(entry, { "weights", "bones" }, unknown) &&
                    ReadEntry(entry["weights"], 4, 0, 1, weights) &&
                    ReadEntry(entry["bones"], 4, 0, double(matrices.size()) - 1, bones);
            if (valid)
                skin.push_back(
                    { { weights[0], weights[1], weights[2], weights[3] }, { bones[0], bones[1], bones[2], bones[3] } });
        }
        if (!valid)
        {
            error = "\"boneWeights\" must be an array of { \"weights\": [4 numbers from 0 to 1], \"bones\": [4 "
                    "indices of bind poses] }";
            return false;
        }
        // An empty list passes too, as with the other per-vertex arrays.
        if (!MatchesVertices(skin.size(), mesh.GetVertexCount(), "boneWeights", error))
            return false;
        mesh.SetBoneWeights(skin.data(), uint32_t(skin.size()));
        return true;
    }
}

// Gives the geometry alone: the bindings are dropped, so bone numbers are checked for form but not
// against any bind poses.
bool MakeFigureOfBoxes(const nlohmann::json& boxes, MeshArrays& arrays, std::string& error)
{
    std::vector<BoxBinding> bindings;
    return ReadBoxes(boxes, arrays, bindings, error);
}

// Assigns out only at the very end, so a refused description leaves the caller's bytes as they
// were.
bool PackMeshDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error)
{
    std::string unknown;
    if (!description.is_object() ||
        FindUnknownKey(description,
                       { "name", "primitive", "segments", "compression", "vertices", "normals", "tangents", "colors",
                         "uv", "uv2", "subMeshes", "boneWeights", "bindPoses", "boxes" },
                       unknown))
    {
        error = description.is_object() ? "unknown mesh key '" + unknown + "'" : "\"mesh\" must be an object";
        return false;
    }
    const std::string segmentsFault =
        "\"segments\" must be a multiple of 4 from " + std::to_string(kFewestPrimitiveSegments) + " to " +
        std::to_string(kMostPrimitiveSegments) + ", for a \"sphere\", \"capsule\" or \"cylinder\"";
    // Caught here because the segment count is otherwise looked at only in the primitive branch.
    if (description.contains("segments") && !description.contains("primitive"))
    {
        error = segmentsFault;
        return false;
    }
    MeshArrays arrays;
    std::vector<BoxBinding> boxBindings;
    if (description.contains("boxes"))
    {
        if (description.contains("primitive") || description.contains("vertices") ||
            description.contains("boneWeights"))
        {
            error = "\"boxes\" make the whole mesh and its weights: \"primitive\", \"vertices\" and "
                    "\"boneWeights\" cannot go with them";
            return false;
        }
        if (!ReadBoxes(description["boxes"], arrays, boxBindings, error))
            return false;
    }
    else if (description.contains("primitive"))
    {
        // Asking a JSON value that is not a text for a string throws, so its type is tested first.
        const std::string primitive =
            description["primitive"].is_string() ? description["primitive"].get<std::string>() : std::string();
        __int128 segments = kPrimitiveSegments;
        // Without the key the default stands and none of these tests run. A count of 18 leaves 2
        // when divided by 4 and is refused.
        if (description.contains("segments") &&
            (!IsRoundPrimitive(primitive) ||
             !JsonIntegerInRange(description["segments"], kFewestPrimitiveSegments, kMostPrimitiveSegments, segments) ||
             segments % 4 != 0))
        {
            error = segmentsFault;
            return false;
        }
        if (!MakePrimitive(primitive, arrays, int(segments)))
        {
            error = "\"primitive\" must be \"cube\", \"sphere\", \"capsule\", \"cylinder\" or \"plane\"";
            return false;
        }
    }
    else if (!ReadArrays(description, arrays, error))
        return false;
    __int128 compression = 0;
    if (description.contains("compression") && !JsonIntegerInRange(description["compression"], 0, 3, compression))
    {
        error = "\"compression\" must be 0, 1, 2 or 3";
        return false;
    }
    // The type is settled before value() reads the name below, as that would throw on a number or
    // a list.
    if (description.contains("name") && !description["name"].is_string())
    {
        error = "\"name\" must be a text";
        return false;
    }
    std::vector<uint8_t> colorBytes;
    std::vector<float> uv2;
    if (!ReadNumbers(description, "colors", 4, 0, 255, colorBytes, error) ||
        !ReadNumbers(description, "uv2", 2, -kLargestFloat, kLargestFloat, uv2, error))
        return false;
    // Known only now, when one of the three sources has filled the positions; the limit is tested
    // before the counts are narrowed to 32 bits for the setters.
    const size_t count = arrays.positions.size();
    if (count > Mesh::kMaxVertexCount)
    {
        error = "a mesh may not have more than " + std::to_string(Mesh::kMaxVertexCount) + " vertices";
        return false;
    }
    // Flat arrays are turned into entries first: 12 tangent numbers make 3 entries and fit only a
    // mesh of 3 vertices.
    if (!MatchesVertices(arrays.normals.size(), count, "normals", error) ||
        !MatchesVertices(arrays.tangents.size() / 4, count, "tangents", error) ||
        !MatchesVertices(arrays.uv.size() / 2, count, "uv", error) ||
        !MatchesVertices(uv2.size() / 2, count, "uv2", error) ||
        !MatchesVertices(colorBytes.size() / 4, count, "colors", error))
        return false;

    std::unique_ptr<Mesh, MeshDeleter> mesh(static_cast<Mesh*>(Object::Produce(Mesh::kClassID)));
    mesh->Reset();
    mesh->SetName(description.value("name", std::string()));
    mesh->SetVertices(arrays.positions.data(), uint32_t(count));
    mesh->SetNormals(arrays.normals.data(), uint32_t(arrays.normals.size()));
    mesh->SetTangents(arrays.tangents.data(), uint32_t(arrays.tangents.size() / 4));
    mesh->SetUv(0, arrays.uv.data(), uint32_t(arrays.uv.size() / 2));
    mesh->SetUv(1, uv2.data(), uint32_t(uv2.size() / 2));
    // Four consecutive bytes are taken as one ColorRGBA32, so the components go in the order they
    // were written.
    mesh->SetColors32(reinterpret_cast<const ColorRGBA32*>(colorBytes.data()), uint32_t(colorBytes.size() / 4));
    // Written sub-meshes replace the triangles that a primitive or the boxes made. Without them
    // all triangles go into sub-mesh 0, and for written-out vertices that list is empty.
    if (description.contains("subMeshes"))
    {
        if (!SetSubMeshes(description["subMeshes"], *mesh, error))
            return false;
    }
    else
        mesh->SetIndices(arrays.triangles.data(), uint32_t(arrays.triangles.size()), 0, 0);
    if (!SetSkin(description, boxBindings, *mesh, error))
        return false;
    // The cast loses nothing, as the value was held to 0 to 3 above.
    mesh->SetMeshCompression(uint8_t(compression));
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*mesh, bytes, kTransferFromFile);
    out.assign(bytes.begin(), bytes.end());
    return true;
}
