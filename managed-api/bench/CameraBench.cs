using System;
using Numerics = System.Numerics;

namespace VarurIzorov.Bench
{
    // A camera's world-to-screen conversion through its internal call, against the same arithmetic
    // in managed code over System.Numerics: the camera's world-to-clip matrix, the perspective divide,
    // the viewport and the distance along the view.
    public static class CameraBench
    {
        const int kCount = 1024;

        static readonly string[] s_Names = { "Camera.WorldToScreenPoint" };
        static readonly Vector3[] s_Points = new Vector3[kCount];
        static readonly Vector3[] s_Out = new Vector3[kCount];
        static readonly Numerics.Vector3[] s_NumericsPoints = new Numerics.Vector3[kCount];
        static readonly Numerics.Vector3[] s_NumericsOut = new Numerics.Vector3[kCount];
        static Camera s_Camera;
        static Numerics.Matrix4x4 s_WorldToClip;
        static Numerics.Vector3 s_Position, s_Forward;
        static Rect s_Viewport;

        static CameraBench()
        {
            var random = new System.Random(3);
            for (int i = 0; i < kCount; ++i)
            {
                s_Points[i] = new Vector3((float)random.NextDouble() * 40F - 20F, (float)random.NextDouble() * 10F,
                                          (float)random.NextDouble() * 60F);
                s_NumericsPoints[i] = new Numerics.Vector3(s_Points[i].x, s_Points[i].y, s_Points[i].z);
            }
        }

        public static string[] OperationNames() { return s_Names; }

        public static void Use(Camera camera)
        {
            s_Camera = camera;
            Matrix4x4 m = camera.projectionMatrix * camera.worldToCameraMatrix;
            // System.Numerics multiplies row vectors: the transpose of the engine's column form.
            s_WorldToClip = new Numerics.Matrix4x4(m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12,
                                                   m.m22, m.m32, m.m03, m.m13, m.m23, m.m33);
            Vector3 position = camera.transform.position, forward = camera.transform.forward;
            s_Position = new Numerics.Vector3(position.x, position.y, position.z);
            s_Forward = new Numerics.Vector3(forward.x, forward.y, forward.z);
            s_Viewport = camera.pixelRect;
        }

        public static long Run(int operation, bool reference, int iterations)
        {
            return BenchTiming.Run(reference ? (Action<int>)RunManaged : RunEngine, operation, iterations);
        }

        static void RunEngine(int operation)
        {
            Camera camera = s_Camera;
            for (int i = 1; i < kCount; ++i)
                s_Out[i] = camera.WorldToScreenPoint(s_Points[i]);
        }

        static void RunManaged(int operation)
        {
            for (int i = 1; i < kCount; ++i)
            {
                Numerics.Vector3 p = s_NumericsPoints[i];
                Numerics.Vector4 clip = Numerics.Vector4.Transform(new Numerics.Vector4(p, 1F), s_WorldToClip);
                if (Math.Abs(clip.W) < 1e-7F)
                {
                    s_NumericsOut[i] = Numerics.Vector3.Zero;
                    continue;
                }
                float x = s_Viewport.x + (clip.X / clip.W + 1F) * s_Viewport.width * 0.5F;
                float y = s_Viewport.y + (clip.Y / clip.W + 1F) * s_Viewport.height * 0.5F;
                s_NumericsOut[i] = new Numerics.Vector3(x, y, Numerics.Vector3.Dot(s_Forward, p - s_Position));
            }
        }
    }
}
