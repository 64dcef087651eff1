/*
 * Checks that an Animation with culling on is sampled only while a camera sees it, judged either
 * by its renderers or by bounds set by hand. The fixture builds one walker whose bone stands at x
 * = t after t seconds, so the bone's x tells when it was last sampled. Each test sets a culling
 * type, starts the clip and steps through Frame, moving the walker in and out of view between
 * steps. Being in the manager's list is the sign that the animation is currently updated.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationCullingBridge.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/tests/LineCurve.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    // A walker: its animation moves the child "bone" along x by one a second, and its child "body"
    // is a renderer 10 ahead of the camera at the origin, looking along z.
    class AnimationCullingBridgeTest : public CameraTestScene
    {
    protected:
        // The base scene comes first, then the bridge and the manager, which are in place before
        // the walker and its Animation are created.
        void SetUp() override
        {
            CameraTestScene::SetUp();
            InstallAnimationCullingBridge();
            manager = ProduceTyped<AnimationManager>();
            SetManagerInContext(ManagerContext::kAnimationManager, manager);
            SetWorldPlaying(true);
            camera = &MakeCamera("camera");
            root = &MakeGameObject("walker", { "Animation" }, Vector3f(0, 0, 10));
            animation = root->QueryComponent<Animation>();
            bone = MakeGameObject("bone", {}).QueryComponent<Transform>();
            bone->SetParent(root->QueryComponent<Transform>(), kWorldPositionStays);
            body = &MakeRenderer("body", Vector3f(0, 0, 10));
            // Walker and body both stand at (0, 0, 10), so keeping the world position leaves no
            // offset between them, and moving the walker carries the renderer along.
            body->GetGameObject().QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>(),
                                                                         kWorldPositionStays);
            clip = ProduceTyped<AnimationClip>();
            clip->SetName("walk");
            clip->SetWrapMode(kWrapClampForever);
            // Rises from 0 to 10 over ten seconds. No test goes past 5 s, so x and time stay equal
            // throughout.
            const AnimationCurveFloat x = Line(0.0F, 0.0F, 10.0F, 10.0F);
            clip->SetCurve("bone", kTransformClassID, ScriptReference(), "m_LocalPosition.x", &x);
            clip->AwakeAfterLoad(kAwakeDefault);
            animation->AddClip(*clip, "walk");
        }
        // The scene goes first, then the clip its animations were given. The context slot is
        // cleared before the manager is destroyed, so it never holds a dead pointer.
        void TearDown() override
        {
            CameraTestScene::TearDown();
            Object::DestroyAndUnregister(clip);
            SetManagerInContext(ManagerContext::kAnimationManager, nullptr);
            Object::DestroyAndUnregister(manager);
        }

        // One frame as the player runs it: animations, renderers, then the camera's cull and the end
        // of the frame's visibility.
        void Frame(double time)
        {
            // The order matters to the tests: the manager updates the animations already in its
            // list before the camera culls. An animation first seen in this frame therefore missed
            // that update and has to be posed during the cull.
            m_Time->AdvanceTo(time);
            manager->Update();
            Renderer::UpdateAllRenderers();
            Camera::GetAnimationBoundsCulling()->beginCameraPass();
            camera->Cull();
            // Taken right after the cull, so it shows the pose that drawing would use in this
            // frame.
            boneAfterCull = bone->GetLocalPosition().x;
            m_Scene->EndFrameVisibility();
        }
        // At depth 10, an x of 100 is outside the camera's view and an x of 0 is in its middle.
        void MoveWalker(float x) { root->QueryComponent<Transform>()->SetPosition(Vector3f(x, 0, 10)); }

        AnimationManager* manager = nullptr;
        Camera* camera = nullptr;
        GameObject* root = nullptr;
        Animation* animation = nullptr;
        Transform* bone = nullptr;
        TestRenderer* body = nullptr;
        AnimationClip* clip = nullptr;
        // A value the curve never yields, so a reading that was never taken can't pass for a pose.
        float boneAfterCull = -1.0F;
    };
}

// Follows one animation from unseen to seen, out of view and back again, and finally to a type
// without culling.
TEST_F(AnimationCullingBridgeTest, AnAnimationCulledOnItsRenderersStopsOutOfViewAndIsPosedAtOnceWhenSeen)
{
    animation->SetCullingType(Animation::kCullBasedOnRenderers);
    ASSERT_TRUE(animation->Play("walk", Animation::kStopSameLayer));
    ASSERT_EQ(1U, animation->GetCullingRenderers().size());
    EXPECT_EQ(animation, body->GetCullingAnimation());
    EXPECT_FALSE(animation->IsInManagerList()) << "not seen yet";

    // The manager's update skips the animation, which isn't listed yet; the cull then finds the
    // body, lists the animation and poses it at 1.
    Frame(1.0);
    EXPECT_TRUE(animation->IsInManagerList());
    EXPECT_NEAR(1.0F, boneAfterCull, 1e-4F) << "posed in the frame it became visible, before drawing";
    MoveWalker(100.0F);
    // Still listed from the frame before, it is sampled at 2 before the cull notices that the body
    // has gone. The end of the frame takes it off the list.
    Frame(2.0);
    EXPECT_NEAR(2.0F, bone->GetLocalPosition().x, 1e-4F) << "sampled while still seen";
    EXPECT_FALSE(animation->IsInManagerList()) << "out of every camera's view";
    Frame(3.0);
    Frame(4.0);
    EXPECT_NEAR(2.0F, bone->GetLocalPosition().x, 1e-4F) << "no sampling out of view";
    MoveWalker(0.0F);
    // The expected x is 5 and not 3: time ran on while the animation was out of view, and only the
    // sampling stopped.
    Frame(5.0);
    EXPECT_TRUE(animation->IsInManagerList());
    EXPECT_NEAR(5.0F, boneAfterCull, 1e-4F) << "resumes at the current time when seen";
    // Changing the type must undo the link on both sides, the renderer's pointer and the
    // animation's list.
    animation->SetCullingType(Animation::kCullAlways);
    EXPECT_EQ(nullptr, body->GetCullingAnimation());
    EXPECT_TRUE(animation->GetCullingRenderers().empty());
}

// Breaks the link between renderer and animation from either end: first the renderer is destroyed,
// then the animation.
TEST_F(AnimationCullingBridgeTest, RenderersAndAnimationsThatGoLeaveNoPointerBehind)
{
    animation->SetCullingType(Animation::kCullBasedOnRenderers);
    ASSERT_TRUE(animation->Play("walk", Animation::kStopSameLayer));
    Frame(1.0);
    ASSERT_TRUE(animation->IsInManagerList());
    // Its only seen renderer gone, the animation is seen no more.
    Destroy(body->GetGameObject());
    // Both hold straight after the destruction, without another frame.
    EXPECT_TRUE(animation->GetCullingRenderers().empty());
    EXPECT_FALSE(animation->IsInManagerList());
    Frame(2.0);
    EXPECT_NEAR(1.0F, bone->GetLocalPosition().x, 1e-4F);

    TestRenderer& other = MakeRenderer("other", Vector3f(0, 0, 10));
    other.GetGameObject().QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>(),
                                                                 kWorldPositionStays);
    // The new renderer is linked by this explicit call.
    animation->RefreshCullingRenderers();
    ASSERT_EQ(animation, other.GetCullingAnimation());
    // Only the component is destroyed. The walker and the renderer live on, so the frames below
    // still move and cull them, but the fixture's animation pointer must not be used from here on.
    DestroyObjectImmediately(animation);
    EXPECT_EQ(nullptr, other.GetCullingAnimation());
    // One frame with the renderer in view and one without, so both changes of visibility run after
    // its animation has gone.
    Frame(3.0);
    MoveWalker(100.0F);
    Frame(4.0);
}

// The animation that collects second finds the renderer taken and always animates.
TEST_F(AnimationCullingBridgeTest, ARendererSharedByTwoCulledHierarchiesTurnsTheSecondAnimationsCullingOff)
{
    animation->SetCullingType(Animation::kCullBasedOnRenderers);
    ASSERT_TRUE(animation->Play("walk", Animation::kStopSameLayer));
    GameObject& crew = MakeGameObject("crew", { "Animation" }, Vector3f(0, 0, 10));
    // Puts the body below both animations. The walker's already holds it, so the crew's comes
    // second.
    root->QueryComponent<Transform>()->SetParent(crew.QueryComponent<Transform>(), kWorldPositionStays);
    Animation& outer = *crew.QueryComponent<Animation>();
    outer.AddClip(*clip, "walk");
    // Set up before the two calls that may collect renderers, so the message is caught whichever
    // of them logs it.
    LogCapture log;
    outer.SetCullingType(Animation::kCullBasedOnRenderers);
    outer.Play("walk", Animation::kStopSameLayer);
    EXPECT_EQ(Animation::kCullAlways, outer.GetCullingType());
    EXPECT_TRUE(outer.GetCullingRenderers().empty());
    // Listed without a single frame having run, since an animation that always animates needn't be
    // seen first.
    EXPECT_TRUE(outer.IsInManagerList());
    EXPECT_TRUE(log.Contains("Multiple visibility culling animations in the same hierarchy, animation culling for "
                             "animation component in crew will be turned off."));
    EXPECT_EQ(animation, body->GetCullingAnimation());
}

TEST_F(AnimationCullingBridgeTest, TheCamerasCullAnimationsOnTheirBoundsByFrustumAndLayer)
{
    const struct
    {
        float x;
        uint32_t cullingMask;
        // The first case is plainly in view. The second fails on position alone, the third on the
        // mask alone: it stands in view, but bit 0 is cleared.
        bool seen;
    } cases[] = { { 0.0F, ~0U, true }, { 100.0F, ~0U, false }, { 0.0F, ~1U, false } };
    for (const auto& c : cases)
    {
        // Setting the bounds also switches the culling type, as the next line confirms; each case
        // needs this again because the previous one ended with kCullAlways.
        animation->SetLocalBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
        ASSERT_EQ(Animation::kCullBasedOnUserBounds, animation->GetCullingType());
        animation->Play("walk", Animation::kStopSameLayer);
        MoveWalker(c.x);
        camera->SetCullingMask(c.cullingMask);
        // Still visible from the case before until the first camera pass says otherwise.
        Frame(1.0);
        // Kept in a local because the following frames overwrite the member.
        const float first = boneAfterCull;
        EXPECT_EQ(c.seen, animation->IsInManagerList()) << c.x << " " << c.cullingMask;
        if (c.seen)
        {
            EXPECT_NEAR(1.0F, first, 1e-4F) << "posed at once";
        }
        Frame(2.0);
        Frame(3.0);
        // Compares with the first frame and not with a fixed x, since an unseen animation may
        // still have been sampled once before the first pass. When seen, the bone goes from 1 to
        // 3, a difference of 2; otherwise it stays put.
        EXPECT_NEAR(c.seen ? 2.0F : 0.0F, bone->GetLocalPosition().x - first, 1e-4F) << c.x << " " << c.cullingMask;
        // Stops the clip, turns culling off and sets the clock back, so the next case can run the
        // same times 1, 2 and 3.
        animation->Stop();
        animation->SetCullingType(Animation::kCullAlways);
        m_Time->AdvanceTo(0.0);
    }
}
