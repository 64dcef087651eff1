using System;
using System.Diagnostics;

namespace VarurIzorov.Bench
{
    // Meshes and immediate drawing as scripts use them, each against the reference a script writer
    // would weigh it with: the vertex channel set and read back against Buffer.BlockCopy of the same
    // bytes into a new array, and 10,000 quads sent vertex by vertex through GL against one mesh of
    // the same quads drawn at once. Draws go into a render texture and end with a one-pixel read
    // back, so each frame's time includes the device's work.
    public static class RenderingBench
    {
        const int kVertices = 65000;
        const int kQuads = 10000;
        const int kTarget = 256;
        const string kShader =
            "Shader \"Bench/Flat\" { SubShader { Pass { Cull Off ZTest Always Color (1, 1, 1, 1) } } }";

        static Vector3[] s_Vertices;
        static byte[] s_Bytes;
        static byte[] s_Stored;
        static Mesh s_Channels;
        static Vector3[] s_QuadCorners;
        static Mesh s_Quads;
        static Material s_Material;
        static RenderTexture s_Target;
        static Texture2D s_Sync;

        public static void Setup()
        {
            var random = new System.Random(3);
            s_Vertices = new Vector3[kVertices];
            for (int i = 0; i < kVertices; ++i)
                s_Vertices[i] =
                    new Vector3((float)random.NextDouble(), (float)random.NextDouble(), (float)random.NextDouble());
            var coordinates = new float[kVertices * 3];
            for (int i = 0; i < kVertices; ++i)
            {
                coordinates[i * 3] = s_Vertices[i].x;
                coordinates[i * 3 + 1] = s_Vertices[i].y;
                coordinates[i * 3 + 2] = s_Vertices[i].z;
            }
            s_Bytes = new byte[kVertices * 12];
            Buffer.BlockCopy(coordinates, 0, s_Bytes, 0, s_Bytes.Length);
            s_Stored = new byte[s_Bytes.Length];
            s_Channels = new Mesh();
            s_Channels.vertices = s_Vertices;

            // A 100 x 100 grid of small quads over the unit square.
            s_QuadCorners = new Vector3[kQuads * 4];
            var triangles = new int[kQuads * 6];
            for (int q = 0; q < kQuads; ++q)
            {
                float x = (q % 100) / 100.0f, y = (q / 100) / 100.0f, s = 0.008f;
                s_QuadCorners[q * 4] = new Vector3(x, y, 0);
                s_QuadCorners[q * 4 + 1] = new Vector3(x + s, y, 0);
                s_QuadCorners[q * 4 + 2] = new Vector3(x + s, y + s, 0);
                s_QuadCorners[q * 4 + 3] = new Vector3(x, y + s, 0);
                int[] corners = { 0, 1, 2, 0, 2, 3 };
                for (int c = 0; c < 6; ++c)
                    triangles[q * 6 + c] = q * 4 + corners[c];
            }
            s_Quads = new Mesh();
            s_Quads.vertices = s_QuadCorners;
            s_Quads.triangles = triangles;
            s_Material = new Material(kShader);
            s_Target = new RenderTexture(kTarget, kTarget, 16);
            s_Sync = new Texture2D(1, 1, TextureFormat.ARGB32, false);
        }

        // Nanoseconds for passes of the vertex channel set and read back.
        public static long MeshVertices(int passes)
        {
            var watch = Stopwatch.StartNew();
            for (int n = 0; n < passes; ++n)
            {
                s_Channels.vertices = s_Vertices;
                Vector3[] read = s_Channels.vertices;
                if (read.Length != kVertices)
                    throw new InvalidOperationException("the mesh lost vertices");
            }
            return watch.Elapsed.Ticks * 100;
        }

        // Nanoseconds for passes of the same bytes copied in, and out into a new array.
        public static long BlockCopy(int passes)
        {
            var watch = Stopwatch.StartNew();
            for (int n = 0; n < passes; ++n)
            {
                Buffer.BlockCopy(s_Bytes, 0, s_Stored, 0, s_Bytes.Length);
                var read = new byte[s_Stored.Length];
                Buffer.BlockCopy(s_Stored, 0, read, 0, read.Length);
            }
            return watch.Elapsed.Ticks * 100;
        }

        // Nanoseconds for frames of the quads: 1 through GL, 2 as one mesh draw, 0 only the frame's
        // clear, pass and read back, which both sides pay.
        public static long Quads(int frames, int way)
        {
            RenderTexture.active = s_Target;
            GL.Viewport(new Rect(0, 0, kTarget, kTarget));
            GL.PushMatrix();
            GL.LoadOrtho();
            var watch = Stopwatch.StartNew();
            for (int f = 0; f < frames; ++f)
            {
                GL.Clear(true, true, Color.black);
                s_Material.SetPass(0);
                if (way == 1)
                {
                    Vector3[] corners = s_QuadCorners;
                    GL.Begin(GL.QUADS);
                    for (int i = 0; i < corners.Length; ++i)
                        GL.Vertex3(corners[i].x, corners[i].y, corners[i].z);
                    GL.End();
                }
                else if (way == 2)
                    Graphics.DrawMeshNow(s_Quads, Matrix4x4.identity);
                s_Sync.ReadPixels(new Rect(kTarget / 2, kTarget / 2, 1, 1), 0, 0, false);
            }
            long elapsed = watch.Elapsed.Ticks * 100;
            GL.PopMatrix();
            if (way != 0 && s_Sync.GetPixel(0, 0).r < 0.5f)
                throw new InvalidOperationException("the quads were not drawn");
            RenderTexture.active = null;
            return elapsed;
        }
    }
}
