namespace Pathfinding.Util
{
    // Finished paths waiting for the main thread, newest first, linked through `nextReturned`. Search
    // threads push, the return loop takes all; each holds the lock for a few pointer moves.
    public class LockedPathStack
    {
        Path head;
        readonly object gate = new object();

        public void Push(Path path)
        {
            lock (gate)
            {
                path.nextReturned = head;
                head = path;
            }
        }

        public Path PopAll()
        {
            lock (gate)
            {
                Path all = head;
                head = null;
                return all;
            }
        }
    }
}
