#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Deformation/SkinnedCloth.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Deformation/tests/WhiteVertexLitScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "Runtime/Threads/JobScheduler.h"
#include <GLES2/gl2.h>
#include <cmath>
#include <vector>

namespace
{
    const int kSize = 64;
    const Vector3f kCharacterPosition(5, 0, 0);

    // A ribbon along x from 0 to 2, 0.2 wide, facing the camera from both sides: bone 0 holds x < 1,
    // bone 1 x > 1, the joint's column is shared half and half.
    const float kColumns[] = { 0, 0.5F, 1, 1.5F, 2 };
    const int kColumnCount = 5;

    float BoneOneWeight(float x) { return x < 1 ? 0.0F : x > 1 ? 1.0F : 0.5F; }

    // Where a bind-pose vertex lands with bone 1 bent by 90 degrees about z at the joint, worked by
    // hand: bone 1 carries (x, y) to (1 - y, x - 1), and the weights blend both bones' results.
    Vector3f BentByHand(const Vector3f& p)
    {
        const float w = BoneOneWeight(p.x);
        const Vector3f bent(1 - p.y, p.x - 1, p.z);
        return p * (1 - w) + bent * w;
    }

    // The same with bone 1 lost and counted as the identity, a bone at the world's origin: its share
    // of a vertex is carried back by the character's place and by its bind pose's 1 along x.
    Vector3f LostKneeByHand(const Vector3f& p)
    {
        return p - (kCharacterPosition + Vector3f(1, 0, 0)) * BoneOneWeight(p.x);
    }

    typedef Vector3f (*Pose)(const Vector3f&);

    // Both faces of the quads from the column on.
    std::vector<uint16_t> RibbonIndices(int firstColumn)
    {
        std::vector<uint16_t> indices;
        for (int c = firstColumn; c + 1 < kColumnCount; ++c)
        {
            const uint16_t a = uint16_t(2 * c), b = uint16_t(a + 1), d = uint16_t(a + 2), e = uint16_t(a + 3);
            for (const uint16_t i : { a, b, d, b, e, d, a, d, b, b, d, e })
                indices.push_back(i);
        }
        return indices;
    }

    // Without a pose, the skinned ribbon as bound; with one, a plain mesh in that pose. lift moves
    // the bind-pose vertices up.
    void BuildRibbon(Mesh& mesh, Pose pose, float lift)
    {
        std::vector<Vector3f> positions, normals;
        std::vector<float> uv;
        for (int c = 0; c < kColumnCount; ++c)
            for (const float y : { -0.1F, 0.1F })
            {
                const Vector3f p(kColumns[c], y + lift, 0);
                positions.push_back(pose != nullptr ? pose(p) : p);
                normals.push_back(Vector3f(0, 0, -1));
                uv.push_back(0);
                uv.push_back(0);
            }
        const std::vector<uint16_t> indices = RibbonIndices(0);
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        mesh.SetNormals(normals.data(), uint32_t(normals.size()));
        mesh.SetUv(0, uv.data(), uint32_t(positions.size()));
        mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh.RecalculateBounds(true);
        if (pose != nullptr)
            return;
        std::vector<BoneInfluence> skin(positions.size());
        for (size_t v = 0; v < positions.size(); ++v)
        {
            skin[v].weight[0] = 1 - BoneOneWeight(positions[v].x);
            skin[v].weight[1] = BoneOneWeight(positions[v].x);
            skin[v].boneIndex[1] = 1;
        }
        mesh.SetBoneWeights(skin.data(), uint32_t(skin.size()));
        Matrix4x4f bindPoses[2];
        bindPoses[0].SetIdentity();
        bindPoses[1].SetTranslate(Vector3f(-1, 0, 0));
        mesh.SetBindposes(bindPoses, 2);
    }

    class SkinnedMeshRenderTests : public WhiteVertexLitScene<kSize>
    {
    protected:
        static void SetUpTestSuite()
        {
            HeadlessCameraScene<kSize>::SetUpTestSuite();
            CreateJobScheduler();
        }

        static void TearDownTestSuite()
        {
            DestroyJobScheduler();
            HeadlessCameraScene<kSize>::TearDownTestSuite();
        }

        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(WhiteVertexLitScene::SetUp());
            m_Settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
            // Looks along +z at the middle of the bent ribbon, 2.4 units across the surface.
            m_Camera = &MakeOrthographicCamera(kCharacterPosition + Vector3f(1, 0.4F, -5), 1.2F);
        }

        Mesh* MakeMesh(bool bentByHand) { return MakePosedMesh(bentByHand ? BentByHand : nullptr); }

        Mesh* MakePosedMesh(Pose pose, float lift = 0)
        {
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            BuildRibbon(*mesh, pose, lift);
            return mesh;
        }

