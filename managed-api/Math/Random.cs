using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The engine's one pseudo-random generator, seeded from the clock when the process starts.
    public class Random
    {
        // Reads the generator's first state word: the seed only until the next draw.
        public static extern int seed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Both ends can occur.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float Range(float min, float max);

        // min included, max excluded (the other way round when max < min); min when they are equal.
        public static int Range(int min, int max) { return RandomRangeInt(min, max); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RandomRangeInt(int min, int max);

        // 0 to 1, both included.
        public static extern float value
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern Vector3 insideUnitSphere
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRandomUnitCircle(out Vector2 output);

        public static Vector2 insideUnitCircle
        {
            get
            {
                Vector2 point = new Vector2();
                GetRandomUnitCircle(out point);
                return point;
            }
        }

        public static extern Vector3 onUnitSphere
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A unit quaternion with w >= 0.
        public static extern Quaternion rotation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static float RandomRange(float min, float max) { return Range(min, max); }

        public static int RandomRange(int min, int max) { return Range(min, max); }
    }
}
