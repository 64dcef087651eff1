namespace VarurIzorov
{
    // A placed tree, laid out as the engine's record (36 bytes) and copied to and from it as bytes.
    public struct TreeInstance
    {
        // Normalised to the terrain's size, 0 … 1 on each axis.
        public Vector3 position;
        public float widthScale;
        public float heightScale;
        Color32 m_Color;
        Color32 m_LightmapColor;
        public int index;
        // The tree renderer's own value per tree; not stored in asset files.
        public float scratchValue;

        public Color color
        {
            get {
                return m_Color;
            }
            set {
                m_Color = value;
            }
        }
        public Color lightmapColor
        {
            get {
                return m_LightmapColor;
            }
            set {
                m_LightmapColor = value;
            }
        }
    }

    // A kind of tree a terrain places: its model and how strongly the wind bends it. The native side
    // reads and writes these fields by name.
    public sealed class TreePrototype
    {
        GameObject m_Prefab;
        float m_BendFactor;

        public GameObject prefab
        {
            get {
                return m_Prefab;
            }
            set {
                m_Prefab = value;
            }
        }
        public float bendFactor
        {
            get {
                return m_BendFactor;
            }
            set {
                m_BendFactor = value;
            }
        }
    }
}