        // A plain mesh renderer at the character's place drawing the mesh.
        void MakePlain(Mesh* mesh)
        {
            GameObject& plain = MakeGameObject("plain", { "MeshFilter", "MeshRenderer" }, kCharacterPosition);
            plain.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
            MeshRenderer& reference = *plain.QueryComponent<MeshRenderer>();
            reference.SetMaterialCount(1);
            reference.SetMaterial(m_Material, 0);
        }

        // The character with its two bones under it, bone 1 bent by the angle.
        SkinnedMeshRenderer& MakeCharacter(float degrees, int bindPoses = 2)
        {
            GameObject& character = MakeGameObject("character", { "SkinnedMeshRenderer" }, kCharacterPosition);
            Transform* hip = MakeGameObject("hip", {}).QueryComponent<Transform>();
            Transform* knee = MakeGameObject("knee", {}).QueryComponent<Transform>();
            hip->SetParent(character.QueryComponent<Transform>(), 0);
            knee->SetParent(hip, 0);
            hip->SetLocalPosition(Vector3f(0, 0, 0));
            knee->SetLocalPosition(Vector3f(1, 0, 0));
            knee->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), degrees * float(M_PI) / 180.0F));
            Mesh* mesh = MakeMesh(false);
            std::vector<Matrix4x4f> poses(size_t(bindPoses), Matrix4x4f::identity);
            poses[1].SetTranslate(Vector3f(-1, 0, 0));
            mesh->SetBindposes(poses.data(), uint32_t(poses.size()));
            SkinnedMeshRenderer& renderer = *character.QueryComponent<SkinnedMeshRenderer>();
            renderer.SetMesh(mesh);
            renderer.SetBones({ PPtr<Transform>(hip), PPtr<Transform>(knee) });
            renderer.SetQuality(2);
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            return renderer;
        }

        // Frames as the player draws them, 50 a second: time, late updates, the cloth jobs (only
        // while the world plays), scene updates, the skinning pass, the cameras, the invisibility
        // messages.
        std::vector<uint8_t> RenderFrame(bool playing = true)
        {
            m_Time->SetCaptureFramerate(50);
            m_Time->Update();
            GetLateBehaviourManager().Update();
            if (playing)
                PhysicsManager::UpdateCloth();
            Renderer::UpdateAllRenderers();
            SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
            m_RenderManager->RenderCameras();
            m_Scene->EndFrameVisibility();
            glFinish();
            return ReadSurface();
        }

        // A cloth on the character's skin whose vertices may each leave the skin by the distance.
        SkinnedCloth& AddCloth(SkinnedMeshRenderer& renderer, float maxDistance)
        {
            AddComponentByName(renderer.GetGameObject(), "SkinnedCloth");
            SkinnedCloth& cloth = *renderer.GetGameObject().QueryComponent<SkinnedCloth>();
            std::vector<ClothConstrainCoefficients> coefficients(cloth.GetCoefficients());
            for (ClothConstrainCoefficients& c : coefficients)
                c = ClothConstrainCoefficients { { maxDistance, 0.0F, 0.0F, 0.0F } };
            cloth.SetCoefficients(coefficients.data());
            return cloth;
        }

        static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
        {
            int differing = 0;
            for (size_t i = 0; i < a.size(); ++i)
                differing += std::abs(int(a[i]) - int(b[i])) > 3;
            return differing;
        }

        static bool Covered(const std::vector<uint8_t>& pixels, const Vector3f& screen)
        {
            const size_t at = (size_t(screen.y) * kSize + size_t(screen.x)) * 4;
            return pixels[at] > 64;
        }

        Camera* m_Camera = nullptr;
    };
}

// The first frame draws the renderer skinned although no pass had seen it yet; later frames are
// skinned by the pass. Each matches the pose bent by hand and drawn as a plain mesh.
TEST_F(SkinnedMeshRenderTests, BentRibbonMatchesThePoseDrawnAsAPlainMesh)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(90);
    const std::vector<uint8_t> first = RenderFrame();
    const std::vector<uint8_t> second = RenderFrame();
    skinned.SetEnabled(false);

    MakePlain(MakeMesh(true));
    const std::vector<uint8_t> expected = RenderFrame();

    const Vector3f upperArm = m_Camera->WorldToScreenPoint(kCharacterPosition + Vector3f(1, 0.7F, 0));
    const Vector3f straightArm = m_Camera->WorldToScreenPoint(kCharacterPosition + Vector3f(1.6F, 0, 0));
    EXPECT_TRUE(Covered(expected, upperArm)) << "the reference shows the bent arm";
    EXPECT_FALSE(Covered(expected, straightArm)) << "and nothing where the straight arm was";
    for (const auto* frame : { &first, &second })
    {
        int differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            differing += std::abs(int((*frame)[i]) - int(expected[i])) > 3;
        EXPECT_EQ(differing, 0) << (frame == &first ? "first frame" : "second frame");
    }
}

