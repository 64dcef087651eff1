/*
 * Checks mesh descriptions from both ends: the arrays that MakePrimitive builds, and the Mesh
 * objects read back from the bytes that PackMeshDescription writes. Valid descriptions go through
 * PackAndRead, which packs the JSON and reads it into an owned Mesh whose getters are then
 * compared with the input. Box figures are compared vertex by vertex with the plain cube,
 * stretched and moved by hand. Faulty descriptions go straight to the packer, which must return
 * false and leave a message containing the expected text.
 */
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "tools/packer/MeshDescription.h"
#include "tools/packer/MeshPrimitives.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/tests/PackedObjectReader.h"
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // Owns the mesh that was read: it is destroyed and unregistered when the pointer goes out of
    // scope, so the tests need no cleanup of their own.
    typedef ObjectPtr<Mesh> MeshPtr;

    // A failed pack is reported inside PackAndReadObject but does not end the test, so a pointer
    // comes back in that case too.
    MeshPtr PackAndRead(const nlohmann::json& description)
    {
        return PackAndReadObject<Mesh>(&PackMeshDescription, description);
    }

    // Tangents lie flat, four floats to a vertex: vertex 2 starts at element 8. The vector takes
    // x, y and z; the fourth float, the sign, is checked separately.
    Vector3f Tangent(const MeshArrays& arrays, size_t v) { return Vector3f(&arrays.tangents[4 * v]); }
}

TEST(MeshDescription, PrimitivesHaveOutwardFacesAndExactFrames)
{
    // The round shapes appear with a second segment count besides the default, so that nothing
    // checked below depends on one tessellation.
    struct Shape
    {
        const char* name;
        int segments;
    };
    const Shape shapes[] = { { "cube", kPrimitiveSegments },
                             { "sphere", kPrimitiveSegments },
                             { "sphere", 8 },
                             { "capsule", kPrimitiveSegments },
                             { "capsule", 12 },
                             { "cylinder", kPrimitiveSegments },
                             { "cylinder", kMostPrimitiveSegments },
                             { "plane", kPrimitiveSegments } };
    for (const Shape& shape : shapes)
    {
        const std::string name = std::string(shape.name) + " of " + std::to_string(shape.segments) + " segments";
        MeshArrays arrays;
        // The arrays are indexed from here on, so a shape that cannot be built ends the test at
        // once.
        ASSERT_TRUE(MakePrimitive(shape.name, arrays, shape.segments));
        const size_t count = arrays.positions.size();
        // The loop below reads a normal for each position, so the counts must agree before it
        // starts.
        ASSERT_EQ(arrays.normals.size(), count);
        for (size_t v = 0; v < count; ++v)
        {
            // Unit normals, and tangents at right angles to them, are what a shader needs to build
            // its frame from the two.
            EXPECT_NEAR(Magnitude(arrays.normals[v]), 1.0F, 1e-5F) << name << v;
            EXPECT_NEAR(Dot(arrays.normals[v], Tangent(arrays, v)), 0.0F, 1e-5F) << name << v;
            EXPECT_EQ(arrays.tangents[4 * v + 3], 1.0F);
        }
        // Every triangle's face normal agrees with its vertices' normals (outward, counter-clockwise).
        for (size_t t = 0; t < arrays.triangles.size(); t += 3)
        {
            // Three consecutive indices form one triangle, hence the step of 3. Corner a is the
            // origin of both edges.
            const Vector3f& a = arrays.positions[arrays.triangles[t]];
            // The cross product points to the side from which the corners run in the tested order,
            // and its length is twice the triangle's area. Swapping two indices would flip it and
            // fail the dot products below.
            const Vector3f face =
                Cross(arrays.positions[arrays.triangles[t + 1]] - a, arrays.positions[arrays.triangles[t + 2]] - a);
            // A triangle without area has a cross product of about zero, and the strict comparison
            // below would fail for it although no visible face is wrong.
            if (Magnitude(face) < 1e-7F)
                continue; // the collapsed windows at a pole
            // All three corners must agree, not just one: on a round shape the normals differ from
            // corner to corner, but none may turn away from its face.
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(Dot(face, arrays.normals[arrays.triangles[t + k]]), 0.0F) << name << " triangle " << t / 3;
        }
    }
    // On the sphere the normal is the direction from the centre, the tangent its east-going circle.
    MeshArrays sphere;
    // Built with the default segment count, and centred on the origin, so that a position is also
    // its direction from the centre.
    MakePrimitive("sphere", sphere);
    for (size_t v = 0; v < sphere.positions.size(); ++v)
    {
        const Vector3f& p = sphere.positions[v];
        EXPECT_NEAR(Magnitude(p), 0.5F, 1e-6F);
        // The radius is 0.5, so doubling a position gives the unit normal: (0.5, 0, 0) becomes (1,
        // 0, 0).
        EXPECT_NEAR(Magnitude(sphere.normals[v] - p * 2.0F), 0.0F, 1e-5F) << v;
        // The distance from the vertical axis, by which the east direction is normalised. At (0.5,
        // 0, 0) it is 0.5, and the expected tangent is (0, 0, 1).
        const float radius = std::sqrt(p.x * p.x + p.z * p.z);
        // At the poles this distance is about zero, so there is no east to compare with and the
        // division would blow up.
        if (radius > 1e-3F)
        {
            EXPECT_NEAR(Magnitude(Tangent(sphere, v) - Vector3f(-p.z / radius, 0, p.x / radius)), 0.0F, 1e-4F) << v;
        }
    }
    // An unknown name is refused by the return value.
    MeshArrays none;
    EXPECT_FALSE(MakePrimitive("torus", none));
}

