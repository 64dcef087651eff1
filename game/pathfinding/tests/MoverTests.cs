using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    // Counts the follower's requests.
    public sealed class CountingFollower : PathFollower
    {
        public int requests;

        public override void RequestPath()
        {
            requests++;
            base.RequestPath();
        }
    }

    // Counts the follower's arrivals.
    public sealed class ReachCountingFollower : TargetFollower
    {
        public int reached;

        public override void OnReachedTarget() { reached++; }
    }

    [TestFixture]
    public class MoverTests
    {
        readonly List<GameObject> made = new List<GameObject>();

        [TearDown]
        public void RemoveObjects()
        {
            foreach (GameObject gameObject in made)
                VarurIzorov.Object.DestroyImmediate(gameObject);
            made.Clear();
        }

        GameObject Character(Vector3 position, params System.Type[] components)
        {
            var gameObject = new GameObject("Character", components);
            made.Add(gameObject);
            gameObject.transform.position = position;
            return gameObject;
        }

        // A flat 8 x 8 mesh on the floor of a grid level, scanned by the engine.
        static TriangleMeshGraph FlatMesh(PathfindingEngine engine)
        {
            Vector3[] vertices;
            int[] triangles;
            TestMeshes.HeightField(8, 0f, 1, out vertices, out triangles);
            var mesh = (TriangleMeshGraph)engine.graphData.AddGraph(typeof(TriangleMeshGraph));
            mesh.inputVertices = vertices;
            mesh.inputTriangles = triangles;
            mesh.offset = new Vector3(-4f, 0f, -4f);
            engine.Scan();
            return mesh;
        }

        [Test]
        public void TheMoverClampsMovesToTheMesh()
        {
            using (var level = new GridLevel(new bool[10, 10])) using (var scope = new EngineScope(0))
            {
                FlatMesh(scope.engine);
                GameObject character = Character(new Vector3(3.5f, 0f, 0.2f), typeof(NavmeshConstrainedMover));
                var mover = character.GetComponent<NavmeshConstrainedMover>();
                Vector3 start = character.transform.position;

                Vector3 inside = mover.ClampVelocity(start, new Vector3(-10f, 0f, 5f));
                Assert.Less((inside - new Vector3(-10f, 0f, 5f)).magnitude, 1e-3f,
                            "a move within the mesh keeps its velocity");
                Assert.AreEqual(0.01f, mover.projectionTime, "no projection time counts as 0.01 s");
                NavNode kept = mover.lastNode;
                Assert.IsNotNull(kept);

                mover.ForgetNode();
                Vector3 across = mover.ClampVelocity(start, new Vector3(100f, 0f, 20f));
                Vector3 expected = new Vector3(4f, 0f, 0.2f + 20f * 0.01f);
                Assert.Less((mover.lastPosition - expected).magnitude, 1e-4f,
                            "through the border edge to its closest point");
                Assert.Less((across - (expected - start) / 0.01f).magnitude, 1e-2f);

                Vector3 clamped;
                NavNode interior = scope.engine.FindNearestNode(new Vector3(2.3f, 0f, 2.6f)).nearestNode;
                NavNode node = mover.ClampAlongMesh(new Vector3(0.5f, 0f, 0.5f), interior, new Vector3(0.5f, 0f, 0.5f),
                                                    out clamped);
                Assert.IsNull(
                    node,
                    "a zero-length move away from an inner start triangle finds neither its triangle nor a border");
                Assert.AreEqual(new Vector3(0.5f, 0f, 0.5f), clamped, "and stays where it started");
                mover.lastNode = scope.engine.FindNearestNode(new Vector3(0.3f, 0f, 0.3f)).nearestNode;
                node = mover.ClampAlongMesh(new Vector3(0.3f, 0f, 0.3f), mover.lastNode, new Vector3(0.3f, 0f, 0.3f),
                                            out clamped);
                Assert.AreSame(mover.lastNode, node, "a zero-length move stays in its triangle");
                Assert.AreEqual(new Vector3(0.3f, 0f, 0.3f), clamped);

                scope.engine.Scan();
                Assert.IsNull(mover.lastNode, "a scan makes the mover look its triangle up again");
                PlayerProbe.TakeLog();
            }
        }

        [Test]
        public void FollowersBringACharacterControllerToItsTarget([Values(false, true)] bool onMesh)
        {
            // On the grid a wall stands between the character and its target; the mesh has no hole.
            var blocked = new bool[10, 10];
            for (int z = 0; z < 7 && !onMesh; z++)
                blocked[5, z] = true;
            using (var level = new GridLevel(blocked)) using (var scope = new EngineScope(0))
            {
                if (onMesh)
                    FlatMesh(scope.engine);
                else
                {
                    level.AddGraph(scope.engine).allowCornerCutting = false;
                    scope.engine.Scan();
                }
                GameObject goal = Character(level.CellCenter(8, 1));
                System.Type[] parts = onMesh ? new[] { typeof(CharacterController), typeof(PathRequestComponent),
                                                       typeof(NavmeshConstrainedMover), typeof(CountingFollower) }
                                             : new[] { typeof(CharacterController), typeof(PathRequestComponent),
                                                       typeof(CountingFollower) };
                GameObject character = Character(level.CellCenter(1, 1) + new Vector3(0f, 1.1f, 0f), parts);
                var follower = character.GetComponent<CountingFollower>();
                follower.target = goal.transform;
                // Unit cells: switching waypoints two units early would cut the wall's corner.
                character.GetComponent<CharacterController>().radius = 0.25f;
                follower.waypointSwitchDistance = 0.5f;
                follower.lookAheadDistance = 0.5f;
                PathfindingPlayer.RunUntil(() => follower.IsArrived(), "the follower arrives");
                Vector3 d = character.transform.position - goal.transform.position;
                d.y = 0f;
                Assert.Less(d.magnitude, 0.5f, "at its target");
                if (!onMesh)
                {
                    foreach (Vector3 p in follower.CurrentPath().points)
                        Assert.IsFalse(p.x > 0f && p.x < 1f && p.z < 2.5f, "the path goes round the wall");
                }
            }
        }

        [Test]
        public void AFollowerWhoseRequestsNeverCompleteAsksAgainAfterAWhile()
        {
            GameObject goal = Character(new Vector3(5f, 0f, 5f));
            GameObject character = Character(Vector3.zero, typeof(PathRequestComponent), typeof(CountingFollower));
            var follower = character.GetComponent<CountingFollower>();
            follower.target = goal.transform;
            PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
            int first = follower.requests;
            PlayerProbe.RunFrames(
                (int)(PathFollower.kStalledIntervals * follower.repathInterval / PathfindingPlayer.kFrame) * 2 + 10,
                PathfindingPlayer.kFrame);
            Assert.AreEqual(1, first, "one request at once");
            Assert.That(follower.requests, Is.InRange(3, 4),
                        "without an engine nothing answers, and it asks again every few intervals");
            PlayerProbe.TakeLog();
        }

        [Test]
        public void ObstaclesThatMoveUpdateTheGraphsOnlyBeyondTheirTolerance()
        {
            using (var level = new GridLevel(new bool[10, 4])) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                GameObject box = level.Box("Crate", level.CellCenter(2, 1) + new Vector3(0f, 1f, 0f),
                                           new Vector3(0.9f, 2f, 0.9f), GridLevel.kObstacleLayer);
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
                scope.engine.Scan();
                Assert.IsFalse(graph.gridNodes[1 * 10 + 2].walkable);
                var obstacle = box.AddComponent<MovingObstacle>();
                PlayerProbe.RunFrames(2, PathfindingPlayer.kFrame);

                box.transform.position += new Vector3(0.5f, 0f, 0f);
                PlayerProbe.RunFrames(20, PathfindingPlayer.kFrame);
                Assert.IsFalse(scope.engine.HasPendingGraphUpdates);
                Assert.IsFalse(graph.gridNodes[1 * 10 + 2].walkable, "half a unit is within the tolerance of 1");

                box.transform.position = level.CellCenter(6, 1) + new Vector3(0f, 1f, 0f);
                PathfindingPlayer.RunUntil(() => graph.gridNodes[1 * 10 + 2].walkable &&
                                                 !graph.gridNodes[1 * 10 + 6].walkable,
                                           "the old cell opens and the new one closes");
                Assert.IsFalse(obstacle.updatePending);

                VarurIzorov.Object.Destroy(box.GetComponent<BoxCollider>());
                PathfindingPlayer.RunUntil(() => graph.gridNodes[1 * 10 + 6].walkable,
                                           "the region it covered is tested again when it goes");
            }
        }

        [Test]
        public void DoorsTagTheirNodesAndRefuseTagsPastFiveBits()
        {
            using (var level = new GridLevel(new bool[6, 3])) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GameObject doorway = level.Box("Door", level.CellCenter(3, 1), new Vector3(0.5f, 0.5f, 0.5f), 2);
                var door = doorway.AddComponent<TagDoor>();
                door.tagWhenOpen = 5;
                door.tagWhenClosed = 3;
                PathfindingPlayer.RunUntil(() => graph.gridNodes[1 * 6 + 3].tag == 3, "closed at start");
                door.Toggle();
                PathfindingPlayer.RunUntil(() => graph.gridNodes[1 * 6 + 3].tag == 5, "open");
                Assert.AreEqual(0, graph.gridNodes[1 * 6 + 2].tag, "only the nodes under the door");

                door.tagWhenClosed = 32;
                PlayerProbe.TakeLog();
                door.Toggle();
                StringAssert.Contains("32", string.Join("\n", PlayerProbe.TakeLog()));
                Assert.IsTrue(door.isOpen);
                Assert.IsFalse(scope.engine.HasPendingGraphUpdates, "nothing queued");
            }
        }

        [Test]
        public void AOnePointPathIsReachedAtOnceOnlyWithinTheEndReach()
        {
            // The reach is 1 unit, the end reach a fifth of it; heights do not count.
            foreach (var c in new[] { new { offset = 0.15f, reached = true }, new { offset = 0.5f, reached = false } })
            {
                var follower =
                    Character(Vector3.zero, typeof(ReachCountingFollower)).GetComponent<ReachCountingFollower>();
                follower.searchEnabled = false;
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
                follower.path = new[] { new Vector3(c.offset, 3f, 0f) };
                follower.waypointIndex = 0;
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
                Assert.AreEqual(c.reached, follower.reached > 0, "at " + c.offset);
                Assert.AreEqual(c.reached ? 1 : 0, follower.waypointIndex,
                                "past the end once reached, else back on the last point");
            }
        }

        [Test]
        public void AnimatedFollowersArriveAndLeaveOneEffectPerPlace()
        {
            using (var level = new GridLevel(new bool[10, 4])) using (var scope = new EngineScope(0))
            {
                level.AddGraph(scope.engine);
                scope.engine.Scan();
                GameObject effect = Character(new Vector3(0f, -50f, 0f));
                effect.name = "Arrival";
                GameObject goal = Character(level.CellCenter(8, 1));
                GameObject character =
                    Character(level.CellCenter(1, 1) + new Vector3(0f, 1.1f, 0f), typeof(CharacterController),
                              typeof(PathRequestComponent), typeof(Animation), typeof(AnimatedFollower));
                var clips = character.GetComponent<Animation>();
                clips.AddClip(new AnimationClip(), AnimatedFollower.kWalkClip);
                clips.AddClip(new AnimationClip(), AnimatedFollower.kStandClip);
                var follower = character.GetComponent<AnimatedFollower>();
                follower.target = goal.transform;
                follower.arrivalEffect = effect;

                PathfindingPlayer.RunUntil(() => follower.localVelocity.magnitude > follower.restSpeed,
                                           "the follower walks");
                AnimationState walk = clips[AnimatedFollower.kWalkClip], stand = clips[AnimatedFollower.kStandClip];
                Assert.AreEqual(AnimatedFollower.kWalkLayer, walk.layer);
                Assert.AreEqual(WrapMode.Once, stand.wrapMode);
                Assert.AreEqual(0f, stand.speed, "the stand clip holds its last frame");
                Assert.AreEqual(follower.localVelocity.z * follower.walkAnimationScale, walk.speed, 1e-5f,
                                "the walk plays as fast as the object goes forward");
                Assert.Greater(walk.speed, 0f);
                PathfindingPlayer.RunUntil(() => follower.IsArrived(), "the follower arrives");
                Vector3 d = character.transform.position - goal.transform.position;
                d.y = 0f;
                Assert.Less(d.magnitude, 0.5f, "at its target");
                Assert.Less(follower.localVelocity.magnitude, follower.restSpeed, "at rest once there");
                Assert.Greater(walk.weight, 0.5f, "still walking a moment ago");
                PlayerProbe.RunFrames(15, PathfindingPlayer.kFrame);
                Assert.Less(walk.weight, 0.01f, "the walk fades out at rest");
                GameObject left = GameObject.Find("Arrival(Clone)");
                Assert.IsNotNull(left, "an effect where it arrived");
                made.Add(left);
                Assert.AreEqual(character.transform.position, left.transform.position);
                Assert.AreEqual(character.transform.position, follower.lastEffectPosition);

                // A second arrival within a unit of the first leaves none.
                left.name = "First";
                follower.OnPathReady(follower.CurrentPath());
                PathfindingPlayer.RunUntil(() => follower.IsArrived(), "the follower arrives again");
                Assert.IsNull(GameObject.Find("Arrival(Clone)"));

                VarurIzorov.Object.DestroyImmediate(character.GetComponent<CharacterController>());
                PlayerProbe.TakeLog();
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
                StringAssert.Contains("nothing to move with", string.Join("\n", PlayerProbe.TakeLog()));
            }
        }
    }
}
