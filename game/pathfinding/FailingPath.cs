namespace Pathfinding
{
    // A path whose search steps only mark it failed.
    public class FailingPath : Path
    {
        public override void SearchUntil(long deadline) { failed = true; }

        public override void BeginSearch() { failed = true; }

        public override void LocateEndpoints() { failed = true; }
    }
}
