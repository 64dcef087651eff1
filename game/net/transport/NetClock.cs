using System;
using System.Threading;

// The wall clock of the connections' send and receive times and of the timers read against them.
// It runs with the local time; tests move it forward to reach a time-out without waiting for it.
public static class NetClock
{
    static long offsetTicks;

    public static DateTime Now
    {
        get {
            return DateTime.Now.AddTicks(Interlocked.Read(ref offsetTicks));
        }
    }

    public static void Advance(TimeSpan span) { Interlocked.Add(ref offsetTicks, span.Ticks); }
}
