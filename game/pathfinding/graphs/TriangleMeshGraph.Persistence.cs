using System.IO;
using VarurIzorov;

namespace Pathfinding
{
    // What a navigation mesh stores beside the generic node data: each node's three corners and the
    // welded vertices. Loading checks every corner against the vertices it names. And the mesh's
    // gizmos.
    public partial class TriangleMeshGraph : ISerializedGraphNodes
    {
        const string kNotATriangleError = "A navigation mesh node is not a triangle node; its corners are not stored";
        const string kOffsetKey = "offset";
        const string kScaleKey = "scale";

        // The placement, then the source mesh's vertices and triangles, each count checked against the
        // bytes left and each index against the vertices.
        public void LoadSettings(GraphSerializer s)
        {
            offset = (Vector3)s.ReadValue(kOffsetKey, typeof(Vector3), null);
            rotation = (Vector3)s.ReadValue(GridCellGraph.kRotationKey, typeof(Vector3), null);
            scale = (float)s.ReadValue(kScaleKey, typeof(float), null);
            ComputePlacementMatrix();
            int vertexCount = s.ReadCount(12, "mesh vertices");
            int indexCount = s.ReadCount(4, "mesh indices");
            if ((long)vertexCount * 12 + (long)indexCount * 4 > s.reader.BaseStream.Length)
                throw new InvalidDataException("The navigation mesh's " + vertexCount + " vertices and " + indexCount +
                                               " indices do not fit the file");
            var meshVertices = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; i++)
                meshVertices[i] = new Vector3(s.reader.ReadSingle(), s.reader.ReadSingle(), s.reader.ReadSingle());
            var meshTriangles = new int[indexCount];
            for (int i = 0; i < indexCount; i++)
            {
                meshTriangles[i] = s.reader.ReadInt32();
                if (meshTriangles[i] < 0 || meshTriangles[i] >= vertexCount)
                    throw new InvalidDataException("A navigation mesh triangle names vertex " + meshTriangles[i] +
                                                   " of " + vertexCount);
            }
            if (indexCount % 3 != 0)
                throw new InvalidDataException("The navigation mesh's " + indexCount +
                                               " indices are not whole triangles");
            inputVertices = meshVertices;
            inputTriangles = meshTriangles;
        }

        public void LoadNodes(NavNode[] loaded, GraphSerializer s) { ReadNodeBlock(s.reader, this, loaded); }

        public override byte[] SaveExtraData() { return SaveExtraDataOfMesh(this, nodes); }

        public override void LoadExtraData(byte[] data) { LoadExtraDataOfMesh(this, nodes, data); }

        public static byte[] SaveExtraDataOfMesh(ITriangleMeshGraph graph, NavNode[] nodes)
        {
            var stream = new MemoryStream();
            using (var writer = new BinaryWriter(stream))
            {
                foreach (NavNode node in nodes ?? new NavNode[0])
                {
                    var triangle = node as TriangleNode;
                    if (triangle == null)
                    {
                        Debug.LogError(kNotATriangleError);
                        return null;
                    }
                    writer.Write(triangle.cornerA);
                    writer.Write(triangle.cornerB);
                    writer.Write(triangle.cornerC);
                }
                Int3[] vertices = graph.vertices ?? new Int3[0];
                writer.Write(vertices.Length);
                foreach (Int3 v in vertices)
                {
                    writer.Write(v.x);
                    writer.Write(v.y);
                    writer.Write(v.z);
                }
            }
            return stream.ToArray();
        }

        // The block must hold exactly the nodes' corners and the vertices it gives.
        public static void LoadExtraDataOfMesh(ITriangleMeshGraph graph, NavNode[] nodes, byte[] data)
        {
            using (var reader = new BinaryReader(new MemoryStream(data)))
            {
                ReadNodeBlock(reader, graph, nodes ?? new NavNode[0]);
                if (reader.BaseStream.Position != data.Length)
                    throw new InvalidDataException("The navigation mesh data runs on past its vertices");
            }
        }