TEST_F(SkinnedMeshRenderTests, BonesThatMissTheBindPosesDrawNothing)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(90, 3);
    testing::internal::CaptureStdout();
    const std::vector<uint8_t> frame = RenderFrame();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Number of bind poses doesn't match number of bones in skinned mesh."), std::string::npos)
        << log;
    for (size_t i = 0; i < frame.size(); i += 4)
        ASSERT_EQ(frame[i], 0) << "pixel " << i / 4 << " is drawn";
    skinned.SetEnabled(false);
}

// Held at a maximum distance of 0, the skinned cloth draws exactly the skin, frame after frame.
TEST_F(SkinnedMeshRenderTests, ASkinnedClothThatMayNotMoveDrawsTheSkin)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(90);
    SkinnedCloth& cloth = AddCloth(skinned, 0);
    // The ribbon's two faces share their corners: welded, ten vertices are simulated.
    EXPECT_EQ(cloth.GetCoefficients().size(), 10U);
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back(RenderFrame());
    skinned.SetEnabled(false);
    MakePlain(MakeMesh(true));
    const std::vector<uint8_t> expected = RenderFrame();
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(Differing(frames[i], expected), 0) << "frame " << i;
}

// Free to leave the skin by 0.15, the straight ribbon (skinned as it was bound) sags under gravity
// once it has faded in (0.1 s), and no vertex ever goes further than that from its skinned place;
// faded out in no time, it disables.
TEST_F(SkinnedMeshRenderTests, ASkinnedClothSagsWithinItsMaximumDistanceAndFadesOut)
{
    const float reach = 0.15F;
    SkinnedMeshRenderer& skinned = MakeCharacter(0);
    SkinnedCloth& cloth = AddCloth(skinned, reach);
    Mesh& mesh = *skinned.GetMesh();
    std::vector<Vector3f> bind;
    mesh.GetVertices(bind);
    const std::vector<uint8_t> first = RenderFrame();
    float worst = 0, drop = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        RenderFrame();
        for (size_t i = 0; i < bind.size(); ++i)
        {
            const Vector3f moved = cloth.GetVertices()[cloth.GetVertexMap()[i]];
            worst = std::max(worst, Magnitude(moved - bind[i]));
        }
    }
    for (size_t i = 0; i < bind.size(); ++i)
        drop += bind[i].y - cloth.GetVertices()[cloth.GetVertexMap()[i]].y;
    EXPECT_LE(worst, reach + 1e-4F);
    EXPECT_GT(drop / float(bind.size()), 0.9F * reach) << "the cloth hangs below the skin";
    EXPECT_GT(Differing(RenderFrame(), first), 20) << "and is drawn where it hangs";

    cloth.SetEnabledFading(false, 0);
    EXPECT_TRUE(cloth.GetEnabled());
    RenderFrame();
    EXPECT_FALSE(cloth.GetEnabled()) << "the fade out ends at the next late update";
}

// While the world does not play the cloth jobs do not run: a cloth free to sag is drawn as its skin,
// frame after frame, following the knee as it bends; once the world plays it sags.
TEST_F(SkinnedMeshRenderTests, AClothStandsAsItsSkinWhileTheWorldDoesNotPlay)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(45);
    SkinnedCloth& cloth = AddCloth(skinned, 0.15F);
    Transform& knee = *skinned.GetBones()[1];
    std::vector<std::vector<uint8_t>> aside, frames;
    for (int i = 0; i < 3; ++i)
        aside.push_back(RenderFrame(false));
    knee.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), float(M_PI) / 2.0F));
    for (int i = 0; i < 5; ++i)
        frames.push_back(RenderFrame(false));
    std::vector<uint8_t> playing;
    for (int i = 0; i < 10; ++i)
        playing = RenderFrame();
    EXPECT_GT(Differing(playing, frames.back()), 20) << "playing, the cloth leaves its skin";
    cloth.SetEnabled(false);
    skinned.SetEnabled(false);
    MakePlain(MakeMesh(true));
    const std::vector<uint8_t> expected = RenderFrame();
    for (size_t i = 0; i < aside.size(); ++i)
        EXPECT_GT(Differing(aside[i], expected), 20) << "aside " << i;
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(Differing(frames[i], expected), 0) << "frame " << i;
}

