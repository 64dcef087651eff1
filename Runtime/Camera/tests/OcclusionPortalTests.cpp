#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
    // The occlusion kit's layout, word by word after its magic.
    std::vector<uint8_t> OcclusionBytes(std::initializer_list<uint32_t> words)
    {
        std::vector<uint8_t> bytes = { 'Z', 'O', 'C', '1' };
        for (const uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(uint8_t(word >> shift));
        return bytes;
    }

    // Three renderers in front of a camera; the level's occlusion data knows them as objects 0, 1
    // and 2 through its object list (hall, porch, room) and has one portal, the door, through which
    // alone the room is seen.
    class OcclusionPortalTests : public CameraTestScene
    {
    protected:
        void SetUp() override
        {
            CameraTestScene::SetUp();
            m_Camera = &MakeCamera("camera");
            m_Porch = &MakeRenderer("porch", Vector3f(-2, 0, 10));
            m_Room = &MakeRenderer("room", Vector3f(0, 0, 10));
            m_Hall = &MakeRenderer("hall", Vector3f(2, 0, 10));
            m_Door = MakeGameObject("door", { "OcclusionPortal" }).QueryComponent<OcclusionPortal>();
            // By reference, as loaded data names them, so a test may destroy one before the load.
            m_Objects = { m_Hall, m_Porch, m_Room };
            Renderer::UpdateAllRenderers();
        }

        void LoadTheDoor(const std::vector<uint8_t>& bytes)
        {
            m_Scene->SetOcclusionData(bytes, m_Objects, { m_Door });
            m_Scene->BeginCameraRender();
        }

        static std::vector<uint8_t> OneDoor() { return OcclusionBytes({ 3, 1, 0, 1, 2, 3, 1, 2 }); }

        std::vector<std::string> Cull()
        {
            Renderer::UpdateAllRenderers();
            m_Camera->Cull();
            std::vector<std::string> names;
            for (const VisibleNode& node : m_Camera->GetVisibleNodes())
                names.push_back(static_cast<Renderer*>(node.renderer)->GetGameObject().GetName());
            std::sort(names.begin(), names.end());
            return names;
        }

        typedef std::vector<std::string> Names;
        Camera* m_Camera = nullptr;
        TestRenderer* m_Porch = nullptr;
        TestRenderer* m_Room = nullptr;
        TestRenderer* m_Hall = nullptr;
        OcclusionPortal* m_Door = nullptr;
        std::vector<PPtr<Renderer>> m_Objects;
    };
}

TEST_F(OcclusionPortalTests, AClosedDoorHidesTheRoomBehindIt)
{
    LoadTheDoor(OneDoor());
    ASSERT_TRUE(m_Scene->HasOcclusionQuery());
    EXPECT_EQ(m_Hall->GetSceneHandle(), 0) << "node i holds occlusion object i";
    EXPECT_EQ(m_Porch->GetSceneHandle(), 1);
    EXPECT_EQ(m_Room->GetSceneHandle(), 2);
    EXPECT_EQ(m_Door->GetPortalIndex(), 0);
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "room" }));
    m_Door->SetOpen(false);
    EXPECT_EQ(Cull(), (Names { "hall", "porch" }));
    m_Door->SetOpen(true);
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "room" }));

    // A renderer joining later is not an occlusion object: no portal hides it.
    MakeRenderer("visitor", Vector3f(0, 1, 10));
    m_Door->SetOpen(false);
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "visitor" }));
}

// A camera that does not use occlusion culling sees through the closed door; switched back on, it
// does not.
TEST_F(OcclusionPortalTests, ACameraWithoutOcclusionCullingSeesThroughAClosedDoor)
{
    LoadTheDoor(OneDoor());
    m_Door->SetOpen(false);
    m_Camera->SetUseOcclusionCulling(false);
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "room" }));
    m_Camera->SetUseOcclusionCulling(true);
    EXPECT_EQ(Cull(), (Names { "hall", "porch" }));
}

// Baked cells decide by where the camera is: from the cell about its start only the hall is seen,
// from the cell it walks into the hall and the porch, and from outside both everything in view.
TEST_F(OcclusionPortalTests, TheCameraSeesWhatItsBakedCellSees)
{
    auto bits = [](float value) {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        return word;
    };
    LoadTheDoor(OcclusionBytes({ 3,        1,        0,        1,       2,       3,       1, 2, 2,
                                 bits(-1), bits(-1), bits(-1), bits(1), bits(1), bits(1), 1, 0, bits(-1),
                                 bits(-1), bits(1),  bits(1),  bits(1), bits(3), 2,       0, 1 }));
    ASSERT_TRUE(m_Scene->HasOcclusionQuery());
    Transform& camera = *m_Camera->GetGameObject().QueryComponent<Transform>();
    const struct
    {
        float z;
        Names seen;
    } stops[] = { { 0, { "hall" } }, { 2, { "hall", "porch" } }, { 5, { "hall", "porch", "room" } } };
    for (const auto& stop : stops)
    {
        camera.SetPosition(Vector3f(0, 0, stop.z));
        EXPECT_EQ(Cull(), stop.seen) << "the camera at z " << stop.z;
    }
}

