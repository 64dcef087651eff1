/*
 * Packs a navigation tile set from disk, reads it back as a NavMesh and queries it, then checks
 * that wrong keys and wrong files are refused with a message that names them.
 */
#include "tools/packer/NavMeshDescription.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "tools/packer/tests/PackedObjectReader.h"
#include <fstream>
#include <iterator>

namespace
{
    const std::string kSquare = std::string(ZIRUZ_NAVMESH_FIXTURES) + "/square.tesm";
}

TEST(NavMeshDescription, TheTileSetLoadsBackAsTheAssetsMesh)
{
    ObjectPtr<NavMesh> mesh =
        PackAndReadObject<NavMesh>(&PackNavMeshDescription, { { "name", "Yard" }, { "file", kSquare } });
    EXPECT_EQ("Yard", std::string(mesh->GetName()));
    // The object was read from bytes alone, so the load step is run by hand before its data is
    // queried.
    mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    ASSERT_NE(nullptr, mesh->GetNavMeshData());
    NavMeshHit hit;
    // The mask ~0u has all bits set, so no area is filtered out.
    EXPECT_TRUE(mesh->SamplePosition(Vector3f(5, 0.5F, 5), 1.0F, ~0u, hit));
}

TEST(NavMeshDescription, FilesThatAreNoTileSetAreRefused)
{
    struct Case
    {
        nlohmann::json description;
        const char* message;
    };
    // The last two paths exist but are no tile sets: a directory, whose path the message must
    // contain, and a source file.
    const Case cases[] = {
        { { { "name", "Yard" } }, "a navigation mesh needs a \"file\" name and may have a \"name\"" },
        { { { "file", kSquare }, { "size", 3 } }, "unknown key 'size' in the navigation mesh" },
        { { { "file", std::string(ZIRUZ_NAVMESH_FIXTURES) } }, ZIRUZ_NAVMESH_FIXTURES },
        { { { "file", std::string(ZIRUZ_PACKER_TEST_DATA) + "/../NavMeshDescriptionTests.cpp" } },
          "is not a navigation tile set" },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(PackNavMeshDescription(c.description, out, error)) << c.description.dump();
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
}
