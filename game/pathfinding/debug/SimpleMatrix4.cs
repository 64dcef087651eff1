using System;
using VarurIzorov;

namespace Pathfinding
{
    // A 4 x 4 transform of sixteen floats, column-major: element (row r, column c) is m[r + 4c], the
    // translation in m[12..14]. Points transform without the projective divide.
    public class SimpleMatrix4
    {
        public float[] m = new float[16];

        public SimpleMatrix4()
        {
            m[0] = 1f;
            m[5] = 1f;
            m[10] = 1f;
            m[15] = 1f;
        }

        public static SimpleMatrix4 Translation(float x, float y, float z)
        {
            return new SimpleMatrix4().SetTranslation(x, y, z);
        }

        public SimpleMatrix4 SetTranslation(float x, float y, float z)
        {
            m[12] = x;
            m[13] = y;
            m[14] = z;
            return this;
        }

        // Rotations fill the two axes they turn: (first, first) and (second, second) get the cosine,
        // (second, first) the sine and (first, second) its negative.
        static SimpleMatrix4 Rotation(float degrees, int first, int second)
        {
            var result = new SimpleMatrix4();
            if (degrees == 0f)
                return result;
            double radians = degrees * Mathf.Deg2Rad;
            float c = (float)Math.Cos(radians);
            float s = (float)Math.Sin(radians);
            result.m[first + 4 * first] = c;
            result.m[second + 4 * first] = s;
            result.m[first + 4 * second] = -s;
            result.m[second + 4 * second] = c;
            return result;
        }

        public static SimpleMatrix4 RotationX(float degrees) { return Rotation(degrees, 1, 2); }

        public static SimpleMatrix4 RotationY(float degrees) { return Rotation(degrees, 2, 0); }

        public static SimpleMatrix4 RotationZ(float degrees) { return Rotation(degrees, 0, 1); }

        public static SimpleMatrix4 Scale(float x, float y, float z)
        {
            var result = new SimpleMatrix4();
            result.m[0] = x;
            result.m[5] = y;
            result.m[10] = z;
            return result;
        }

        public static SimpleMatrix4 Scale(Vector3 s) { return Scale(s.x, s.y, s.z); }

        public Vector3 TransformPoint(Vector3 v)
        {
            return new Vector3(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12],
                               v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                               v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]);
        }

        public static SimpleMatrix4 Multiply(SimpleMatrix4 a, SimpleMatrix4 b)
        {
            var result = new SimpleMatrix4();
            for (int r = 0; r < 4; r++)
            {
                for (int c = 0; c < 4; c++)
                {
                    float sum = 0f;
                    for (int k = 0; k < 4; k++)
                        sum += a.m[r + 4 * k] * b.m[k + 4 * c];
                    result.m[r + 4 * c] = sum;
                }
            }
            return result;
        }
    }
}
