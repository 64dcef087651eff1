namespace VarurIzorov
{
    // Six square faces, each with its pixels in system memory; the face is the image index.
    public sealed partial class Cubemap : Texture
    {
        public Cubemap(int size, TextureFormat format, bool mipmap) { Internal_Create(this, size, format, mipmap); }

        public Color[] GetPixels(CubemapFace face) { return GetPixels(face, 0); }

        public void SetPixels(Color[] colors, CubemapFace face) { SetPixels(colors, face, 0); }

        public void Apply() { Apply(true); }
    }
}
