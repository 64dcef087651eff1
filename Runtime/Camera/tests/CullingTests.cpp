/*
 * Checks which renderers a camera's cull lists, which visibility messages they hear and in what
 * order cameras are kept. Renderers wait in a queue until UpdateAllRenderers puts them in the
 * scene, a cull then fills the camera's visible nodes, and EndFrameVisibility closes the frame and
 * reports what went out of sight. Several tests hook into this path through message recorders or
 * the terrain callback and destroy objects, or cull again, in the middle of a pass. The recorder's
 * log, the scene and the terrain hook are shared, so tests clear or restore what they change where
 * it matters.
 */
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include <algorithm>

namespace
{
    class CullingTests : public CameraTestScene
    {
    protected:
        // The visible renderers' game object names after a cull of the camera.
        std::vector<std::string> Cull(Camera& camera)
        {
            // The update has to come first: a renderer that was just made or enabled is only
            // queued, and the cull would miss it.
            Renderer::UpdateAllRenderers();
            camera.Cull();
            std::vector<std::string> names;
            // The cast holds only while the visible nodes belong to scene renderers. One-frame
            // renderers have no game object, so the test that queues them collects its list in
            // another way.
            for (const VisibleNode& node : camera.GetVisibleNodes())
                names.push_back(static_cast<Renderer*>(node.renderer)->GetGameObject().GetName());
            // Sorting makes the result independent of node order, so expected lists must be
            // written alphabetically: "layer 10" comes before "layer 9".
            std::sort(names.begin(), names.end());
            return names;
        }

        // Entries have the form "name:message". Requiring the colon just before the match keeps
        // "visible" from also finding "box:invisible". The log adds up over a test, so the counts
        // are totals so far.
        std::vector<std::string> Heard(const std::string& what)
        {
            std::vector<std::string> heard;
            for (const std::string& entry : RenderMessageRecorder::Log())
                if (entry.size() > what.size() && entry.compare(entry.size() - what.size(), what.size(), what) == 0 &&
                    entry[entry.size() - what.size() - 1] == ':')
                    heard.push_back(entry);
            return heard;
        }

        typedef std::vector<std::string> Names;
    };
}

TEST_F(CullingTests, TheFrustumLayersAndCullDistancesDecide)
{
    Camera& camera = MakeCamera("camera");
    camera.SetFar(100);
    MakeRenderer("ahead", Vector3f(0, 0, 10));
    MakeRenderer("behind", Vector3f(0, 0, -10));
    MakeRenderer("aside", Vector3f(100, 0, 10));
    MakeRenderer("beyond far", Vector3f(0, 0, 102));
    // Its centre is 0.4 beyond the far plane at 100, but its bounds reach back across it, so it
    // counts as visible. The one at 102 is wholly outside.
    MakeRenderer("touching far", Vector3f(0, 0, 100.4F));
    MakeRenderer("layer 8", Vector3f(0, 0, 10), 8);
    MakeRenderer("layer 9 at 60", Vector3f(0, 0, 60), 9);
    MakeRenderer("layer 10 at 60", Vector3f(0, 0, 60), 10);
    camera.SetCullingMask(~(1U << 8));
    // A distance of 0 leaves a layer to the camera's far plane. Layer 9 is cut at 50 and loses its
    // renderer at 60, while layer 10 keeps one at the same place.
    float distances[32] = {};
    distances[9] = 50;
    camera.SetLayerCullDistances(distances);
    camera.SetLayerCullSpherical(true);
    EXPECT_EQ(Cull(camera), (Names { "ahead", "layer 10 at 60", "touching far" }));
    // The renderers that matter here are straight ahead, where the distance along the view and the
    // distance from the camera agree, so both modes must give the same list.
    camera.SetLayerCullSpherical(false);
    EXPECT_EQ(Cull(camera), (Names { "ahead", "layer 10 at 60", "touching far" }));
    distances[9] = 0;
    camera.SetLayerCullDistances(distances);
    EXPECT_EQ(Cull(camera), (Names { "ahead", "layer 10 at 60", "layer 9 at 60", "touching far" }));
    camera.SetCullingMask(0);
    EXPECT_EQ(Cull(camera), Names {});
}

