namespace VarurIzorov
{
    // The script face of a light component.
    public sealed partial class Light : Behaviour
    {
        public Light() {}

        // Kept for old scripts: they hold no value.
        public float inertFloat1
        {
            get {
                return 0.0f;
            }
            set {
            }
        }

        public float inertFloat2
        {
            get {
                return 0.0f;
            }
            set {
            }
        }

        public bool inertFlag
        {
            get {
                return true;
            }
            set {
            }
        }
    }

    public sealed partial class LightProbeGroup : Component
    {
        public LightProbeGroup() {}
    }
}