// The renderer pauses its cloth while no camera sees it and resumes it once seen again; becoming
// visible first (with no pause taken) takes nothing back, so a later invisibility still pauses.
TEST_F(SkinnedMeshRenderTests, AnUnseenSkinnedClothPausesUntilSeenAgain)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(0);
    SkinnedCloth& cloth = AddCloth(skinned, 0.15F);
    Transform& camera = *m_Camera->GetGameObject().QueryComponent<Transform>();
    const Vector3f seen = camera.GetPosition();
    for (int round = 0; round < 2; ++round)
    {
        camera.SetPosition(seen);
        RenderFrame();
        EXPECT_FALSE(cloth.IsSuspended()) << round;
        camera.SetPosition(seen + Vector3f(0, 50, 0));
        RenderFrame();
        EXPECT_TRUE(cloth.IsSuspended()) << round;
        EXPECT_TRUE(cloth.GetKitCloth()->isSleeping()) << round;
    }
}

// Edits between frames are drawn: lifted positions are skinned from where they now stand, and new
// indices draw just the triangles they name, each frame matching the same edit bent by hand.
TEST_F(SkinnedMeshRenderTests, MeshEditsBetweenFramesAreDrawn)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(90);
    Mesh& mesh = *skinned.GetMesh();
    RenderFrame();
    const float lift = 0.3F;
    std::vector<Vector3f> positions;
    mesh.GetVertices(positions);
    for (Vector3f& p : positions)
        p.y += lift;
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    const std::vector<uint8_t> lifted = RenderFrame();
    const std::vector<uint16_t> bentHalf = RibbonIndices(2);
    mesh.SetIndices(bentHalf.data(), uint32_t(bentHalf.size()), 0, kIndicesSource16Bit);
    const std::vector<uint8_t> halved = RenderFrame();
    const std::vector<uint8_t> halvedAgain = RenderFrame();
    skinned.SetEnabled(false);

    Mesh* reference = MakePosedMesh(BentByHand, lift);
    MakePlain(reference);
    const std::vector<uint8_t> expectedLifted = RenderFrame();
    reference->SetIndices(bentHalf.data(), uint32_t(bentHalf.size()), 0, kIndicesSource16Bit);
    const std::vector<uint8_t> expectedHalved = RenderFrame();
    EXPECT_EQ(Differing(lifted, expectedLifted), 0);
    EXPECT_EQ(Differing(halved, expectedHalved), 0);
    EXPECT_EQ(Differing(halvedAgain, expectedHalved), 0);
    EXPECT_GT(Differing(halved, lifted), 20) << "the straight half is gone";
}

// A bone destroyed between frames is never used again: the renderer finds its bones anew, counts the
// lost knee as the identity and draws the ribbon where the formula places it.
TEST_F(SkinnedMeshRenderTests, ABoneDestroyedBetweenFramesCountsAsTheIdentity)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(90);
    const Vector3f upperArm = m_Camera->WorldToScreenPoint(kCharacterPosition + Vector3f(1, 0.7F, 0));
    EXPECT_TRUE(Covered(RenderFrame(), upperArm)) << "bent";
    Destroy(skinned.GetBones()[1]->GetGameObject());
    const std::vector<uint8_t> lost = RenderFrame();
    const std::vector<uint8_t> lostAgain = RenderFrame();
    skinned.SetEnabled(false);

    MakePlain(MakePosedMesh(LostKneeByHand));
    const std::vector<uint8_t> expected = RenderFrame();
    EXPECT_FALSE(Covered(expected, upperArm)) << "the reference shows no bent arm";
    EXPECT_EQ(Differing(lost, expected), 0);
    EXPECT_EQ(Differing(lostAgain, expected), 0);
}

// A mesh whose uv lie in a stream of their own is skinned from a packed copy and drawn as the
// interleaved one is.
TEST_F(SkinnedMeshRenderTests, AMeshInTwoStreamsIsSkinnedAsOne)
{
    SkinnedMeshRenderer& skinned = MakeCharacter(90);
    Mesh& mesh = *skinned.GetMesh();
    const uint32_t channels = mesh.GetAvailableChannels();
    const StreamInfo streams[kMaxVertexStreams] = {
        { kShaderChannelMaskVertex | kShaderChannelMaskNormal, 0, 0, 16 },
        { kShaderChannelMaskTexCoord0, 0, 0, 16 },
        { 0, 0, 0, 16 },
        { 0, 0, 0, 16 },
    };
    // Growing and shrinking back keeps every value and the skin while the streams part.
    const uint32_t count = mesh.GetVertexCount();
    mesh.ResizeVertices(count + 1, channels, streams);
    mesh.ResizeVertices(count, channels, streams);
    mesh.SetChannelsDirty(channels, false);
    ASSERT_EQ(mesh.GetVertexData().GetStreams()[1].channelMask, uint32_t(kShaderChannelMaskTexCoord0));
    const std::vector<uint8_t> first = RenderFrame();
    const std::vector<uint8_t> second = RenderFrame();
    skinned.SetEnabled(false);

    MakePlain(MakeMesh(true));
    const std::vector<uint8_t> expected = RenderFrame();
    EXPECT_EQ(Differing(first, expected), 0);
    EXPECT_EQ(Differing(second, expected), 0);
}