// Enabling only queues a renderer; disabling or deactivating takes it out at once.
TEST_F(CullingTests, RenderersJoinTheSceneAtTheNextUpdate)
{
    Camera& camera = MakeCamera("camera");
    TestRenderer& renderer = MakeRenderer("box", Vector3f(0, 0, 10));
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(renderer.IsInScene());
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(renderer.IsInScene());
    renderer.GetGameObject().SetActive(false);
    // The update runs after the deactivation to show that it does not bring the renderer back.
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(renderer.IsInScene());
    renderer.SetEnabled(true);
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(renderer.IsInScene()) << "an inactive game object keeps its renderer out";
    EXPECT_EQ(Cull(camera), Names {});
}

// Removal moves the last node into the hole and tells its renderer the new handle.
TEST_F(CullingTests, RemovalMovesTheLastNode)
{
    TestRenderer& a = MakeRenderer("a", Vector3f(0, 0, 10));
    TestRenderer& b = MakeRenderer("b", Vector3f(0, 0, 10));
    TestRenderer& c = MakeRenderer("c", Vector3f(0, 0, 10));
    Renderer::UpdateAllRenderers();
    EXPECT_EQ(a.GetSceneHandle(), 0);
    EXPECT_EQ(b.GetSceneHandle(), 1);
    EXPECT_EQ(c.GetSceneHandle(), 2);
    // Node 0 is freed, so c moves from 2 to 0 while b stays at 1. A handle is therefore good only
    // until the next removal and has to be read again from the renderer.
    a.SetEnabled(false);
    EXPECT_EQ(c.GetSceneHandle(), 0);
    EXPECT_EQ(m_Scene->GetNode(0).renderer, static_cast<BaseRenderer*>(&c));
    EXPECT_EQ(m_Scene->GetNodeCount(), 2);
}

// "OnBecameVisible" once per frame however many cameras see it, "OnBecameInvisible" at the start
// of the frame after the first one that did not see it.
TEST_F(CullingTests, VisibilityMessagesAcrossFrames)
{
    Camera& first = MakeCamera("first");
    Camera& second = MakeCamera("second");
    TestRenderer& box = MakeRenderer("box", Vector3f(0, 0, 10));
    const auto frame = [&] {
        // Closing the previous frame comes before the new culls, so a frame is judged only after
        // both cameras have had their chance to see the box.
        m_Scene->EndFrameVisibility();
        Cull(first);
        Cull(second);
    };
    frame();
    EXPECT_EQ(Heard("visible"), (Names { "box:visible" }));
    EXPECT_TRUE(box.IsVisibleInScene());
    frame();
    EXPECT_EQ(Heard("visible").size(), 1u);
    // The next frame first closes one in which the box was seen, so nothing is sent yet although
    // neither camera finds it. The frame after that closes the one that missed it and sends the
    // message.
    box.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -50));
    frame();
    EXPECT_EQ(Heard("invisible"), Names {});
    frame();
    EXPECT_EQ(Heard("invisible"), (Names { "box:invisible" }));
    EXPECT_FALSE(box.IsVisibleInScene());
    frame();
    EXPECT_EQ(Heard("invisible").size(), 1u);
    // A visible renderer that is disabled hears it at once.
    box.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 10));
    frame();
    // The earlier message is still in the log, so the total goes to 2 without another call to
    // EndFrameVisibility.
    box.SetEnabled(false);
    EXPECT_EQ(Heard("invisible").size(), 2u);
}

