using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using VarurIzorov;

namespace Pathfinding
{
    // The statements of an OBJ file, sized by a counting pass and filled by a reading pass. Face corners
    // keep their vertex, texture-coordinate and normal numbers, 1-based, 0 when absent.
    public struct ObjMeshData
    {
        public int[] triangles;
        public Vector3[] vertices;
        public Vector2[] uv;
        public Vector3[] normals;
        public Vector3[] faceData;
        public string fileName;
    }

    // Reads Wavefront OBJ text: vertices, texture coordinates, normals and faces, fans of triangles over
    // each face's corners. Statements split at any run of blanks, numbers are read in the invariant
    // culture, negative indices count back from the last statement of their kind, and a statement that
    // names something absent or holds no number is refused with an error, never a wrong mesh.
    public static class ObjMeshImporter
    {
        static readonly char[] kBlanks = { ' ', '\t' };

        static IEnumerable<string[]> Statements(string path)
        {
            foreach (string line in File.ReadAllText(path).Split('\n'))
            {
                string[] parts = line.Trim().Split(kBlanks, StringSplitOptions.RemoveEmptyEntries);
                if (parts.Length > 0)
                    yield return parts;
            }
        }

        // The mesh of a file as its vertex and triangle arrays, one vertex per face corner; false, with
        // an error, when the file is missing or cannot be read.
        public static bool ImportArrays(string path, out Vector3[] vertices, out int[] triangles)
        {
            vertices = null;
            triangles = null;
            ObjMeshData data;
            if (!Read(path, out data))
                return false;
            vertices = new Vector3[data.faceData.Length];
            for (int i = 0; i < vertices.Length; i++)
                vertices[i] = data.vertices[(int)data.faceData[i].x - 1];
            triangles = data.triangles;
            return true;
        }

        // A new mesh of the file with one vertex per face corner, each with its corner's texture
        // coordinate and normal ((0, 0) and (0, 0, 0) where the corner names none); null, with an
        // error, when the file is missing or cannot be read.
        public static Mesh ImportFile(string path)
        {
            ObjMeshData data;
            if (!Read(path, out data))
                return null;
            int corners = data.faceData.Length;
            var vertices = new Vector3[corners];
            var uv = new Vector2[corners];
            var normals = new Vector3[corners];
            for (int i = 0; i < corners; i++)
            {
                Vector3 corner = data.faceData[i];
                vertices[i] = data.vertices[(int)corner.x - 1];
                if ((int)corner.y >= 1)
                    uv[i] = data.uv[(int)corner.y - 1];
                if ((int)corner.z >= 1)
                    normals[i] = data.normals[(int)corner.z - 1];
            }
            var mesh = new Mesh();
            mesh.vertices = vertices;
            mesh.uv = uv;
            mesh.normals = normals;
            mesh.triangles = data.triangles;
            mesh.RecalculateBounds();
            return mesh;
        }

        static bool Read(string path, out ObjMeshData data)
        {
            data = default(ObjMeshData);
            if (!File.Exists(path))
            {
                Debug.LogError("There is no OBJ file " + path);
                return false;
            }
            data = CountElements(path);
            return ReadElements(ref data);
        }

        public static ObjMeshData CountElements(string path)
        {
            int vertices = 0, uv = 0, normals = 0, corners = 0, triangles = 0;
            foreach (string[] parts in Statements(path))
            {
                switch (parts[0])
                {
                case "v": vertices++; break;
                case "vt": uv++; break;
                case "vn": normals++; break;
                case "f":
                    corners += parts.Length - 1;
                    triangles += 3 * Math.Max(parts.Length - 3, 0);
                    break;
                }
            }
            return new ObjMeshData { fileName = path,
                                     vertices = new Vector3[vertices],
                                     uv = new Vector2[uv],
                                     normals = new Vector3[normals],
                                     faceData = new Vector3[corners],
                                     triangles = new int[triangles] };
        }

        // False, with an error naming the file and line, when a statement cannot be read.
        public static bool ReadElements(ref ObjMeshData data)
        {
            int vertex = 0, uv = 0, normal = 0, corner = 0, triangle = 0, line = 0;
            try
            {
                foreach (string[] parts in Statements(data.fileName))
                {
                    line++;
                    switch (parts[0])
                    {
                    case "v":
                        data.vertices[vertex++] = new Vector3(Number(parts, 1), Number(parts, 2), Number(parts, 3));
                        break;
                    case "vt": data.uv[uv++] = new Vector2(Number(parts, 1), Number(parts, 2)); break;
                    case "vn":
                        data.normals[normal++] = new Vector3(Number(parts, 1), Number(parts, 2), Number(parts, 3));
                        break;
                    case "f":
                        int first = corner;
                        for (int j = 1; j < parts.Length; j++)
                            data.faceData[corner++] = Corner(parts[j], vertex, uv, normal, data);
                        for (int m = 1; m + 2 < parts.Length; m++)
                        {
                            data.triangles[triangle++] = first;
                            data.triangles[triangle++] = first + m;
                            data.triangles[triangle++] = first + m + 1;
                        }
                        break;
                    }
                }
                return true;
            }
            catch (Exception e) when (e is FormatException || e is OverflowException)
            {
                Debug.LogError("Cannot read statement " + line + " of the OBJ file " + data.fileName + ": " +
                               e.Message);
                return false;
            }
        }

        static float Number(string[] parts, int index)
        {
            if (index >= parts.Length)
                throw new FormatException("\"" + parts[0] + "\" needs more numbers");
            return float.Parse(parts[index], NumberStyles.Float, CultureInfo.InvariantCulture);
        }

        static Vector3 Corner(string text, int vertices, int uv, int normals, ObjMeshData data)
        {
            string[] pieces = text.Split(new[] { '/' }, 3);
            int v = Index(pieces[0], vertices, data.vertices.Length, "vertex");
            int t = pieces.Length >= 2 && pieces[1].Length > 0
                        ? Index(pieces[1], uv, data.uv.Length, "texture coordinate")
                        : 0;
            int n = pieces.Length == 3 && pieces[2].Length > 0
                        ? Index(pieces[2], normals, data.normals.Length, "normal")
                        : 0;
            return new Vector3(v, t, n);
        }

        // A 1-based index; a negative one counts back from the statements read so far.
        static int Index(string text, int readSoFar, int total, string kind)
        {
            int index = int.Parse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
            if (index < 0)
                index = readSoFar + index + 1;
            if (index < 1 || index > total)
                throw new FormatException("there is no " + kind + " " + text);
            return index;
        }
    }
}
