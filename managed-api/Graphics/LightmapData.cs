namespace VarurIzorov
{
    // One baked lightmap as scripts see it: the far (full) map and the near (indirect) one.
    public sealed class LightmapData
    {
        internal Texture2D m_Lightmap;
        internal Texture2D m_IndirectLightmap;

        public Texture2D lightmapFar
        {
            get {
                return m_Lightmap;
            }
            set {
                m_Lightmap = value;
            }
        }

        public Texture2D lightmap
        {
            get {
                return m_Lightmap;
            }
            set {
                m_Lightmap = value;
            }
        }

        public Texture2D lightmapNear
        {
            get {
                return m_IndirectLightmap;
            }
            set {
                m_IndirectLightmap = value;
            }
        }
    }

    // How a renderer's lightmaps combine.
    public enum LightmapsMode
    {
        Single = 0,
        Dual = 1,
        Directional = 2,
    }

    public sealed partial class LightmapSettings
    {
        public LightmapSettings() {}
    }
}
