namespace VarurIzorov
{
    // A two-dimensional image whose pixels scripts read and write in system memory while it is
    // readable; Apply uploads them to the graphics device.
    public sealed partial class Texture2D : Texture
    {
        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, TextureFormat.ARGB32, true, false);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, format, mipmap, false);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap, bool linear)
        {
            Internal_Create(this, width, height, format, mipmap, linear);
        }

        public void SetPixels(Color[] colors) { SetPixels(colors, 0); }

        public void SetPixels(Color[] colors, int miplevel)
        {
            SetPixels(0, 0, LevelSize(width, miplevel), LevelSize(height, miplevel), colors, miplevel);
        }

        public void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors)
        {
            SetPixels(x, y, blockWidth, blockHeight, colors, 0);
        }

        public void SetPixels32(Color32[] colors) { SetPixels32(colors, 0); }

        public Color[] GetPixels() { return GetPixels(0); }

        public Color[] GetPixels(int miplevel)
        {
            return GetPixels(0, 0, LevelSize(width, miplevel), LevelSize(height, miplevel), miplevel);
        }

        public Color[] GetPixels(int x, int y, int blockWidth, int blockHeight)
        {
            return GetPixels(x, y, blockWidth, blockHeight, 0);
        }

        public Color32[] GetPixels32() { return GetPixels32(0); }

        public void Apply(bool updateMipmaps) { Apply(updateMipmaps, false); }

        public void Apply() { Apply(true, false); }

        public bool Resize(int width, int height) { return Internal_ResizeWH(width, height); }

        public void ReadPixels(Rect source, int destX, int destY) { ReadPixels(source, destX, destY, true); }

        public Rect[] PackTextures(Texture2D[] textures, int padding, int maximumAtlasSize)
        {
            return PackTextures(textures, padding, maximumAtlasSize, false);
        }

        public Rect[] PackTextures(Texture2D[] textures, int padding)
        {
            return PackTextures(textures, padding, 2048, false);
        }

        // A mip level's side: shifted as the runtime shifts (by the level modulo 32), at least 1.
        static int LevelSize(int size, int miplevel) { return System.Math.Max(size >> miplevel, 1); }
    }
}
