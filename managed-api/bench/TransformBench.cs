using System;

namespace VarurIzorov.Bench
{
    // A script's commonest transform calls, through the internal calls into the engine's hierarchy,
    // against the same operation on managed values: a position property of a plain managed object,
    // and the transform's own matrix applied in managed code. The position is set on a leaf below posed
    // parents, on a root, and on a leaf below parents that are only moved.
    public static class TransformBench
    {
        const int kCount = 1024;

        sealed class Holder
        {
            public Vector3 position { get; set; }
        }

        static readonly string[] s_Names = { "Transform.position get", "Transform.position set",
                                             "Transform.position set on a root",
                                             "Transform.position set under moved parents", "Transform.TransformPoint" };
        static readonly Vector3[] s_Points = new Vector3[kCount];
        static readonly Vector3[] s_Out = new Vector3[kCount];
        static readonly Holder s_Holder = new Holder();
        static Matrix4x4 s_LocalToWorld;
        static Transform s_Transform, s_Root, s_Moved;

        static TransformBench()
        {
            var random = new System.Random(2);
            for (int i = 0; i < kCount; ++i)
                s_Points[i] = new Vector3((float)random.NextDouble() * 200F - 100F, (float)random.NextDouble() * 20F,
                                          (float)random.NextDouble() * 200F - 100F);
        }

        public static string[] OperationNames() { return s_Names; }

        // The transforms whose calls are timed: a leaf below posed parents as in a scene, a root and a
        // leaf whose parents are neither turned nor scaled.
        public static void Use(Transform transform, Transform root, Transform moved)
        {
            s_Transform = transform;
            s_Root = root;
            s_Moved = moved;
            s_LocalToWorld = transform.localToWorldMatrix;
            s_Holder.position = transform.position;
        }

        public static long Run(int operation, bool reference, int iterations)
        {
            return BenchTiming.Run(reference ? (Action<int>)RunManaged : RunEngine, operation, iterations);
        }

        static void RunEngine(int operation)
        {
            Transform t = s_Transform;
            switch (operation)
            {
            case 0:
                for (int i = 1; i < kCount; ++i)
                    s_Out[i] = t.position;
                break;
            case 1:
            case 2:
            case 3:
                t = operation == 1 ? t : operation == 2 ? s_Root : s_Moved;
                for (int i = 1; i < kCount; ++i)
                    t.position = s_Points[i];
                break;
            default:
                for (int i = 1; i < kCount; ++i)
                    s_Out[i] = t.TransformPoint(s_Points[i]);
                break;
            }
        }

        static void RunManaged(int operation)
        {
            Holder holder = s_Holder;
            switch (operation)
            {
            case 0:
                for (int i = 1; i < kCount; ++i)
                    s_Out[i] = holder.position;
                break;
            case 1:
            case 2:
            case 3:
                for (int i = 1; i < kCount; ++i)
                    holder.position = s_Points[i];
                break;
            default:
                for (int i = 1; i < kCount; ++i)
                    s_Out[i] = s_LocalToWorld.MultiplyPoint3x4(s_Points[i]);
                break;
            }
        }
    }
}
