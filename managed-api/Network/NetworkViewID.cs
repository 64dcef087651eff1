namespace VarurIzorov
{
    // The address of a networked object: a level prefix, a number and whether it was placed in a
    // scene (1) or allocated (0). All zero is the unassigned identifier.
    public partial struct NetworkViewID
    {
#pragma warning disable 649 // written by the engine
        int a;
        int b;
        int c;
#pragma warning restore 649

        public bool isMine
        {
            get {
                return Internal_IsMine(this);
            }
        }

        public NetworkPlayer owner
        {
            get {
                NetworkPlayer player;
                Internal_GetOwner(this, out player);
                return player;
            }
        }

        public override int GetHashCode() { return a ^ b ^ c; }

        public override bool Equals(object other)
        {
            return other is NetworkViewID && Internal_Compare(this, (NetworkViewID)other);
        }

        public override string ToString() { return Internal_GetString(this); }

        public static bool operator ==(NetworkViewID lhs, NetworkViewID rhs) { return Internal_Compare(lhs, rhs); }

        public static bool operator !=(NetworkViewID lhs, NetworkViewID rhs) { return !Internal_Compare(lhs, rhs); }
    }
}
