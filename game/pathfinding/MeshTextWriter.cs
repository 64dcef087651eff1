using System.Globalization;
using System.IO;
using System.Text;
using VarurIzorov;

namespace Pathfinding.Util
{
    // Writes meshes, or vertex and triangle arrays, as Wavefront OBJ text, numbers in the invariant
    // culture so that the reader reads them back on any device.
    public static class MeshTextWriter
    {
        // The mesh's name as a group, its vertices, normals and texture coordinates, then one block of
        // faces per sub-mesh, all indexing the shared vertex list.
        public static string MeshToObjText(Mesh mesh)
        {
            var text = new StringBuilder();
            text.Append("g ").Append(mesh.name).Append('\n');
            foreach (Vector3 v in mesh.vertices)
                text.Append("v ")
                    .Append(Number(v.x))
                    .Append(' ')
                    .Append(Number(v.y))
                    .Append(' ')
                    .Append(Number(v.z))
                    .Append('\n');
            text.Append('\n');
            foreach (Vector3 n in mesh.normals)
                text.Append("vn ")
                    .Append(Number(n.x))
                    .Append(' ')
                    .Append(Number(n.y))
                    .Append(' ')
                    .Append(Number(n.z))
                    .Append('\n');
            text.Append('\n');
            foreach (Vector2 t in mesh.uv)
                text.Append("vt ").Append(Number(t.x)).Append(' ').Append(Number(t.y)).Append('\n');
            // A corner names its vertex's texture coordinate and normal too where the mesh has one per
            // vertex, so that the file reads back with them.
            int count = mesh.vertexCount;
            string corner = "{0}" + (mesh.uv.Length == count ? "/{0}" : (mesh.normals.Length == count ? "/" : "")) +
                            (mesh.normals.Length == count ? "/{0}" : "");
            string face =
                "f " + corner + " " + corner.Replace("{0}", "{1}") + " " + corner.Replace("{0}", "{2}") + "\n";
            for (int s = 0; s < mesh.subMeshCount; s++)
            {
                text.Append('\n');
                int[] triangles = mesh.GetTriangles(s);
                for (int i = 0; i + 2 < triangles.Length; i += 3)
                    text.AppendFormat(CultureInfo.InvariantCulture, face, triangles[i] + 1, triangles[i + 1] + 1,
                                      triangles[i + 2] + 1);
            }
            return text.ToString();
        }

        public static void WriteMeshObjFile(Mesh mesh, string path)
        {
            using (var writer = new StreamWriter(path, false, Encoding.Default)) writer.Write(MeshToObjText(mesh));
        }

        static string Number(float value) { return value.ToString("R", CultureInfo.InvariantCulture); }

        public static string ArraysToObjText(Vector3[] vertices, int[] triangles)
        {
            var text = new StringBuilder();
            foreach (Vector3 v in vertices)
                text.AppendFormat(CultureInfo.InvariantCulture, "v {0} {1} {2}\n",
                                  v.x.ToString("R", CultureInfo.InvariantCulture),
                                  v.y.ToString("R", CultureInfo.InvariantCulture),
                                  v.z.ToString("R", CultureInfo.InvariantCulture));
            for (int i = 0; i + 2 < triangles.Length; i += 3)
                text.AppendFormat(CultureInfo.InvariantCulture, "f {0} {1} {2}\n", triangles[i] + 1,
                                  triangles[i + 1] + 1, triangles[i + 2] + 1);
            return text.ToString();
        }

        public static void WriteArraysObjFile(Vector3[] vertices, int[] triangles, string path)
        {
            using (var writer = new StreamWriter(path, false, Encoding.Default))
                writer.Write(ArraysToObjText(vertices, triangles));
        }
    }
}
