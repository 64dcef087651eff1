namespace VarurIzorov
{
    // The device's location updates.
    public sealed partial class LocationService
    {
        const float kDefaultMeters = 10f;

        public void Start(float desiredAccuracyInMeters) { Start(desiredAccuracyInMeters, kDefaultMeters); }

        public void Start() { Start(kDefaultMeters, kDefaultMeters); }
    }
}
