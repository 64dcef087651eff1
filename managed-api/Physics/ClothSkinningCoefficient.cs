namespace VarurIzorov
{
    // How far one vertex of a skinned cloth may leave its skinned position, and the sphere behind
    // the skin it keeps out of; laid out as the engine's record.
    public struct ClothSkinningCoefficient
    {
        public float maxDistance;
        public float maxDistanceBias;
        public float collisionSphereRadius;
        public float collisionSphereDistance;
    }
}
