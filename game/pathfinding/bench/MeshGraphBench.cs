using System;
using System.Collections.Generic;
using Pathfinding;
using VarurIzorov;

namespace Morvask.Bench
{
    // The kit's navigation-mesh build and nearest-node query on a seeded height field of whole unit
    // cells, two triangles each, and the build of the test level's Recast mesh, for the native driver to
    // time beside Detour on the same triangles.
    public static class MeshGraphBench
    {
        static Vector3[] vertices;
        static int[] triangles;
        static float[] queries;
        static TriangleMeshGraph graph;
        static Vector3[] levelVertices;
        static int[] levelTriangles;

        public static void Setup(int cells, int seed, int queryCount)
        {
            var random = new System.Random(seed);
            int side = cells + 1;
            vertices = new Vector3[side * side];
            for (int z = 0; z < side; z++)
            {
                for (int x = 0; x < side; x++)
                    vertices[z * side + x] = new Vector3(x, (float)random.NextDouble() * 2f, z);
            }
            triangles = new int[cells * cells * 6];
            int t = 0;
            for (int z = 0; z < cells; z++)
            {
                for (int x = 0; x < cells; x++)
                {
                    int a = z * side + x, b = a + 1, c = a + side, d = c + 1;
                    triangles[t++] = a;
                    triangles[t++] = c;
                    triangles[t++] = d;
                    triangles[t++] = a;
                    triangles[t++] = d;
                    triangles[t++] = b;
                }
            }
            queries = new float[3 * queryCount];
            for (int i = 0; i < queries.Length; i += 3)
            {
                queries[i] = (float)random.NextDouble() * cells;
                queries[i + 1] = (float)random.NextDouble() * 3f - 0.5f;
                queries[i + 2] = (float)random.NextDouble() * cells;
            }
            Build();
        }

        // The test level's navigation mesh, as Recast built it, from its OBJ file. The file's reader
        // gives each corner a vertex of its own: welded once, both sides get Recast's shared corners.
        public static void SetupLevel(string objPath)
        {
            Vector3[] read;
            if (!ObjMeshImporter.ImportArrays(objPath, out read, out levelTriangles))
                throw new ArgumentException("The level's mesh does not load from " + objPath);
            Int3[] welded;
            new TriangleMeshGraph { matrix = Matrix4x4.identity }.BuildFromMesh(read, levelTriangles, out levelVertices,
                                                                                out welded);
        }

        static float[] Flat(Vector3[] points)
        {
            var flat = new float[3 * points.Length];
            for (int i = 0; i < points.Length; i++)
            {
                flat[3 * i] = points[i].x;
                flat[3 * i + 1] = points[i].y;
                flat[3 * i + 2] = points[i].z;
            }
            return flat;
        }

        public static float[] Vertices() { return Flat(vertices); }

        public static int[] Triangles() { return triangles; }

        public static float[] LevelVertices() { return Flat(levelVertices); }

        public static int[] LevelTriangles() { return levelTriangles; }

        public static float[] Queries() { return queries; }

        static TriangleMeshGraph Made(Vector3[] meshVertices, int[] meshTriangles)
        {
            // Placed where it lies; the placement's rotation would need the engine's internal calls.
            var made = new TriangleMeshGraph { matrix = Matrix4x4.identity };
            Vector3[] world;
            Int3[] welded;
            made.BuildFromMesh(meshVertices, (int[])meshTriangles.Clone(), out world, out welded);
            made.vertices = welded;
            // Numbered as the engine numbers scanned nodes, for the search loop's records.
            for (int i = 0; i < made.nodes.Length; i++)
                made.nodes[i].globalIndex = i;
            return made;
        }

        static long Links(TriangleMeshGraph built)
        {
            long links = 0;
            foreach (NavNode node in built.nodes)
                links += node.connections.Length;
            return links;
        }

        // Builds the graph anew; the number of links, which the native edge map must match.
        public static long Build()
        {
            graph = Made(vertices, triangles);
            return Links(graph);
        }