// Scripts inside culling may destroy renderers the pass has already listed: the list keeps none of
// them, and no later step touches their memory.
TEST_F(CullingTests, RenderersDestroyedFromCullingCallbacksLeaveTheLists)
{
    // The two messages are sent at different points of a cull, so destruction is tried at both.
    for (const char* message : { "visible", "willrender" })
    {
        RenderMessageRecorder::Log().clear();
        Camera& camera = MakeCamera("camera");
        TestRenderer& first = MakeRenderer("first", Vector3f(0, 0, 10));
        TestRenderer& second = MakeRenderer("second", Vector3f(0, 0, 12));
        TestRenderer& third = MakeRenderer("third", Vector3f(0, 0, 14));
        RenderMessageRecorder& recorder = *first.GetGameObject().QueryComponent<RenderMessageRecorder>();
        recorder.actionOn = message;
        GameObject* victim = &third.GetGameObject();
        GameObject* self = &first.GetGameObject();
        // The pointers are captured by value, since the references they come from belong to the
        // loop body. The callback destroys a renderer other than the sender first, then the
        // sender's own object.
        recorder.action = [this, victim, self] {
            Destroy(*victim);
            Destroy(*self);
        };
        EXPECT_EQ(Cull(camera), (Names { "second" })) << message;
        // Nodes whose removal was put off during the cull are taken out here, after which only the
        // node of "second" remains.
        m_Scene->ProcessPendingRemovals();
        EXPECT_EQ(m_Scene->GetNodeCount(), 1) << message;
        m_Scene->EndFrameVisibility();
        EXPECT_EQ(Cull(camera), (Names { "second" })) << message;
        // The round removes what it made, so that the next message starts with an empty scene and
        // the same names.
        Destroy(camera.GetGameObject());
        Destroy(second.GetGameObject());
        EXPECT_EQ(m_Scene->GetNodeCount(), 0) << message;
    }
}

// A renderer that leaves the scene from "OnBecameInvisible" of another hears it once, as it leaves,
// and not again from the walk it left.
TEST_F(CullingTests, InvisibleCallbacksMayDestroyOtherRenderers)
{
    Camera& camera = MakeCamera("camera");
    TestRenderer& a = MakeRenderer("a", Vector3f(0, 0, 10));
    TestRenderer& b = MakeRenderer("b", Vector3f(0, 0, 10));
    Cull(camera);
    RenderMessageRecorder& recorder = *a.GetGameObject().QueryComponent<RenderMessageRecorder>();
    recorder.actionOn = "invisible";
    GameObject* other = &b.GetGameObject();
    recorder.action = [this, other] { Destroy(*other); };
    // The first call closes the frame in which both were seen and sends nothing. The second finds
    // a frame without a cull, so "a" hears the message and its callback destroys "b", which hears
    // it on leaving.
    m_Scene->EndFrameVisibility();
    m_Scene->EndFrameVisibility();
    EXPECT_EQ(Heard("invisible"), (Names { "a:invisible", "b:invisible" }));
}

TEST_F(CullingTests, ACullFromInsideItsOwnCullIsRefused)
{
    Camera& camera = MakeCamera("camera");
    TestRenderer& box = MakeRenderer("box", Vector3f(0, 0, 10));
    MakeRenderer("other", Vector3f(0, 0, 11));
    RenderMessageRecorder& recorder = *box.GetGameObject().QueryComponent<RenderMessageRecorder>();
    recorder.actionOn = "willrender";
    Camera* target = &camera;
    recorder.action = [target] { target->Cull(); };
    // The refusal is reported on the console, so output is captured around the cull alone and
    // released before the checks print anything.
    testing::internal::CaptureStdout();
    const Names visible = Cull(camera);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Recursive culling with the same camera is not possible"), std::string::npos) << console;
    // The outer cull must finish with its full list: the refused inner call may not clear or
    // refill it.
    EXPECT_EQ(visible, (Names { "box", "other" }));
}

// The cameras' order is by depth, equal depths in the order added; a target texture moves one to
// the off-screen list.
TEST_F(CullingTests, CamerasAreOrderedByDepth)
{
    Camera& a = MakeCamera("a");
    Camera& b = MakeCamera("b");
    Camera& c = MakeCamera("c");
    a.SetDepth(0);
    b.SetDepth(-1);
    c.SetDepth(0);
    // The depths are -1 for b and 0 for a and c, so b leads and a stays ahead of c because it was
    // added first.
    const std::vector<int> expected = { b.GetInstanceID(), a.GetInstanceID(), c.GetInstanceID() };
    EXPECT_EQ(m_RenderManager->GetOnscreenCameras(), expected);
    a.SetEnabled(false);
    EXPECT_EQ(m_RenderManager->GetOnscreenCameras(), (std::vector<int> { b.GetInstanceID(), c.GetInstanceID() }));
    // Enabling adds the camera anew, so among equal depths it now stands behind c.
    a.SetEnabled(true);
    EXPECT_EQ(m_RenderManager->GetOnscreenCameras(),
              (std::vector<int> { b.GetInstanceID(), c.GetInstanceID(), a.GetInstanceID() }));
}

