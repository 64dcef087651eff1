using System;
using Pathfinding;
using VarurIzorov;

namespace Morvask.Bench
{
    // The kit's navigation-mesh build and nearest-node query on a seeded height field of whole unit
    // cells, two triangles each, for the native driver to time beside Detour on the same triangles.
    public static class MeshGraphBench
    {
        static Vector3[] vertices;
        static int[] triangles;
        static float[] queries;
        static TriangleMeshGraph graph;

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

        public static float[] Vertices()
        {
            var flat = new float[3 * vertices.Length];
            for (int i = 0; i < vertices.Length; i++)
            {
                flat[3 * i] = vertices[i].x;
                flat[3 * i + 1] = vertices[i].y;
                flat[3 * i + 2] = vertices[i].z;
            }
            return flat;
        }

        public static int[] Triangles() { return triangles; }

        public static float[] Queries() { return queries; }

        // Builds the graph anew; the number of links, which the native edge map must match.
        public static long Build()
        {
            // Placed where it lies; the placement's rotation would need the engine's internal calls.
            graph = new TriangleMeshGraph { matrix = Matrix4x4.identity };
            Vector3[] world;
            Int3[] welded;
            graph.BuildFromMesh(vertices, (int[])triangles.Clone(), out world, out welded);
            graph.vertices = welded;
            long links = 0;
            foreach (NavNode node in graph.nodes)
                links += node.connections.Length;
            return links;
        }

        static NavNode NearestNode(int q)
        {
            var p = new Vector3(queries[3 * q], queries[3 * q + 1], queries[3 * q + 2]);
            return TriangleMeshGraph.FindNearestTriangle(graph.nodes, graph.vertices, p, NodeConstraint.AcceptAll, true).nearestNode;
        }

        // The first `count` queries through the kit's accurate nearest-triangle search; a checksum of
        // the nodes found.
        public static long Nearest(int count)
        {
            long sum = 0;
            for (int q = 0; q < count; q++)
                sum += NearestNode(q).position.x;
            return sum;
        }

        // The triangle index each of the first `count` queries finds, for checking against Detour.
        public static int[] NearestIndices(int count)
        {
            var found = new int[count];
            for (int q = 0; q < count; q++)
                found[q] = Array.IndexOf(graph.nodes, NearestNode(q));
            return found;
        }
    }
}
