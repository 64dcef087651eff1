using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    // The obstacle placer, the click target and the light-aligned object on a small level.
    [TestFixture]
    public class SceneHelperTests
    {
        readonly List<GameObject> made = new List<GameObject>();

        [TearDown]
        public void RemoveObjects()
        {
            foreach (GameObject gameObject in made)
                VarurIzorov.Object.DestroyImmediate(gameObject);
            made.Clear();
        }

        GameObject Make(string name, Vector3 position, params System.Type[] components)
        {
            var gameObject = new GameObject(name, components);
            gameObject.transform.position = position;
            made.Add(gameObject);
            return gameObject;
        }

        static Ray Down(Vector3 over) { return new Ray(over + new Vector3(0f, 10f, 0f), Vector3.down); }

        [Test]
        public void PlacedObstaclesCloseTheirCellsAtOnceOnlyWhenFlushed()
        {
            using (var level = new GridLevel(new bool[6, 3])) using (var scope = new EngineScope(0))
            {
                GridCellGraph graph = level.AddGraph(scope.engine);
                scope.engine.Scan();
                GameObject prefab = Make("Crate", new Vector3(0f, -50f, 0f), typeof(BoxCollider));
                prefab.GetComponent<BoxCollider>().size = new Vector3(0.9f, 2f, 0.9f);
                prefab.layer = GridLevel.kObstacleLayer;
                var placer = Make("Placer", Vector3.zero, typeof(ObstaclePlacer)).GetComponent<ObstaclePlacer>();
                placer.prefab = prefab;
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);

                placer.flushImmediately = true;
                GameObject first = placer.PlaceAt(Down(level.CellCenter(1, 1)));
                Assert.IsNotNull(first);
                made.Add(first);
                Assert.Less((first.transform.position - level.CellCenter(1, 1)).magnitude, 1e-4f,
                            "on the floor where the ray hit");
                Assert.AreEqual(Quaternion.identity, first.transform.rotation);
                Assert.IsFalse(graph.gridNodes[1 * 6 + 1].walkable, "flushed: closed at once");

                placer.flushImmediately = false;
                GameObject second = placer.PlaceAt(Down(level.CellCenter(4, 1)));
                made.Add(second);
                Assert.IsTrue(graph.gridNodes[1 * 6 + 4].walkable, "queued only");
                Assert.IsTrue(scope.engine.HasPendingGraphUpdates);
                PathfindingPlayer.RunUntil(() => !graph.gridNodes[1 * 6 + 4].walkable,
                                           "the queued update closes the cell");

                Assert.IsNull(placer.PlaceAt(new Ray(new Vector3(0f, 10f, 0f), Vector3.up)),
                              "a ray that hits nothing places nothing");
            }
        }

        [Test]
        public void ClickTargetsFollowThePointOnTheirMask()
        {
            using (var level = new GridLevel(new bool[6, 6]))
            {
                GameObject eye = Make("Eye", new Vector3(0f, 10f, 0f), typeof(Camera));
                eye.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
                GameObject marker = Make("Marker", new Vector3(5f, 5f, 5f));
                var click = Make("Clicker", Vector3.zero, typeof(ClickTarget)).GetComponent<ClickTarget>();
                PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
                click.viewCamera = eye.GetComponent<Camera>();
                click.target = marker.transform;
                click.hitMask = 1 << GridLevel.kObstacleLayer;
                Rect view = click.viewCamera.pixelRect;
                var centre = new Vector3(view.x + view.width / 2f, view.y + view.height / 2f, 0f);
                Assert.IsFalse(click.MoveTarget(centre), "the floor is not on the mask");
                Assert.AreEqual(new Vector3(5f, 5f, 5f), marker.transform.position);

                click.hitMask = -1;
                Assert.IsTrue(click.MoveTarget(centre));
                Assert.Less(marker.transform.position.magnitude, 1e-3f,
                            "the screen's centre looks straight down at the origin");
            }
        }

        [Test]
        public void LightAlignedObjectsTurnWithDirectionalLightsAndAwayFromOthers()
        {
            GameObject lamp = Make("Lamp", new Vector3(0f, 0f, -5f), typeof(Light));
            var light = lamp.GetComponent<Light>();
            var aligned = Make("Aligned", new Vector3(0f, 0f, 0f), typeof(LightAligned)).GetComponent<LightAligned>();
            aligned.light = light;

            light.type = LightType.Point;
            PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
            Assert.Less((aligned.transform.forward - Vector3.forward).magnitude, 1e-4f,
                        "faces away from the lamp behind it");

            light.type = LightType.Directional;
            lamp.transform.rotation = Quaternion.Euler(30f, 40f, 0f);
            PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
            Assert.Less(Quaternion.Angle(lamp.transform.rotation, aligned.transform.rotation), 0.01f,
                        "as the light points");
        }
    }
}
