namespace VarurIzorov
{
    // Walks its game object over the navigation mesh; every value lives in the engine's agent.
    public sealed partial class NavMeshAgent : Behaviour
    {
        // The record of the link the agent crosses; all zero when it crosses none.
        public OffMeshLinkData currentOffMeshLinkData
        {
            get {
                return GetCurrentOffMeshLinkDataInternal();
            }
        }

        // A new path on every read, a copy of the agent's.
        public NavMeshPath path
        {
            get {
                var copy = new NavMeshPath();
                CopyPathTo(copy);
                return copy;
            }
            set {
                SetPath(value);
            }
        }

        public void Stop() { Stop(false); }

        public bool CalculatePath(Vector3 targetPosition, NavMeshPath path)
        {
            path.ClearCorners();
            return CalculatePathInternal(targetPosition, path);
        }
    }
}
