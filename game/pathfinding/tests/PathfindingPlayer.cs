using System;
using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    // One player for the assembly, on an empty level, stepped at 50 frames a second.
    [SetUpFixture]
    public class PathfindingPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application =
                System.IO.Path.Combine(System.IO.Path.GetDirectoryName(typeof(PathfindingPlayer).Assembly.Location),
                                       "../../game/pathfinding/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        const double kPatienceSeconds = 60;

        // Runs frames until the condition holds, giving search threads a moment between frames, since
        // frames run faster than real time; fails after a minute of real time.
        public static void RunUntil(Func<bool> done, string what)
        {
            var watch = System.Diagnostics.Stopwatch.StartNew();
            while (!done() && watch.Elapsed.TotalSeconds < kPatienceSeconds)
            {
                PlayerProbe.RunFrames(1, kFrame);
                System.Threading.Thread.Sleep(0);
            }
            Assert.IsTrue(done(), what + " within " + kPatienceSeconds + " s");
        }
    }

    // A pathfinding engine for one test, set before it wakes; destroyed with the frame that ends it.
    public sealed class EngineScope : IDisposable
    {
        public readonly PathfindingEngine engine;
        readonly GameObject host;

        public EngineScope(int searchThreads)
            : this(searchThreads, e =>
                                  {})
        {
        }

        public EngineScope(int searchThreads, Action<PathfindingEngine> configure)
        {
            Action setUp = () =>
            {
                PathfindingEngine.instance.searchThreadSetting = searchThreads;
                PathfindingEngine.instance.autoScan = false;
                PathfindingEngine.instance.logMode = PathfindingEngine.kLogErrorsOnly;
                configure(PathfindingEngine.instance);
            };
            PathfindingEngine.engineAwaking += setUp;
            try
            {
                host = new GameObject("Pathfinding", typeof(PathfindingEngine));
            }
            finally
            {
                PathfindingEngine.engineAwaking -= setUp;
            }
            engine = host.GetComponent<PathfindingEngine>();
        }

        public void Dispose()
        {
            VarurIzorov.Object.Destroy(host);
            PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
        }
    }

    // A floor with one box per blocked cell, laid out so that cell (x, z) of a grid graph of the same
    // size, centred at the origin with unit cells, lies over cell (x, z) of the layout. Obstacles stand
    // on their own layer, which the ground search ignores.
    public sealed class GridLevel : IDisposable
    {
        public const int kObstacleLayer = 8;
        public readonly bool[,] blocked;
        public readonly int width;
        public readonly int depth;
        readonly List<GameObject> made = new List<GameObject>();

        public GridLevel(bool[,] blocked)
        {
            this.blocked = blocked;
            width = blocked.GetLength(0);
            depth = blocked.GetLength(1);
            Box("Floor", new Vector3(0f, -0.5f, 0f), new Vector3(width + 2, 1f, depth + 2), 0);
            for (int x = 0; x < width; x++)
            {
                for (int z = 0; z < depth; z++)
                {
                    if (blocked[x, z])
                        Box("Obstacle", CellCenter(x, z) + new Vector3(0f, 1f, 0f), new Vector3(0.9f, 2f, 0.9f),
                            kObstacleLayer);
                }
            }
        }

        public static bool[,] Random(int width, int depth, double blockedShare, int seed)
        {
            var random = new System.Random(seed);
            var cells = new bool[width, depth];
            for (int x = 0; x < width; x++)
            {
                for (int z = 0; z < depth; z++)
                    cells[x, z] = random.NextDouble() < blockedShare;
            }
            return cells;
        }

        public GameObject Box(string name, Vector3 centre, Vector3 size, int layer)
        {
            var gameObject = new GameObject(name, typeof(BoxCollider));
            gameObject.transform.position = centre;
            gameObject.GetComponent<BoxCollider>().size = size;
            gameObject.layer = layer;
            made.Add(gameObject);
            return gameObject;
        }

        public Vector3 CellCenter(int x, int z)
        {
            return new Vector3(-width / 2f + x + 0.5f, 0f, -depth / 2f + z + 0.5f);
        }

        public GridCellGraph AddGraph(PathfindingEngine engine)
        {
            var graph = (GridCellGraph)engine.graphData.AddGraph(typeof(GridCellGraph));
            graph.requestedSize = new Vector2(width, depth);
            graph.cellSize = 1f;
            graph.probe.probeDiameter = 0.9f;
            graph.probe.obstacleLayers = 1 << kObstacleLayer;
            graph.probe.groundLayers = ~(1 << kObstacleLayer);
            return graph;
        }

        public void Dispose()
        {
            foreach (GameObject gameObject in made)
                VarurIzorov.Object.Destroy(gameObject);
            PlayerProbe.RunFrames(1, PathfindingPlayer.kFrame);
        }
    }
}
