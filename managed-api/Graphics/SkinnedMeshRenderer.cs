namespace VarurIzorov
{
    // Bones per vertex a skinned renderer blends; Auto takes the quality level's.
    public enum SkinQuality
    {
        Auto = 0,
        Bone1 = 1,
        Bones2 = 2,
        Bones4 = 4,
    }

    // A renderer that deforms its mesh by the transforms of its bones.
    public partial class SkinnedMeshRenderer : Renderer
    {
        // Always on; kept for the scripts that set it.
        public bool fixedTrueFlag
        {
            get {
                return true;
            }
            set {
            }
        }
    }
}