        public static long BuildLevel() { return Links(Made(levelVertices, levelTriangles)); }

        static Vector3 Query(int q) { return new Vector3(queries[3 * q], queries[3 * q + 1], queries[3 * q + 2]); }

        static NearestNodeResult NearestOf(int q)
        {
            return TriangleMeshGraph.FindNearestTriangle(graph.nodes, graph.vertices, Query(q),
                                                         NodeConstraint.AcceptAll, true);
        }

        // The first `count` queries through the kit's accurate nearest-triangle search; a checksum of
        // the nodes found.
        public static long Nearest(int count)
        {
            long sum = 0;
            for (int q = 0; q < count; q++)
                sum += NearestOf(q).nearestNode.position.x;
            return sum;
        }

        // How far from each of the first `count` queries the point found lies, for checking against Detour.
        public static float[] NearestDistances(int count)
        {
            var found = new float[count];
            for (int q = 0; q < count; q++)
                found[q] = (NearestOf(q).nearestPoint - Query(q)).magnitude;
            return found;
        }

        static Vector3[][] corridorLeft;
        static Vector3[][] corridorRight;

        // Corridors as the native side found them: per corridor its point count, then the left and
        // right points (three floats each), the first and last being the corridor's ends.
        public static void SetCorridors(float[] left, float[] right, int[] counts)
        {
            corridorLeft = new Vector3[counts.Length][];
            corridorRight = new Vector3[counts.Length][];
            int at = 0;
            for (int c = 0; c < counts.Length; c++)
            {
                corridorLeft[c] = new Vector3[counts[c]];
                corridorRight[c] = new Vector3[counts[c]];
                for (int i = 0; i < counts[c]; i++, at += 3)
                {
                    corridorLeft[c][i] = new Vector3(left[at], left[at + 1], left[at + 2]);
                    corridorRight[c][i] = new Vector3(right[at], right[at + 1], right[at + 2]);
                }
            }
        }

        // Every corridor through the kit's funnel; the summed horizontal length of the lines in
        // thousandths.
        public static long Funnel()
        {
            var left = new List<Vector3>();
            var right = new List<Vector3>();
            var output = new List<Vector3>();
            double length = 0;
            for (int c = 0; c < corridorLeft.Length; c++)
            {
                left.Clear();
                right.Clear();
                output.Clear();
                left.AddRange(corridorLeft[c]);
                right.AddRange(corridorRight[c]);
                if (!FunnelPostProcessor.RunFunnel(left, right, output))
                {
                    output.Add(corridorLeft[c][0]);
                    output.Add(corridorLeft[c][corridorLeft[c].Length - 1]);
                }
                for (int i = 1; i < output.Count; i++)
                    length += PathMath.HorizontalDistance(output[i - 1], output[i]);
            }
            return (long)(length * 1000);
        }

        static int[] pathStarts;
        static int[] pathEnds;
        static SearchRunData runData;
        static ushort nextId;

        public static void SetPairs(int[] starts, int[] ends)
        {
            pathStarts = starts;
            pathEnds = ends;
            runData = new SearchRunData { openHeap = new NodeRunHeap(SearchRunData.kOpenHeapCapacity) };
        }

        // Every pair of triangles through the kit's search with the Euclidean estimate; the number of
        // paths that reached their target.
        public static long Paths()
        {
            long reached = 0;
            for (int p = 0; p < pathStarts.Length; p++)
            {
                if (++nextId == 0)
                {
                    nextId = 1;
                    runData.ClearPathIds();
                }
                var path = new Path { heuristicKind = 2, pathNumber = nextId, searchContext = runData };
                path.startNode = graph.nodes[pathStarts[p]];
                path.targetNode = graph.nodes[pathEnds[p]];
                path.targetFixed = path.targetNode.position;
                runData.path = path;
                path.BeginSearch();
                while (!path.IsFinished())
                    path.SearchUntil(long.MaxValue);
                if (!path.failed && path.nodes[path.nodes.Length - 1] == path.targetNode)
                    reached++;
            }
            return reached;
        }
    }
}
