using System;

namespace VarurIzorov
{
    // Float arithmetic here relies on the runtime keeping double intermediates and rounding to float
    // only where a value is stored, passed or returned; the hosts turn Mono's float32 mode off for that.
    public static partial class Mathf
    {
        public const float PI = 3.14159274F;
        public const float Infinity = float.PositiveInfinity;
        public const float NegativeInfinity = float.NegativeInfinity;
        public const float Deg2Rad = 0.0174532924F;
        public const float Rad2Deg = 57.2957802F;
        public const float Epsilon = 1.401298E-45F;

        // Lengths at or below this count as zero when normalising.
        internal const float kNormalizeEpsilon = 1E-05F;
        // The float square of kNormalizeEpsilon, one ulp below the float nearest 1e-10.
        internal const float kSqrEqualityEpsilon = 9.99999944E-11F;
        const float kApproximatelyFloor = 9.40395481E-38F;

        public static float Sin(float f) { return (float)Math.Sin(f); }
        public static float Cos(float f) { return (float)Math.Cos(f); }
        public static float Tan(float f) { return (float)Math.Tan(f); }
        public static float Asin(float f) { return (float)Math.Asin(f); }
        public static float Acos(float f) { return (float)Math.Acos(f); }
        public static float Atan(float f) { return (float)Math.Atan(f); }
        public static float Atan2(float y, float x) { return (float)Math.Atan2(y, x); }
        public static float Sqrt(float f) { return (float)Math.Sqrt(f); }
        // Negative zero is not below zero, so it comes back as it is.
        public static float Abs(float f) { return f < 0 ? -f : f; }
        public static int Abs(int value) { return Math.Abs(value); }
        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        public static float Exp(float power) { return (float)Math.Exp(power); }
        public static float Log(float f, float p) { return (float)Math.Log(f, p); }
        public static float Log(float f) { return (float)Math.Log(f); }
        public static float Log10(float f) { return (float)Math.Log10(f); }
        public static float Ceil(float f) { return (float)Math.Ceiling(f); }
        public static float Floor(float f) { return (float)Math.Floor(f); }
        public static float Round(float f) { return (float)Math.Round(f); }
        public static int CeilToInt(float f) { return SaturateToInt(Math.Ceiling(f)); }
        public static int FloorToInt(float f) { return SaturateToInt(Math.Floor(f)); }
        public static int RoundToInt(float f) { return SaturateToInt(Math.Round(f)); }

        // The runtime's own cast turns NaN and out-of-range values into int.MinValue.
        static int SaturateToInt(double value)
        {
            if (double.IsNaN(value))
                return 0;
            if (value >= int.MaxValue)
                return int.MaxValue;
            if (value <= int.MinValue)
                return int.MinValue;
            return (int)value;
        }

        public static float Min(float a, float b) { return a < b ? a : b; }
        public static float Max(float a, float b) { return a > b ? a : b; }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static int Max(int a, int b) { return a > b ? a : b; }

        public static float Min(params float[] values) { return Extreme(values, false); }
        public static int Min(params int[] values) { return Extreme(values, false); }
        public static float Max(params float[] values) { return Extreme(values, true); }
        public static int Max(params int[] values) { return Extreme(values, true); }

        // Element 0, replaced only by strictly smaller (or greater) ones, so NaN elements are passed over.
        static float Extreme(float[] values, bool greatest)
        {
            int length = values.Length;
            if (length == 0)
                return 0F;
            float result = values[0];
            for (int i = 1; i < length; ++i)
                if (greatest ? values[i] > result : values[i] < result)
                    result = values[i];
            return result;
        }

        static int Extreme(int[] values, bool greatest)
        {
            int length = values.Length;
            if (length == 0)
                return 0;
            int result = values[0];
            for (int i = 1; i < length; ++i)
                if (greatest ? values[i] > result : values[i] < result)
                    result = values[i];
            return result;
        }

        public static float Sign(float f) { return f >= 0F ? 1F : -1F; }

        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0F)
                return 0F;
            if (value > 1F)
                return 1F;
            return value;
        }

        public static bool Approximately(float a, float b)
        {
            return Abs(b - a) < Max(1E-06F * Max(Abs(a), Abs(b)), kApproximatelyFloor);
        }

        public static float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

        public static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

        public static float MoveTowards(float current, float target, float maxDelta)
        {
            if (Abs(target - current) <= maxDelta)
                return target;
            return current + Sign(target - current) * maxDelta;
        }

        public static float MoveTowardsAngle(float current, float target, float maxDelta)
        {
            return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
        }

        public static float SmoothStep(float from, float to, float t)
        {
            t = Clamp01(t);
            t = -2F * t * t * t + 3F * t * t;
            return to * t + from * (1F - t);
        }

        public static float Repeat(float t, float length) { return t - Floor(t / length) * length; }

        public static float PingPong(float t, float length)
        {
            t = Repeat(t, length * 2F);
            return length - Abs(t - length);
        }

        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0F;
                if (value > to)
                    return 1F;
                float offset = value - from;
                return offset / (to - from);
            }
            if (to < from)
            {
                if (value < to)
                    return 1F;
                if (value > from)
                    return 0F;
                return 1F - (value - to) / (from - to);
            }
            return 0F;
        }

        public static float DeltaAngle(float current, float target)
        {
            float delta = Repeat(target - current, 360F);
            if (delta > 180F)
                delta = delta - 360F;
            return delta;
        }

        public static float Gamma(float value, float absmax, float gamma)
        {
            bool negative = value < 0F;
            float magnitude = Abs(value);
            if (magnitude > absmax)
                return negative ? -magnitude : magnitude;
            float result = Pow(magnitude / absmax, gamma) * absmax;
            return negative ? -result : result;
        }

        // Advanced by the frame's delta time.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, Infinity, Time.deltaTime);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001F, smoothTime);
            float omega;
            float exp = SmoothDampDecay(smoothTime, deltaTime, out omega);
            float change = current - target;
            float goal = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * exp;
            float output = target + (change + temp) * exp;
            if (goal - current > 0F == output > goal)
            {
                output = goal;
                currentVelocity = (output - goal) / deltaTime;
            }
            return output;
        }

        // The spring's stiffness and the decay of one step, for a smooth time already raised to its minimum.
        internal static float SmoothDampDecay(float smoothTime, float deltaTime, out float omega)
        {
            omega = 2F / smoothTime;
            float x = omega * deltaTime;
            return 1F / (1F + x + 0.48F * x * x + 0.235F * x * x * x);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, Infinity, Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }

        public static bool LineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            return IntersectLines(p1, p2, p3, p4, false, ref result);
        }

        public static bool LineSegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            return IntersectLines(p1, p2, p3, p4, true, ref result);
        }

        // The first line runs from p1 to p2, the second from p3 to p4; result is written only on a hit.
        static bool IntersectLines(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, bool segmentsOnly,
                                   ref Vector2 result)
        {
            float bx = p2.x - p1.x;
            float by = p2.y - p1.y;
            float dx = p4.x - p3.x;
            float dy = p4.y - p3.y;
            float bDotDPerp = bx * dy - by * dx;
            if (bDotDPerp == 0F)
                return false;
            float cx = p3.x - p1.x;
            float cy = p3.y - p1.y;
            float t = (cx * dy - cy * dx) / bDotDPerp;
            if (segmentsOnly)
            {
                if (t < 0F || t > 1F)
                    return false;
                float u = (cx * by - cy * bx) / bDotDPerp;
                if (u < 0F || u > 1F)
                    return false;
            }
            result = new Vector2(p1.x + t * bx, p1.y + t * by);
            return true;
        }
    }
}
