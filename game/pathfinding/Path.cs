using System;
using System.Text;
using System.Threading;
using VarurIzorov;

namespace Pathfinding
{
    public delegate void PathCompletedHandler(Path path);

    // One point-to-point request with the state of its A* search and its result. It belongs to one
    // thread at a time: the requester until it is submitted, one search loop until it is pushed for
    // return, then the main thread. The only cross-thread touch is `Cancel`, an atomic mark the search
    // loop (or the return loop) turns into the failure.
    public class Path
    {
        const int kClockCheckInterval = 500;

        public SearchRunData searchContext;
        public PathCompletedHandler onComplete;
        public string errorText = "";
        public NavNode[] nodes;
        public Vector3[] points;
        public NavNode startNode;
        public NavNode targetNode;
        public PathNode currentNode;
        public NavNode startNodeHint;
        public NavNode targetNodeHint;
        public NodeConstraint endpointConstraint = PathEndConstraint.Standard;
        public Path nextReturned;
        public int[] connectionCostOverride;
        int[] tagCosts = new int[0];
        public bool failed;
        public bool reachedTarget;
        public Vector3 requestedStart;
        public Vector3 requestedTarget;
        public Vector3 snappedStart;
        public Vector3 snappedTarget;
        public bool needsTarget = true;
        public Int3 startFixed;
        public Int3 targetFixed;
        public float searchMilliseconds;
        public int sliceCount;
        public int expandedNodes;
        public DateTime requestTime;
        public bool searchDone;
        public int heuristicKind;
        public float heuristicWeight = 1f;
        public ushort pathNumber;
        public int allowedTags = -1;

        int cancelMark;
        string cancelNote;
        int holders;
        bool delivered;

        public int[] TagCosts() { return tagCosts; }

        public void SetTagCosts(int[] costs) { tagCosts = costs != null && costs.Length == 32 ? costs : new int[0]; }

        public int TagCost(int tag) { return tag < tagCosts.Length ? tagCosts[tag] : 0; }

        public bool IsNodeUsable(NavNode node) { return node.walkable && ((allowedTags >> node.tag) & 1) != 0; }

        public bool IsFinished() { return reachedTarget || failed; }

        public void Fail(string message)
        {
            failed = true;
            errorText += message;
            int level =
                PathfindingEngine.HasInstance ? PathfindingEngine.instance.logMode : PathfindingEngine.kLogSummary;
            if (level != PathfindingEngine.kLogOff && level != PathfindingEngine.kLogInGameText)
                Debug.LogWarning(message);
        }

        // Marks the path failed from outside its search, with a note; safe while a search loop holds it.
        public void Cancel(string note)
        {
            cancelNote = note;
            Interlocked.Exchange(ref cancelMark, 1);
        }

        public bool IsCancelled
        {
            get {
                return Volatile.Read(ref cancelMark) != 0;
            }
        }

        // Called by whoever holds the path; turns a pending cancel mark into the failure, once.
        internal void TakeCancel()
        {
            if (Interlocked.Exchange(ref cancelMark, 0) != 0)
            {
                failed = true;
                errorText += cancelNote;
            }
        }

        // A requester that keeps reading the path after delivery holds it, so the pool may not take it
        // back until it lets go.
        public void Hold() { holders++; }

        public void Release()
        {
            holders--;
            RecycleIfFree();
        }

        internal void MarkDelivered()
        {
            delivered = true;
            RecycleIfFree();
        }

        void RecycleIfFree()
        {
            if (delivered && holders <= 0 && GetType() == typeof(Path))
                PathfindingEngine.ReturnToPool(this);
        }

        public float PolylineLength()
        {
            if (points == null)
                return float.PositiveInfinity;
            float length = 0f;
            for (int i = 1; i < points.Length; i++)
                length += Vector3.Distance(points[i - 1], points[i]);
            return length;
        }

