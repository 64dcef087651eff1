using System;
using System.Diagnostics;

namespace VarurIzorov.Bench
{
    static class BenchTiming
    {
        // Nanoseconds for passes of one side's case; the delegate is called once per pass of 1,024 inputs.
        public static long Run(Action<int> side, int operation, int iterations)
        {
            var watch = Stopwatch.StartNew();
            for (int n = 0; n < iterations; ++n)
                side(operation);
            watch.Stop();
            return watch.Elapsed.Ticks * 100;
        }
    }
}
