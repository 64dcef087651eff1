namespace VarurIzorov
{
    // The engine's one pseudo-random generator, seeded from the clock when the process starts.
    public partial class Random
    {
        // min included, max excluded (the other way round when max < min); min when they are equal.
        public static int Range(int min, int max) { return RandomRangeInt(min, max); }

        public static Vector2 insideUnitCircle
        {
            get {
                Vector2 point = new Vector2();
                GetRandomUnitCircle(out point);
                return point;
            }
        }

        public static float RandomRange(float min, float max) { return Range(min, max); }

        public static int RandomRange(int min, int max) { return Range(min, max); }
    }
}
