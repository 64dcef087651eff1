namespace VarurIzorov
{
    // A location fix; the timestamp counts seconds since 1 January 1970.
    public struct LocationInfo
    {
#pragma warning disable 649 // written by the engine
        double m_Timestamp;
        float m_Latitude;
        float m_Longitude;
        float m_Altitude;
        float m_HorizontalAccuracy;
        float m_VerticalAccuracy;
#pragma warning restore 649

        public float latitude
        {
            get {
                return m_Latitude;
            }
        }
        public float longitude
        {
            get {
                return m_Longitude;
            }
        }
        public float altitude
        {
            get {
                return m_Altitude;
            }
        }
        public float horizontalAccuracy
        {
            get {
                return m_HorizontalAccuracy;
            }
        }
        public float verticalAccuracy
        {
            get {
                return m_VerticalAccuracy;
            }
        }
        public double timestamp
        {
            get {
                return m_Timestamp;
            }
        }
    }
}
