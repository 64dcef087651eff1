namespace VarurIzorov
{
    // A texture showing the live picture of one of the device's cameras.
    public sealed partial class WebCamTexture : Texture
    {
        public WebCamTexture(string deviceName, int requestedWidth, int requestedHeight, int requestedFPS)
        {
            Internal_CreateWebCamTexture(this, deviceName, requestedWidth, requestedHeight, requestedFPS);
        }

        public WebCamTexture(string deviceName, int requestedWidth, int requestedHeight)
            : this(deviceName, requestedWidth, requestedHeight, 0)
        {
        }

        public WebCamTexture(string deviceName) : this(deviceName, 0, 0, 0) {}

        public WebCamTexture(int requestedWidth, int requestedHeight, int requestedFPS)
            : this("", requestedWidth, requestedHeight, requestedFPS)
        {
        }

        public WebCamTexture(int requestedWidth, int requestedHeight) : this("", requestedWidth, requestedHeight, 0) {}

        public WebCamTexture() : this("", 0, 0, 0) {}

        public Color[] GetPixels()
        {
            int w = width;
            return GetPixels(0, 0, w, height);
        }

        public Color32[] GetPixels32() { return GetPixels32(null); }
    }
}
