namespace VarurIzorov
{
    // The device's gyroscope and device motion; Input hands out the one there is.
    public sealed partial class Gyroscope
    {
        int m_GyroIndex;

        internal Gyroscope(int index) { m_GyroIndex = index; }

        public Vector3 rotationRate
        {
            get {
                return rotationRate_Internal(m_GyroIndex);
            }
        }
        public Vector3 rotationRateUnbiased
        {
            get {
                return rotationRateUnbiased_Internal(m_GyroIndex);
            }
        }
        public Vector3 gravity
        {
            get {
                return gravity_Internal(m_GyroIndex);
            }
        }
        public Vector3 userAcceleration
        {
            get {
                return userAcceleration_Internal(m_GyroIndex);
            }
        }
        public Quaternion attitude
        {
            get {
                return attitude_Internal(m_GyroIndex);
            }
        }

        public bool enabled
        {
            get {
                return getEnabled_Internal(m_GyroIndex);
            }
            set {
                setEnabled_Internal(m_GyroIndex, value);
            }
        }

        // Seconds, kept within 1/60 and 1.
        public float updateInterval
        {
            get {
                return getUpdateInterval_Internal(m_GyroIndex);
            }
            set {
                setUpdateInterval_Internal(m_GyroIndex, value);
            }
        }
    }
}
