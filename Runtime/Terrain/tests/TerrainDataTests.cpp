/*
 * Exercises a terrain's data object through its height map, detail layers and trees, watching both
 * the stored values and the messages sent to its users. The fixture gives each test a fresh
 * TerrainData and a game object carrying a recorder component. A test that wants messages adds
 * that object as a user, and Hear then appends the flags of each message to the recorder's list.
 * Where a test clears that list first, the expected values cover just the steps that follow.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

// Hears "OnTerrainChanged" and keeps the flags, with what its terrain data still held at the time.
class TerrainChangeRecorder : public Component
{
    REGISTER_DERIVED_CLASS(TerrainChangeRecorder, Component, kFirstTestClassID)
public:
    TerrainChangeRecorder(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    std::vector<int> heard;
    std::vector<int> widthsHeard;
    // Stays null unless a test wants the height map's width noted with each message; it must point
    // to living data whenever a message arrives, since Hear reads through it.
    TerrainData* watched = nullptr;

protected:
    // Protected, so outside code cannot delete a recorder directly; the tests destroy its game
    // object instead.
    ~TerrainChangeRecorder() override {}
};

IMPLEMENT_CLASS(TerrainChangeRecorder)

namespace
{
    void Hear(Object* receiver, int, MessageData& data)
    {
        // The cast holds because InitializeClass registers this handler under the recorder's own
        // class ID.
        auto* recorder = static_cast<TerrainChangeRecorder*>(receiver);
        recorder->heard.push_back(data.intValue);
        if (recorder->watched != nullptr)
            recorder->widthsHeard.push_back(recorder->watched->GetHeightmap().GetWidth());
    }
    void RegisterTestClasses() { RegisterClassCallbacks<TerrainChangeRecorder>(); }
    // A namespace-scope object, so the callback is handed over during static initialisation, ahead
    // of the tests.
    const TestClassRegistration s_Classes(&RegisterTestClasses);
}

void TerrainChangeRecorder::InitializeClass()
{
    // kMessageInt goes with Hear reading the flags from intValue.
    GameObject::RegisterMessageHandler(kClassID, kTerrainChanged, &Hear, kMessageInt);
}

namespace
{
    class TerrainDataTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            data = ProduceTyped<TerrainData>();
            data->Reset();
            user = NewGameObject("user");
            recorder = AddNewComponent<TerrainChangeRecorder>(*user);
            user->Activate();
        }
        // Destroys the data while its user is still alive, because destruction sends the users a
        // last message. A test that destroys the data itself must set the pointer to null, or it
        // would be destroyed twice here.
        void TearDown() override
        {
            if (data != nullptr)
                Object::DestroyAndUnregister(data);
            if (user != nullptr)
                DestroyGameObject(user);
        }

        TerrainData* data = nullptr;
        GameObject* user = nullptr;
        TerrainChangeRecorder* recorder = nullptr;
    };

    TEST_F(TerrainDataTest, UsersHearEveryChangeAndTheDestructionFirst)
    {
        // Nobody is registered yet, so this change must reach no one.
        data->UpdateUsers(kHeightmapChanged);
        EXPECT_TRUE(recorder->heard.empty());
        data->AddUser(user);
        // Adding the same user again has no effect: each change below is heard once, and a single
        // RemoveUser is enough.
        data->AddUser(user);
        EXPECT_TRUE(data->HasUser(user));
        data->GetHeightmap().SetResolution(33);
        const float one = 1.0F;
        // The last argument is what turns the message into the delayed kind; the flags expected
        // below differ from those of SetResolution.
        data->GetHeightmap().SetHeights(1, 1, 1, 1, &one, true);
        TreeInstance tree;
        data->GetTreeDatabase().SetTreeInstances({ tree });
        EXPECT_EQ(std::vector<int>({ kHeightmapChanged, kHeightmapChangedLodDelayed, kTreeInstancesChanged }),
                  recorder->heard);
        data->RemoveUser(user);
        EXPECT_FALSE(data->HasUser(user));
        data->UpdateUsers(kHeightmapChanged);
        EXPECT_EQ(3U, recorder->heard.size());

        // A destroyed user stays listed and is passed over.
        GameObject* gone = NewGameObject("gone");
        // The object that goes away is listed ahead of the living one, so the update has to get
        // past it to reach the recorder.
        data->AddUser(gone);
        data->AddUser(user);
        DestroyGameObject(gone);
        data->UpdateUsers(kReloadEverything);
        EXPECT_EQ(kReloadEverything, recorder->heard.back());

        // Set just before the destruction, so widthsHeard holds a single entry, taken while the
        // destruction message is being handled.
        recorder->watched = data;
        recorder->heard.clear();
        Object::DestroyAndUnregister(data);
        data = nullptr;
        EXPECT_EQ(std::vector<int>({ kTerrainDataDestroyed }), recorder->heard);
        // The stores were still whole when the users heard of it.
        EXPECT_EQ(std::vector<int>({ 33 }), recorder->widthsHeard);
    }

    TEST_F(TerrainDataTest, TheRecordRoundTripsInFieldOrder)
    {
        data->SetName("hills");
        Heightmap& map = data->GetHeightmap();
        map.SetResolution(33);
        map.SetSize(Vector3f(64.0F, 10.0F, 32.0F));
        // The values run from 0 to 1 and start over every 97 samples, which does not line up with
        // the rows of 33, so neighbouring rows differ and a shifted row would show.
        std::vector<float> heights(33 * 33);
        for (size_t i = 0; i < heights.size(); ++i)
            heights[i] = float(i % 97) / 96.0F;
        map.SetHeights(0, 0, 33, 33, heights.data(), false);
        DetailDatabase& details = data->GetDetailDatabase();
        details.SetDetailPrototypes(std::vector<DetailPrototype>(2));
        // 32 cells at 16 a patch make 2 x 2 patches, the four expected in the copy. Prototypes and
        // resolution come before SetLayers, which refuses a layer without a prototype and a grid
        // of zero resolution.
        details.SetDetailResolution(32, 16);
        std::vector<int> counts(32 * 32, 3);
        details.SetLayers(0, 0, 32, 32, 1, counts.data());
        TreePrototype prototype;
        prototype.bendFactor = 0.25F;
        data->GetTreeDatabase().SetTreePrototypes({ prototype });
        TreeInstance tree;
        tree.position = Vector3f(0.5F, 0.1F, 0.25F);
        tree.index = 0;
        // The height of 0.1 is kept as given, though the terrain under the tree is different;
        // AddTree is the call that puts a tree on the ground.
        data->GetTreeDatabase().SetTreeInstances({ tree, tree });

        TypeTree typeTree;
        GenerateTypeTree(*data, typeTree);
        ExpectTypeTreeNodes(typeTree, {
                                          { "m_Name", "string", -1, kMetaHidden | kMetaChildAligns },
                                          { "m_SplatDatabase", "SplatDatabase", -1, 0 },
                                          { "m_DetailDatabase", "DetailDatabase", -1, kMetaChildAligns },
                                          { "m_Heightmap", "Heightmap", -1, kMetaChildAligns },
                                      });

        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(*data, bytes);
        // The fixture does not know this copy, so the test destroys it at the end.
        TerrainData* copy = ProduceTyped<TerrainData>();
        ReadObjectFromVector(*copy, bytes);
        copy->AwakeAfterLoad(kAwakeDefault);
        EXPECT_EQ("hills", copy->GetName());
        EXPECT_TRUE(copy->GetHeightmap().IsConsistent());
        EXPECT_EQ(33, copy->GetHeightmap().GetWidth());
        EXPECT_EQ(map.GetRawHeight(20, 7), copy->GetHeightmap().GetRawHeight(20, 7));
        EXPECT_EQ(map.GetPrecomputedError(), copy->GetHeightmap().GetPrecomputedError());
        EXPECT_EQ(map.GetSize(), copy->GetHeightmap().GetSize());
        EXPECT_EQ(4U, copy->GetDetailDatabase().GetPatches().size());
        // Filled with -1, a value that was not stored, so a cell GetLayers failed to fill could
        // not pass for a 3.
        std::vector<int> back(32 * 32, -1);
        copy->GetDetailDatabase().GetLayers(0, 0, 32, 32, 1, back.data());
        EXPECT_EQ(counts, back);
        ASSERT_EQ(2U, copy->GetTreeDatabase().GetInstances().size());
        EXPECT_EQ(tree.position, copy->GetTreeDatabase().GetInstances()[1].position);
        EXPECT_EQ(0.25F, copy->GetTreeDatabase().GetTreePrototypes()[0].bendFactor);
        Object::DestroyAndUnregister(copy);
    }

    // The height map's sizes end the record: m_Width, m_Height, m_Levels, then m_Scale.
    TEST_F(TerrainDataTest, RecordsThatDoNotHoldTogetherLoadEmpty)
    {
        data->GetHeightmap().SetResolution(33);
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(*data, bytes);
        const int32_t wrongWidth = 65;
        // The sizes take three 4-byte integers and the scale three 4-byte floats, so 24 bytes from
        // the end is the width. The record then claims a width of 65 over the heights of a 33 x 33
        // map.
        std::memcpy(bytes.data() + bytes.size() - 24, &wrongWidth, 4);
        TerrainData* copy = ProduceTyped<TerrainData>();
        ReadObjectFromVector(*copy, bytes);
        {
            // Capturing starts after the read, so the one expected message comes from
            // AwakeAfterLoad, where the sizes are checked against the heights.
            LogCapture log;
            copy->AwakeAfterLoad(kAwakeDefault);
            ASSERT_EQ(1U, log.Count());
            EXPECT_EQ("The terrain's height map does not match its size and is loaded empty.",
                      log.Entries()[0].message);
        }
        EXPECT_TRUE(copy->GetHeightmap().IsEmpty());
        // An empty map can still be asked for a height and answers 0.
        EXPECT_EQ(0.0F, copy->GetHeightmap().GetInterpolatedHeight(0.5F, 0.5F));
        Object::DestroyAndUnregister(copy);
    }

    // Goes from a grid without cells, where calls log and change nothing, to a 64 x 64 grid of 4 x
    // 4 patches, and follows which layers each patch stores as cells are written and cleared.
    TEST_F(TerrainDataTest, DetailLayersAreWrittenAcrossPatchesAndClamped)
    {
        DetailDatabase& details = data->GetDetailDatabase();
        details.SetDetailPrototypes(std::vector<DetailPrototype>(3));
        data->AddUser(user);
        {
            LogCapture log;
            int cell = 1;
            details.SetLayers(0, 0, 1, 1, 0, &cell);
            std::vector<int> none(4, 7);
            details.GetLayers(0, 0, 2, 2, 0, none.data());
            EXPECT_EQ(0, details.GetSupportedLayers(0, 0, 1, 1, nullptr));
            // Three prototypes allow layers 0 to 2. The resolution is still zero here, yet the
            // index message is the one logged, so the layer is checked first.
            details.SetLayers(0, 0, 1, 1, 3, &cell);
            // Zero cells per patch is refused as well and leaves the grid without patches.
            details.SetDetailResolution(64, 0);
            const std::vector<std::string> expected = { "Terrain has zero detail resolution",
                                                        "Terrain has zero detail resolution",
                                                        "Terrain has zero detail resolution",
                                                        "Detail index out of bounds in DetailDatabase.SetLayers",
                                                        "Terrain has zero detail resolution" };
            ASSERT_EQ(expected.size(), log.Count());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(expected[i], log.Entries()[i].message);
            // A refused read leaves the caller's buffer as it was.
            EXPECT_EQ(std::vector<int>({ 7, 7, 7, 7 }), none);
        }
        EXPECT_EQ(0, details.GetPatchCount());
        details.SetDetailResolution(64, 16);
        EXPECT_EQ(4, details.GetPatchCount());
        EXPECT_EQ(64, details.GetResolution());
        // A 4 × 3 block from (14, 15) covers parts of all four patches.
        const std::vector<int> block = { 1, 300, -5, 4, 5, 6, 7, 8, 9, 10, 11, 255 };
        recorder->heard.clear();
        // The block spans x 14 to 17 and y 15 to 17, and the patches meet at 16. The first row
        // puts 1 and 300 in patch (0, 0) and -5 and 4 in patch (1, 0). Counts are held to 0 to
        // 255, so 300 reads back as 255 and -5 as 0.
        details.SetLayers(14, 15, 4, 3, 2, block.data());
        // One message covers the whole call although four patches changed, and the patch is no
        // longer dirty afterwards.
        EXPECT_EQ(std::vector<int>({ kRemoveDirtyDetails }), recorder->heard);
        EXPECT_FALSE(details.IsPatchDirty(0, 0));
        std::vector<int> back(12, -1);
        details.GetLayers(14, 15, 4, 3, 2, back.data());
        EXPECT_EQ(std::vector<int>({ 1, 255, 0, 4, 5, 6, 7, 8, 9, 10, 11, 255 }), back);
        for (int p = 0; p < 4; ++p)
            EXPECT_FALSE(details.IsPatchEmpty(p % 2, p / 2)) << p;
        // Counts for one layer only: a patch stores the layers it uses, not all three prototypes.
        EXPECT_EQ(16U * 16U, details.GetPatches()[0].numberOfObjects.size());
        int layers[3] = { -1, -1, -1 };
        EXPECT_EQ(1, details.GetSupportedLayers(0, 0, 64, 64, layers));
        EXPECT_EQ(2, layers[0]);
        // A second layer joins; clearing the first removes it where it becomes empty.
        std::vector<int> ones(16 * 16, 1), zeros(12, 0);
        details.SetLayers(0, 0, 16, 16, 0, ones.data());
        // The answer goes by whole patches. Layer 2 has its cells of this patch at (14, 15) and
        // (15, 15), outside the 8 x 8 area asked for, and is still reported. Layers come in rising
        // order, not in the order they were written.
        EXPECT_EQ(2, details.GetSupportedLayers(0, 0, 8, 8, layers));
        EXPECT_EQ(0, layers[0]);
        EXPECT_EQ(2, layers[1]);
        details.SetLayers(14, 15, 4, 3, 2, zeros.data());
        // Patch (0, 0) drops layer 2 but keeps layer 0, while patch (1, 1) held nothing else and
        // becomes empty.
        EXPECT_EQ(std::vector<uint8_t>({ 0 }), details.GetPatches()[0].layerIndices);
        EXPECT_TRUE(details.IsPatchEmpty(1, 1));
        EXPECT_EQ(1, details.GetSupportedLayers(0, 0, 64, 64, layers));
        EXPECT_TRUE(details.IsConsistent());
    }

    // A block reaching past the grid's edges (or lying beyond them) touches only the cells inside
    // the grid, at their own places in the buffer; the cells outside are neither read nor written.
    TEST_F(TerrainDataTest, DetailBlocksAreBoundToTheGrid)
    {
        DetailDatabase& details = data->GetDetailDatabase();
        details.SetDetailPrototypes(std::vector<DetailPrototype>(1));
        details.SetDetailResolution(32, 16);
        // The grid runs from 0 to 31. The first block has 2 x 2 cells inside and the next two have
        // none. The fourth has only (0, 31), at index 2 of its buffer, and the last only (31, 0),
        // at index 3 * 2 + 0 = 6.
        const struct
        {
            int x, y, width, height;
        } blocks[] = { { 30, 30, 4, 4 }, { 32, 0, 3, 2 }, { 40, 40, 2, 2 }, { -2, 31, 3, 3 }, { 31, -3, 2, 4 } };
        for (const auto& b : blocks)
        {
            SCOPED_TRACE(testing::Message() << b.x << ", " << b.y);
            const size_t cells = size_t(b.width * b.height);
            std::vector<int> counts(cells, 9);
            details.SetLayers(b.x, b.y, b.width, b.height, 0, counts.data());
            // The marker -1 has to survive in the cells outside the grid, which shows that the
            // read skips them.
            std::vector<int> back(cells, -1);
            details.GetLayers(b.x, b.y, b.width, b.height, 0, back.data());
            for (int row = 0; row < b.height; ++row)
                for (int column = 0; column < b.width; ++column)
                {
                    const int x = b.x + column, y = b.y + row;
                    const bool inside = x >= 0 && x < 32 && y >= 0 && y < 32;
                    EXPECT_EQ(back[size_t(row * b.width + column)], inside ? 9 : -1) << x << ", " << y;
                }
            std::vector<int> zeros(cells, 0);
            // Clears the block again so the cases do not mix and no layer is left for the check
            // after the loop.
            details.SetLayers(b.x, b.y, b.width, b.height, 0, zeros.data());
        }
        // A null array is allowed when only the number of layers is wanted.
        EXPECT_EQ(0, details.GetSupportedLayers(0, 0, 32, 32, nullptr));
        EXPECT_TRUE(details.IsConsistent());
    }
}

namespace
{
    TreeInstance Tree(float x, float y, float z, int index)
    {
        TreeInstance tree;
        tree.position = Vector3f(x, y, z);
        tree.index = index;
        return tree;
    }

    std::vector<int> Indices(const TreeDatabase& trees)
    {
        std::vector<int> indices;
        for (const TreeInstance& tree : trees.GetInstances())
            indices.push_back(tree.index);
        return indices;
    }

    // Follows one list of trees through clamping, placing on the ground and removal. The steps
    // build on each other: later expectations use the trees and prototypes left by earlier ones.
    TEST_F(TerrainDataTest, TreesAreKeptToThePrototypesAndTheTerrain)
    {
        TreeDatabase& trees = data->GetTreeDatabase();
        data->AddUser(user);
        EXPECT_FALSE(trees.HasTreeInstances());
        // No prototypes: a negative index becomes 0, any other -1.
        trees.SetTreeInstances({ Tree(-0.5F, 2.0F, 0.5F, 7), Tree(0.25F, 0.5F, 1.5F, -3) });
        EXPECT_EQ(std::vector<int>({ -1, 0 }), Indices(trees));
        // Each coordinate is held to 0 to 1 by itself: x from -0.5 to 0, y from 2 to 1, and z of
        // the second tree from 1.5 to 1.
        EXPECT_EQ(Vector3f(0.0F, 1.0F, 0.5F), trees.GetInstances()[0].position);
        EXPECT_EQ(Vector3f(0.25F, 0.5F, 1.0F), trees.GetInstances()[1].position);
        // Writing through the list skips the checks and sends no message, so an index out of range
        // is in place when the prototypes arrive.
        trees.GetInstances()[0].index = 7;
        trees.SetTreePrototypes(std::vector<TreePrototype>(3));
        // Setting prototypes bounds the stored indices again: with three of them, 7 becomes 2, the
        // last one, and 0 stays.
        EXPECT_EQ(std::vector<int>({ 2, 0 }), Indices(trees));
        EXPECT_EQ(std::vector<int>({ kTreeInstancesChanged, kReloadEverything }), recorder->heard);

        // A slope rising along x to half the terrain's height: trees stand on it.
        Heightmap& map = data->GetHeightmap();
        map.SetResolution(33);
        map.SetSize(Vector3f(64.0F, 10.0F, 64.0F));
        std::vector<float> heights(33 * 33);
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 33; ++x)
                heights[size_t(y * 33 + x)] = 0.5F * float(x) / 32.0F;
        map.SetHeights(0, 0, 33, 33, heights.data(), false);
        recorder->heard.clear();
        trees.AddTree(Tree(0.5F, 0.9F, 0.5F, 1));
        // x = 0.5 falls on sample 16, whose height is 0.5 * 16 / 32 = 0.25. The given 0.9 is
        // replaced, and the result is a fraction of the terrain's height, not 2.5 units.
        EXPECT_NEAR(0.25F, trees.GetInstances()[2].position.y, 1e-4F);
        // Older trees stay at their old heights until this call: the one at x = 0.25 stands over
        // sample 8 and drops from 0.5 to 0.125.
        trees.RecalculateTreePositions();
        EXPECT_NEAR(0.0F, trees.GetInstances()[0].position.y, 1e-4F);
        EXPECT_NEAR(0.125F, trees.GetInstances()[1].position.y, 1e-4F);
        EXPECT_EQ(std::vector<int>({ kTreeInstancesChanged, kTreeInstancesChanged }), recorder->heard);

        // Trees at (0, 0.5) of prototype 2, (0.25, 1) of 0 and (0.5, 0.5) of 1.
        const struct
        {
            Vector2f position;
            float radius;
            int prototype, removed;
            std::vector<int> left;
        } cases[] = {
            { Vector2f(0.5F, 0.5F), 0.25F, 0, 0, { 2, 0, 1 } }, // prototype 1 stands there, not 0
            { Vector2f(0.25F, 0.5F), 0.2F, -1, 0, { 2, 0, 1 } }, // nothing that near
            { Vector2f(0.25F, 0.5F), 0.25F, -1, 2, { 0 } }, // the two on the rim go
            { Vector2f(0.25F, 1.0F), 0.0F, 0, 1, {} },
        };
        for (const auto& c : cases)
        {
            recorder->heard.clear();
            EXPECT_EQ(c.removed, trees.RemoveTrees(c.position, c.radius, c.prototype)) << c.radius;
            EXPECT_EQ(c.left, Indices(trees)) << c.radius;
            EXPECT_EQ(c.removed > 0 ? 1U : 0U, recorder->heard.size()) << "told only when trees went";
        }
        EXPECT_FALSE(trees.HasTreeInstances());
        LogCapture log;
        // The call only logs here, and the three prototypes stay.
        trees.RemoveTreePrototype(0);
        ASSERT_EQ(1U, log.Count());
        EXPECT_EQ("only implemented in editor", log.Entries()[0].message);
        EXPECT_EQ(3U, trees.GetTreePrototypes().size());
    }
}
