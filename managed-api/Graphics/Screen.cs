namespace VarurIzorov
{
    // The shell's orientation numbers, passed through unchanged.
    public enum ScreenOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5,
    }

    // One display mode: its size in pixels and refresh rate, laid out as the engine's record.
    public struct Resolution
    {
        int m_Width;
        int m_Height;
        int m_RefreshRate;

        public int width
        {
            get {
                return m_Width;
            }
            set {
                m_Width = value;
            }
        }
        public int height
        {
            get {
                return m_Height;
            }
            set {
                m_Height = value;
            }
        }
        public int refreshRate
        {
            get {
                return m_RefreshRate;
            }
            set {
                m_RefreshRate = value;
            }
        }
    }

    // The display as the screen manager keeps it: size, density, orientation and its rotation
    // switches, the sleep timeout, and the resolution and full-screen requests.
    public sealed partial class Screen
    {
        public static Resolution[] GetResolution
        {
            get {
                return resolutions;
            }
        }

        public static void SetResolution(int width, int height, bool fullscreen)
        {
            SetResolution(width, height, fullscreen, 0);
        }
    }
}
