using System;

namespace VarurIzorov
{
    // The local date and time, for timing that follows the wall clock.
    public class SystemClock
    {
        public static DateTime now
        {
            get { return DateTime.Now; }
        }
    }
}
