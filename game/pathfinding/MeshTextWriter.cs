using System.Globalization;
using System.IO;
using System.Text;
using VarurIzorov;

namespace Pathfinding.Util
{
    // Writes vertex and triangle arrays as Wavefront OBJ text, numbers in the invariant culture so that
    // the reader reads them back on any device.
    public static class MeshTextWriter
    {
        public static string ArraysToObjText(Vector3[] vertices, int[] triangles)
        {
            var text = new StringBuilder();
            foreach (Vector3 v in vertices)
                text.AppendFormat(CultureInfo.InvariantCulture, "v {0} {1} {2}\n", v.x.ToString("R", CultureInfo.InvariantCulture),
                                  v.y.ToString("R", CultureInfo.InvariantCulture), v.z.ToString("R", CultureInfo.InvariantCulture));
            for (int i = 0; i + 2 < triangles.Length; i += 3)
                text.AppendFormat(CultureInfo.InvariantCulture, "f {0} {1} {2}\n", triangles[i] + 1, triangles[i + 1] + 1, triangles[i + 2] + 1);
            return text.ToString();
        }

        public static void WriteArraysObjFile(Vector3[] vertices, int[] triangles, string path)
        {
            using (var writer = new StreamWriter(path, false, Encoding.Default))
                writer.Write(ArraysToObjText(vertices, triangles));
        }
    }
}