        public Vector3 SteeringVector(Vector3 position)
        {
            if (points == null || points.Length == 0)
                return Vector3.zero;
            if (points.Length == 1)
                return points[0] - position;
            int best = 0;
            float bestDistance = float.PositiveInfinity;
            for (int i = 0; i < points.Length - 1; i++)
            {
                float d = (PathMath.ClosestPointOnSegment(points[i], points[i + 1], position) - position).sqrMagnitude;
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = i;
                }
            }
            return points[best + 1] - position;
        }

        public void ApplyConnectionCosts()
        {
            if (needsTarget && targetNode != null)
                targetNode.SetLinkCosts(connectionCostOverride);
        }

        public virtual void InvokeCompletion()
        {
            if (onComplete != null)
                onComplete(this);
        }

        public virtual string DescribeResult(int logLevel)
        {
            if (logLevel == PathfindingEngine.kLogOff || (logLevel == PathfindingEngine.kLogErrorsOnly && !failed))
                return "";
            bool verbose = logLevel == PathfindingEngine.kLogVerbose;
            var text = new StringBuilder();
            text.Append(failed ? "Path failed: " : "Path completed: ");
            text.Append("time ")
                .Append(searchMilliseconds.ToString(verbose ? PathMath.kDetailedFormat : PathMath.kMillisecondFormat))
                .Append(" ms");
            text.Append(", expanded ").Append(expandedNodes);
            if (!failed)
            {
                text.Append(", nodes ").Append(nodes != null ? nodes.Length.ToString() : "none");
                if (verbose)
                {
                    text.Append(", slices ").Append(sliceCount);
                    PathNode target = needsTarget && searchContext != null ? searchContext.Peek(targetNode) : null;
                    if (target != null)
                        text.Append("\nTarget: g ")
                            .Append(target.g)
                            .Append(" h ")
                            .Append(target.h)
                            .Append(" f ")
                            .Append(target.F)
                            .Append(" at ")
                            .Append(snappedTarget)
                            .Append(" in graph ")
                            .Append(targetNode.graphIndex);
                    if (startNode != null)
                        text.Append("\nStart: at ")
                            .Append(snappedStart)
                            .Append(" in graph ")
                            .Append(startNode.graphIndex);
                    text.Append("\nOpen list: ")
                        .Append(searchContext != null && searchContext.openHeap != null
                                    ? (searchContext.openHeap.nextIndex - 2).ToString()
                                    : "none");
                }
            }
            else
            {
                text.Append("\nError: ").Append(errorText);
            }
            text.Append("\nPath number ").Append(pathNumber);
            return text.ToString();
        }

        // The parent chain is at most as long as the graphs have nodes; a longer one is a loop.
        public virtual void BuildResult(PathNode from)
        {
            int limit = PathfindingEngine.NodeCountLimit();
            int count = 0;
            for (PathNode record = from; record != null; record = record.parent)
            {
                if (++count > limit)
                {
                    Fail("The path's chain of nodes loops");
                    return;
                }
            }
            nodes = new NavNode[count];
            points = new Vector3[count];
            PathNode step = from;
            for (int i = count - 1; i >= 0; i--, step = step.parent)
            {
                nodes[i] = step.node;
                points[i] = step.node.worldPosition;
            }
        }

        public virtual void SearchUntil(long deadline)
        {
            int counter = 0;
            while (!reachedTarget && !failed)
            {
                expandedNodes++;
                if (currentNode.node == targetNode)
                {
                    reachedTarget = true;
                    break;
                }
                currentNode.node.Expand(searchContext, currentNode, targetFixed, this);
                currentNode = TakeCheapestEntry();
                if (currentNode == null)
                {
                    Fail("Searched the whole reachable area without finding the target");
                    return;
                }
                if (counter > kClockCheckInterval)
                {
                    if (PathfindingEngine.NowTicks() >= deadline)
                        return;
                    counter = 0;
                }
                counter++;
            }
            if (reachedTarget && !failed)
                BuildResult(currentNode);
        }

