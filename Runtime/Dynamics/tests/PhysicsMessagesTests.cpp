/*
 * Drives bodies through contacts and checks which messages their game objects hear, and in what
 * order. MessageRecorder components write to a shared log while Step runs the physics; OnlyOf then
 * picks out one object's entries and folds the repeats, so the number of stay messages, which
 * depends on timing, does not matter. An object shows up in the log only if it was given a
 * recorder, and the fixture's SetUp empties the log before each test.
 */
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include <algorithm>

namespace
{
    using Log = std::vector<std::string>;

    // The log with runs of one entry folded into one.
    Log Folded(const Log& log)
    {
        // Only neighbours are folded: Enter, Stay, Stay, Exit becomes Enter, Stay, Exit, but a
        // second Enter after the Exit would be kept and fail the comparison.
        Log folded;
        for (const std::string& entry : log)
            if (folded.empty() || folded.back() != entry)
                folded.push_back(entry);
        return folded;
    }

    // Compares the name together with its colon, so "ball" does not pick up entries of an object
    // called "ball2". Filtering comes before folding because the two sides' entries alternate: in
    // ball, floor, ball, floor no two neighbours are equal, and the stays would not fold.
    Log OnlyOf(const std::string& gameObject)
    {
        Log kept;
        for (const std::string& entry : MessageRecorder::Log())
            if (entry.compare(0, gameObject.size() + 1, gameObject + ":") == 0)
                kept.push_back(entry);
        return Folded(kept);
    }

    // A ball dropped onto a floor, then lifted off it.
    TEST_F(PhysicsTest, CollisionsSendEnterStayThenExitToBothSides)
    {
        BoxCollider& floor = Floor();
        AddNewComponent<MessageRecorder>(floor.GetGameObject());
        SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(0, 1, 0), true);
        AddNewComponent<MessageRecorder>(ball.GetGameObject());
        // The ball's centre falls from 1 to 0.5, which takes about 0.32 s or 16 steps of 0.02 s.
        // The remaining steps give it time to send stays.
        Step(60);
        ball.GetGameObject().QueryComponent<Rigidbody>()->SetPosition(Vector3f(0, 5, 0));
        Step(2);
        const Log expected = { "OnCollisionEnter", "OnCollisionStay", "OnCollisionExit" };
        for (const char* side : { "ball", "floor" })
        {
            Log heard = OnlyOf(side);
            Log names;
            for (const std::string& entry : heard)
                names.push_back(entry.substr(entry.find(':') + 1));
            EXPECT_EQ(expected, names) << side;
        }
        // Each message goes to side A with flipped 0, then to side B with flipped 1.
        ASSERT_GE(MessageRecorder::Collisions().size(), 2U);
        EXPECT_EQ(0, MessageRecorder::Collisions()[0].flipped);
        EXPECT_EQ(1, MessageRecorder::Collisions()[1].flipped);
        EXPECT_FALSE(MessageRecorder::Collisions()[0].points.empty());
        // The last message heard is an exit, and an exit has no contact points left to report.
        EXPECT_TRUE(MessageRecorder::Collisions().back().points.empty());
    }

    TEST_F(PhysicsTest, LayersThatIgnoreEachOtherSendNothingAndPassThrough)
    {
        BoxCollider& floor = Floor();
        AddNewComponent<MessageRecorder>(floor.GetGameObject());
        GameObject& ball = Make("ball", Vector3f(0, 1, 0));
        ball.SetLayer(8);
        AddNewComponent<Rigidbody>(ball);
        AddNewComponent<SphereCollider>(ball);
        AddNewComponent<MessageRecorder>(ball);
        ball.Activate();
        physics->IgnoreLayerCollision(0, 8, true);
        // In one second the ball falls about 5 m, to roughly y = -4. The floor's underside is at
        // -1, so a height below that shows the ball went right through.
        Step(50);
        EXPECT_TRUE(MessageRecorder::Log().empty());
        EXPECT_LT(ball.QueryComponent<Transform>()->GetPosition().y, -1.0F);
    }

    TEST_F(PhysicsTest, PairsWhereNeitherSideListensAreNotReported)
    {
        Floor();
        SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(0, 1, 0), true);
        Step(60);
        EXPECT_TRUE(MessageRecorder::Collisions().empty());
        // The pair is still solved although nobody hears of it: a ball of radius 0.5 comes to rest
        // with its centre at 0.5.
        EXPECT_NEAR(0.5F, ball.GetTransform().GetPosition().y, 0.05F);
    }

    // A collider on a child of the moving body: the body's game object hears, the child does not.
    TEST_F(PhysicsTest, TriggersTellTheTriggerAndTheEnteringBody)
    {
        BoxCollider& zone = Body<BoxCollider>("zone", Vector3f(0, 0, 0), false);
        zone.SetIsTrigger(true);
        AddNewComponent<MessageRecorder>(zone.GetGameObject());
        GameObject& mover = Make("mover", Vector3f(-3, 0, 0));
        AddNewComponent<Rigidbody>(mover)->SetUseGravity(false);
        AddNewComponent<MessageRecorder>(mover);
        GameObject& child = Make("child", Vector3f(-3, 0, 0), mover.QueryComponent<Transform>());
        AddNewComponent<SphereCollider>(child)->SetRadius(0.25F);
        AddNewComponent<MessageRecorder>(child);
        mover.Activate();
        child.Activate();
        // At 10 m/s the child moves 0.2 m a step. Its sphere of radius 0.25 touches the zone while
        // x is between -0.75 and 0.75, about seven steps, so stays are sent between the enter and
        // the exit. After 60 steps it is 12 m on and well clear.
        mover.QueryComponent<Rigidbody>()->SetVelocity(Vector3f(10, 0, 0));
        Step(60);
        const Log zoneHeard = { "zone:OnTriggerEnter", "zone:OnTriggerStay", "zone:OnTriggerExit" };
        const Log moverHeard = { "mover:OnTriggerEnter", "mover:OnTriggerStay", "mover:OnTriggerExit" };
        EXPECT_EQ(zoneHeard, OnlyOf("zone"));
        EXPECT_EQ(moverHeard, OnlyOf("mover"));
        EXPECT_TRUE(OnlyOf("child").empty());
    }

    // The paused step updates contacts without delivering: the next fixed step does.
    TEST_F(PhysicsTest, APausedStepKeepsItsReportsForTheNextFixedStep)
    {
        BoxCollider& zone = Body<BoxCollider>("zone", Vector3f(0, 0, 0), false);
        zone.SetIsTrigger(true);
        AddNewComponent<MessageRecorder>(zone.GetGameObject());
        SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(0, 0, 0), true);
        // Without gravity the ball stays inside the zone, so no exit can mix with the reports.
        ball.GetGameObject().QueryComponent<Rigidbody>()->SetUseGravity(false);
        physics->SimulatePaused();
        EXPECT_TRUE(MessageRecorder::Log().empty());
        Step(1);
        ASSERT_FALSE(MessageRecorder::Log().empty());
        // Had the paused step dropped its report, the zone would already count as entered and the
        // first message would not be the enter.
        EXPECT_EQ("zone:OnTriggerEnter", MessageRecorder::Log().front());
    }
}
