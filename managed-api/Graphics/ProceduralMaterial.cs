namespace VarurIzorov
{
    // A material whose textures were generated from procedural data; it draws as the plain material
    // it also is.
    public sealed partial class ProceduralMaterial : Material
    {
        // A script's own gets an engine material made from empty shader text, as Material's does.
        public ProceduralMaterial() : base("") {}
    }
}
