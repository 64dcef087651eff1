namespace Pathfinding
{
    // One step of a stepwise scan: how far it is (0 to 1) and what it does next.
    public struct Progress
    {
        public float progress;
        public string description;

        public Progress(float progress, string description)
        {
            this.progress = progress;
            this.description = description;
        }
    }
}
