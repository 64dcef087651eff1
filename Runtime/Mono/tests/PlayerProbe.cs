using System.Runtime.CompilerServices;

namespace Ziruz.Testing
{
    // Drives the player of the managed test host: start-up on a packed data folder, frames on a
    // simulated clock, pause, the log it recorded, shut-down.
    static class PlayerProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Start(string applicationFolder);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunFrames(int count, float seconds);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPaused(bool paused);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string[] TakeLog();

        // Records the log again after a script's log callback took the engine's callback slot.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RecordLog();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Shutdown();
    }
}
