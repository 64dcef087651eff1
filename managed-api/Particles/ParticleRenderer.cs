namespace VarurIzorov
{
    // Draws the particles of the legacy emitter on its game object.
    public sealed partial class ParticleRenderer : Renderer
    {
        public ParticleRenderer() {}

        public int xTileAlias
        {
            get {
                return uvAnimationXTile;
            }
            set {
                uvAnimationXTile = value;
            }
        }
        public float maxSizeAlias
        {
            get {
                return maxParticleSize;
            }
            set {
                maxParticleSize = value;
            }
        }

        // Kept for old scripts: they read back nothing and store nothing.
        public int inertValue1
        {
            get {
                return 0;
            }
            set {
            }
        }
        public int inertValue2
        {
            get {
                return 0;
            }
            set {
            }
        }
        public int inertValue3
        {
            get {
                return 0;
            }
            set {
            }
        }
    }
}
