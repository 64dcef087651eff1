namespace VarurIzorov
{
    // One bit per layer. Conversions do not check layer numbers: -1 is every layer.
    public partial struct LayerMask
    {
        int m_Mask;

        public int value
        {
            get {
                return m_Mask;
            }
            set {
                m_Mask = value;
            }
        }

        public static implicit operator int(LayerMask mask) { return mask.m_Mask; }

        public static implicit operator LayerMask(int intVal)
        {
            LayerMask mask;
            mask.m_Mask = intVal;
            return mask;
        }
    }
}
