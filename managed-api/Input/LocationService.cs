using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The device's location updates.
    public sealed class LocationService
    {
        const float kDefaultMeters = 10f;

        public extern bool isEnabledByUser
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern LocationServiceStatus status
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The last fix, also while the service is not running (the console then says so).
        public extern LocationInfo lastData
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);

        public void Start(float desiredAccuracyInMeters)
        {
            Start(desiredAccuracyInMeters, kDefaultMeters);
        }

        public void Start()
        {
            Start(kDefaultMeters, kDefaultMeters);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Stop();
    }
}
