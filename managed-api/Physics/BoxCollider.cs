namespace VarurIzorov
{
    public partial class BoxCollider : Collider
    {
        // Half the size.
        public Vector3 extents
        {
            get {
                return size * 0.5f;
            }
            set {
                size = value * 2f;
            }
        }
    }
}
