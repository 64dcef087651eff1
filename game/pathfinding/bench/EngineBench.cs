using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.IO.Compression;
using System.Text;
using Newtonsoft.Json;
using Pathfinding;
using Pathfinding.Serialization;
using VarurIzorov;

namespace Morvask.Bench
{
    // The kit's engine in the running player on a 256 x 256 level of box colliders, a quarter of the
    // cells blocked: the grid scan against the same ground ray and capsule check per cell in a plain
    // loop, saving and loading the scanned grid with its nodes against the same entries written and
    // read with ZipArchive and Newtonsoft directly, and requested paths searched on 1, 2 and 4 threads.
    public static class EngineBench
    {
        const int kObstacleLayer = 8;
        const float kProbeDiameter = 0.9f;

        static int size;
        static readonly List<GameObject> made = new List<GameObject>();
        static GameObject engineHost;
        static PathfindingEngine engine;
        static byte[] archive;
        static byte[] plainArchive;
        static long lastCount;
        static Vector3[] pairs;
        static int searched;
        static int searchFailures;
        static long searchedCost;

        static Vector3 CellCenter(int x, int z)
        {
            return new Vector3(-size / 2f + x + 0.5f, 0f, -size / 2f + z + 0.5f);
        }

        static void Box(Vector3 centre, Vector3 extent, int layer)
        {
            var box = new GameObject("Box", typeof(BoxCollider));
            box.transform.position = centre;
            box.GetComponent<BoxCollider>().size = extent;
            box.layer = layer;
            made.Add(box);
        }

        public static void Lay(int gridSize, double blockedShare, int seed)
        {
            size = gridSize;
            var random = new System.Random(seed);
            Box(new Vector3(0f, -0.5f, 0f), new Vector3(size + 2, 1f, size + 2), 0);
            for (int z = 0; z < size; z++)
            {
                for (int x = 0; x < size; x++)
                {
                    if (random.NextDouble() < blockedShare)
                        Box(CellCenter(x, z) + new Vector3(0f, 1f, 0f), new Vector3(0.9f, 2f, 0.9f), kObstacleLayer);
                }
            }
        }

        // The engine goes with the end of the frame; a scene holds one engine at a time.
        public static void StopEngine()
        {
            if (engineHost != null)
                VarurIzorov.Object.Destroy(engineHost);
            engineHost = null;
            engine = null;
        }

        // A new engine with `threads` search threads (0: searches on a coroutine) and the level's grid
        // graph, not yet scanned.
        public static void StartEngine(int threads)
        {
            Action setUp = () =>
            {
                PathfindingEngine.instance.searchThreadSetting = threads;
                PathfindingEngine.instance.autoScan = false;
                PathfindingEngine.instance.logMode = PathfindingEngine.kLogOff;
            };
            PathfindingEngine.engineAwaking += setUp;
            try
            {
                engineHost = new GameObject("Pathfinding", typeof(PathfindingEngine));
            }
            finally
            {
                PathfindingEngine.engineAwaking -= setUp;
            }
            engine = engineHost.GetComponent<PathfindingEngine>();
            var graph = (GridCellGraph)engine.graphData.AddGraph(typeof(GridCellGraph));
            graph.requestedSize = new Vector2(size, size);
            graph.cellSize = 1f;
            graph.probe.probeDiameter = kProbeDiameter;
            graph.probe.obstacleLayers = 1 << kObstacleLayer;
            graph.probe.groundLayers = ~(1 << kObstacleLayer);
        }

        static long Nanoseconds(Stopwatch watch) { return (long)(watch.Elapsed.TotalMilliseconds * 1e6); }

        public static long Scan()
        {
            Stopwatch watch = Stopwatch.StartNew();
            engine.Scan();
            return Nanoseconds(watch);
        }

        // What the scan asks of the physics per cell, in a plain loop: the ground ray from above, then
        // the capsule over the point it hit. LastCount gives the free cells, which must equal the scan's.
        public static long PlainScan()
        {
            var probe = new CollisionProbe { probeDiameter = kProbeDiameter, obstacleLayers = 1 << kObstacleLayer };
            int ground = ~(1 << kObstacleLayer);
            Vector3 up = Vector3.up, down = Vector3.down;
            float radius = kProbeDiameter * 0.5f, height = probe.probeHeight, cast = probe.groundCastHeight;
            int free = 0;
            Stopwatch watch = Stopwatch.StartNew();
            for (int z = 0; z < size; z++)
            {
                for (int x = 0; x < size; x++)
                {
                    RaycastHit hit;
                    Vector3 cell = CellCenter(x, z);
                    if (!Physics.Raycast(cell + up * cast, down, out hit, cast + 0.005f, ground))
                        continue;
                    Vector3 p = hit.point;
                    if (!Physics.CheckCapsule(p, p + up * height, radius, probe.obstacleLayers))
                        free++;
                }
            }
            lastCount = free;
            return Nanoseconds(watch);
        }

