using System;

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
            var random = new Random(seed);
            var values = new float[count];
            for (int i = 0; i < count; ++i)
                values[i] = (float)((random.NextDouble() * 2.0 - 1.0) * Math.Pow(10.0, random.Next(-3, 4)));
            return values;
        }
    }
}
