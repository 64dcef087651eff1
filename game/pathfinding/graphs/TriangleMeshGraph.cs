using System.Collections.Generic;
using Newtonsoft.Json;
using VarurIzorov;

namespace Pathfinding
{
    // A navigation mesh: one node per triangle of a source mesh placed in the world by the graph's
    // offset, rotation and uniform scale. Vertices that land on the same thousandth are welded, and
    // triangles that share an edge are connected both ways.
    //
    // The source mesh is held as its vertex and triangle arrays (mesh space), which is what the build
    // reads of an engine mesh; `ScanFromMeshFile` fills them from an OBJ file.
    public partial class TriangleMeshGraph : NavGraph, ITriangleMeshGraph, IAreaUpdatable, IPortalGraph
    {
        public Vector3[] inputVertices;
        public int[] inputTriangles;
        Int3[] weldedVertices;
        // The build's output; the welded vertices travel with the nodes, the rest is rebuilt by a scan.
        [JsonIgnore]
        public Vector3[] worldVertices;
        [JsonIgnore]
        public int[] triangles;
        public Vector3 offset;
        public Vector3 rotation;
        public float scale = 1f;
        public bool exactNearestSearch = true;

        [JsonIgnore]
        public Int3[] vertices
        {
            get {
                return weldedVertices;
            }
            set {
                weldedVertices = value;
            }
        }

        public override void Scan()
        {
            if (inputVertices == null || inputTriangles == null)
                return;
            ComputePlacementMatrix();
            // The build re-indexes the list in place, so it works on a copy, as an engine mesh hands out.
            triangles = (int[])inputTriangles.Clone();
            BuildFromMesh(inputVertices, triangles, out worldVertices, out weldedVertices);
        }

        public void ComputePlacementMatrix()
        {
            matrix = Matrix4x4.TRS(offset, Quaternion.Euler(rotation), new Vector3(scale, scale, scale));
        }

        public override NavNode[] MakeNodes(int count)
        {
            var made = new NavNode[count];
            for (int i = 0; i < count; i++)
                made[i] = new TriangleNode();
            return made;
        }

        public bool ScanFromMeshFile(string path)
        {
            Vector3[] meshVertices;
            int[] meshTriangles;
            if (!ObjMeshImporter.ImportArrays(path, out meshVertices, out meshTriangles))
            {
                Debug.LogError("The navigation mesh cannot be built from " + path + ": the mesh did not load");
                return false;
            }
            inputVertices = meshVertices;
            inputTriangles = meshTriangles;
            Scan();
            return true;
        }

        // The triangle list must hold whole triangles of valid indices into `meshVertices`.
        public void BuildFromMesh(Vector3[] meshVertices, int[] triangles, out Vector3[] worldVertices,
                                  out Int3[] vertices)
        {
            if (meshVertices.Length == 0 || triangles.Length == 0)
            {
                worldVertices = meshVertices;
                vertices = new Int3[0];
                nodes = MakeNodes(0);
                return;
            }
            var raw = new Int3[meshVertices.Length];
            for (int i = 0; i < raw.Length; i++)
                raw[i] = (Int3)matrix.MultiplyPoint(meshVertices[i]);

            // Welded vertex k is the first raw vertex at its position, in order of first appearance.
            var welded = new Dictionary<Int3, int>(raw.Length);
            var firstRaw = new int[raw.Length];
            int count = 0;
            for (int i = 0; i < raw.Length; i++)
            {
                if (!welded.ContainsKey(raw[i]))
                {
                    firstRaw[count] = i;
                    welded[raw[i]] = count++;
                }
            }
            for (int e = 0; e < triangles.Length; e++)
                triangles[e] = welded[raw[triangles[e]]];
            vertices = new Int3[count];
            worldVertices = new Vector3[count];
            for (int k = 0; k < count; k++)
            {
                vertices[k] = raw[firstRaw[k]];
                worldVertices[k] = (Vector3)vertices[k];
            }

            int triangleCount = triangles.Length / 3;
            nodes = MakeNodes(triangleCount);
            for (int i = 0; i < triangleCount; i++)
            {
                var node = (TriangleNode)nodes[i];
                node.walkable = true;
                node.cornerA = triangles[3 * i];
                node.cornerB = triangles[3 * i + 1];
                node.cornerC = triangles[3 * i + 2];
                node.position = (vertices[node.cornerA] + vertices[node.cornerB] + vertices[node.cornerC]) / 3f;
                if (!PolygonMath.TurnsClockwise(vertices[node.cornerA], vertices[node.cornerB], vertices[node.cornerC]))
                {
                    int swap = node.cornerA;
                    node.cornerA = node.cornerC;
                    node.cornerC = swap;
                }
                if (PolygonMath.AreColinear(vertices[node.cornerA], vertices[node.cornerB], vertices[node.cornerC]))
                    DrawTriangle(vertices, node.cornerA, node.cornerB, node.cornerC);
            }
            ConnectSharedEdges(triangles, vertices, triangleCount);
        }

