using System;

namespace VarurIzorov
{
    // Every engine texture: its size and sampling settings, and the settings all textures share.
    public partial class Texture : Object
    {
        public Texture() {}

        // Render textures size themselves; other textures take their size from their pixels.
        public virtual int height
        {
            set {
                throw new Exception("The height of this texture can not be set");
            }
            get {
                return Internal_GetHeight(this);
            }
        }

        public virtual int width
        {
            set {
                throw new Exception("The width of this texture can not be set");
            }
            get {
                return Internal_GetWidth(this);
            }
        }

        // One texel's size in texture coordinates: (1 / width, 1 / height).
        public Vector2 texelSize
        {
            get {
                Vector2 size;
                Internal_GetTexelSize(this, out size);
                return size;
            }
        }
    }
}
