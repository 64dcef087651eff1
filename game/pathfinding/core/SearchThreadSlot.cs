namespace Pathfinding
{
    // One search loop's seat: its index, its run data and the lock it holds for exactly as long as it
    // works on one path. Whoever holds every slot's lock knows that no search runs.
    public struct SearchThreadSlot
    {
        public int threadIndex;
        public PathfindingEngine engine;
        public SearchRunData runData;
        public object lockObject;

        public SearchThreadSlot(int threadIndex, PathfindingEngine engine)
        {
            this.threadIndex = threadIndex;
            this.engine = engine;
            runData = new SearchRunData();
            lockObject = new object();
        }

        public object LockObject() { return lockObject; }
    }
}