// A closed portal whose game object is inactive counts as open; activating the object pushes
// nothing, so the door stays open in the scene until its state is set again.
TEST_F(OcclusionPortalTests, AnInactiveDoorNeverBlocks)
{
    LoadTheDoor(OneDoor());
    m_Door->SetOpen(false);
    m_Door->GetGameObject().SetActive(false);
    EXPECT_TRUE(m_Door->GetEffectiveOpen());
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "room" }));
    m_Door->GetGameObject().SetActive(true);
    EXPECT_FALSE(m_Door->GetEffectiveOpen());
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "room" }));
    m_Door->SetOpen(false);
    EXPECT_EQ(Cull(), (Names { "hall", "porch" }));
}

// The first setup finds the door already closed, and a door closed on an inactive object open.
TEST_F(OcclusionPortalTests, TheSetupTakesEachDoorsState)
{
    m_Door->SetOpen(false);
    LoadTheDoor(OneDoor());
    EXPECT_EQ(Cull(), (Names { "hall", "porch" }));
}

// Removing the renderer of an occlusion object leaves its node empty in place; a listed renderer that
// is gone gets an empty node, so the indices still match.
TEST_F(OcclusionPortalTests, OcclusionSlotsStayWhenTheirRenderersGo)
{
    Destroy(m_Porch->GetGameObject());
    LoadTheDoor(OneDoor());
    ASSERT_EQ(m_Scene->GetNodeCount(), 3);
    EXPECT_EQ(m_Scene->GetNode(1).renderer, nullptr) << "a placeholder for the porch";
    EXPECT_EQ(m_Hall->GetSceneHandle(), 0);
    EXPECT_EQ(m_Room->GetSceneHandle(), 2);
    m_Hall->SetEnabled(false);
    EXPECT_EQ(m_Scene->GetNodeCount(), 3);
    EXPECT_EQ(m_Scene->GetNode(0).renderer, nullptr);
    EXPECT_EQ(m_Room->GetSceneHandle(), 2);
    EXPECT_EQ(Cull(), (Names { "room" }));

    // New data drops the empty slots of the old.
    LoadTheDoor(OcclusionBytes({ 0, 0 }));
    EXPECT_EQ(m_Scene->GetNodeCount(), 1);
    EXPECT_EQ(Cull(), (Names { "room" }));
}

TEST_F(OcclusionPortalTests, PortalStatesOutsideTheDataChangeNothingInTheScene)
{
    {
        LogCapture log;
        m_Door->SetOpen(false);
        m_Scene->SetPortalOpen(0, false);
        EXPECT_FALSE(m_Door->GetOpen()) << "a portal the scene never indexed keeps its own state";
        EXPECT_EQ(m_Door->GetPortalIndex(), -1);
        EXPECT_EQ(log.Count(), 0U) << "a level without occlusion data says nothing";
    }
    m_Door->SetOpen(true);
    LoadTheDoor(OneDoor());
    LogCapture log;
    m_Scene->SetPortalOpen(1, false);
    EXPECT_TRUE(log.Contains("Invalid portal index"));
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "room" }));
}

TEST_F(OcclusionPortalTests, UnusableDataCullsByTheFrustumAlone)
{
    std::vector<uint8_t> bytes = OneDoor();
    bytes.back() = 7; // the door guards an object the data does not have
    m_Door->SetOpen(false);
    LoadTheDoor(bytes);
    EXPECT_FALSE(m_Scene->HasOcclusionQuery());
    EXPECT_EQ(Cull(), (Names { "hall", "porch", "room" }));
}

TEST_F(OcclusionPortalTests, AreasStartAsAUnitViewAndTargetBox)
{
    OcclusionArea& area = *MakeGameObject("area", { "OcclusionArea" }).QueryComponent<OcclusionArea>();
    area.Reset();
    EXPECT_EQ(area.GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(area.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_TRUE(area.GetIsViewVolume());
    EXPECT_TRUE(area.GetIsTargetVolume());
    EXPECT_EQ(area.GetTargetResolution(), 0);
}
