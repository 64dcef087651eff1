namespace VarurIzorov
{
    // How a render texture reads and writes colour: following the colour space, linear, or sRGB.
    public enum RenderTextureReadWrite
    {
        Default = 0,
        Linear = 1,
        sRGB = 2,
    }

    // A texture cameras and scripts draw into, made by a script or borrowed from the engine's pool of
    // temporaries; its surfaces exist from Create or first use on.
    public sealed partial class RenderTexture : Texture
    {
        // The device's default render-texture format.
        const RenderTextureFormat kDefaultFormat = (RenderTextureFormat)7;

        public RenderTexture(int width, int height, int depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
        {
            Internal_CreateRenderTexture(this);
            this.width = width;
            this.height = height;
            this.depth = depth;
            this.format = format;
            // Both OpenGL ES devices work in gamma space, so the default reads and writes plain colour.
            Internal_SetSRGBReadWrite(this, readWrite == RenderTextureReadWrite.sRGB);
        }

        public RenderTexture(int width, int height, int depth, RenderTextureFormat format)
            : this(width, height, depth, format, RenderTextureReadWrite.Default)
        {
        }

        public RenderTexture(int width, int height, int depth)
            : this(width, height, depth, kDefaultFormat, RenderTextureReadWrite.Default)
        {
        }

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format)
        {
            return GetTemporary(width, height, depthBuffer, format, RenderTextureReadWrite.Default);
        }

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer)
        {
            return GetTemporary(width, height, depthBuffer, kDefaultFormat, RenderTextureReadWrite.Default);
        }

        public static RenderTexture GetTemporary(int width, int height)
        {
            return GetTemporary(width, height, 0, kDefaultFormat, RenderTextureReadWrite.Default);
        }

        public override int width
        {
            get {
                return Internal_GetWidth(this);
            }
            set {
                Internal_SetWidth(this, value);
            }
        }

        public override int height
        {
            get {
                return Internal_GetHeight(this);
            }
            set {
                Internal_SetHeight(this, value);
            }
        }

        public RenderBuffer colorBuffer
        {
            get {
                RenderBuffer buffer = new RenderBuffer();
                GetColorBuffer(out buffer);
                return buffer;
            }
        }

        public RenderBuffer depthBuffer
        {
            get {
                RenderBuffer buffer = new RenderBuffer();
                GetDepthBuffer(out buffer);
                return buffer;
            }
        }

        public Vector2 GetTexelOffset()
        {
            Vector2 offset = Vector2.zero;
            Internal_GetTexelOffset(this, out offset);
            return offset;
        }

        // Render textures have no border to colour.
        public void SetBorderColor(Color color) {}
    }
}
