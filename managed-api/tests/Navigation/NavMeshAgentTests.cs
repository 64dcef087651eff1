using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Navigation
{
    // Agents on the fixture meshes, moved by the player's frames.
    [TestFixture]
    public class NavMeshAgentTests : NavigationFixture
    {
        const string kNeedsAMesh = "\" can only be called on an active agent that has been placed on a NavMesh.";

        static void Frames(int count) { PlayerProbe.RunFrames(count, NavigationPlayer.kFrame); }

        [Test]
        public void WalksToItsDestinationAtItsSpeed()
        {
            NavigationPlayer.Use("square");
            NavMeshAgent walker = Agent(new Vector3(1, 0, 1));
            walker.speed = 2f;
            walker.acceleration = 100f;
            Assert.IsTrue(walker.SetDestination(new Vector3(9, 0.3f, 1)));
            NavigationPlayer.Near(new Vector3(9, 0, 1), walker.destination, 1e-4f, "destination on the mesh");
            Frames(2);
            Assert.IsTrue(walker.hasPath);
            Assert.AreEqual(NavMeshPathState.Complete, walker.pathStatus);
            NavigationPlayer.Near(new Vector3(9, 0, 1), walker.pathEndPosition, 1e-4f, "path end");

            // Two seconds at 2 units a second: about four units on, heading along +x.
            Frames(100);
            Assert.AreEqual(5f, walker.transform.position.x, 0.3f);
            Assert.AreEqual(2f, walker.velocity.magnitude, 0.05f);
            Assert.AreEqual(90f, walker.transform.rotation.eulerAngles.y, 1f);
            Assert.AreEqual(9f - walker.transform.position.x, walker.remainingDistance, 0.05f);

            Frames(150);
            NavigationPlayer.Near(new Vector3(9, 0, 1), walker.transform.position, 0.1f, "arrived");
            Assert.That(walker.remainingDistance, Is.LessThan(0.1f));
        }

        [Test]
        public void PathsCopyOutAndHandBackIn()
        {
            NavigationPlayer.Use("two-rooms");
            NavMeshAgent walker = Agent(new Vector3(1, 0, 3.5f));
            var planned = new NavMeshPath();
            Assert.IsTrue(walker.CalculatePath(new Vector3(8, 0, 3.5f), planned));
            Assert.AreEqual(NavMeshPathState.Complete, planned.status);
            Assert.IsTrue(walker.SetPath(planned));
            // A path handed in is walked, though the agent has no destination of its own.
            Assert.IsFalse(walker.hasPath);
            NavMeshPath first = walker.path, second = walker.path;
            Assert.AreNotSame(first, second);
            Assert.AreEqual(first.corners, second.corners);
            Assert.AreEqual(planned.corners, first.corners);
            Frames(250);
            NavigationPlayer.Near(new Vector3(8, 0, 3.5f), walker.transform.position, 0.2f, "walked the handed path");

            Assert.Throws<System.NullReferenceException>(() => walker.CopyPathTo(null));
            Assert.Throws<System.NullReferenceException>(() => walker.SetPath(null));
        }

        [Test]
        public void StopsAndResumes()
        {
            NavigationPlayer.Use("square");
            NavMeshAgent walker = Agent(new Vector3(1, 0, 5));
            walker.SetDestination(new Vector3(9, 0, 5));
            Frames(20);
            walker.Stop(true);
            Assert.IsFalse(walker.updatePosition);
            Vector3 held = walker.transform.position;
            Frames(20);
            NavigationPlayer.Near(held, walker.transform.position, 1e-4f, "held while stopped");
            walker.Resume();
            Assert.IsTrue(walker.updatePosition && walker.updateRotation);
            Frames(200);
            Assert.That(walker.transform.position.x, Is.GreaterThan(8.5f));
        }

        [Test]
        public void SettingsReadBackAsTheEngineKeepsThem()
        {
            NavMeshAgent agent = Agent(new Vector3(1, 0, 1));
            agent.speed = 1e20f;
            Assert.AreEqual(1e15f, agent.speed, 1e9f);
            agent.radius = 0.25f;
            agent.height = 1.5f;
            agent.baseOffset = 0.1f;
            agent.walkableMask = 5;
            agent.obstacleAvoidanceType = ObstacleAvoidanceType.LowQualityObstacleAvoidance;
            agent.autoRepath = false;
            agent.stoppingDistance = -2f;
            Assert.AreEqual(new object[] { 0.25f, 1.5f, 0.1f, 5, ObstacleAvoidanceType.LowQualityObstacleAvoidance,
                                           false, -2f },
                            new object[] { agent.radius, agent.height, agent.baseOffset, agent.walkableMask,
                                           agent.obstacleAvoidanceType, agent.autoRepath, agent.stoppingDistance });
        }

        [Test]
        public void AnAgentOffTheMeshNamesWhatNeedsOne()
        {
            NavMeshAgent agent = Agent(new Vector3(1, 0, 1));
            Assert.That(PlayerProbe.TakeLog(),
                        Has.Some.Contains("Failed to create agent because there is no valid NavMesh"));
            Assert.IsFalse(agent.SetDestination(new Vector3(2, 0, 2)));
            Assert.AreEqual(float.PositiveInfinity, agent.remainingDistance);
            Assert.AreEqual(0f, agent.GetLayerCost(3));
            NavMeshHit hit;
            Assert.IsFalse(agent.Raycast(new Vector3(5, 0, 5), out hit));
            Assert.IsFalse(agent.FindClosestEdge(out hit));
            Assert.IsFalse(agent.SamplePathPosition(-1, 3f, out hit));
            Assert.IsFalse(agent.CalculatePath(new Vector3(5, 0, 5), new NavMeshPath()));
            agent.Stop();
            string[] log = PlayerProbe.TakeLog();
            foreach (string name in new[] { "SetDestination", "GetRemainingDistance", "GetLayerCost", "Raycast",
                                            "DistanceToEdge", "SamplePathPosition", "CalculatePolygonPath", "Stop" })
                Assert.That(log, Has.Some.Contains("\"" + name + kNeedsAMesh), name);

            // The others answer neutrally and quietly.
            Assert.AreEqual(NavMeshPathState.Failed, agent.pathStatus);
            Assert.AreEqual(Vector3.zero, agent.velocity);
            Assert.AreEqual(agent.transform.position, agent.nextPosition);
            Assert.AreEqual(agent.transform.position, agent.steeringTarget);
            Assert.AreEqual(NavMeshPathState.Failed, agent.path.status);
            Assert.IsFalse(agent.currentOffMeshLinkData.valid);
            Assert.AreEqual(0, PlayerProbe.TakeLog().Length);

            Object.Destroy(agent.gameObject);
            Frames(1);
            Assert.Throws<System.NullReferenceException>(() => agent.SetDestination(Vector3.zero));
        }

        [Test]
        public void WaitsOnAJumpLinkUntilTold()
        {
            NavigationPlayer.Use("gap");
            NavMeshAgent jumper = Agent(new Vector3(1, 0, 2));
            jumper.autoTraverseOffMeshLink = false;
            Assert.IsTrue(jumper.SetDestination(new Vector3(9, 0, 2)));
            for (int i = 0; i < 300 && !jumper.isOnOffMeshLink; ++i)
                Frames(1);
            Assert.IsTrue(jumper.isOnOffMeshLink);
            OffMeshLinkData link = jumper.currentOffMeshLinkData;
            Assert.IsTrue(link.valid && link.activated);
            Assert.AreEqual(OffMeshLinkKind.Jump, link.linkKind);
            NavigationPlayer.Near(new Vector3(3.5f, 0, 2), link.startPosition, 1e-3f, "link start");
            NavigationPlayer.Near(new Vector3(6.5f, 0, 2), link.endPosition, 1e-3f, "link end");
            Assert.IsNull(link.offMeshLink);

            jumper.ActivateCurrentOffMeshLink(false);
            Assert.IsFalse(jumper.currentOffMeshLinkData.activated);
            jumper.ActivateCurrentOffMeshLink(true);
            Frames(20);
            Assert.IsTrue(jumper.isOnOffMeshLink, "still waiting");
            jumper.CompleteOffMeshLink();
            Assert.IsFalse(jumper.isOnOffMeshLink);
            Frames(150);
            NavigationPlayer.Near(new Vector3(9, 0, 2), jumper.transform.position, 0.2f, "across the gap");
        }

        [Test]
        public void LinkComponentsKeepTheirOwnState()
        {
            var gameObject = new GameObject("link", typeof(OffMeshLink));
            OffMeshLink link = gameObject.GetComponent<OffMeshLink>();
            Assert.IsTrue(link.activated);
            Assert.AreEqual(-1f, link.costOverride);
            Assert.IsFalse(link.occupied);
            link.activated = false;
            link.costOverride = 3f;
            Assert.IsFalse(link.activated);
            Assert.AreEqual(3f, link.costOverride);
            Object.Destroy(gameObject);
        }
    }
}