        // Triangles sharing two corner indices are connected, in ascending order of the other triangle;
        // three or more shared (a duplicate) are reported instead. Only triangles that share a vertex are
        // compared, found through a vertex-to-triangles index, so the result is that of comparing all pairs.
        void ConnectSharedEdges(int[] t, Int3[] vertices, int triangleCount)
        {
            // The triangles of each vertex, in ascending order, as one array cut by `first`.
            var first = new int[vertices.Length + 1];
            for (int e = 0; e < 3 * triangleCount; e++)
                first[t[e] + 1]++;
            for (int v = 0; v < vertices.Length; v++)
                first[v + 1] += first[v];
            var fill = (int[])first.Clone();
            var trianglesOfVertex = new int[3 * triangleCount];
            for (int e = 0; e < 3 * triangleCount; e++)
                trianglesOfVertex[fill[t[e]]++] = e / 3;
            var connected = new List<NavNode>();
            var costs = new List<int>();
            var candidates = new int[16];
            int duplicates = 0;
            for (int i = 0; i < triangleCount; i++)
            {
                NavNode node = nodes[i];
                connected.Clear();
                costs.Clear();
                int count = 0;
                for (int k = 0; k < 3; k++)
                {
                    int v = t[3 * i + k];
                    for (int at = first[v]; at < first[v + 1]; at++)
                    {
                        if (count == candidates.Length)
                            System.Array.Resize(ref candidates, 2 * count);
                        // Insertion keeps the few candidates sorted.
                        int j = trianglesOfVertex[at], slot = count++;
                        while (slot > 0 && candidates[slot - 1] > j)
                        {
                            candidates[slot] = candidates[slot - 1];
                            slot--;
                        }
                        candidates[slot] = j;
                    }
                }
                int previous = -1;
                for (int c = 0; c < count; c++)
                {
                    int j = candidates[c];
                    if (j == previous || j == i)
                        continue;
                    previous = j;
                    int shared = 0;
                    for (int a = 0; a < 3; a++)
                    {
                        for (int b = 0; b < 3; b++)
                        {
                            if (t[3 * j + a] == t[3 * i + b])
                                shared++;
                        }
                    }
                    if (shared >= 3)
                    {
                        duplicates++;
                        DrawTriangle(vertices, t[3 * j], t[3 * j + 1], t[3 * j + 2]);
                    }
                    else if (shared == 2)
                    {
                        NavNode other = nodes[j];
                        connected.Add(other);
                        costs.Add(Mathf.RoundToInt((float)(node.position - other.position).RoundedLength));
                    }
                }
                node.connections = connected.ToArray();
                node.connectionCosts = costs.ToArray();
            }
            if (duplicates > 0)
                Debug.LogError("The navigation mesh holds " + duplicates +
                               " duplicate triangles, which are not connected to each other");
        }

        static void DrawTriangle(Int3[] vertices, int a, int b, int c)
        {
            Debug.DrawLine((Vector3)vertices[a], (Vector3)vertices[b], Color.red);
            Debug.DrawLine((Vector3)vertices[b], (Vector3)vertices[c], Color.red);
            Debug.DrawLine((Vector3)vertices[c], (Vector3)vertices[a], Color.red);
        }

        // Moves the built vertices from the placement they were built with to a new one.
        public override void TransformNodes(Matrix4x4 oldMatrix, Matrix4x4 newMatrix)
        {
            if (weldedVertices == null || weldedVertices.Length == 0 || worldVertices == null ||
                worldVertices.Length != weldedVertices.Length || nodes == null)
                return;
            Matrix4x4 toLocal = oldMatrix.inverse;
            for (int i = 0; i < weldedVertices.Length; i++)
                weldedVertices[i] = (Int3)newMatrix.MultiplyPoint3x4(toLocal.MultiplyPoint3x4(worldVertices[i]));
            foreach (NavNode node in nodes)
            {
                var triangle = (TriangleNode)node;
                triangle.position = (weldedVertices[triangle.cornerA] + weldedVertices[triangle.cornerB] +
                                     weldedVertices[triangle.cornerC]) /
                                    3f;
            }
            foreach (NavNode node in nodes)
            {
                if (node.connections == null)
                    continue;
                for (int k = 0; k < node.connections.Length; k++)
                    node.connectionCosts[k] = (node.position - node.connections[k].position).RoundedLength;
            }
        }
    }
}
