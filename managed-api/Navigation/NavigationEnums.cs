namespace VarurIzorov
{
    // How a path search ended.
    public enum NavMeshPathState
    {
        // The path reaches the target's polygon.
        Complete = 0,
        // The path ends as near the target as it got.
        Partial = 1,
        Failed = 2,
    }

    // How hard an agent works to steer round the others: the crowd's avoidance sets 0 to 4.
    public enum ObstacleAvoidanceType
    {
        NoObstacleAvoidance = 0,
        LowQualityObstacleAvoidance = 1,
        MedQualityObstacleAvoidance = 2,
        GoodQualityObstacleAvoidance = 3,
        HighQualityObstacleAvoidance = 4,
    }

    // What kind of link the baking made.
    public enum OffMeshLinkKind
    {
        Manual = 0,
        Drop = 1,
        Jump = 2,
    }
}
