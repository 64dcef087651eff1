using System;

namespace VarurIzorov
{
    // The local date and time, for timing that follows the wall clock.
    public class SystemClock
    {
        // Set, the clock stands at this time, so repeat timings can be stepped through exactly.
        static DateTime? s_Stopped = null;

        public static DateTime now
        {
            get {
                return s_Stopped ?? DateTime.Now;
            }
        }
    }
}
