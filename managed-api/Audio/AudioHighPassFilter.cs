using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // Passes its game object's sound above the cutoff frequency.
    public sealed class AudioHighPassFilter : Behaviour
    {
        // Hz.
        public extern float cutoffFrequency
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float highpassResonaceQ
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
