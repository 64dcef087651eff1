namespace VarurIzorov
{
    // One finger on the screen during a frame; positions are pixels from the bottom left.
    public struct Touch
    {
#pragma warning disable 649 // written by the engine
        int m_FingerId;
        Vector2 m_Position;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        TouchPhase m_Phase;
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
        public float deltaTime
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
        public TouchPhase phase
        {
            get {
                return m_Phase;
            }
        }
    }
}
