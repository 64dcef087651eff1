using System;
using N = System.Numerics;

namespace VarurIzorov.Bench
{
    // The hot value-type operations of scripts against System.Numerics' equivalents, on the same
    // inputs in the same runtime. Each case runs one side over 1,024 inputs per iteration and returns
    // the elapsed nanoseconds; results are stored, so neither side can skip its work.
    public static class ValueTypesBench
    {
        const int kCount = 1024;

        static readonly Vector3[] s_Vectors = new Vector3[kCount];
        static readonly Vector3[] s_VectorsOut = new Vector3[kCount];
        static readonly float[] s_Floats = new float[kCount];
        static readonly Quaternion[] s_Rotations = new Quaternion[kCount];
        static readonly Quaternion[] s_RotationsOut = new Quaternion[kCount];
        static readonly Matrix4x4[] s_Matrices = new Matrix4x4[kCount];
        static readonly Matrix4x4[] s_MatricesOut = new Matrix4x4[kCount];
        static readonly N.Vector3[] s_NVectors = new N.Vector3[kCount];
        static readonly N.Vector3[] s_NVectorsOut = new N.Vector3[kCount];
        static readonly N.Quaternion[] s_NRotations = new N.Quaternion[kCount];
        static readonly N.Quaternion[] s_NRotationsOut = new N.Quaternion[kCount];
        static readonly N.Matrix4x4[] s_NMatrices = new N.Matrix4x4[kCount];
        static readonly N.Matrix4x4[] s_NMatricesOut = new N.Matrix4x4[kCount];

        static readonly string[] s_Names = {
            "Vector3.add",
            "Vector3.Dot",
            "Vector3.normalized",
            "Quaternion.multiply",
            "Quaternion.rotate",
            "Quaternion.Slerp",
            "Matrix4x4.multiply",
            "Matrix4x4.MultiplyPoint",
            "Matrix4x4.MultiplyPoint3x4",
        };

        // Scene-like data: positions within 100 units, unit rotations, rigid transforms with scale.
        static ValueTypesBench()
        {
            var random = new System.Random(1);
            for (int i = 0; i < kCount; ++i)
            {
                var v = new Vector3(Next(random, 100F), Next(random, 100F), Next(random, 100F));
                var axis = new Vector3(Next(random, 1F), Next(random, 1F), Next(random, 1F));
                float angle = Next(random, Mathf.PI);
                float s = Mathf.Sin(angle * 0.5F) / Mathf.Max(axis.magnitude, 1e-3F);
                var q = new Quaternion(axis.x * s, axis.y * s, axis.z * s, Mathf.Cos(angle * 0.5F));
                Matrix4x4 m = RigidWithScale(q, v, 0.5F + (float)random.NextDouble());
                s_Vectors[i] = v;
                s_Rotations[i] = q;
                s_Matrices[i] = m;
                s_NVectors[i] = new N.Vector3(v.x, v.y, v.z);
                s_NRotations[i] = new N.Quaternion(q.x, q.y, q.z, q.w);
                // System.Numerics keeps row vectors: its matrix is ours transposed.
                s_NMatrices[i] = new N.Matrix4x4(m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12,
                                                 m.m22, m.m32, m.m03, m.m13, m.m23, m.m33);
            }
        }

        static float Next(System.Random random, float range)
        {
            return (float)((random.NextDouble() * 2.0 - 1.0) * range);
        }

        static Matrix4x4 RigidWithScale(Quaternion q, Vector3 position, float scale)
        {
            Matrix4x4 m = Matrix4x4.identity;
            m.SetColumn(0, (Vector4)(q * new Vector3(scale, 0F, 0F)));
            m.SetColumn(1, (Vector4)(q * new Vector3(0F, scale, 0F)));
            m.SetColumn(2, (Vector4)(q * new Vector3(0F, 0F, scale)));
            m.SetColumn(3, new Vector4(position.x, position.y, position.z, 1F));
            return m;
        }

        public static string[] OperationNames() { return s_Names; }

        public static long Run(int operation, bool reference, int iterations)
        {
            return BenchTiming.Run(reference ? (Action<int>)RunNumerics : RunOurs, operation, iterations);
        }

        static void RunOurs(int operation)
        {
            Vector3[] v = s_Vectors, vOut = s_VectorsOut;
            Quaternion[] q = s_Rotations, qOut = s_RotationsOut;
            Matrix4x4[] m = s_Matrices, mOut = s_MatricesOut;
            switch (operation)
            {
            case 0:
                for (int i = 1; i < kCount; ++i)
                    vOut[i] = v[i] + v[i - 1];
                break;
            case 1:
                for (int i = 1; i < kCount; ++i)
                    s_Floats[i] = Vector3.Dot(v[i], v[i - 1]);
                break;
            case 2:
                for (int i = 0; i < kCount; ++i)
                    vOut[i] = v[i].normalized;
                break;
            case 3:
                for (int i = 1; i < kCount; ++i)
                    qOut[i] = q[i] * q[i - 1];
                break;
            case 4:
                for (int i = 0; i < kCount; ++i)
                    vOut[i] = q[i] * v[i];
                break;
            case 5:
                for (int i = 1; i < kCount; ++i)
                    qOut[i] = Quaternion.Slerp(q[i], q[i - 1], 0.3F);
                break;
            case 6:
                for (int i = 1; i < kCount; ++i)
                    mOut[i] = m[i] * m[i - 1];
                break;
            case 7:
                for (int i = 0; i < kCount; ++i)
                    vOut[i] = m[i].MultiplyPoint(v[i]);
                break;
            default:
                for (int i = 0; i < kCount; ++i)
                    vOut[i] = m[i].MultiplyPoint3x4(v[i]);
                break;
            }
        }

        // The same work in System.Numerics: its matrices multiply in the other order for the same product.
        static void RunNumerics(int operation)
        {
            N.Vector3[] v = s_NVectors, vOut = s_NVectorsOut;
            N.Quaternion[] q = s_NRotations, qOut = s_NRotationsOut;
            N.Matrix4x4[] m = s_NMatrices, mOut = s_NMatricesOut;
            switch (operation)
            {
            case 0:
                for (int i = 1; i < kCount; ++i)
                    vOut[i] = v[i] + v[i - 1];
                break;
            case 1:
                for (int i = 1; i < kCount; ++i)
                    s_Floats[i] = N.Vector3.Dot(v[i], v[i - 1]);
                break;
            case 2:
                for (int i = 0; i < kCount; ++i)
                    vOut[i] = N.Vector3.Normalize(v[i]);
                break;
            case 3:
                for (int i = 1; i < kCount; ++i)
                    qOut[i] = q[i] * q[i - 1];
                break;
            case 4:
                for (int i = 0; i < kCount; ++i)
                    vOut[i] = N.Vector3.Transform(v[i], q[i]);
                break;
            case 5:
                for (int i = 1; i < kCount; ++i)
                    qOut[i] = N.Quaternion.Slerp(q[i], q[i - 1], 0.3F);
                break;
            case 6:
                for (int i = 1; i < kCount; ++i)
                    mOut[i] = m[i - 1] * m[i];
                break;
            case 7:
                for (int i = 0; i < kCount; ++i)
                {
                    N.Vector4 p = N.Vector4.Transform(new N.Vector4(v[i], 1F), m[i]);
                    vOut[i] = new N.Vector3(p.X, p.Y, p.Z) / p.W;
                }
                break;
            default:
                for (int i = 0; i < kCount; ++i)
                    vOut[i] = N.Vector3.Transform(v[i], m[i]);
                break;
            }
        }
    }
}
