namespace VarurIzorov
{
    // How the values of two touching materials combine: the physics kit takes the value as its
    // combine mode unchanged.
    public enum PhysicMaterialCombine
    {
        Average = 0,
        Minimum = 1,
        Multiply = 2,
        Maximum = 3,
    }

    // The surface of colliders: frictions, bounciness, how two surfaces combine them, and a second
    // friction along a direction. Every value lives in the engine's material.
    public partial class PhysicMaterial : Object
    {
        public PhysicMaterial() { Internal_CreateDynamicsMaterial(this, null); }

        public PhysicMaterial(string name) { Internal_CreateDynamicsMaterial(this, name); }

        // The old name of bounciness.
        public float bouncyness
        {
            get {
                return bounciness;
            }
            set {
                bounciness = value;
            }
        }

        // The old name of frictionDirection2.
        public Vector3 frictionDirection
        {
            get {
                return frictionDirection2;
            }
            set {
                frictionDirection2 = value;
            }
        }
    }
}
