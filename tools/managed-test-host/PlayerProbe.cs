using System.Runtime.CompilerServices;
using VarurIzorov;

namespace Ziruz.Testing
{
    // The managed face of the host's player probe, compiled into each test assembly that runs the player.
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
        public static extern Transform CreateTransform(string name);

        // Records the log again after a script's log callback took the engine's callback slot.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RecordLog();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Shutdown();

        // Before Start: the audio system then mixes one block per frame into this WAV file.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetAudioOutput(string wavPath);
    }
}