TEST(MeshDescription, ADescribedMeshReadsBackWithEverything)
{
    // Every vertex array has four entries, one per vertex. The first sub-mesh is a triangle list
    // and the second a strip, and vertex 1 is shared evenly by both bones, so one mesh covers both
    // index forms and a blended skin.
    const nlohmann::json description = {
        { "name", "Tri" },
        { "vertices", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } } },
        { "normals", { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } } },
        { "tangents", { { 1, 0, 0, -1 }, { 1, 0, 0, -1 }, { 1, 0, 0, -1 }, { 1, 0, 0, -1 } } },
        { "colors", { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 9, 9, 9, 9 } } },
        { "uv", { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } } },
        { "uv2", { { 0.5, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } } },
        { "subMeshes", { { { "triangles", { 0, 1, 2 } } }, { { "strip", { 1, 3, 2 } } } } },
        { "boneWeights",
          { { { "weights", { 1, 0, 0, 0 } }, { "bones", { 0, 0, 0, 0 } } },
            { { "weights", { 0.5, 0.5, 0, 0 } }, { "bones", { 0, 1, 0, 0 } } },
            { { "weights", { 1, 0, 0, 0 } }, { "bones", { 1, 0, 0, 0 } } },
            { { "weights", { 1, 0, 0, 0 } }, { "bones", { 1, 0, 0, 0 } } } } },
        { "bindPoses",
          { { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1 } } },
    };
    // The same exact checks run for both levels, so level 1 may not change the colours, skin, bind
    // poses or tangent signs tested here.
    for (int compression : { 0, 1 })
    {
        // The level goes into a copy, which leaves the shared description as it was for the next
        // round.
        nlohmann::json withLevel = description;
        withLevel["compression"] = compression;
        MeshPtr mesh = PackAndRead(withLevel);
        EXPECT_EQ(mesh->GetName(), "Tri");
        // The description gives positions, normals, tangents, colours and both UV sets, so no
        // channel may be absent.
        EXPECT_EQ(mesh->GetAvailableChannels(), uint32_t(kShaderChannelsAll));
        EXPECT_EQ(mesh->GetVertexCount(), 4U);
        // Sub-mesh 1 is read next, so a wrong count must stop the test here.
        ASSERT_EQ(mesh->GetSubMeshCount(), 2U);
        EXPECT_EQ(mesh->GetSubMesh(1).isTriStrip, 2U);
        // Vertex 1 has weights 0.5 and 0.5 on bones 0 and 1; its second influence must still name
        // bone 1.
        EXPECT_EQ(mesh->GetSkin()[1].boneIndex[1], 1);
        // A bind pose is listed column by column. The 5 is at index 12, which is row 0 of column
        // 3, the x translation.
        EXPECT_EQ(mesh->GetBindposes()[1].Get(0, 3), 5.0F);
        std::vector<ColorRGBA32> colors;
        mesh->GetColors32(colors);
        EXPECT_EQ(colors[3], ColorRGBA32(9, 9, 9, 9));
        std::vector<float> tangents;
        mesh->GetTangents(tangents);
        // Element 3 is the fourth float of the first vertex. It is -1 here, while the primitives
        // have 1, so a sign filled in by default would show.
        EXPECT_EQ(tangents[3], -1.0F);
    }
    // Six faces of four vertices make 24, since corners are not shared between faces with
    // different normals; two triangles a face make 12. At compression 2 the extent is compared
    // with a tolerance.
    MeshPtr cube = PackAndRead({ { "primitive", "cube" }, { "compression", 2 } });
    EXPECT_EQ(cube->GetVertexCount(), 24U);
    EXPECT_EQ(cube->GetTotalTriangleCount(), 12U);
    EXPECT_NEAR(cube->GetBounds().GetExtent().y, 0.5F, 1e-5F);
    // A small sphere of 16 segments: 8 rings of 16 quads, the same half unit round.
    MeshPtr coin = PackAndRead({ { "primitive", "sphere" }, { "segments", 16 } });
    // The column at the seam is there twice, so 16 quads round need 17 vertices, and 8 rings need
    // 9 rows: 153 in all.
    EXPECT_EQ(coin->GetVertexCount(), 17U * 9U);
    // Two triangles for each of the 128 quads make 256; the collapsed ones at the poles are
    // counted too.
    EXPECT_EQ(coin->GetTotalTriangleCount(), 16U * 8U * 2U);
    EXPECT_NEAR(coin->GetBounds().GetExtent().x, 0.5F, 1e-5F);
    EXPECT_NEAR(coin->GetBounds().GetExtent().y, 0.5F, 1e-5F);
}