        // Each node's corners, then the vertex count and the vertices; the counts are checked against
        // the bytes left and every corner must name one of the vertices.
        static void ReadNodeBlock(BinaryReader reader, ITriangleMeshGraph graph, NavNode[] nodes)
        {
            long left = reader.BaseStream.Length - reader.BaseStream.Position;
            if (12L * nodes.Length + 4 > left)
                throw new InvalidDataException("The navigation mesh data of " + left + " bytes cannot hold " +
                                               nodes.Length + " triangles");
            var corners = new int[3 * nodes.Length];
            for (int i = 0; i < corners.Length; i++)
                corners[i] = reader.ReadInt32();
            int count = reader.ReadInt32();
            if (count < 0 || 12L * count > reader.BaseStream.Length - reader.BaseStream.Position)
                throw new InvalidDataException("The navigation mesh data does not hold the " + count +
                                               " vertices it gives");
            var vertices = new Int3[count];
            for (int i = 0; i < count; i++)
                vertices[i] = new Int3(reader.ReadInt32(), reader.ReadInt32(), reader.ReadInt32());
            foreach (int corner in corners)
            {
                if (corner < 0 || corner >= count)
                    throw new InvalidDataException("A navigation mesh triangle names vertex " + corner + " of " +
                                                   count);
            }
            for (int i = 0; i < nodes.Length; i++)
            {
                var triangle = nodes[i] as TriangleNode;
                if (triangle == null)
                {
                    Debug.LogError(kNotATriangleError);
                    return;
                }
                triangle.cornerA = corners[3 * i];
                triangle.cornerB = corners[3 * i + 1];
                triangle.cornerC = corners[3 * i + 2];
            }
            graph.vertices = vertices;
        }

        // Each walkable triangle's connections (or its search-tree parent), then its edges; the edges of
        // unwalkable ones in red. The drawing changes nothing: a graph without nodes, or whose
        // placement was edited, is rescanned or moved by the scan and the graph updates, which wait
        // for the searches, not by a drawing pass beside them.
        public override void DrawGizmos(bool drawNodes)
        {
            if (!drawNodes || nodes == null || vertices == null)
                return;
            PathfindingEngine host = PathfindingEngine.instance;
            SearchRunData runData = host != null ? host.lastSearchRunData : null;
            bool searchTree = host != null && host.drawSearchTree && runData != null;
            foreach (NavNode node in nodes)
            {
                var triangle = node as TriangleNode;
                if (triangle == null)
                    continue;
                Gizmos.color = GizmoColorOf(triangle, runData);
                if (triangle.walkable)
                {
                    NavNode parent = searchTree ? SearchParentOf(triangle, runData) : null;
                    if (parent != null)
                        Gizmos.DrawLine(triangle.worldPosition, parent.worldPosition);
                    else if (triangle.connections != null)
                        foreach (NavNode other in triangle.connections)
                            if (other != null)
                                Gizmos.DrawLine(triangle.worldPosition, other.worldPosition);
                    Gizmos.color = DebugColorSettings.MeshEdgeColor;
                }
                else
                    Gizmos.color = Color.red;
                if (!HasCorners(triangle))
                    continue;
                var a = (Vector3)vertices[triangle.cornerA];
                var b = (Vector3)vertices[triangle.cornerB];
                var c = (Vector3)vertices[triangle.cornerC];
                Gizmos.DrawLine(a, b);
                Gizmos.DrawLine(b, c);
                Gizmos.DrawLine(c, a);
            }
        }

        bool HasCorners(TriangleNode node)
        {
            return node.cornerA >= 0 && node.cornerA < vertices.Length && node.cornerB >= 0 &&
                   node.cornerB < vertices.Length && node.cornerC >= 0 && node.cornerC < vertices.Length;
        }
    }
}
