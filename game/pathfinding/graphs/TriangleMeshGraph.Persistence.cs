using System.IO;
using VarurIzorov;

namespace Pathfinding
{
    // What a navigation mesh stores beside the generic node data: each node's three corners and the
    // welded vertices. Loading checks every corner against the vertices it names.
    public partial class TriangleMeshGraph
    {
        const string kNotATriangleError = "A navigation mesh node is not a triangle node; its corners are not stored";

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

        // The block must hold exactly the nodes' corners and the vertex count it gives, and every
        // corner must name one of those vertices; otherwise the load fails.
        public static void LoadExtraDataOfMesh(ITriangleMeshGraph graph, NavNode[] nodes, byte[] data)
        {
            nodes = nodes ?? new NavNode[0];
            long cornerBytes = 12L * nodes.Length;
            if (data.Length < cornerBytes + 4)
                throw new InvalidDataException("The navigation mesh data of " + data.Length + " bytes cannot hold " + nodes.Length + " triangles");
            using (var reader = new BinaryReader(new MemoryStream(data)))
            {
                var corners = new int[3 * nodes.Length];
                for (int i = 0; i < corners.Length; i++)
                    corners[i] = reader.ReadInt32();
                int count = reader.ReadInt32();
                if (count < 0 || data.Length - cornerBytes - 4 != 12L * count)
                    throw new InvalidDataException("The navigation mesh data does not hold the " + count + " vertices it gives");
                var vertices = new Int3[count];
                for (int i = 0; i < count; i++)
                    vertices[i] = new Int3(reader.ReadInt32(), reader.ReadInt32(), reader.ReadInt32());
                foreach (int corner in corners)
                {
                    if (corner < 0 || corner >= count)
                        throw new InvalidDataException("A navigation mesh triangle names vertex " + corner + " of " + count);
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
        }
    }
}
