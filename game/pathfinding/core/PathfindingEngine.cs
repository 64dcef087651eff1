using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // The scene's one pathfinding host: it owns the graph data, scans the graphs, numbers the connected
    // areas, answers nearest-node queries and runs the path searches (PathfindingEngine.Search.cs) and
    // the graph updates (PathfindingEngine.Updates.cs). Everything here runs on the main thread; search
    // threads only read the graphs, and graph changes wait until no search runs.
    public partial class PathfindingEngine : MonoBehaviour
    {
        public const int kLogOff = 0;
        public const int kLogSummary = 1;
        public const int kLogVerbose = 2;
        public const int kLogInGameText = 3;
        public const int kLogErrorsOnly = 4;

        // Area 254 marks the small regions, 255 is left unused, so real regions are numbered 1 to 253.
        public const int kSmallArea = 254;
        public const int kMaxArea = 253;
        const int kFillStackCapacity = 1024;
        const int kTagCount = 32;

        public static readonly Version KitVersion = new Version(3, 1, 3);

        public GraphData graphData;
        public DebugColorSettings gizmoColors;
        public string[] tagLabels;
        public Path lastSearchedPath;
        public string inGameLogText;
        public Action gizmoDrawnCallback;
        public Stack<NavNode> fillStack;
        public bool drawGraphs = true;
        public bool drawUnwalkableNodes = true;
        public int gizmoColorMode;
        public float gizmoValueLow;
        public float gizmoValueHigh = 20000f;
        public bool drawSearchTree;
        public float unwalkableCubeSize = 0.3f;
        public int logMode = kLogSummary;
        public float nearestSearchLimit = 100f;
        public bool autoScan = true;
        public bool searchAllGraphsForNearest;
        public bool preferCloseGraphs;
        public float preferCloseGraphsRange = 1f;
        public int heuristicKind = 2;
        public float heuristicWeight = 1f;
        public int searchThreadSetting;
        public float stepTimeBudgetMs = 1f;
        public bool poolPaths;
        public int smallAreaNodeLimit = 10;

        public float lastScanSeconds;
        public bool scanInProgress;
        public volatile bool acceptingPaths = true;
        public int lastAreaIndex;
        public ushort nextPathId = 1;
        // Node slots over all graphs: no parent chain of a path can be longer.
        public int nodeCount;

        public static PathfindingEngine instance;

        public static Action engineAwaking;
        public static Action<PathfindingEngine> beforeScan;
        public static Action<PathfindingEngine> afterScan;
        public static Action<PathfindingEngine> afterScanLate;
        public static Action<NavGraph> beforeGraphScan;
        public static Action<NavGraph> afterGraphScan;
        public static PathCompletedHandler beforePathSearch;
        public static PathCompletedHandler afterPathSearch;
        public static Action<PathfindingEngine> graphsChanged;
        public static Action pathIdsWrapped;

        public NavGraph[] graphs
        {
            get {
                return graphData != null ? graphData.graphs : null;
            }
            set {
                graphData.graphs = value;
            }
        }

        public Type[] knownGraphTypes
        {
            get {
                return graphData.graphTypes;
            }
        }

        public float nearestSearchLimitSqr
        {
            get {
                return nearestSearchLimit * nearestSearchLimit;
            }
        }

        public SearchRunData lastSearchRunData
        {
            get {
                return lastSearchedPath != null ? lastSearchedPath.searchContext : null;
            }
        }

        // A plain reference test, as search threads need: they must not ask the engine's object
        // comparison, and `instance` is cleared when the engine is destroyed.
        public static bool HasInstance
        {
            get {
                return (object)instance != null;
            }
        }

        // Without an engine nothing bounds a hand-made chain but the integer range.
        public static int NodeCountLimit() { return HasInstance ? instance.nodeCount : int.MaxValue; }

        void Awake()
        {
            instance = this;
            if (FindObjectsOfType(typeof(PathfindingEngine)).Length > 1)
                Debug.LogError("The scene holds more than one pathfinding engine; the last to wake is used");
            useGUILayout = false;
            if (engineAwaking != null)
                engineAwaking();
            CreateSearchSlots(ChooseThreadCount(searchThreadSetting));
            BindReferences();
            graphData.CollectGraphClasses();
            graphData.SetUp();
            foreach (NavGraph graph in graphData.graphs)
                graph.OnSetUp();
            StartCoroutine(ReturnPathsLoop());
            if (autoScan)
                Scan();
            VerifySearchSlots();
            StartSearchLoops();
        }

        void Update() { TryRunMainThreadCallbacks(); }

        void OnDestroy()
        {
            if (logMode == kLogVerbose)
                Debug.Log("The pathfinding engine shuts down");
            ShutDownSearches();
            if (graphData != null && graphData.graphs != null)
            {
                foreach (NavGraph graph in graphData.graphs)
                {
                    if (graph != null)
                        graph.Teardown();
                }
                graphData.graphs = null;
            }
            FailUndeliveredPaths();
            fillStack = null;
            pendingGraphUpdates = null;
            gizmoDrawnCallback = null;
            engineAwaking = null;
            beforeScan = null;
            afterScan = null;
            afterScanLate = null;
            beforeGraphScan = null;
            afterGraphScan = null;
            beforePathSearch = null;
            afterPathSearch = null;
            graphsChanged = null;
            pathIdsWrapped = null;
            ResetSafeUpdateSignals();
            if (instance == this)
                instance = null;
        }

        public void BindReferences()
        {
            instance = this;
            if (graphData == null)
                graphData = new GraphData();
            if (graphData.userLinks == null)
                graphData.userLinks = new UserLink[0];
            if (gizmoColors == null)
                gizmoColors = new DebugColorSettings();
            gizmoColors.ApplyToStatics();
        }

        public void PrepareSearchData()
        {
            if (Application.isPlaying)
                graphData.PrepareForSearch(Math.Max(searchThreads != null ? searchThreads.Length : 0, 1));
        }

        public void Scan()
        {
            foreach (Progress step in ScanStepwise())
            {
            }
        }

        // The scan as progress steps; each phase runs when the caller asks for the step after the one
        // that announced it. The searches are parked until the sequence ends or is disposed, so a caller
        // that steps it over frames must finish or dispose it.
        public IEnumerable<Progress> ScanStepwise()
        {
            if (graphs == null)
                yield break;
            bool parked = ParkSearches();
            try
            {
                scanInProgress = true;
                yield return new Progress(0.02f, "Initialising");
                graphData.RefreshShortcuts();
                yield return new Progress(0.05f, "Pre-processing graphs");
                if (beforeScan != null)
                    beforeScan(this);
                DateTime start = DateTime.UtcNow;
                for (int i = 0; i < graphs.Length; i++)
                {
                    NavGraph graph = graphs[i];
                    int n = graphs.Length;
                    string label = "Scanning graph " + (i + 1) + " of " + n;
                    if (beforeGraphScan != null)
                    {
                        yield return new Progress(ScanProgress(i, 0.5f, n), label + " - pre-processing");
                        beforeGraphScan(graph);
                    }
                    yield return new Progress(ScanProgress(i, 1f, n), label);
                    graph.Scan();
                    yield return new Progress(ScanProgress(i, 1.1f, n), label + " - assigning graph indices");
                    if (graph.nodes != null)
                    {
                        foreach (NavNode node in graph.nodes)
                        {
                            if (node != null)
                                node.graphIndex = i;
                        }
                    }
                    if (afterGraphScan != null)
                    {
                        yield return new Progress(ScanProgress(i, 1.5f, n), label + " - post-processing");
                        afterGraphScan(graph);
                    }
                }
                yield return new Progress(0.8f, "Post-processing graphs");
                if (afterScan != null)
                    afterScan(this);
                scanInProgress = false;
                yield return new Progress(0.85f, "Applying links");
                ApplyUserLinks();
                yield return new Progress(0.9f, "Numbering areas");
                AssignAreas();
                yield return new Progress(0.92f, "Finishing the scan");
                OnScanFinished();
                yield return new Progress(0.95f, "Late post-processing");
                if (afterScanLate != null)
                    afterScanLate(this);
                lastScanSeconds = (float)(DateTime.UtcNow - start).TotalSeconds;
                Log("Scanned the graphs in " + (lastScanSeconds * 1000f).ToString(PathMath.kMillisecondFormat) + " ms");
            }
            finally
            {
                scanInProgress = false;
                if (parked)
                    UnparkSearches();
            }
        }

        static float ScanProgress(int i, float k, int n) { return 0.05f + (0.7f - 0.05f) * (i + k) / (n + 1); }

        public void OnScanFinished()
        {
            if (instance != this || graphData == null)
                throw new InvalidOperationException("Only the active engine with graph data can finish a scan");
            if (graphData.graphs == null)
                graphData.graphs = new NavGraph[0];
            nodeCount = graphData.AssignNodeIndices();
            if (Application.isPlaying)
                graphData.PrepareForSearch(SearchSlotCount);
        }

        public void AssignAreas()
        {
            if (graphs == null)
                return;
            lastAreaIndex = 0;
            if (fillStack == null)
                fillStack = new Stack<NavNode>(kFillStackCapacity);
            foreach (NavGraph graph in graphs)
            {
                if (graph == null || graph.nodes == null)
                    continue;
                foreach (NavNode node in graph.nodes)
                {
                    if (node != null)
                        node.area = 0;
                }
            }
            int area = 0;
            int smallAreas = 0;
            for (int g = 0; g < graphs.Length; g++)
            {
                NavGraph graph = graphs[g];
                if (graph == null || graph.nodes == null)
                {
                    Debug.LogWarning("Graph " + g + " has no nodes to number areas in");
                    continue;
                }
                foreach (NavNode node in graph.nodes)
                {
                    if (node == null || !node.walkable || node.area != 0)
                        continue;
                    area++;
                    if (area > kMaxArea)
                    {
                        Debug.LogError("More than " + kMaxArea + " separate areas; the rest of graph " + g +
                                       " gets none");
                        area--;
                        break;
                    }
                    int count = Flood(node, area);
                    if (count < smallAreaNodeLimit)
                    {
                        Flood(node, kSmallArea);
                        smallAreas++;
                        area--;
                    }
                }
            }
            lastAreaIndex = area;
            if (smallAreas > 0)
                Log(smallAreas + " small areas of fewer than " + smallAreaNodeLimit + " nodes share area " +
                    kSmallArea);
        }

        // Gives the seed's region the area; returns the region's node count + 1.
        int Flood(NavNode seed, int area)
        {
            fillStack.Clear();
            fillStack.Push(seed);
            seed.area = area;
            int count = 1;
            while (fillStack.Count > 0)
            {
                count++;
                fillStack.Pop().SpreadArea(fillStack, area);
            }
            return count;
        }

        public void FillArea(NavNode seed)
        {
            FillArea(seed, lastAreaIndex + 1);
            lastAreaIndex++;
        }

        public void FillArea(NavNode seed, int area)
        {
            if (area > 255)
            {
                Debug.LogError("Area numbers end at 255");
                return;
            }
            if (area < 0)
            {
                Debug.LogError("Area numbers start at 0");
                return;
            }
            if (fillStack == null)
                fillStack = new Stack<NavNode>(kFillStackCapacity);
            Flood(seed, area);
        }

        public void ApplyUserLinks()
        {
            foreach (UserLink link in graphData.userLinks)
            {
                if (link.linkType == UserLink.kConnection)
                    ApplyConnection(link);
                else
                    ApplyOverride(link);
            }
            foreach (VarurIzorov.Object found in FindObjectsOfType(typeof(NodeLinkComponent)))
                ((NodeLinkComponent)found).ApplyLink();
        }

        void ApplyConnection(UserLink link)
        {
            NavNode from = FindNearestNode(link.start).nearestNode;
            NavNode to = FindNearestNode(link.end).nearestNode;
            if (from == null || to == null)
                return;
            int linkCost = link.useOwnCost ? link.cost : (to.position - from.position).RoundedLength;
            if (link.enabled)
            {
                from.Connect(to, linkCost);
                if (!link.oneWay)
                    to.Connect(from, linkCost);
            }
            else
            {
                from.Disconnect(to);
                if (!link.oneWay)
                    to.Disconnect(from);
            }
        }

        void ApplyOverride(UserLink link)
        {
            NavNode node = FindNearestNode(link.start).nearestNode;
            if (node == null)
                return;
            if (link.setsWalkability)
            {
                node.walkable = link.enabled;
                if (!node.walkable)
                {
                    node.PruneNeighbours();
                    node.DropUnwalkableLinks();
                }
            }
            if (link.setsPenalty)
                node.penalty = (uint)Math.Max(link.penalty, 0);
        }

        public NearestNodeResult FindNearestNode(Vector3 position)
        {
            return FindNearestNode(position, NodeConstraint.AcceptAll);
        }

        public NearestNodeResult FindNearestNode(Vector3 position, NodeConstraint constraint)
        {
            return FindNearestNode(position, constraint, null);
        }

        public NearestNodeResult FindNearestNode(Vector3 position, NodeConstraint constraint, NavNode hint)
        {
            if (graphs == null)
                return new NearestNodeResult();
            if (constraint == null)
                constraint = NodeConstraint.AcceptAll;
            NearestNodeResult best = new NearestNodeResult();
            float bestDistance = float.PositiveInfinity;
            int bestGraph = -1;
            for (int i = 0; i < graphs.Length; i++)
            {
                NavGraph graph = graphs[i];
                if (graph == null || !constraint.AcceptsGraph(i, graph))
                    continue;
                NearestNodeResult answer = searchAllGraphsForNearest ? graph.FindNearestThorough(position, constraint)
                                                                     : graph.FindNearest(position, constraint);
                if (answer.nearestNode == null)
                    continue;
                float d = (answer.nearestPoint - position).magnitude;
                float weighted = d * answer.distanceWeight;
                if (preferCloseGraphs && d < preferCloseGraphsRange)
                {
                    best = answer;
                    bestGraph = i;
                    break;
                }
                if (weighted < bestDistance)
                {
                    best = answer;
                    bestDistance = weighted;
                    bestGraph = i;
                }
            }
            if (bestGraph < 0)
                return best;
            if (best.nearestSuitableNode != null)
            {
                best.nearestNode = best.nearestSuitableNode;
                best.nearestPoint = best.nearestSuitablePoint;
            }
            if (!searchAllGraphsForNearest && !constraint.Accepts(best.nearestNode))
            {
                NearestNodeResult thorough = graphs[bestGraph].FindNearestThorough(position, constraint);
                if (thorough.nearestNode != null)
                    best = thorough;
            }
            if (!constraint.Accepts(best.nearestNode) ||
                (constraint.limitDistance && (best.nearestPoint - position).sqrMagnitude > nearestSearchLimitSqr))
                return new NearestNodeResult();
            return best;
        }

        public NavNode FindNearestNode(Ray ray)
        {
            if (graphs == null)
                return null;
            NavNode best = null;
            float bestDistance = float.PositiveInfinity;
            foreach (NavGraph graph in graphs)
            {
                if (graph == null || graph.nodes == null)
                    continue;
                foreach (NavNode node in graph.nodes)
                {
                    if (node == null)
                        continue;
                    Vector3 p = node.worldPosition;
                    Vector3 projected = ray.origin + Vector3.Dot(p - ray.origin, ray.direction) * ray.direction;
                    float dx = projected.x - p.x;
                    float dz = projected.z - p.z;
                    if (dx * dx > bestDistance || dz * dz > bestDistance)
                        continue;
                    float d = (projected - p).sqrMagnitude;
                    if (d < bestDistance)
                    {
                        bestDistance = d;
                        best = node;
                    }
                }
            }
            return best;
        }

        public static bool InSameArea(NavNode a, NavNode b) { return a.area == b.area; }

        public string[] ListTagLabels()
        {
            if (tagLabels == null || tagLabels.Length != kTagCount)
            {
                tagLabels = new string[kTagCount];
                for (int i = 0; i < kTagCount; i++)
                    tagLabels[i] = i.ToString();
                tagLabels[0] = "Basic Ground";
            }
            return tagLabels;
        }

        public static string[] FindTagLabels()
        {
            PathfindingEngine engine = instance ?? (PathfindingEngine)FindObjectOfType(typeof(PathfindingEngine));
            return engine != null ? engine.ListTagLabels() : new[] { "No pathfinding engine in the scene" };
        }

        public static void Log(string text)
        {
            if (!HasInstance)
                Debug.Log("Pathfinding: " + text);
            else if (instance.logMode != kLogOff && instance.logMode != kLogErrorsOnly)
                Debug.Log(text);
        }

        public static void LogError(string text)
        {
            if (!HasInstance)
                Debug.Log("Pathfinding: " + text);
            else if (instance.logMode != kLogOff)
                Debug.LogError(text);
        }

        public void ReportPathResult(Path path)
        {
            if (logMode == kLogOff || (logMode == kLogErrorsOnly && !path.failed))
                return;
            string report = path.DescribeResult(logMode);
            if (logMode == kLogInGameText)
                inGameLogText = report;
            else
                Debug.Log(report);
        }
    }
}
