using Newtonsoft.Json;
using VarurIzorov;
using Guid = Pathfinding.Util.Guid;

namespace Pathfinding
{
    // The base of every graph kind: its identifier, its nodes and its matrix from graph to world space.
    // Graph changes (scans, teardown, updates) run through the engine's safe updates, never beside a search.
    public abstract class NavGraph
    {
        byte[] graphIdBytes;
        [JsonIgnore]
        public PathfindingEngine engine;
        [JsonIgnore]
        public NavNode[] nodes;
        public bool showGizmos;
        public Matrix4x4 matrix;

        protected NavGraph() { showGizmos = true; }

        public Guid graphId
        {
            get {
                if (graphIdBytes == null || graphIdBytes.Length != 16)
                    graphIdBytes = Guid.NewGuid().ToByteArray();
                return new Guid(graphIdBytes);
            }
            set {
                graphIdBytes = value.ToByteArray();
            }
        }

        public virtual void OnLoaded() {}

        public virtual void LoadExtraData(byte[] data) {}

        public virtual byte[] SaveExtraData() { return null; }

        public abstract void Scan();

        public virtual void Teardown() { nodes = null; }

        public virtual void OnSetUp() {}

        public virtual NearestNodeResult FindNearestThorough(Vector3 position, NodeConstraint constraint)
        {
            return FindNearest(position, constraint, null);
        }

        public virtual NearestNodeResult FindNearest(Vector3 position, NodeConstraint constraint, NavNode hint)
        {
            if (nodes == null)
                return new NearestNodeResult();
            float limit = constraint.limitDistance && PathfindingEngine.HasInstance
                              ? PathfindingEngine.instance.nearestSearchLimitSqr
                              : float.PositiveInfinity;
            NavNode nearest = null;
            NavNode suitable = null;
            float nearestDistance = float.PositiveInfinity;
            float suitableDistance = float.PositiveInfinity;
            foreach (NavNode node in nodes)
            {
                float d = (position - node.worldPosition).sqrMagnitude;
                if (d < nearestDistance)
                {
                    nearestDistance = d;
                    nearest = node;
                }
                if (d < suitableDistance && d < limit && constraint.Accepts(node))
                {
                    suitableDistance = d;
                    suitable = node;
                }
            }
            var result = new NearestNodeResult(nearest);
            NavNode chosen = suitable ?? nearest;
            if (chosen != null)
                result.SetSuitable(chosen, chosen.worldPosition);
            return result;
        }

        public virtual void TransformNodes(Matrix4x4 oldMatrix, Matrix4x4 newMatrix)
        {
            if (nodes == null || nodes.Length == 0)
                return;
            Matrix4x4 m = oldMatrix.inverse * newMatrix;
            foreach (NavNode node in nodes)
                node.position = (Int3)m.MultiplyPoint(node.worldPosition);
            matrix = newMatrix;
        }

        public virtual NavNode[] MakeNodes(int count)
        {
            var made = new NavNode[count];
            for (int i = 0; i < count; i++)
                made[i] = new NavNode();
            return made;
        }

        public NearestNodeResult FindNearest(Vector3 position)
        {
            return FindNearest(position, NodeConstraint.AcceptAll);
        }

        public NearestNodeResult FindNearest(Vector3 position, NodeConstraint constraint)
        {
            return FindNearest(position, constraint, null);
        }

        public void ScanWithCallbacks()
        {
            PathfindingEngine host = PathfindingEngine.instance;
            if (PathfindingEngine.beforeScan != null)
                PathfindingEngine.beforeScan(host);
            if (PathfindingEngine.beforeGraphScan != null)
                PathfindingEngine.beforeGraphScan(this);
            Scan();
            if (PathfindingEngine.afterGraphScan != null)
                PathfindingEngine.afterGraphScan(this);
            if (PathfindingEngine.afterScan != null)
                PathfindingEngine.afterScan(host);
        }

        public void TeardownWhenSafe()
        {
            if (engine != null)
                engine.RequestSafeUpdate(Teardown, false);
            else
                Teardown();
        }

        public bool InLastSearch(NavNode node, Path path)
        {
            if (path == null || path.searchContext == null)
                return true;
            PathNode record = path.searchContext.Peek(node);
            return record != null && record.pathId == path.pathNumber;
        }

        // The node the search of the run data reached this one from, or null.
        public static NavNode SearchParentOf(NavNode node, SearchRunData runData)
        {
            PathNode record = runData != null ? runData.Peek(node) : null;
            return record != null && record.parent != null ? record.parent.node : null;
        }

        public Matrix4x4 InverseMatrix() { return matrix.inverse; }

        // The node colour modes: by area, by g, h or their sum from the last search, by penalty, by tag.
        public const int kColorByArea = 0;
        public const int kColorByG = 1;
        public const int kColorByH = 2;
        public const int kColorByF = 3;
        public const int kColorByPenalty = 4;
        public const int kColorByTag = 6;

        // Without a search (no run data) the search-value modes keep the default colour whole.
        public virtual Color GizmoColorOf(NavNode node, SearchRunData runData)
        {
            Color colour = DebugColorSettings.NodeColor;
            if (node == null)
                return colour;
            PathfindingEngine host = PathfindingEngine.instance;
            int mode = host != null ? host.gizmoColorMode : kColorByArea;
            float high = host != null ? host.gizmoValueHigh : 20000f;
            switch (mode)
            {
            case kColorByArea: colour = DebugColorSettings.AreaColorOf(node.area); break;
            case kColorByPenalty: colour = ValueColor(node.penalty, high); break;
            case kColorByTag: colour = PathMath.SmallIntegerColor(node.tag, 0.5f); break;
            default:
                if (runData == null)
                    return colour;
                PathNode record = runData.Peek(node);
                uint g = record != null ? record.g : 0, h = record != null ? record.h : 0;
                if (mode == kColorByG)
                    colour = ValueColor(g, high);
                else if (mode == kColorByH)
                    colour = ValueColor(h, high);
                else if (mode == kColorByF)
                    colour = ValueColor(unchecked(g + h), high);
                break;
            }
            colour.a *= 0.5f;
            return colour;
        }

        static Color ValueColor(uint value, float high)
        {
            return Color.Lerp(DebugColorSettings.GradientLowColor, DebugColorSettings.GradientHighColor,
                              Mathf.Clamp01(value / high));
        }

        // Draws what the last search reached, each node to its parent, when the engine asks for the
        // search tree; else every node's connections.
        public virtual void DrawGizmos(bool drawNodes)
        {
            if (nodes == null || !drawNodes)
                return;
            PathfindingEngine host = PathfindingEngine.instance;
            bool searchTree = host != null && host.drawSearchTree;
            SearchRunData runData = host != null ? host.lastSearchRunData : null;
            foreach (NavNode node in nodes)
            {
                if (node == null || node.connections == null)
                    continue;
                Gizmos.color = GizmoColorOf(node, runData);
                if (searchTree && !InLastSearch(node, host.lastSearchedPath))
                    continue;
                NavNode parent = searchTree ? SearchParentOf(node, runData) : null;
                if (parent != null)
                    Gizmos.DrawLine(node.worldPosition, parent.worldPosition);
                else
                    foreach (NavNode other in node.connections)
                        if (other != null)
                            Gizmos.DrawLine(node.worldPosition, other.worldPosition);
            }
        }
    }
}
