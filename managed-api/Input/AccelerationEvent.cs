namespace VarurIzorov
{
    // One accelerometer sample of the last frame, in g.
    public struct AccelerationEvent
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
    }
}
