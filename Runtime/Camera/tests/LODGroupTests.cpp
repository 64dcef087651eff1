/*
 * Checks which levels of detail a group shows at a given distance or orthographic size, and how
 * strongly. Most tests build a group, pass hand-made culling parameters to the group manager and
 * read back a mask with one bit per level, plus a fade value. The last one runs a camera's real
 * culling and looks at the renderers it leaves visible. The manager is global and finds a group by
 * its index, where 0 stands for no group, so its bias and maximum level are put back after each
 * test.
 */
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Groups of size 1 with levels 0.6, 0.3 and 0.1 at the origin, whose levels end at relative
    // distances 1.667, 3.333 and 10; a perspective camera of 60 degrees scales distances by
    // 2 tan(30) = 1.1547.
    class LODGroupTests : public CameraTestScene
    {
    protected:
        void TearDown() override
        {
            GetLODGroupManager().SetLODBias(1.0F);
            GetLODGroupManager().SetMaximumLODLevel(0);
            CameraTestScene::TearDown();
        }

        // The group has three levels whatever is passed: those beyond the end of the list keep
        // their height but get no renderers.
        LODGroup& MakeGroup(const std::string& name, std::vector<std::vector<Renderer*>> levels = {},
                            float transition = 0.0F)
        {
            GameObject& gameObject = MakeGameObject(name, { "LODGroup" });
            LODGroup& group = *gameObject.QueryComponent<LODGroup>();
            std::vector<LOD> lods(3);
            const float heights[3] = { 0.6F, 0.3F, 0.1F };
            for (size_t i = 0; i < lods.size(); ++i)
            {
                lods[i].screenRelativeHeight = heights[i];
                if (i < levels.size())
                    for (Renderer* renderer : levels[i])
                        lods[i].renderers.push_back({ PPtr<Renderer>(renderer) });
            }
            group.SetScreenRelativeTransitionHeight(transition);
            group.SetLODs(lods);
            return group;
        }

        static CullingParameters PerspectiveAt(float distance)
        {
            CullingParameters p;
            p.fieldOfView = 60;
            p.lodPosition = Vector3f(0, 0, -distance);
            return p;
        }

        // The group's mask and fade after a selection from the parameters.
        static std::pair<int, float> Select(const LODGroup& group, const CullingParameters& p)
        {
            LODGroupManager& manager = GetLODGroupManager();
            const uint8_t* masks = manager.ComputeLODMasks(p);
            const int index = group.GetLODGroupIndex();
            // Masking with the two's complement keeps the lowest set bit: 6 (levels 1 and 2) gives
            // 2, so the fade is that of the finer level. An empty mask gives 0, which the manager
            // answers with 0.999.
            const float fadeOfLowest = manager.GetLODFade(index, masks[index] & (~masks[index] + 1));
            return { masks[index], fadeOfLowest };
        }

        std::vector<std::pair<std::string, float>> Cull(Camera& camera)
        {
            Renderer::UpdateAllRenderers();
            camera.Cull();
            std::vector<std::pair<std::string, float>> seen;
            for (const VisibleNode& node : camera.GetVisibleNodes())
                seen.emplace_back(static_cast<Renderer*>(node.renderer)->GetGameObject().GetName(), node.lodFade);
            // Sorting by name frees the expected lists from the order in which culling emits its
            // nodes.
            std::sort(seen.begin(), seen.end());
            return seen;
        }
    };

    // Dividing a relative distance by this gives the camera distance that produces it: relative
    // 3.1 is 3.1 / 1.1547 = 2.685 units away.
    const float kRelative = 2.0F * std::tan(float(M_PI) / 6.0F);
}

TEST_F(LODGroupTests, DistanceSelectsTheLevel)
{
    LODGroup& group = MakeGroup("group");
    ASSERT_GT(group.GetLODGroupIndex(), 0);
    const LODGroupManager::LODGroupData& data = GetLODGroupManager().GetLODGroupData(group.GetLODGroupIndex());
    EXPECT_NEAR(data.distances[0], 1.0F / 0.6F, 1e-5F);
    EXPECT_NEAR(data.distances[2], 10.0F, 1e-5F);
    const struct
    {
        float distance;
        float bias;
        int maximumLevel;
        int mask;
        const char* what;
    } cases[] = {
        { 2, 1, 0, 2, "relative 2.31 is level 1" },
        { 10, 1, 0, 0, "relative 11.5 is past the last level" },
        { 0.5F, 1, 0, 1, "close up is level 0" },
        { 0.5F, 1, 1, 2, "level 0 is never used above the maximum level" },
        { 2, 2, 0, 1, "a bias of 2 halves the relative distance" },
        { 2, 0, 0, 2, "a bias of 0 is refused" },
        { 2, -1, 0, 2, "so is a negative one" },
        { 2, 1, 8, 0, "a maximum level of 8 selects nothing" },
    };
    for (const auto& c : cases)
    {
        // A refused bias leaves the old value in place. Without this reset, the case with bias 0
        // would still run with the 2 of the case before it and select level 0.
        GetLODGroupManager().SetLODBias(1.0F);
        GetLODGroupManager().SetLODBias(c.bias);
        GetLODGroupManager().SetMaximumLODLevel(c.maximumLevel);
        EXPECT_EQ(Select(group, PerspectiveAt(c.distance)).first, c.mask) << c.what;
    }
}

