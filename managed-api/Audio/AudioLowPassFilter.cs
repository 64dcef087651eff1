using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // Passes its game object's sound below the cutoff frequency.
    public sealed class AudioLowPassFilter : Behaviour
    {
        // Hz.
        public extern float cutoffFrequency
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float lowpassResonaceQ
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
