namespace VarurIzorov
{
    // Projects a material onto the geometry in its frustum: blob shadows and decals.
    public sealed partial class Projector : Behaviour
    {
        // Old names of orthographic and orthographicSize.
        public bool orthographicAlias
        {
            get {
                return orthographic;
            }
            set {
                orthographic = value;
            }
        }

        public float orthographicSizeAlias
        {
            get {
                return orthographicSize;
            }
            set {
                orthographicSize = value;
            }
        }
    }
}
