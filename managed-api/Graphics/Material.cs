namespace VarurIzorov
{
    // A material: a shader and its property values, set and read by property name.
    public partial class Material : Object
    {
        // The names under which the built-in shaders declare their main colour and main texture.
        const string kMainColor = "_Color";
        const string kMainTexture = "_MainTex";

        public Material(string contents) { Internal_CreateWithString(this, contents); }

        public Material(Shader shader) { Internal_CreateWithShader(this, shader); }

        public Material(Material source) { Internal_CreateWithMaterial(this, source); }

        public static Material CreateWithString(string contents) { return new Material(contents); }

        public Color color
        {
            get {
                return GetColor(kMainColor);
            }
            set {
                SetColor(kMainColor, value);
            }
        }

        public Texture mainTexture
        {
            get {
                return GetTexture(kMainTexture);
            }
            set {
                SetTexture(kMainTexture, value);
            }
        }

        public Vector2 mainTextureOffset
        {
            get {
                return GetTextureOffset(kMainTexture);
            }
            set {
                SetTextureOffset(kMainTexture, value);
            }
        }

        public Vector2 mainTextureScale
        {
            get {
                return GetTextureScale(kMainTexture);
            }
            set {
                SetTextureScale(kMainTexture, value);
            }
        }

        public void SetVector(string propertyName, Vector4 vector)
        {
            SetColor(propertyName, new Color(vector.x, vector.y, vector.z, vector.w));
        }

        public Vector4 GetVector(string propertyName)
        {
            Color color = GetColor(propertyName);
            return new Vector4(color.r, color.g, color.b, color.a);
        }

        public Vector2 GetTextureOffset(string propertyName)
        {
            Vector2 value;
            Internal_GetTextureOffset(this, propertyName, out value);
            return value;
        }

        public Vector2 GetTextureScale(string propertyName)
        {
            Vector2 value;
            Internal_GetTextureScale(this, propertyName, out value);
            return value;
        }

        public string GetTag(string tag, bool searchFallbacks) { return GetTag(tag, searchFallbacks, ""); }
    }
}
