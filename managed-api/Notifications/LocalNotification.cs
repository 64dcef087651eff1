using System;

namespace VarurIzorov
{
    // A notification the application schedules with the system, or presents now; it fires at its
    // date, repeating in its calendar and time zone.
    public sealed partial class LocalNotification
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_Ptr;
#pragma warning restore 649, 169

        // The device's reference date, 2001-01-01 00:00:00 UTC.
        static readonly long m_NSReferenceDateTicks = new DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind.Utc).Ticks;

        public LocalNotification() { InitWrapper(); }

        ~LocalNotification() { Destroy(); }

        // In universal time and of that kind, so a date read and written back keeps its instant.
        public DateTime fireDate
        {
            get {
                return new DateTime((long)(GetFireDate() * 10000000.0) + m_NSReferenceDateTicks, DateTimeKind.Utc);
            }
            set {
                SetFireDate((value.ToUniversalTime().Ticks - m_NSReferenceDateTicks) / 10000000.0);
            }
        }
    }
}
