namespace VarurIzorov
{
    // A shader asset. Shaders come from assets, from Find, or from a material made from shader text.
    public partial class Shader : Object
    {
        public Shader() {}

        public static void SetGlobalVector(string propertyName, Vector4 vec)
        {
            SetGlobalColor(propertyName, new Color(vec.x, vec.y, vec.z, vec.w));
        }
    }
}
