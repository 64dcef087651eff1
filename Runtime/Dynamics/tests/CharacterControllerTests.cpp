/*
 * Walks capsule controllers through small scenes of boxes on a floor and checks where each move
 * leaves them, what it returns and whom it tells. Walker makes a controller, Block makes an
 * obstacle, and Walk repeats one small step while gathering the flags Move returns. In those flags
 * 1 stands for a touch at the side, 2 for one above and 4 for one below. Objects made for one case
 * stay in the scene, so cases are set apart in z or the walker is destroyed before the next one.
 */
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/ControllerHitReport.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    // The gap a controller keeps to surfaces. It has to equal the skin width Reset gives the
    // controller, since resting heights and stopping distances below are computed from it.
    const float kSkin = 0.08F;

    class CharacterControllerTest : public PhysicsTest
    {
    protected:
        // A capsule 2 tall, of radius 0.3, standing on the floor with its transform at its bottom.
        CharacterController& Walker(const Vector3f& position)
        {
            // Raised by the skin, so that position names the floor point under the walker and the
            // capsule starts at its resting height instead of inside the skin.
            GameObject& gameObject = Make("walker", position + Vector3f(0, kSkin, 0));
            CharacterController& controller = *AddNewComponent<CharacterController>(gameObject);
            controller.Reset();
            // Half of the height of 2, which puts the capsule's lowest point at the transform, so
            // position.y reads as the height of the foot.
            controller.SetCenter(Vector3f(0, 1, 0));
            gameObject.Activate();
            return controller;
        }

        BoxCollider& Block(const Vector3f& center, const Vector3f& size, float degreesAboutZ = 0.0F)
        {
            GameObject& gameObject = Make("block", center);
            gameObject.QueryComponent<Transform>()->SetRotation(
                AxisAngleToQuaternion(Vector3f(0, 0, 1), degreesAboutZ * kDeg2Rad));
            BoxCollider& box = *AddNewComponent<BoxCollider>(gameObject);
            box.SetSize(size);
            gameObject.Activate();
            return box;
        }

        // Steps of 0.1 along +x, each with a little fall, as a walk under gravity; the OR of the flags.
        int Walk(CharacterController& controller, int steps)
        {
            int flags = 0;
            for (int i = 0; i < steps; ++i)
                flags |= controller.Move(Vector3f(0.1F, -0.05F, 0));
            return flags;
        }

        Vector3f Position(CharacterController& controller) { return controller.GetTransform().GetPosition(); }
    };

    // The step's face is at x = 1.5; the offset is 0.3.
    TEST_F(CharacterControllerTest, AControllerClimbsAStepBelowItsOffsetAndStopsAtAHigherOne)
    {
        const struct
        {
            float height;
            bool climbs;
        } cases[] = { { 0.2F, true }, { 0.29F, true }, { 0.5F, false } };
        // Each case gets its own lane: blocks reach 1 to either side of z, so steps of 5 keep
        // earlier obstacles and walkers out of the way.
        float z = 0.0F;
        for (const auto& c : cases)
        {
            Floor();
            Block(Vector3f(3.5F, c.height * 0.5F, z), Vector3f(4, c.height, 2));
            CharacterController& controller = Walker(Vector3f(0, 0, z));
            int flags = Walk(controller, 30);
            Vector3f position = Position(controller);
            if (c.climbs)
            {
                EXPECT_NEAR(3.0F, position.x, 0.01F) << c.height;
                EXPECT_NEAR(c.height + kSkin, position.y, 0.02F) << c.height;
            }
            else
            {
                // The side stops a skin short of the face: 1.5 - 0.3 - 0.08 = 1.12.
                EXPECT_NEAR(1.5F - 0.3F - kSkin, position.x, 0.02F) << c.height;
                EXPECT_NEAR(kSkin, position.y, 0.02F) << c.height;
                EXPECT_NE(0, flags & 1) << c.height;
            }
            EXPECT_TRUE(controller.IsGrounded()) << c.height;
            z += 5.0F;
        }
    }

    // A ramp from x = 1 rising along +x; the controller's slope limit is 45 degrees.
    TEST_F(CharacterControllerTest, AControllerWalksUpASlopeBelowItsLimitAndStopsAtASteeperOne)
    {
        const float angles[] = { 30.0F, 60.0F };
        float z = 0.0F;
        for (float angle : angles)
        {
            Floor();
            Quaternionf tilt = AxisAngleToQuaternion(Vector3f(0, 0, 1), angle * kDeg2Rad);
            // The box is centred on its own origin, so its offset is turned by the same tilt. That
            // keeps the near edge of the upper face at (1, 0, z) for either angle, and the ramp
            // starts at floor level.
            Block(Vector3f(1, 0, z) + RotateVectorByQuat(tilt, Vector3f(5, -0.1F, 0)), Vector3f(10, 0.2F, 2), angle);
            CharacterController& controller = Walker(Vector3f(0, 0, z));
            int flags = Walk(controller, 30);
            Vector3f position = Position(controller);
            if (angle < 45.0F)
            {
                // On the ramp the bottom sits a skin above the surface under the capsule's foot.
                EXPECT_GT(position.x, 2.5F) << angle;
                // The foot is round and meets the slope uphill of the axis, so the bottom hangs
                // above the surface line: by 0.3 / cos 30 - 0.3 = 0.046 for the radius alone, plus
                // the skin's share. The tolerance takes in both.
                EXPECT_NEAR((position.x - 1.0F) * std::tan(angle * kDeg2Rad), position.y, 0.25F) << angle;
            }
            else
            {
                EXPECT_LT(position.x, 1.0F) << angle;
                EXPECT_LT(position.y, kSkin + 0.3F) << angle;
                EXPECT_NE(0, flags & 1) << angle;
            }
            z += 5.0F;
        }
    }

    // A controller placed on the floor within its skin, or touching it, walks off as one a skin above
    // does: the floor under it is no wall.
    TEST_F(CharacterControllerTest, AControllerTouchingTheFloorWalksOnIt)
    {
        Floor();
        const float heights[] = { kSkin, 0.02F, 0.0F };
        float z = 0.0F;
        for (float height : heights)
        {
            // Walker adds the skin itself; taking it off here leaves the transform at exactly
            // height above the floor, 0 being contact.
            CharacterController& controller = Walker(Vector3f(0, height - kSkin, z));
            // Each single move has to return 4. A 5 would mean that the floor was also taken for a
            // side.
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(4, controller.Move(Vector3f(0.04F, -0.004F, 0))) << height << " move " << i;
            EXPECT_NEAR(0.4F, Position(controller).x, 0.001F) << height;
            // A start inside the skin is pushed out to it: 0.02 and 0 both end near 0.08.
            EXPECT_NEAR(std::max(height, kSkin), Position(controller).y, 0.01F) << height;
            z += 2.0F;
        }
    }

    TEST_F(CharacterControllerTest, AMoveReportsWhatTheCapsuleTouched)
    {
        Floor();
        Block(Vector3f(1, 0.5F, 0), Vector3f(0.2F, 1, 4));
        Block(Vector3f(-5, 2.5F, 0), Vector3f(2, 0.2F, 2));
        const struct
        {
            Vector3f start, move;
            int flags;
        } cases[] = {
            { Vector3f(-2, 0, 0), Vector3f(0.1F, -0.1F, 0), 4 }, // on the floor
            { Vector3f(0.5F, 0, 0), Vector3f(0.3F, -0.1F, 0), 5 }, // into the wall
            { Vector3f(-5, 0, 0), Vector3f(0, 0.5F, 0), 2 }, // up into the ceiling at 2.4
            { Vector3f(-2, 1, 0), Vector3f(0, 0.2F, 0), 0 }, // in the air
        };
        for (const auto& c : cases)
        {
            CharacterController& controller = Walker(c.start);
            EXPECT_EQ(c.flags, controller.Move(c.move)) << c.start.x << " " << c.start.y;
            EXPECT_EQ(c.flags, controller.GetCollisionFlags());
            EXPECT_EQ((c.flags & 4) != 0, controller.IsGrounded());
            // The walker is the last object made, so its entry is at the back of the list. Both go
            // together, and the next case begins without an earlier walker near its start.
            DestroyGameObject(&controller.GetGameObject());
            made.pop_back();
        }
    }

    TEST_F(CharacterControllerTest, WithoutCollisionsOrAControllerAMoveGoesThroughOrDoesNothing)
    {
        Floor();
        CharacterController& controller = Walker(Vector3f(0, 0, 0));
        controller.SetDetectCollisions(false);
        EXPECT_EQ(0, controller.Move(Vector3f(0, -1, 0)));
        EXPECT_NEAR(kSkin - 1.0F, Position(controller).y, 1e-5F);
        controller.GetGameObject().Deactivate(kPlainDeactivate);
        EXPECT_EQ(0, controller.Move(Vector3f(0, -1, 0)));
        EXPECT_NEAR(kSkin - 1.0F, Position(controller).y, 1e-5F);
    }

    // A move places the transform without telling anyone; the frame's controller update does tell.
    TEST_F(CharacterControllerTest, AMovePlacesTheTransformSilentlyAndTheFrameUpdateAloud)
    {
        CharacterController& controller = Walker(Vector3f(0, 0, 0));
        controller.SetDetectCollisions(false);
        TransformChangeCounter& counter = *AddNewComponent<TransformChangeCounter>(controller.GetGameObject());
        Transform& transform = controller.GetTransform();
        // Read once so that the world matrix has been computed for the old position; the check
        // after the move would then show a matrix that was not refreshed.
        transform.GetLocalToWorldMatrix();
        counter.heard = 0;
        controller.Move(Vector3f(0.5F, 0, 0));
        EXPECT_EQ(0, counter.heard);
        EXPECT_NEAR(0.5F, Position(controller).x, 1e-5F);
        EXPECT_NEAR(0.5F, transform.GetLocalToWorldMatrix().GetPosition().x, 1e-5F) << "no stale world matrix";
        CharacterController::UpdateControllers();
        EXPECT_GT(counter.heard, 0);
        EXPECT_NEAR(0.5F, Position(controller).x, 1e-5F);
    }

    std::vector<ControllerShapeHitRecord>& MadeHits()
    {
        static std::vector<ControllerShapeHitRecord> hits;
        return hits;
    }

    void* KeepHit(CharacterController&, const ControllerShapeHitRecord& hit)
    {
        MadeHits().push_back(hit);
        return &MadeHits().back();
    }

    // Walking into a wall on the floor touches both; only a game object with a handler has records made.
    TEST_F(CharacterControllerTest, HitsBecomeRecordsOnlyWhereAHandlerHearsThem)
    {
        Floor();
        BoxCollider& wall = Block(Vector3f(1, 0.5F, 0), Vector3f(0.2F, 1, 4));
        SetControllerColliderHitMaker(&KeepHit);
        for (bool handled : { false, true })
        {
            MadeHits().clear();
            MessageRecorder::Log().clear();
            CharacterController& controller = Walker(Vector3f(0.5F, 0, 0));
            if (handled)
                AddNewComponent<MessageRecorder>(controller.GetGameObject());
            EXPECT_EQ(5, controller.Move(Vector3f(0.3F, -0.1F, 0)));
            EXPECT_EQ(handled ? MadeHits().size() : 0U, MessageRecorder::Log().size()) << handled;
            if (!handled)
                EXPECT_TRUE(MadeHits().empty());
            else
            {
                ASSERT_FALSE(MadeHits().empty());
                bool touchedWall = false;
                for (const ControllerShapeHitRecord& hit : MadeHits())
                    if (hit.collider == &wall)
                    {
                        touchedWall = true;
                        // The normal points from the wall back to the walker, and the contact is
                        // on the near face at 1 - 0.1 = 0.9.
                        EXPECT_NEAR(-1.0F, hit.normal.x, 1e-4F);
                        EXPECT_NEAR(0.9F, hit.point.x, 0.01F);
                    }
                EXPECT_TRUE(touchedWall);
                EXPECT_EQ("walker:OnControllerColliderHit", MessageRecorder::Log().front());
            }
            DestroyGameObject(&controller.GetGameObject());
            made.pop_back();
        }
        // The maker is set outside the fixture, so it is taken off here lest later tests go on
        // filling the list.
        SetControllerColliderHitMaker(nullptr);
    }

    // A player shut down from an exit handler, registered before the first controller was filed,
    // still releases the controllers: their list outlives the handler.
    TEST_F(CharacterControllerTest, TheControllersAreReleasedFromAnExitHandler)
    {
        // The threadsafe style runs the statement in a freshly started process, so no controller
        // has been filed there before the handler is registered.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Exit handlers and the destructors of static objects run in reverse order of
        // registration. Statics set up by Walker would thus be destroyed before the handler runs,
        // which still needs the list. _Exit(0) reports that the handler got to its end; otherwise
        // the 2 of std::exit would show.
        EXPECT_EXIT(
            {
                std::atexit([] {
                    CharacterController::DestroyControllerManager();
                    std::_Exit(0);
                });
                Walker(Vector3f(0, 0, 0));
                std::exit(2);
            },
            testing::ExitedWithCode(0), "");
    }
}