// One-frame renderers pass the frustum and layer tests the scene's nodes pass: the scene's for every
// camera, a camera's for that camera alone, both after the scene's nodes.
TEST_F(CullingTests, OneFrameRenderersAreCulledLikeTheScenes)
{
    Camera& camera = MakeCamera("camera");
    Camera& other = MakeCamera("other");
    camera.SetCullingMask(~(1U << 8));
    TestRenderer& ahead = MakeRenderer("ahead", Vector3f(0, 0, 10));
    const AABB box(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
    // A null camera queues for the whole scene, otherwise for the given camera only. The test
    // never deletes these renderers, and it does not use their pointers after they are cleared.
    const auto queue = [&box](const Vector3f& position, int layer, Camera* on) {
        Matrix4x4f matrix;
        matrix.SetTranslate(position);
        auto* renderer = new IntermediateRenderer(matrix, nullptr, PPtr<Material>(), layer, true, true, 0, box);
        AddIntermediateRenderer(renderer, on);
        return renderer;
    };
    IntermediateRenderer* everyAhead = queue(Vector3f(0, 0, 10), 0, nullptr);
    queue(Vector3f(0, 0, -10), 0, nullptr);
    IntermediateRenderer* mineAhead = queue(Vector3f(1, 0, 10), 0, &camera);
    queue(Vector3f(0, 1, 10), 8, &camera);
    // The list is left unsorted because the order is part of what is checked: scene nodes, then
    // the scene's one-frame renderers, then the camera's own.
    const auto visible = [](Camera& seeing) {
        Renderer::UpdateAllRenderers();
        seeing.Cull();
        std::vector<const BaseRenderer*> renderers;
        for (const VisibleNode& node : seeing.GetVisibleNodes())
            renderers.push_back(node.renderer);
        return renderers;
    };
    typedef std::vector<const BaseRenderer*> Renderers;
    // The one behind fails the frustum test, and the one on layer 8 fails the mask although it was
    // queued on this very camera.
    EXPECT_EQ(visible(camera), (Renderers { &ahead, everyAhead, mineAhead }));
    EXPECT_EQ(visible(other), (Renderers { &ahead, everyAhead }));
    // The box was given around the origin, so its centre at z = 10 shows that the node carries the
    // bounds moved by the matrix.
    EXPECT_EQ(camera.GetVisibleNodes()[1].transform.worldAABB.m_Center, Vector3f(0, 0, 10));
    GetScenePtr()->ClearIntermediateRenderers();
    EXPECT_EQ(visible(other), (Renderers { &ahead }));
}

// The terrains' hook runs in the cull of a camera that sees some layer, with its culling mask, and
// what it queues on the camera is culled in the same pass; a hook that destroys the camera ends the
// cull there.
TEST_F(CullingTests, TheTerrainCullQueuesBeforeTheCull)
{
    // The hook is a lambda without captures, so it can reach its data only through statics. They
    // outlive the test, which is why the masks are cleared at the start.
    static std::vector<uint32_t> s_Masks;
    static Camera* s_Culling = nullptr;
    static bool s_Destroy = false;
    static std::function<void()> s_DestroyCamera;
    s_Masks.clear();
    Camera& camera = MakeCamera("camera");
    s_DestroyCamera = [this, &camera] { Destroy(camera.GetGameObject()); };
    camera.SetCullingMask(0x5);
    s_Culling = &camera;
    Camera::SetTerrainCull([](uint32_t mask) {
        s_Masks.push_back(mask);
        if (s_Destroy)
        {
            // After this call s_Culling points to a destroyed camera, so the hook returns before
            // it could queue anything on it.
            s_DestroyCamera();
            return;
        }
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(0, 0, 10));
        const AABB box(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
        AddIntermediateRenderer(new IntermediateRenderer(matrix, nullptr, PPtr<Material>(), 0, true, true, 0, box),
                                s_Culling);
    });
    Renderer::UpdateAllRenderers();
    camera.Cull();
    EXPECT_EQ(s_Masks, (std::vector<uint32_t> { 0x5 }));
    // The patch is on layer 0, whose bit is set in 0x5, and it appears in the same cull that ran
    // the hook.
    EXPECT_EQ(camera.GetVisibleNodes().size(), 1u) << "the patch queued by the hook";

    camera.SetCullingMask(0);
    camera.Cull();
    EXPECT_EQ(s_Masks.size(), 1u) << "a camera that sees no layer runs no terrain";

    camera.SetCullingMask(1);
    s_Destroy = true;
    // The id is read while the camera still exists. After the cull the reference is dead, and
    // looking up the id is how the test can tell that it is gone.
    const int id = camera.GetInstanceID();
    camera.Cull();
    EXPECT_EQ(s_Masks.size(), 2u);
    EXPECT_EQ(PPtr<Camera>(id).Dereference(), nullptr);
    // The hook is set for the class and not for one camera, so it would run in later tests' culls
    // if left in place. The stored function refers to this test's camera and fixture and is
    // dropped too.
    Camera::SetTerrainCull(nullptr);
    s_Destroy = false;
    s_DestroyCamera = nullptr;
}

// The placement's scale kind from the matrix within 1e-5, with the inverse of a uniform scale; a
// layer outside 0-31 is layer 0; the bounds are carried by the matrix.
TEST(IntermediateRendererTests, PlacementAndLayer)
{
    struct Case
    {
        Vector3f scale;
        int layer;
        int transformType;
        float invScale;
        int drawnLayer;
    };
    // The second row is off by 4e-6, within the tolerance, so it counts as unscaled. Scale 2 has
    // the inverse 0.5. Zero scale is classed as non-uniform with an inverse of 1, which avoids
    // dividing by 0. Layers 32 and -1 lie just outside the range at either end.
    const Case cases[] = {
        { Vector3f(1, 1, 1), 5, kScaleNone, 1.0F, 5 },
        { Vector3f(1.000004F, 1, 0.999996F), 31, kScaleNone, 1.0F, 31 },
        { Vector3f(2, 2, 2), 32, kScaleUniform, 0.5F, 0 },
        { Vector3f(1, 2, 1), -1, kScaleNonUniform, 1.0F, 0 },
        { Vector3f(0, 0, 0), 0, kScaleNonUniform, 1.0F, 0 },
    };
    const AABB box(Vector3f(0, 1, 0), Vector3f(0.5F, 0.5F, 0.5F));
    for (const Case& c : cases)
    {
        Matrix4x4f matrix;
        matrix.SetTRS(Vector3f(3, 0, 0), Quaternionf::identity, c.scale);
        IntermediateRenderer renderer(matrix, nullptr, PPtr<Material>(), c.layer, false, true, 0, box);
        const TransformInfo& info = renderer.GetTransformInfo();
        EXPECT_EQ(info.transformType, c.transformType) << c.scale.x << ", " << c.scale.y;
        EXPECT_FLOAT_EQ(info.invScale, c.invScale) << c.scale.x << ", " << c.scale.y;
        EXPECT_EQ(renderer.GetLayer(), c.drawnLayer);
        // The box centre (0, 1, 0) is scaled and then moved by 3 along x. With scale (1, 2, 1) it
        // lands at (3, 2, 0), and the extents become (0.5, 1, 0.5).
        EXPECT_EQ(info.worldAABB.m_Center, Vector3f(3, c.scale.y, 0));
        EXPECT_EQ(info.worldAABB.m_Extent, c.scale * 0.5F);
        // The two flags are given opposite values, so swapping them would be noticed.
        EXPECT_FALSE(renderer.GetCastShadows());
        EXPECT_TRUE(renderer.GetReceiveShadows());
    }
}
