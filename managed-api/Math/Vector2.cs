using System;

namespace VarurIzorov
{
    public struct Vector2
    {
        const string kInvalidIndexMessage = "Invalid Vector2 index!";

        public float x;
        public float y;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public unsafe float this[int index]
        {
            get { fixed(float* first = &x) return Components.Get(first, 2, index, kInvalidIndexMessage); }
            set { fixed(float* first = &x) Components.Set(first, 2, index, value, kInvalidIndexMessage); }
        }

        public void Set(float newX, float newY)
        {
            x = newX;
            y = newY;
        }

        public static Vector2 zero
        {
            get {
                return new Vector2(0F, 0F);
            }
        }
        public static Vector2 one
        {
            get {
                return new Vector2(1F, 1F);
            }
        }
        public static Vector2 up
        {
            get {
                return new Vector2(0F, 1F);
            }
        }
        public static Vector2 right
        {
            get {
                return new Vector2(1F, 0F);
            }
        }

        public static Vector2 Lerp(Vector2 from, Vector2 to, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }

        public static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
        {
            Vector2 delta = target - current;
            float distance = delta.magnitude;
            if (distance <= maxDistanceDelta || distance == 0F)
                return target;
            return current + delta / distance * maxDistanceDelta;
        }

        public static Vector2 Scale(Vector2 a, Vector2 b) { return new Vector2(a.x * b.x, a.y * b.y); }

        public void Scale(Vector2 scale)
        {
            x *= scale.x;
            y *= scale.y;
        }

        public void Normalize()
        {
            float length = magnitude;
            this = length > Mathf.kNormalizeEpsilon ? this / length : zero;
        }

        public Vector2 normalized
        {
            get {
                Vector2 result = this;
                result.Normalize();
                return result;
            }
        }

        public override string ToString() { return String.Format("({0:F1}, {1:F1})", x, y); }

        public string ToString(string format)
        {
            return String.Format("({0}, {1})", x.ToString(format), y.ToString(format));
        }

        public override int GetHashCode() { return x.GetHashCode() ^ (y.GetHashCode() << 2); }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }

        public static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

        public float magnitude
        {
            get {
                return Mathf.Sqrt(x * x + y * y);
            }
        }

        public float sqrMagnitude
        {
            get {
                return x * x + y * y;
            }
        }

        public static float Angle(Vector2 from, Vector2 to)
        {
            return Mathf.Acos(Mathf.Clamp(Dot(from.normalized, to.normalized), -1F, 1F)) * Mathf.Rad2Deg;
        }

        public static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude; }

        public static Vector2 ClampMagnitude(Vector2 vector, float maxLength)
        {
            if (vector.sqrMagnitude > maxLength * maxLength)
                return vector.normalized * maxLength;
            return vector;
        }

        public static float SqrMagnitude(Vector2 a) { return a.x * a.x + a.y * a.y; }

        public float SqrMagnitude() { return x * x + y * y; }

        public static Vector2 Min(Vector2 a, Vector2 b)
        {
            return new Vector2(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y));
        }

        public static Vector2 Max(Vector2 a, Vector2 b)
        {
            return new Vector2(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y));
        }

        public static Vector2 operator +(Vector2 a, Vector2 b) { return new Vector2(a.x + b.x, a.y + b.y); }
        public static Vector2 operator -(Vector2 a, Vector2 b) { return new Vector2(a.x - b.x, a.y - b.y); }
        public static Vector2 operator -(Vector2 a) { return new Vector2(-a.x, -a.y); }
        public static Vector2 operator*(Vector2 a, float d) { return new Vector2(a.x * d, a.y * d); }
        public static Vector2 operator*(float d, Vector2 a) { return new Vector2(a.x * d, a.y * d); }
        public static Vector2 operator /(Vector2 a, float d) { return new Vector2(a.x / d, a.y / d); }

        public static bool operator ==(Vector2 lhs, Vector2 rhs)
        {
            return SqrMagnitude(lhs - rhs) < Mathf.kSqrEqualityEpsilon;
        }

        public static bool operator !=(Vector2 lhs, Vector2 rhs)
        {
            return SqrMagnitude(lhs - rhs) >= Mathf.kSqrEqualityEpsilon;
        }

        public static implicit operator Vector2(Vector3 v) { return new Vector2(v.x, v.y); }

        public static implicit operator Vector3(Vector2 v) { return new Vector3(v.x, v.y, 0F); }
    }
}
