using System;
using VarurIzorov;

namespace Pathfinding
{
    // A position in thousandths of a world unit, so that node positions compare and hash exactly and
    // costs stay integer. Field arithmetic wraps in 32 bits; conversions round half to even.
    public struct Int3 : IEquatable<Int3>
    {
        public const int Precision = 1000;
        const float FloatPrecision = 1000f;
        const float PrecisionFactor = 0.001f;

        public int x;
        public int y;
        public int z;

        public Int3(int x, int y, int z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public Int3(Vector3 p)
        {
            x = Round((double)p.x * Precision);
            y = Round((double)p.y * Precision);
            z = Round((double)p.z * Precision);
        }

        static int Round(double value) { return (int)Math.Round(value); }

        public static explicit operator Int3(Vector3 p) { return new Int3(p); }

        public static explicit operator Vector3(Int3 p)
        {
            return new Vector3((float)((double)p.x * PrecisionFactor), (float)((double)p.y * PrecisionFactor),
                               (float)((double)p.z * PrecisionFactor));
        }

        public int this[int i]
        {
            get { return i == 0 ? x : (i == 1 ? y : z); }
        }

        public static int Dot(Int3 a, Int3 b) { return unchecked(a.x * b.x + a.y * b.y + a.z * b.z); }

        public float Length
        {
            get {
                return (float)Math.Sqrt((double)x * x + (double)y * y + (double)z * z);
            }
        }

        public float LengthAlt
        {
            get {
                return Length;
            }
        }

        public int RoundedLength
        {
            get {
                return Round(Length);
            }
        }

        public float WorldLength
        {
            get {
                return (float)((double)Length * PrecisionFactor);
            }
        }

        public float SquaredLength
        {
            get {
                return (float)((double)x * x + (double)y * y + (double)z * z);
            }
        }

        public int SquaredLengthInt
        {
            get {
                return unchecked(x * x + y * y + z * z);
            }
        }

        public float WorldSquaredLength
        {
            get {
                float wx = (float)((double)x * PrecisionFactor);
                float wy = (float)((double)y * PrecisionFactor);
                float wz = (float)((double)z * PrecisionFactor);
                return (float)((double)wx * wx + (double)wy * wy + (double)wz * wz);
            }
        }

        public Int3 ScaleToLength(int newLength)
        {
            float length = Length;
            if (length == 0f)
                return this;
            unchecked
            {
                x = Round((double)(float)(x * newLength) / length);
                y = Round((double)(float)(y * newLength) / length);
                z = Round((double)(float)(z * newLength) / length);
            }
            return this;
        }

        public static Int3 operator +(Int3 a, Int3 b)
        {
            return new Int3(unchecked(a.x + b.x), unchecked(a.y + b.y), unchecked(a.z + b.z));
        }

        public static Int3 operator -(Int3 a, Int3 b)
        {
            return new Int3(unchecked(a.x - b.x), unchecked(a.y - b.y), unchecked(a.z - b.z));
        }

        public static Int3 operator*(Int3 a, int k)
        {
            return new Int3(unchecked(a.x * k), unchecked(a.y * k), unchecked(a.z * k));
        }

        public static Int3 operator*(Int3 a, float f)
        {
            return new Int3(Round((double)(float)a.x * f), Round((double)(float)a.y * f),
                            Round((double)(float)a.z * f));
        }

        public static Int3 operator*(Int3 a, Vector3 v)
        {
            return new Int3(Round((double)(float)a.x * v.x), Round((double)(float)a.y * v.y),
                            Round((double)(float)a.z * v.z));
        }

        public static Int3 operator /(Int3 a, float f)
        {
            return new Int3(Round((double)(float)a.x / f), Round((double)(float)a.y / f),
                            Round((double)(float)a.z / f));
        }

        public static bool operator ==(Int3 a, Int3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

        public static bool operator !=(Int3 a, Int3 b) { return !(a == b); }

        // Hashed collections compare without boxing.
        public bool Equals(Int3 other) { return this == other; }

        // A value of another type is a caller's mistake, not a difference: it fails the cast.
        public override bool Equals(object other)
        {
            if (other == null)
                return false;
            return this == (Int3)other;
        }

        public override int GetHashCode() { return unchecked(x * 9 + y * 10 + z * 11); }

        public override string ToString() { return "( " + x + ", " + y + ", " + z + ")"; }
    }
}
