namespace VarurIzorov
{
    // A material: a shader and its property values. Scripts hold and hand on references to them.
    public class Material : Object
    {
        public Material()
        {
        }
    }
}