// Band 0.1: the fade distance is 1 / 0.5 - 1 / 0.6 = 0.333; at relative 3.1, 0.233 before level 1
// ends, levels 1 and 2 both show, level 1 with 0.7 and level 2 with 0.3.
TEST_F(LODGroupTests, TheTransitionBandCrossFades)
{
    LODGroup& group = MakeGroup("group", {}, 0.1F);
    LODGroupManager& manager = GetLODGroupManager();
    EXPECT_NEAR(manager.GetLODGroupData(group.GetLODGroupIndex()).fadeDistance, 1.0F / 3.0F, 1e-5F);
    const std::pair<int, float> selected = Select(group, PerspectiveAt(3.1F / kRelative));
    EXPECT_EQ(selected.first, 2 | 4);
    EXPECT_NEAR(selected.second, 0.7F, 1e-4F);
    const int index = group.GetLODGroupIndex();
    EXPECT_NEAR(manager.GetLODFade(index, 4), 0.3F, 1e-4F);
    EXPECT_FLOAT_EQ(manager.GetLODFade(index, 2 | 4), 0.999F) << "a renderer of both levels shows fully";
    EXPECT_FLOAT_EQ(manager.GetLODFade(index, 0), 0.999F) << "no group";

    // A band as high as level 0 would divide by nothing: it fades not.
    group.SetScreenRelativeTransitionHeight(0.6F);
    EXPECT_EQ(manager.GetLODGroupData(group.GetLODGroupIndex()).fadeDistance, 0.0F);
    group.SetScreenRelativeTransitionHeight(0.9F);
    EXPECT_EQ(manager.GetLODGroupData(group.GetLODGroupIndex()).fadeDistance, 0.0F);
    // With no band, relative 3.1 is simply inside level 1, which ends at 3.333, so level 2 does
    // not show as it did above.
    EXPECT_EQ(Select(group, PerspectiveAt(3.1F / kRelative)).first, 2);
}

TEST_F(LODGroupTests, OrthographicSizeAloneDecides)
{
    LODGroup& group = MakeGroup("group");
    CullingParameters p;
    p.orthographic = true;
    // If the distance counted, 1000 units would be far past the last level's end at 10 and each
    // mask would be 0. The expected masks fit a relative distance of twice the size: 1, 3, 6 and
    // 12.
    p.lodPosition = Vector3f(0, 0, -1000);
    for (const auto& [size, mask] :
         { std::pair { 0.5F, 1 }, std::pair { 1.5F, 2 }, std::pair { 3.0F, 4 }, std::pair { 6.0F, 0 } })
    {
        p.orthoSize = size;
        EXPECT_EQ(Select(group, p).first, mask) << "size " << size;
    }
}

TEST_F(LODGroupTests, MoreThanEightLevelsAreCut)
{
    LODGroup& group = MakeGroup("group");
    std::vector<LOD> nine(9);
    for (size_t i = 0; i < nine.size(); ++i)
        nine[i].screenRelativeHeight = 0.9F - 0.1F * float(i);
    // The masks are bytes with one bit per level, so a ninth level would have no bit.
    group.SetLODs(nine);
    EXPECT_EQ(group.GetLODCount(), 8);
    EXPECT_EQ(GetLODGroupManager().GetLODGroupData(group.GetLODGroupIndex()).lodCount, 8);
}

// The culling pass draws each renderer only while one of its levels is active, with the fade.
TEST_F(LODGroupTests, CullingDrawsTheActiveLevel)
{
    // Two units away is relative 2.31, inside level 1 and short of its fade band, which starts at
    // 3.333 - 0.333 = 3. So "middle" and "both" show at full strength and "fine" is left out.
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, -2));
    camera.SetFieldOfView(60);
    TestRenderer& fine = MakeRenderer("fine", Vector3f(0, 0, 0));
    TestRenderer& middle = MakeRenderer("middle", Vector3f(0, 0, 0));
    TestRenderer& both = MakeRenderer("both", Vector3f(0, 0, 0));
    MakeRenderer("free", Vector3f(0, 0, 0));
    LODGroup& group = MakeGroup("group", { { &fine, &both }, { &middle, &both } }, 0.1F);
    typedef std::vector<std::pair<std::string, float>> Seen;
    EXPECT_EQ(Cull(camera), (Seen { { "both", 0.999F }, { "free", 0.999F }, { "middle", 0.999F } }));

    LODGroup& other = MakeGroup("other", { { &middle } });
    (void)other;
    EXPECT_EQ(middle.GetLODGroup(), &group) << "the first group keeps the renderer";

    // Disabling takes the group's index away but does not release its renderers: they stay hidden,
    // unlike after the group is destroyed below.
    group.SetEnabled(false);
    EXPECT_EQ(group.GetLODGroupIndex(), 0);
    EXPECT_EQ(Cull(camera), (Seen { { "free", 0.999F } })) << "a disabled group draws none of its renderers";
    group.SetEnabled(true);
    Destroy(group.GetGameObject());
    EXPECT_EQ(fine.GetLODGroup(), nullptr);
    // "middle" is drawn as well, although the other group lists it in level 0, which is not active
    // at this distance: that group does not take it over.
    EXPECT_EQ(Cull(camera).size(), 4U) << "without the group every renderer draws";
}
