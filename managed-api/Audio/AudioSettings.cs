using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The audio output's configuration. Changing the speaker mode, the output rate or the mixing
    // buffer restarts the audio system inside the call.
    public sealed class AudioSettings
    {
        // What the output driver reported when the audio system started.
        public static extern AudioSpeakerMode driverCaps
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The requested mode, not the one the driver allowed.
        public static extern AudioSpeakerMode speakerMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int outputSampleRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetDSPBufferSize(int bufferLength, int numBuffers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GetDSPBufferSize(out int bufferLength, out int numBuffers);
    }
}
