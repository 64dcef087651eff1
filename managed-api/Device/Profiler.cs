namespace VarurIzorov
{
    // Present for scripts; this build has no profiler, so it records nothing and reports zero.
    public sealed partial class Profiler
    {
        public static void BeginSample(string name) { BeginSampleOnly(name); }
    }
}
