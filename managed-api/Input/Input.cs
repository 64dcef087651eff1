namespace VarurIzorov
{
    // The player's input this frame: touches, the accelerometer, keys and buttons by code or name,
    // the virtual axes, the mouse, typed text and the input method; and the device's sensors.
    public sealed partial class Input
    {
        static Gyroscope m_MainGyro;
        static LocationService locationServiceInstance;
        static Compass compassInstance;

        public static Gyroscope gyro
        {
            get {
                if (m_MainGyro == null)
                    m_MainGyro = new Gyroscope(mainGyroIndex_Internal());
                return m_MainGyro;
            }
        }

        public static bool GetKey(string name) { return GetKeyString(name); }
        public static bool GetKey(KeyCode key) { return GetKeyInt((int)key); }
        public static bool GetKeyDown(string name) { return GetKeyDownString(name); }
        public static bool GetKeyDown(KeyCode key) { return GetKeyDownInt((int)key); }
        public static bool GetKeyUp(string name) { return GetKeyUpString(name); }
        public static bool GetKeyUp(KeyCode key) { return GetKeyUpInt((int)key); }

        // A new array on every read; accelerationEventCount with GetAccelerationEvent does not allocate.
        public static AccelerationEvent[] accelerationEvents
        {
            get {
                int count = accelerationEventCount;
                AccelerationEvent[] events = new AccelerationEvent[count];
                for (int i = 0; i < count; i++)
                    events[i] = GetAccelerationEvent(i);
                return events;
            }
        }

        // A new array on every read; touchCount with GetTouch does not allocate.
        public static Touch[] touches
        {
            get {
                int count = touchCount;
                Touch[] result = new Touch[count];
                for (int i = 0; i < count; i++)
                    result[i] = GetTouch(i);
                return result;
            }
        }

        public static LocationService location
        {
            get {
                if (locationServiceInstance == null)
                    locationServiceInstance = new LocationService();
                return locationServiceInstance;
            }
        }

        public static Compass compass
        {
            get {
                if (compassInstance == null)
                    compassInstance = new Compass();
                return compassInstance;
            }
        }

        // There are no tracked devices: every one is at rest at the origin.
        public static Quaternion GetRotation(int deviceID) { return Quaternion.identity; }
        public static Vector3 GetPosition(int deviceID) { return Vector3.zero; }
    }
}
