using System.Runtime.CompilerServices;

namespace Ziruz.Testing
{
    // The test host's player: start it on a packed data folder, run frames on a simulated clock,
    // pause it, read what was logged, and shut it down. Test assemblies that run a player compile
    // this file in.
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

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Shutdown();
    }
}
