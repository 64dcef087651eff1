namespace VarurIzorov
{
    // What a configurable joint lets one of its six motions do; the physics engine takes it unchanged.
    public enum ConfigurableJointMotion
    {
        Locked = 0,
        Limited = 1,
        Free = 2,
    }

    // Any value but XAndYZ drives the rotation by slerpDrive alone.
    public enum RotationDriveMode
    {
        XAndYZ = 0,
        Slerp = 1,
    }

    public enum JointProjectionMode
    {
        None = 0,
        PointMinimumDistance = 1,
        LinearMinimumDistance = 2,
    }
}