// A leg below a hip joint at y = 1 and a torso above it: each box keeps the cube's faces, stretched
// about its centre, and every vertex of a box follows that box's bone alone, unless the box shares
// its joint's half with the joint's bone.
TEST(MeshDescription, AFigureOfBoxesIsBoundBoxByBoxToItsBones)
{
    // The torso spans y from 1 to 2 and the leg from 0 to 1, so they meet at the hip. The bind
    // poses move mesh space into bone space: the leg's joint at (0.1, 1, 0) gives the translation
    // (-0.1, -1, 0).
    const nlohmann::json figure = {
        { "name", "Figure" },
        { "boxes",
          { { { "center", { 0, 1.5, 0 } }, { "size", { 0.4, 1, 0.2 } }, { "bone", 0 } },
            { { "center", { 0.1, 0.5, 0 } }, { "size", { 0.2, 1, 0.2 } }, { "bone", 1 } } } },
        { "bindPoses",
          { { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1 },
            { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.1, -1, 0, 1 } } },
    };
    MeshPtr mesh = PackAndRead(figure);
    // Two boxes of 24 vertices. The loops below index up to 47, so the count has to hold first.
    ASSERT_EQ(mesh->GetVertexCount(), 48U);
    EXPECT_EQ(mesh->GetTotalTriangleCount(), 24U);
    EXPECT_EQ(mesh->GetBindposes().size(), 2U);
    // The plain cube serves as the reference: a box must list its vertices in the cube's order for
    // the comparison by index to work.
    MeshArrays cube;
    ASSERT_TRUE(MakePrimitive("cube", cube));
    std::vector<Vector3f> positions, normals;
    mesh->GetVertices(positions);
    mesh->GetNormals(normals);
    for (size_t v = 0; v < 48; ++v)
    {
        // Boxes are laid out in the order described, so vertices 0 to 23 are the torso and 24 to
        // 47 the leg.
        const bool leg = v >= 24;
        const Vector3f& p = cube.positions[v % 24];
        // Centre plus size times the cube's corner, whose coordinates are 0.5 either way. The
        // leg's corner at (0.5, 0.5, 0.5) lands on (0.2, 1, 0.1). Both boxes are 1 high, so y
        // needs no factor.
        const Vector3f expected =
            leg ? Vector3f(0.1F + 0.2F * p.x, 0.5F + p.y, 0.2F * p.z) : Vector3f(0.4F * p.x, 1.5F + p.y, 0.2F * p.z);
        EXPECT_NEAR(Magnitude(positions[v] - expected), 0.0F, 1e-6F) << v;
        // Stretching along the axes leaves the directions of a box's faces alone, so the normals
        // must equal the cube's exactly.
        EXPECT_EQ(normals[v], cube.normals[v % 24]) << v;
        EXPECT_EQ(mesh->GetSkin()[v].boneIndex[0], leg ? 1 : 0) << v;
        EXPECT_EQ(mesh->GetSkin()[v].weight[0], 1.0F) << v;
    }
    // The leg's bottom is at 0.5 - 0.5 and the torso's top at 1.5 + 0.5, so the bounds have to
    // cover both boxes.
    EXPECT_NEAR(mesh->GetBounds().GetMin().y, 0.0F, 1e-6F);
    EXPECT_NEAR(mesh->GetBounds().GetMax().y, 2.0F, 1e-6F);

    // With a hip joint at the leg's top, the leg's upper half shares its weight with the torso's
    // bone, evenly or by the weight given (the heavier bone first); its lower half and the torso
    // follow their own bones alone.
    const struct
    {
        nlohmann::json joint;
        // The share of the torso's bone expected in the leg's upper half; 0.5 is what a joint
        // without a "weight" gives.
        float torso;
    } joints[] = {
        { { { "bone", 0 }, { "at", { 0.1, 1, 0 } } }, 0.5F },
        { { { "bone", 0 }, { "at", { 0.1, 1, 0 } }, { "weight", 0.75 } }, 0.75F },
    };
    for (const auto& j : joints)
    {
        nlohmann::json jointed = figure;
        // Only the leg gets a joint; the torso's vertices have to come out as before.
        jointed["boxes"][1]["joint"] = j.joint;
        MeshPtr bent = PackAndRead(jointed);
        ASSERT_EQ(bent->GetVertexCount(), 48U);
        for (size_t v = 0; v < 48; ++v)
        {
            const BoneInfluence& influence = bent->GetSkin()[v];
            // The cube's vertices lie at y of 0.5 or -0.5, so the sign alone tells a box's upper
            // half from its lower.
            const bool shared = v >= 24 && cube.positions[v % 24].y > 0;
            // The torso bone's share: all of a torso vertex, the joint's weight in the leg's upper
            // half, nothing below.
            const float torso = v < 24 ? 1.0F : shared ? j.torso : 0.0F;
            // Influences are stored heaviest first. A share of 0.75 gives weights 0.75 and 0.25; a
            // share of 0 gives 1 and 0, with the leg's own bone in front.
            const float first = std::max(torso, 1 - torso);
            EXPECT_EQ(influence.weight[0], first) << v;
            EXPECT_EQ(influence.weight[1], 1 - first) << v;
            // On an even split neither is heavier, and the box's own bone, 1, comes first; at 0.75
            // the torso's bone 0 does.
            EXPECT_EQ(influence.boneIndex[0], torso > 0.5F ? 0 : 1) << v;
            // Elsewhere the second weight is 0, so the bone it names has no effect and is not
            // checked.
            if (shared)
            {
                EXPECT_EQ(influence.boneIndex[1], torso > 0.5F ? 1 : 0) << v;
            }
        }
    }

    // One change to the figure: the key to set, its new value and a part of the expected message.
    struct Case
    {
        const char* key;
        nlohmann::json value;
        const char* message;
    };
    // Gives the figure's boxes with a joint added to the leg, the torso left as it is.
    auto jointed = [&](const nlohmann::json& joint) {
        nlohmann::json boxes = figure["boxes"];
        boxes[1]["joint"] = joint;
        return boxes;
    };
    // Bones are counted by the bind poses: with two, bone 2 is out of range, and with an empty
    // list bone 0 is too. A joint needs both "bone" and "at", takes no unknown key and no weight
    // above 1. Boxes exclude a primitive and bone weights given by hand.
    const Case cases[] = {
        { "boxes",
          { { { "center", { 0, 0, 0 } }, { "size", { 1, 1, 1 } }, { "bone", 2 } } },
          "a box names bone 2 of 2" },
        { "boxes", { { { "center", { 0, 0, 0 } }, { "size", { -1, 1, 1 } }, { "bone", 0 } } }, "\"boxes\" must be" },
        { "boxes", { { { "center", { 0, 0, 0 } }, { "size", { 1, 1, 1 } }, { "bone", 0.5 } } }, "\"boxes\" must be" },
        { "boxes", { { { "center", { 0, 0 } }, { "size", { 1, 1, 1 } }, { "bone", 0 } } }, "\"boxes\" must be" },
        { "boxes", nlohmann::json::array(), "\"boxes\" must be" },
        { "boxes", jointed({ { "bone", 2 }, { "at", { 0, 1, 0 } } }), "a box names bone 2 of 2" },
        { "boxes", jointed({ { "bone", 0 }, { "at", { 0, 1, 0 } }, { "weight", 1.5 } }), "\"boxes\" must be" },
        { "boxes", jointed({ { "bone", 0 } }), "\"boxes\" must be" },
        { "boxes", jointed({ { "bone", 0 }, { "at", { 0, 1, 0 } }, { "twist", 1 } }), "\"boxes\" must be" },
        { "bindPoses", nlohmann::json::array(), "a box names bone 0 of 0" },
        { "boneWeights", { { { "weights", { 1, 0, 0, 0 } }, { "bones", { 0, 0, 0, 0 } } } }, "cannot go with them" },
        { "primitive", "cube", "cannot go with them" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json d = figure;
        // Replaces the key if the figure has it and adds it otherwise, so one table covers both
        // wrong values and keys that clash.
        d[c.key] = c.value;
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(PackMeshDescription(d, out, error)) << c.message;
        // The message is searched for a part, so the table holds just the words that tell one
        // fault from another.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(MeshDescription, FaultsAreNamed)
{
    // The base of most cases: three vertices and nothing else, so valid indices are 0 to 2.
    const nlohmann::json tri = { { "vertices", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } } } };
    struct Case
    {
        nlohmann::json description;
        const char* message;
    };
    // Returns a copy of the triangle with one key added, which keeps the cases independent of each
    // other.
    auto with = [&](const char* key, const nlohmann::json& value) {
        nlohmann::json d = tri;
        d[key] = value;
        return d;
    };
    // The values sit next to the limits: index 3 with three vertices, colour 256 above a byte,
    // compression 4 above 3. "segments" is refused without a primitive and with a cube, and also
    // for 10 (not a multiple of 4), 4 and 100 (out of range), 16.5 and the text "16".
    const Case cases[] = {
        { with("colour", 1), "unknown mesh key 'colour'" },
        { with("normals", { { 0, 0, 1 } }), "\"normals\" has 1 entries for 3 vertices" },
        { with("uv", { { 0, 0, 1 } }), "\"uv\" must be an array of arrays of 2 numbers" },
        { with("colors", { { 0, 0, 256, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } }), "\"colors\" must be an array" },
        { with("subMeshes", { { { "triangles", { 0, 1, 3 } } } }), "sub-mesh 0: \"triangles\" must be" },
        { with("subMeshes", { { { "triangles", { 0, 1 } } } }), "must be a multiple of 3" },
        { with("subMeshes", { { { "fan", { 0, 1, 2 } } } }), "sub-mesh 0 must be" },
        { with("boneWeights", { { { "weights", { 1, 0, 0, 0 } }, { "bones", { 0, 0, 0, 0 } } } }), "\"boneWeights\"" },
        { with("compression", 4), "\"compression\" must be 0, 1, 2 or 3" },
        { with("primitive", "torus"), "\"primitive\" must be" },
        { with("segments", 16), "\"segments\" must be a multiple of 4 from 8 to 96" },
        { { { "primitive", "cube" }, { "segments", 16 } }, "\"segments\" must be" },
        { { { "primitive", "sphere" }, { "segments", 10 } }, "\"segments\" must be" },
        { { { "primitive", "sphere" }, { "segments", 4 } }, "\"segments\" must be" },
        { { { "primitive", "capsule" }, { "segments", 100 } }, "\"segments\" must be" },
        { { { "primitive", "cylinder" }, { "segments", 16.5 } }, "\"segments\" must be" },
        { { { "primitive", "sphere" }, { "segments", "16" } }, "\"segments\" must be" },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(PackMeshDescription(c.description, out, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    PackedFile file;
    std::string error;
    // The fault here is the class: "mesh" on a Texture2D must be refused by the scene packer, with
    // a message that says where the key belongs.
    EXPECT_FALSE(PackSceneDescription({ { "objects", { { { "id", 1 }, { "class", "Texture2D" }, { "mesh", tri } } } } },
                                      file, error));
    EXPECT_NE(error.find("\"mesh\" describes a Mesh object"), std::string::npos) << error;
}
