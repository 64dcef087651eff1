using System.Collections.Generic;
using VarurIzorov;

// Concatenates the vertex attributes and indices of several meshes, each placed by its own
// matrix, into one new mesh: one triangle list, or one triangle strip bridged by degenerate
// triangles while every part has a strip.
public class MeshCombiner
{
    const string CombinedName = "Combined Mesh";
    // Indices are 16 bits wide: a mesh holds at most this many vertices.
    public const int MaxVertices = 65535;

    public struct MeshPart
    {
        public Mesh mesh;
        public int subMeshIndex;
        public Matrix4x4 transform;
    }

    // The parts in order, cut into runs whose vertices fit one mesh each.
    public static List<MeshPart[]> SplitByVertexLimit(MeshPart[] parts)
    {
        var runs = new List<MeshPart[]>();
        var run = new List<MeshPart>();
        int vertices = 0;
        foreach (MeshPart part in parts)
        {
            int n = part.mesh == null ? 0 : part.mesh.vertexCount;
            if (run.Count > 0 && vertices + n > MaxVertices)
            {
                runs.Add(run.ToArray());
                run.Clear();
                vertices = 0;
            }
            run.Add(part);
            vertices += n;
        }
        if (run.Count > 0)
            runs.Add(run.ToArray());
        return runs;
    }

    public static Mesh Combine(MeshPart[] parts, bool generateStrips)
    {
        int vertexCount = 0, triangleCount = 0, stripCount = 0;
        foreach (MeshPart part in parts)
            if (part.mesh != null)
                vertexCount += part.mesh.vertexCount;
        if (vertexCount > MaxVertices)
        {
            GameLog.LogError(
                string.Format("Combining {0} vertices into one mesh, which holds at most {1}: nothing combined",
                              vertexCount, MaxVertices));
            return null;
        }
        if (generateStrips)
        {
            foreach (MeshPart part in parts)
            {
                if (part.mesh == null)
                    continue;
                int n = part.mesh.GetTriangleStrip(part.subMeshIndex).Length;
                if (n == 0)
                {
                    generateStrips = false;
                    break;
                }
                if (stripCount != 0)
                    stripCount += (stripCount & 1) == 1 ? 3 : 2;
                stripCount += n;
            }
        }
        if (!generateStrips)
            foreach (MeshPart part in parts)
                if (part.mesh != null)
                    triangleCount += part.mesh.GetTriangles(part.subMeshIndex).Length;
        var positions = new Vector3[vertexCount];
        var normals = new Vector3[vertexCount];
        var tangents = new Vector4[vertexCount];
        var uv = new Vector2[vertexCount];
        var uv2 = new Vector2[vertexCount];
        var colours = new Color[vertexCount];
        var triangles = new int[generateStrips ? 0 : triangleCount];
        var strip = new int[generateStrips ? stripCount : 0];
        int offset = 0;
        foreach (MeshPart part in parts)
        {
            if (part.mesh == null)
                continue;
            Mesh mesh = part.mesh;
            CopyPoints(mesh.vertexCount, mesh.vertices, positions, offset, part.transform);
            CopyNormals(mesh.vertexCount, mesh.normals, normals, offset, part.transform);
            CopyTangents(mesh.vertexCount, mesh.tangents, tangents, offset, part.transform);
            CopyTexCoords(mesh.vertexCount, mesh.uv, uv, offset);
            CopyTexCoords(mesh.vertexCount, mesh.uv2, uv2, offset);
            CopyColors(mesh.vertexCount, mesh.colors, colours, offset);
            offset += mesh.vertexCount;
        }
        int vertexOffset = 0, triangleOffset = 0, stripOffset = 0;
        foreach (MeshPart part in parts)
        {
            if (part.mesh == null)
                continue;
            if (generateStrips)
            {
                int[] input = part.mesh.GetTriangleStrip(part.subMeshIndex);
                if (stripOffset != 0)
                {
                    strip[stripOffset] = strip[stripOffset - 1];
                    strip[stripOffset + 1] = input[0] + vertexOffset;
                    if ((stripOffset & 1) == 1)
                    {
                        strip[stripOffset + 2] = input[0] + vertexOffset;
                        stripOffset += 3;
                    }
                    else
                    {
                        stripOffset += 2;
                    }
                }
                for (int i = 0; i < input.Length; i++)
                    strip[stripOffset + i] = input[i] + vertexOffset;
                stripOffset += input.Length;
            }
            else
            {
                int[] input = part.mesh.GetTriangles(part.subMeshIndex);
                for (int i = 0; i < input.Length; i++)
                    triangles[triangleOffset + i] = input[i] + vertexOffset;
                triangleOffset += input.Length;
            }
            vertexOffset += part.mesh.vertexCount;
        }
        var combined = new Mesh();
        combined.name = CombinedName;
        combined.vertices = positions;
        combined.normals = normals;
        combined.colors = colours;
        combined.uv = uv;
        combined.uv2 = uv2;
        combined.tangents = tangents;
        if (generateStrips)
            combined.SetTriangleStrip(strip, 0);
        else
            combined.triangles = triangles;
        return combined;
    }

    // Each copy fills the part's range of the destination; a missing source leaves it zero.
    public static void CopyPoints(int vertexCount, Vector3[] source, Vector3[] destination, int offset,
                                  Matrix4x4 transform)
    {
        for (int i = 0; i < source.Length && i < vertexCount; i++)
            destination[offset + i] = transform.MultiplyPoint(source[i]);
    }

    public static void CopyNormals(int vertexCount, Vector3[] source, Vector3[] destination, int offset,
                                   Matrix4x4 transform)
    {
        Matrix4x4 normalMatrix = transform.inverse.transpose;
        for (int i = 0; i < source.Length && i < vertexCount; i++)
            destination[offset + i] = normalMatrix.MultiplyVector(source[i]).normalized;
    }

    public static void CopyTangents(int vertexCount, Vector4[] source, Vector4[] destination, int offset,
                                    Matrix4x4 transform)
    {
        Matrix4x4 normalMatrix = transform.inverse.transpose;
        for (int i = 0; i < source.Length && i < vertexCount; i++)
        {
            Vector4 t = source[i];
            Vector3 d = normalMatrix.MultiplyVector(new Vector3(t.x, t.y, t.z)).normalized;
            destination[offset + i] = new Vector4(d.x, d.y, d.z, t.w);
        }
    }

    public static void CopyTexCoords(int vertexCount, Vector2[] source, Vector2[] destination, int offset)
    {
        for (int i = 0; i < source.Length && i < vertexCount; i++)
            destination[offset + i] = source[i];
    }

    public static void CopyColors(int vertexCount, Color[] source, Color[] destination, int offset)
    {
        for (int i = 0; i < source.Length && i < vertexCount; i++)
            destination[offset + i] = source[i];
    }
}
