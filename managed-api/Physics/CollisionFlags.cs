namespace VarurIzorov
{
    // What a character controller's move touched; several bits can be set at once.
    public enum CollisionFlags
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    }
}
