using System;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // What the value-type tests share: float bit patterns and reproducible inputs of mixed magnitude.
    static class FloatCases
    {
        public static int Bits(float value) { return BitConverter.ToInt32(BitConverter.GetBytes(value), 0); }

        public static float FromBits(int bits) { return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0); }

        // Values whose products and sums do not fit in a float, so that a rounding too early shows.
        public static float[] Mixed(int count, int seed)
        {
            var random = new System.Random(seed);
            var values = new float[count];
            for (int i = 0; i < count; ++i)
                values[i] = (float)((random.NextDouble() * 2.0 - 1.0) * Math.Pow(10.0, random.Next(-3, 4)));
            return values;
        }

        // The rotation of p by q as q p q* in double precision, for q of any length.
        public static double[] Rotate(Quaternion q, double[] p)
        {
            double n = (double)q.x * q.x + (double)q.y * q.y + (double)q.z * q.z + (double)q.w * q.w;
            double qx = q.x / Math.Sqrt(n), qy = q.y / Math.Sqrt(n), qz = q.z / Math.Sqrt(n), qw = q.w / Math.Sqrt(n);
            // t = 2 (q.xyz × p); p' = p + w t + q.xyz × t
            double tx = 2 * (qy * p[2] - qz * p[1]), ty = 2 * (qz * p[0] - qx * p[2]), tz = 2 * (qx * p[1] - qy * p[0]);
            return new[] { p[0] + qw * tx + (qy * tz - qz * ty), p[1] + qw * ty + (qz * tx - qx * tz),
                           p[2] + qw * tz + (qx * ty - qy * tx) };
        }

        public static double[] Of(Vector3 v) { return new double[] { v.x, v.y, v.z }; }

        public static double[] Unit(double[] v)
        {
            double length = Math.Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            return new[] { v[0] / length, v[1] / length, v[2] / length };
        }

        public static void AreNear(double[] expected, Vector3 actual, double tolerance, string label)
        {
            Assert.AreEqual(expected[0], actual.x, tolerance, label + " x");
            Assert.AreEqual(expected[1], actual.y, tolerance, label + " y");
            Assert.AreEqual(expected[2], actual.z, tolerance, label + " z");
        }
    }
}
