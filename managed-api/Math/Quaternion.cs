using System;

namespace VarurIzorov
{
    public partial struct Quaternion
    {
        const string kInvalidIndexMessage = "Invalid Quaternion index!";
        // The float nearest 0.999999, 0.999998987.
        const float kEqualityDot = 0.999999F;

        public float x;
        public float y;
        public float z;
        public float w;

        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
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

        public static Quaternion identity
        {
            get {
                return new Quaternion(0F, 0F, 0F, 1F);
            }
        }

        // Each component is one expression, rounded once; the product is not normalised.
        public static Quaternion operator*(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                                  lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                                  lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                                  lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
        }

        // Rotates by a unit quaternion; every temporary is rounded to float before it is used.
        public static Vector3 operator*(Quaternion rotation, Vector3 point)
        {
            float x2 = rotation.x * 2F;
            float y2 = rotation.y * 2F;
            float z2 = rotation.z * 2F;
            float xx = rotation.x * x2;
            float yy = rotation.y * y2;
            float zz = rotation.z * z2;
            float xy = rotation.x * y2;
            float xz = rotation.x * z2;
            float yz = rotation.y * z2;
            float wx = rotation.w * x2;
            float wy = rotation.w * y2;
            float wz = rotation.w * z2;
            Vector3 result;
            result.x = (1F - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
            result.y = (xy + wz) * point.x + (1F - (xx + zz)) * point.y + (yz - wx) * point.z;
            result.z = (xz - wy) * point.x + (yz + wx) * point.y + (1F - (xx + yy)) * point.z;
            return result;
        }

        public static bool operator ==(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) > kEqualityDot; }

        public static bool operator !=(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) <= kEqualityDot; }

        public static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

        public void ToAngleAxis(out float angle, out Vector3 axis)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
            angle = angle * Mathf.Rad2Deg;
        }

        public void SetFromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            this = FromToRotation(fromDirection, toDirection);
        }

        public static Quaternion LookRotation(Vector3 forward) { return LookRotation(forward, Vector3.up); }

        public void SetLookRotation(Vector3 view) { this = LookRotation(view, Vector3.up); }

        public void SetLookRotation(Vector3 view, Vector3 up) { this = LookRotation(view, up); }

        // No case for an angle of 0: the division gives infinity, t becomes 1 and the result is to.
        public static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
        {
            float angle = Angle(from, to);
            float t = Mathf.Min(1F, maxDegreesDelta / angle);
            return UnclampedSlerp(from, to, t);
        }

        public override string ToString() { return String.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }

        public string ToString(string format)
        {
            return String.Format("({0}, {1}, {2}, {3})", x.ToString(format), y.ToString(format), z.ToString(format),
                                 w.ToString(format));
        }

        public static float Angle(Quaternion a, Quaternion b)
        {
            return Mathf.Acos(Mathf.Min(Mathf.Abs(Dot(a, b)), 1F)) * 2F * Mathf.Rad2Deg;
        }

        public Vector3 eulerAngles
        {
            get {
                return Internal_ToEulerRad(this) * Mathf.Rad2Deg;
            }
            set {
                this = Internal_FromEulerRad(value * Mathf.Deg2Rad);
            }
        }

        public static Quaternion Euler(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z) * Mathf.Deg2Rad);
        }

        public static Quaternion Euler(Vector3 euler) { return Internal_FromEulerRad(euler * Mathf.Deg2Rad); }

        // The radian forms: no degree conversion.
        public static Quaternion EulerRotation(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z));
        }

        public static Quaternion EulerRotation(Vector3 euler) { return Internal_FromEulerRad(euler); }

        public void SetEulerRotation(float x, float y, float z) { this = Internal_FromEulerRad(new Vector3(x, y, z)); }

        public void SetEulerRotation(Vector3 euler) { this = Internal_FromEulerRad(euler); }

        public Vector3 ToEuler() { return Internal_ToEulerRad(this); }

        public static Quaternion EulerAngles(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z));
        }

        public static Quaternion EulerAngles(Vector3 euler) { return Internal_FromEulerRad(euler); }

        public void ToAxisAngle(out Vector3 axis, out float angle)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
        }

        public void SetEulerAngles(float x, float y, float z) { SetEulerRotation(new Vector3(x, y, z)); }

        public void SetEulerAngles(Vector3 euler) { this = EulerRotation(euler); }

        public static Vector3 ToEulerAngles(Quaternion rotation) { return Internal_ToEulerRad(rotation); }

        public Vector3 ToEulerAngles() { return Internal_ToEulerRad(this); }

        public void SetAxisAngle(Vector3 axis, float angle) { this = AxisAngle(axis, angle); }

        public override int GetHashCode()
        {
            return x.GetHashCode() ^ (y.GetHashCode() << 2) ^ (z.GetHashCode() >> 2) ^ (w.GetHashCode() >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
        }
    }
}
