using System;
using VarurIzorov;

namespace Pathfinding
{
    // Spreads agents apart: after the next search it moves a penalty from a random selection of its
    // agent's previous path's nodes to one of its latest path's. The selection is replayed from its seed
    // to be undone. Searches may finish on search threads, so the notification only marks the move; the
    // component's Update hands it to the engine as a safe update, which changes penalties while no search
    // runs.
    public class PenaltyTrail : PathPostProcessorComponent
    {
        public NavNode[] previousNodes;
        readonly object gate = new object();
        System.Random generator = new System.Random();
        readonly System.Random seedGenerator = new System.Random();
        public NavNode[] newNodes;
        public int penalty = 1000;
        public int spread = 10;
        public int seed;
        public int appliedPenalty;
        bool waiting;
        bool notified;

        public override PathDataFlags AcceptedData
        {
            get {
                return PathDataFlags.SearchResult;
            }
        }

        public override PathDataFlags ProducedData
        {
            get {
                return PathDataFlags.Any;
            }
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            PathfindingEngine.afterPathSearch += OnSearchFinished;
        }

        protected override void OnDisable()
        {
            PathfindingEngine.afterPathSearch -= OnSearchFinished;
            base.OnDisable();
        }

        public override void Process(Path path, PathDataFlags handedOver)
        {
            lock (gate)
            {
                newNodes = path.nodes;
                waiting = true;
            }
        }

        public void OnSearchFinished(Path path)
        {
            lock (gate)
            {
                if (!waiting)
                    return;
                waiting = false;
                notified = true;
            }
        }

        void Update()
        {
            lock (gate)
            {
                if (!notified)
                    return;
                notified = false;
            }
            PathfindingEngine engine = PathfindingEngine.instance;
            if (engine != null)
                engine.RequestSafeUpdate(MoveTrail, true);
        }

        // A spread below 1 would leave no step to take; it counts as 1.
        int Spread
        {
            get {
                return Math.Max(spread, 1);
            }
        }

        public void MoveTrail()
        {
            lock (gate)
            {
                if (previousNodes != null)
                    Walk(previousNodes, new System.Random(seed), -(long)appliedPenalty);
                int newSeed = seedGenerator.Next();
                generator = new System.Random(newSeed);
                if (newNodes != null)
                    Walk(newNodes, generator, penalty);
                appliedPenalty = penalty;
                seed = newSeed;
                previousNodes = newNodes;
            }
        }

        void Walk(NavNode[] nodes, System.Random selection, long delta)
        {
            for (int i = selection.Next(Spread); i < nodes.Length; i += selection.Next(1, Spread))
                nodes[i].penalty = NavNode.SaturatingAdd(nodes[i].penalty, delta);
        }
    }
}
