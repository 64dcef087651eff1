using System;

namespace VarurIzorov
{
    public struct Vector4
    {
        const string kInvalidIndexMessage = "Invalid Vector4 index!";

        public float x;
        public float y;
        public float z;
        public float w;

        public Vector4(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public Vector4(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            w = 0F;
        }

        public Vector4(float x, float y)
        {
            this.x = x;
            this.y = y;
            z = 0F;
            w = 0F;
        }

        public unsafe float this[int index]
        {
            get { fixed(float* first = &x) return Components.Get(first, 4, index, kInvalidIndexMessage); }
            set { fixed(float* first = &x) Components.Set(first, 4, index, value, kInvalidIndexMessage); }
        }

        public void Set(float newX, float newY, float newZ, float newW)
        {
            x = newX;
            y = newY;
            z = newZ;
            w = newW;
        }

        public static Vector4 Lerp(Vector4 from, Vector4 to, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector4(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                               from.w + (to.w - from.w) * t);
        }

        public static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta)
        {
            Vector4 delta = target - current;
            float distance = delta.magnitude;
            if (distance <= maxDistanceDelta || distance == 0F)
                return target;
            return current + delta / distance * maxDistanceDelta;
        }

        public static Vector4 Scale(Vector4 a, Vector4 b)
        {
            return new Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
        }

        public void Scale(Vector4 scale)
        {
            x *= scale.x;
            y *= scale.y;
            z *= scale.z;
            w *= scale.w;
        }

        public override int GetHashCode()
        {
            return x.GetHashCode() ^ (y.GetHashCode() << 2) ^ (z.GetHashCode() >> 2) ^ (w.GetHashCode() >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 v = (Vector4)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z) && w.Equals(v.w);
        }

        public static Vector4 Normalize(Vector4 a)
        {
            float length = Magnitude(a);
            return length > Mathf.kNormalizeEpsilon ? a / length : zero;
        }

        public void Normalize() { this = Normalize(this); }

        public Vector4 normalized
        {
            get {
                return Normalize(this);
            }
        }

        public override string ToString() { return String.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }

        public string ToString(string format)
        {
            return String.Format("({0}, {1}, {2}, {3})", x.ToString(format), y.ToString(format), z.ToString(format),
                                 w.ToString(format));
        }

        public static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

        public static Vector4 Project(Vector4 a, Vector4 b) { return b * Dot(a, b) / Dot(b, b); }

        public static float Distance(Vector4 a, Vector4 b) { return Magnitude(a - b); }

        public static float Magnitude(Vector4 a) { return Mathf.Sqrt(Dot(a, a)); }

        public float magnitude
        {
            get {
                return Magnitude(this);
            }
        }

        public static float SqrMagnitude(Vector4 a) { return Dot(a, a); }

        public float SqrMagnitude() { return Dot(this, this); }

        public float sqrMagnitude
        {
            get {
                return Dot(this, this);
            }
        }

        public static Vector4 Min(Vector4 lhs, Vector4 rhs)
        {
            return new Vector4(Mathf.Min(lhs.x, rhs.x), Mathf.Min(lhs.y, rhs.y), Mathf.Min(lhs.z, rhs.z),
                               Mathf.Min(lhs.w, rhs.w));
        }

        public static Vector4 Max(Vector4 lhs, Vector4 rhs)
        {
            return new Vector4(Mathf.Max(lhs.x, rhs.x), Mathf.Max(lhs.y, rhs.y), Mathf.Max(lhs.z, rhs.z),
                               Mathf.Max(lhs.w, rhs.w));
        }

        public static Vector4 zero
        {
            get {
                return new Vector4(0F, 0F, 0F, 0F);
            }
        }
        public static Vector4 one
        {
            get {
                return new Vector4(1F, 1F, 1F, 1F);
            }
        }

        public static Vector4 operator +(Vector4 a, Vector4 b)
        {
            return new Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
        }

        public static Vector4 operator -(Vector4 a, Vector4 b)
        {
            return new Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
        }

        public static Vector4 operator -(Vector4 a) { return new Vector4(-a.x, -a.y, -a.z, -a.w); }
        public static Vector4 operator*(Vector4 a, float d) { return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
        public static Vector4 operator*(float d, Vector4 a) { return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
        public static Vector4 operator /(Vector4 a, float d) { return new Vector4(a.x / d, a.y / d, a.z / d, a.w / d); }

        public static bool operator ==(Vector4 lhs, Vector4 rhs)
        {
            return SqrMagnitude(lhs - rhs) < Mathf.kSqrEqualityEpsilon;
        }

        public static bool operator !=(Vector4 lhs, Vector4 rhs)
        {
            return SqrMagnitude(lhs - rhs) >= Mathf.kSqrEqualityEpsilon;
        }

        public static implicit operator Vector4(Vector3 v) { return new Vector4(v.x, v.y, v.z, 0F); }
        public static implicit operator Vector3(Vector4 v) { return new Vector3(v.x, v.y, v.z); }
        public static implicit operator Vector4(Vector2 v) { return new Vector4(v.x, v.y, 0F, 0F); }
        public static implicit operator Vector2(Vector4 v) { return new Vector2(v.x, v.y); }
    }
}