        // What the last call counted: free cells, archive bytes or nodes loaded.
        public static long LastCount() { return lastCount; }

        public static int WalkableCells()
        {
            int count = 0;
            foreach (NavNode node in engine.graphData.graphs[0].nodes)
                if (node.walkable)
                    count++;
            return count;
        }

        // The scanned grid with its nodes as the kit stores it; LastCount gives the archive's length.
        public static long Save(int passes)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int p = 0; p < passes; p++)
                archive = engine.graphData.SaveGraphsToBytes(GraphArchiveOptions.WithNodes);
            lastCount = archive.LongLength;
            return Nanoseconds(watch);
        }

        // Loads the stored archive back into the engine; LastCount gives the nodes loaded.
        public static long Load(int passes)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int p = 0; p < passes; p++)
                engine.graphData.LoadGraphsFromBytes(archive);
            long elapsed = Nanoseconds(watch);
            lastCount = engine.graphData.graphs.Length == 1 ? engine.graphData.graphs[0].nodes.Length : -1;
            return elapsed;
        }

        // The stored archive into the engine, without a scan; LastCount gives the nodes loaded.
        public static void LoadStored()
        {
            engine.graphData.LoadGraphsFromBytes(archive);
            lastCount = engine.graphData.graphs[0].nodes.Length;
        }

        // `count` start and goal cell centres, drawn with a fixed seed among the walkable cells of one
        // region, so that every request finds a path.
        public static void ChoosePairs(int count, int seed)
        {
            NavNode[] nodes = engine.graphData.graphs[0].nodes;
            var random = new System.Random(seed);
            var chosen = new List<Vector3>();
            while (chosen.Count < count * 2)
            {
                NavNode start = nodes[random.Next(nodes.Length)], goal = nodes[random.Next(nodes.Length)];
                if (start != goal && start.walkable && goal.walkable && start.area == goal.area &&
                    start.area != PathfindingEngine.kSmallArea)
                {
                    chosen.Add(start.worldPosition);
                    chosen.Add(goal.worldPosition);
                }
            }
            pairs = chosen.ToArray();
        }

        // Submits a request per pair and waits in real time until the search loops have searched them
        // all; their delivery needs the frames that follow.
        public static long SearchPairs()
        {
            // A search loop's records hold the search's costs only until the loop's next search starts.
            PathCompletedHandler count = p =>
            {
                if (p.failed)
                    System.Threading.Interlocked.Increment(ref searchFailures);
                else
                    System.Threading.Interlocked.Add(ref searchedCost,
                                                     p.searchContext.Record(p.nodes[p.nodes.Length - 1]).g);
                System.Threading.Interlocked.Increment(ref searched);
            };
            PathfindingEngine.afterPathSearch += count;
            searched = 0;
            searchFailures = 0;
            searchedCost = 0;
            int total = pairs.Length / 2;
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < total; i++)
            {
                var path = new Pathfinding.Path();
                path.Restart(pairs[2 * i], pairs[2 * i + 1], null);
                PathfindingEngine.SubmitPath(path);
            }
            var spin = new System.Threading.SpinWait();
            while (System.Threading.Volatile.Read(ref searched) < total && watch.Elapsed.TotalSeconds < 600)
                spin.SpinOnce();
            long elapsed = Nanoseconds(watch);
            PathfindingEngine.afterPathSearch -= count;
            if (searched < total)
                throw new TimeoutException("only " + searched + " of " + total + " paths were searched");
            return elapsed;
        }

        // The summed cost of the last searched paths, which must not depend on the thread count, or
        // -1 when one failed.
        public static long SearchedCost() { return searchFailures == 0 ? searchedCost : -1; }

        static JsonSerializerSettings PlainJson()
        {
            return new JsonSerializerSettings {
                Converters = new List<JsonConverter> { new VectorJsonMapper(), new BoundsJsonMapper(),
                                                       new LayerMaskJsonMapper(), new MatrixJsonMapper(),
                                                       new IdentifierJsonMapper(), new EngineObjectJsonMapper() },
            };
        }

        sealed class PlainManifest
        {
            public string version;
            public int graphs;
            public string[] classes;
            public int[] nodes;
        }

        static void Entry(ZipArchive zip, string name, byte[] bytes)
        {
            using (Stream stream = zip.CreateEntry(name).Open()) stream.Write(bytes, 0, bytes.Length);
        }

        static byte[] Read(ZipArchive zip, string name)
        {
            ZipArchiveEntry entry = zip.GetEntry(name);
            var bytes = new byte[entry.Length];
            using (Stream stream = entry.Open())
            {
                int read = 0, n;
                while (read < bytes.Length && (n = stream.Read(bytes, read, bytes.Length - read)) > 0)
                    read += n;
            }
            return bytes;
        }

        // What a user would write instead: the graph's settings and a manifest through Newtonsoft, the
        // nodes' positions, penalties and flags, their links and the grid's own data as binary entries
        // of one zip.
        public static long PlainSave(int passes)
        {
            JsonSerializerSettings json = PlainJson();
            var utf8 = new UTF8Encoding(false);
            Stopwatch watch = Stopwatch.StartNew();
            for (int p = 0; p < passes; p++)
            {
                var grid = (GridCellGraph)engine.graphData.graphs[0];
                NavNode[] nodes = grid.nodes;
                var output = new MemoryStream();
                using (var zip = new ZipArchive(output, ZipArchiveMode.Create, true, Encoding.UTF8))
                {
                    Entry(zip, "graph0.json", utf8.GetBytes(JsonConvert.SerializeObject(grid, json)));
                    var data = new MemoryStream(20 * nodes.Length);
                    using (var writer = new BinaryWriter(data))
                    {
                        foreach (NavNode node in nodes)
                        {
                            writer.Write(node.position.x);
                            writer.Write(node.position.y);
                            writer.Write(node.position.z);
                        }
                        foreach (NavNode node in nodes)
                            writer.Write(node.penalty);
                        foreach (NavNode node in nodes)
                            writer.Write(node.flags);
                    }
                    Entry(zip, "graph0_nodedata.bin", data.ToArray());
                    var links = new MemoryStream(2 * nodes.Length);
                    using (var writer = new BinaryWriter(links))
                    {
                        foreach (NavNode node in nodes)
                        {
                            int count = node.connections != null ? node.connections.Length : 0;
                            writer.Write((ushort)count);
                            for (int k = 0; k < count; k++)
                            {
                                writer.Write(node.connections[k].globalIndex);
                                writer.Write(node.connectionCosts[k]);
                            }
                        }
                    }
                    Entry(zip, "graph0_nodelink.bin", links.ToArray());
                    byte[] extra = grid.SaveExtraData();
                    if (extra != null)
                        Entry(zip, "graph0_graphext.bin", extra);
                    var manifest = new PlainManifest { version = PathfindingEngine.KitVersion.ToString(), graphs = 1,
                                                       classes = new[] { grid.GetType().FullName },
                                                       nodes = new[] { nodes.Length } };
                    Entry(zip, "meta.json", utf8.GetBytes(JsonConvert.SerializeObject(manifest, json)));
                }
                plainArchive = output.ToArray();
            }
            lastCount = plainArchive.LongLength;
            return Nanoseconds(watch);
        }

        // And reading it back: the manifest, a new grid from its settings, its nodes and links from the
        // binary entries, laid into the grid's cells.
        public static long PlainLoad(int passes)
        {
            JsonSerializerSettings json = PlainJson();
            var utf8 = new UTF8Encoding(false);
            long loaded = -1;
            Stopwatch watch = Stopwatch.StartNew();
            for (int p = 0; p < passes; p++)
            {
                using (var zip = new ZipArchive(new MemoryStream(plainArchive, false), ZipArchiveMode.Read, false,
                                                Encoding.UTF8))
                {
                    var manifest =
                        JsonConvert.DeserializeObject<PlainManifest>(utf8.GetString(Read(zip, "meta.json")), json);
                    var grid =
                        JsonConvert.DeserializeObject<GridCellGraph>(utf8.GetString(Read(zip, "graph0.json")), json);
                    int count = manifest.nodes[0];
                    grid.MakeNodes(count);
                    using (var reader = new BinaryReader(new MemoryStream(Read(zip, "graph0_nodedata.bin"), false)))
                    {
                        foreach (NavNode node in grid.nodes)
                            node.position = new Int3(reader.ReadInt32(), reader.ReadInt32(), reader.ReadInt32());
                        foreach (NavNode node in grid.nodes)
                            node.penalty = reader.ReadUInt32();
                        foreach (NavNode node in grid.nodes)
                            node.flags = reader.ReadUInt32();
                    }
                    using (var reader = new BinaryReader(new MemoryStream(Read(zip, "graph0_nodelink.bin"), false)))
                    {
                        foreach (NavNode node in grid.nodes)
                        {
                            int links = reader.ReadUInt16();
                            if (links == 0)
                                continue;
                            node.connections = new NavNode[links];
                            node.connectionCosts = new int[links];
                            for (int k = 0; k < links; k++)
                            {
                                // The only graph's nodes are numbered from 0.
                                node.connections[k] = grid.nodes[reader.ReadInt32()];
                                node.connectionCosts[k] = reader.ReadInt32();
                            }
                        }
                    }
                    grid.OnLoaded();
                    loaded = grid.nodes.Length;
                }
            }
            lastCount = loaded;
            return Nanoseconds(watch);
        }
    }
}
