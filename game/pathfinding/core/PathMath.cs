using System;
using VarurIzorov;

namespace Pathfinding
{
    // Geometry and number helpers of the kit, stateless. The horizontal plane is x-z.
    public static class PathMath
    {
        // The kit's number formats: counts and byte sizes, detailed timings, milliseconds, seconds.
        public const string kShortFormat = "0.0";
        public const string kDetailedFormat = "0.000";
        public const string kMillisecondFormat = "0.00";
        public const string kSecondsFormat = "0.00";

        public static Vector3 ClosestPointOnLine(Vector3 a, Vector3 b, Vector3 p)
        {
            Vector3 d = (b - a).normalized;
            return a + Vector3.Dot(p - a, d) * d;
        }

        public static float ClosestPointFactor(Vector3 a, Vector3 b, Vector3 p)
        {
            Vector3 v = b - a;
            float length = v.magnitude;
            return Vector3.Dot(p - a, v / length) / length;
        }

        public static Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p)
        {
            Vector3 v = b - a;
            Vector3 d = v.normalized;
            return a + Mathf.Clamp(Vector3.Dot(p - a, d), 0f, v.magnitude) * d;
        }

        public static Vector3 ClosestPointOnSegmentXZ(Vector3 a, Vector3 b, Vector3 p)
        {
            a.y = p.y;
            b.y = p.y;
            Vector3 v = b - a;
            v.y = 0f;
            Vector3 d = v.normalized;
            return a + Mathf.Clamp(Vector3.Dot(p - a, d), 0f, v.magnitude) * d;
        }

        public static float SqrDistanceToSegment(Vector3 a, Vector3 b, Vector3 p)
        {
            return (ClosestPointOnSegment(a, b, p) - p).sqrMagnitude;
        }

        public static float SqrDistanceToSegmentXZ(int px, int pz, int ax, int az, int bx, int bz)
        {
            float ex = bx - ax;
            float ez = bz - az;
            float along = (px - ax) * ex + (pz - az) * ez;
            float squared = ex * ex + ez * ez;
            float t = Clamp01(squared > 0f ? along / squared : along);
            float dx = ax + t * ex - px;
            float dz = az + t * ez - pz;
            return dx * dx + dz * dz;
        }

        public static float DistanceToLineXZ(Vector3 a, Vector3 b, Vector3 p)
        {
            float dx = b.x - a.x;
            float dz = b.z - a.z;
            float squared = dx * dx + dz * dz;
            if (squared > 0f)
                return Math.Abs(dx * (p.z - a.z) - (p.x - a.x) * dz) / (float)Math.Sqrt(squared);
            return (p - a).magnitude;
        }

        public static float DistanceToLineXZ(Int3 a, Int3 b, Int3 p)
        {
            return DistanceToLineXZ(new Vector3(a.x, 0f, a.z), new Vector3(b.x, 0f, b.z), new Vector3(p.x, 0f, p.z));
        }

        public static float HorizontalDistance(Vector3 a, Vector3 b)
        {
            Vector3 d = a - b;
            return (float)Math.Sqrt((double)d.x * d.x + (double)d.z * d.z);
        }

        public static float SqrDistanceXZ(Vector3 a, Vector3 b)
        {
            Vector3 d = a - b;
            return d.x * d.x + d.z * d.z;
        }

        public static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
        {
            float t2 = t * t;
            float t3 = t2 * t;
            return p0 * (-0.5f * t3 + t2 - 0.5f * t) + p1 * (1.5f * t3 - 2.5f * t2 + 1f) +
                   p2 * (-1.5f * t3 + 2f * t2 + 0.5f * t) + p3 * (0.5f * t3 - 0.5f * t2);
        }

        public static Vector3 CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
        {
            t = Mathf.Clamp01(t);
            float u = 1f - t;
            return Mathf.Pow(u, 3f) * p0 + 3f * Mathf.Pow(u, 2f) * t * p1 + 3f * u * Mathf.Pow(t, 2f) * p2 +
                   Mathf.Pow(t, 3f) * p3;
        }

        public static float SmoothStep(float from, float to, float t)
        {
            return Mathf.Lerp(from, to, t * t * (3f - 2f * t));
        }

        public static float InverseLerp01(float start, float end, float value)
        {
            return Mathf.Clamp01((value - start) / (end - start));
        }

        public static float Remap(float fromMin, float fromMax, float toMin, float toMax, float value)
        {
            return toMin + Mathf.Clamp01((value - fromMin) / (fromMax - fromMin)) * (toMax - toMin);
        }

        public static float Lerp(float a, float b, float t) { return a + (b - a) * t; }

        public static float ClampedLerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

        public static string FormatCount(int n) { return Format(n, 1000, 1e9, "", " k", " M", " G", true); }

        public static string FormatByteSize(int n)
        {
            return Format(n, 1024, 1073741824.0, " B", " KiB", " MiB", " GiB", false);
        }

        static string Format(int n, int plainBelow, double billion, string units, string thousands, string millions,
                             string billions, bool thousandsStep)
        {
            int sign = n < 0 ? -1 : 1;
            long a = Math.Abs((long)n);
            if (a < plainBelow)
                return (sign * a) + units;
            if (thousandsStep && a <= 999999)
                return (sign * a / 1000.0).ToString(kShortFormat) + thousands;
            if (a > 999999999)
                return (sign * a / billion).ToString(kShortFormat) + billions;
            return (sign * a / (thousandsStep ? 1e6 : 1048576.0)).ToString(kShortFormat) + millions;
        }

        public static Color SmallIntegerColor(int i, float alpha)
        {
            float r = (BitAt(i, 1) + 2 * BitAt(i, 3) + 1) * 0.25f;
            float g = (BitAt(i, 2) + 2 * BitAt(i, 4) + 1) * 0.25f;
            float b = (BitAt(i, 0) + 2 * BitAt(i, 5) + 1) * 0.25f;
            return new Color(r, g, b, alpha);
        }

        public static int SpatialHash(int x, int y, int z)
        {
            long hash = unchecked(x * 2376512323L + y * 3625334849L + z * 3407524639L);
            return (int)(hash & 0x3FFFFFFF);
        }

        public static int BitAt(int value, int index) { return (value >> (index & 31)) & 1; }

        public static float Abs(float a) { return a < 0f ? -a : a; }

        public static int Abs(int a) { return a < 0 ? -a : a; }

        public static float Min(float a, float b) { return a < b ? a : b; }

        public static int Min(int a, int b) { return a < b ? a : b; }

        public static uint Min(uint a, uint b) { return a < b ? a : b; }

        public static float Max(float a, float b) { return a > b ? a : b; }

        public static int Max(int a, int b) { return a > b ? a : b; }

        public static uint Max(uint a, uint b) { return a > b ? a : b; }

        public static ushort Max(ushort a, ushort b) { return a > b ? a : b; }

        public static float Sign(float a) { return a < 0f ? -1f : 1f; }

        public static int Sign(int a) { return a < 0 ? -1 : 1; }

        public static float Clamp(float value, float min, float max)
        {
            return value > max ? max : (value < min ? min : value);
        }

        public static int Clamp(int value, int min, int max) { return value > max ? max : (value < min ? min : value); }

        public static float Clamp01(float value) { return Clamp(value, 0f, 1f); }

        public static int Clamp01(int value) { return Clamp(value, 0, 1); }

        // The divisor must be positive.
        public static int Wrap(int a, int b)
        {
            while (a >= b)
                a -= b;
            return a;
        }

        public static int RoundToInt(float x) { return (int)(x + 0.5f); }

        public static int RoundToInt(double x) { return (int)(x + 0.5); }
    }
}
