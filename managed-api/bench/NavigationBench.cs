using System.Diagnostics;

namespace VarurIzorov.Bench
{
    // The scene mesh's sampling as scripts call it: NavMesh.SamplePosition over the points handed in,
    // lifted half a metre above them, within a metre, every layer.
    public static class NavigationBench
    {
        static Vector3[] s_Points;
        static int s_Found;

        public static void Setup(float[] coordinates)
        {
            s_Points = new Vector3[coordinates.Length / 3];
            for (int i = 0; i < s_Points.Length; ++i)
                s_Points[i] = new Vector3(coordinates[i * 3], coordinates[i * 3 + 1] + 0.5f, coordinates[i * 3 + 2]);
        }

        // Nanoseconds for the samples; Found() tells how many found the mesh.
        public static long Samples(int count)
        {
            int found = 0;
            NavMeshHit hit;
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
                if (NavMesh.SamplePosition(s_Points[i % s_Points.Length], out hit, 1.0f, -1))
                    ++found;
            watch.Stop();
            s_Found = found;
            return watch.Elapsed.Ticks * 100;
        }

        public static int Found() { return s_Found; }
    }
}
