namespace VarurIzorov
{
    // The older names of the device's orientations, reachability and touch phases, with their values.
    public enum iPhoneScreenOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5,
    }

    public enum iPhoneOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        FaceUp = 5,
        FaceDown = 6,
    }

    public enum iPhoneNetworkReachability
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaWiFiNetwork = 2,
    }

    public enum iPhoneTouchPhase
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4,
    }

    // One finger of this frame, laid out as the engine's touch record.
    public struct iPhoneTouch
    {
#pragma warning disable 649 // written by the engine
        int m_FingerId;
        Vector2 m_Position;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        iPhoneTouchPhase m_Phase;
#pragma warning restore 649

        public int fingerId
        {
            get {
                return m_FingerId;
            }
        }
        public Vector2 position
        {
            get {
                return m_Position;
            }
        }
        public Vector2 deltaPosition
        {
            get {
                return m_PositionDelta;
            }
        }
        public Vector2 positionDelta
        {
            get {
                return m_PositionDelta;
            }
        }
        public float deltaTime
        {
            get {
                return m_TimeDelta;
            }
        }
        public float timeDelta
        {
            get {
                return m_TimeDelta;
            }
        }
        public int tapCount
        {
            get {
                return m_TapCount;
            }
        }
        public iPhoneTouchPhase phase
        {
            get {
                return m_Phase;
            }
        }
    }

    // One accelerometer sample of this frame, laid out as the engine's record.
    public struct iPhoneAccelerationEvent
    {
#pragma warning disable 649 // written by the engine
        Vector3 m_Acceleration;
        float m_TimeDelta;
#pragma warning restore 649

        public Vector3 acceleration
        {
            get {
                return m_Acceleration;
            }
        }
        public float deltaTime
        {
            get {
                return m_TimeDelta;
            }
        }
        public float timeDelta
        {
            get {
                return m_TimeDelta;
            }
        }
    }

    public sealed partial class iPhoneSettings
    {
        public static void StartLocationServiceUpdates(float desiredAccuracyInMeters)
        {
            StartLocationServiceUpdates(desiredAccuracyInMeters, 10F);
        }

        public static void StartLocationServiceUpdates() { StartLocationServiceUpdates(10F, 10F); }
    }

    // The arrays are built from the count read once: an element past a count that shrank meanwhile
    // raises the index message.
    public sealed partial class iPhoneInput
    {
        public static iPhoneTouch[] touches
        {
            get {
                int count = touchCount;
                iPhoneTouch[] result = new iPhoneTouch[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetTouch(i);
                return result;
            }
        }

        public static iPhoneAccelerationEvent[] accelerationEvents
        {
            get {
                int count = accelerationEventCount;
                iPhoneAccelerationEvent[] result = new iPhoneAccelerationEvent[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetAccelerationEvent(i);
                return result;
            }
        }
    }
}
