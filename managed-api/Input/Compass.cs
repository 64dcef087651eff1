using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The device's heading, in degrees, and the raw magnetic field in microtesla.
    public sealed class Compass
    {
        public extern float magneticHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float trueHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Vector3 rawVector
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds since 1 January 1970 of the last heading.
        public extern double timestamp
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