        public virtual void BeginSearch()
        {
            searchContext.pathId = pathNumber;
            searchContext.openHeap.Clear();
            PathNode start = searchContext.Record(startNode);
            start.pathId = pathNumber;
            start.parent = null;
            if (needsTarget && startNode == targetNode)
            {
                start.g = 0;
                start.h = 0;
                BuildResult(start);
                reachedTarget = true;
                return;
            }
            start.cost = 0;
            start.g = startNode.penalty;
            startNode.ComputeH(targetFixed, heuristicKind, heuristicWeight, start);
            startNode.Expand(searchContext, start, targetFixed, this);
            expandedNodes++;
            currentNode = TakeCheapestEntry();
            if (currentNode == null)
                Fail("The start node opened no other node");
        }

        // The cheapest open entry that is still current, or null. An entry pushed before its node got
        // cheaper is outdated: the node was pushed again with its lower cost and is expanded from there.
        PathNode TakeCheapestEntry()
        {
            NodeRunHeap heap = searchContext.openHeap;
            while (heap.nextIndex > 1)
            {
                uint pushedKey;
                PathNode record = heap.PopMin(out pushedKey);
                if (pushedKey == record.F)
                    return record;
            }
            return null;
        }

        public virtual void LocateEndpoints()
        {
            PathfindingEngine engine = PathfindingEngine.instance;
            endpointConstraint.allowedTags = allowedTags;
            NearestNodeResult start = engine.FindNearestNode(snappedStart, endpointConstraint, startNodeHint);
            var endConstraint = endpointConstraint as PathEndConstraint;
            if (endConstraint != null)
                endConstraint.BindStart(start.nearestNode);
            snappedStart = start.nearestPoint;
            startFixed = (Int3)snappedStart;
            startNode = start.nearestNode;
            if (needsTarget)
            {
                NearestNodeResult target = engine.FindNearestNode(snappedTarget, endpointConstraint, targetNodeHint);
                snappedTarget = target.nearestPoint;
                targetFixed = (Int3)snappedTarget;
                targetNode = target.nearestNode;
            }
            if (startNode == null || (needsTarget && targetNode == null))
            {
                Fail("No node near the path's ends (start node found: " + (startNode != null) +
                     ", target node found: " + (targetNode != null) + ")");
                return;
            }
            // The editor's debug ray and break are left out: there is no editor here, and this may run
            // on a search thread, where the engine's drawing must not be called.
            if (!startNode.walkable)
            {
                Fail("The node nearest to the start is not walkable");
                return;
            }
            if (needsTarget && !targetNode.walkable)
            {
                Fail("The node nearest to the target is not walkable");
                return;
            }
            if (needsTarget && startNode.area != targetNode.area)
                Fail("The start and the target lie in different areas (" + startNode.area + " and " + targetNode.area +
                     ")");
        }

        public virtual void Restart(Vector3 start, Vector3 target, PathCompletedHandler callback, bool clear)
        {
            if (clear)
            {
                searchDone = false;
                failed = false;
                reachedTarget = false;
                points = null;
                nodes = null;
                nextReturned = null;
                onComplete = null;
                currentNode = null;
                startNodeHint = null;
                targetNodeHint = null;
                errorText = "";
                searchMilliseconds = 0f;
                sliceCount = 0;
                expandedNodes = 0;
                cancelMark = 0;
                cancelNote = null;
                holders = 0;
                delivered = false;
            }
            requestTime = DateTime.Now;
            onComplete = callback;
            PathfindingEngine engine = PathfindingEngine.instance;
            if (engine != null)
            {
                pathNumber = engine.TakePathId();
                heuristicKind = engine.heuristicKind;
                heuristicWeight = engine.heuristicWeight;
            }
            SetEndpoints(start, target);
        }

        public virtual void Restart(Vector3 start, Vector3 target, PathCompletedHandler callback)
        {
            Restart(start, target, callback, true);
        }

        public virtual void SetEndpoints(Vector3 start, Vector3 target)
        {
            requestedStart = start;
            snappedStart = start;
            requestedTarget = target;
            snappedTarget = target;
            startFixed = (Int3)start;
            targetFixed = (Int3)target;
        }
    }
}
