namespace VarurIzorov
{
    // A shader asset. Shaders come from assets, from Find, or from a material made from shader text.
    public partial class Shader : Object
    {
        public Shader()
        {
        }
    }
}
