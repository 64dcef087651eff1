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
        [JsonIgnore] public PathfindingEngine engine;
        [JsonIgnore] public NavNode[] nodes;
        public bool showGizmos;
        public Matrix4x4 matrix;

        protected NavGraph() { showGizmos = true; }

        public Guid graphId
        {
            get
            {
                if (graphIdBytes == null || graphIdBytes.Length != 16)
                    graphIdBytes = Guid.NewGuid().ToByteArray();
                return new Guid(graphIdBytes);
            }
            set { graphIdBytes = value.ToByteArray(); }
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

        public NearestNodeResult FindNearest(Vector3 position) { return FindNearest(position, NodeConstraint.AcceptAll); }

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
            return path == null || path.searchContext == null || node.pathId == path.pathNumber;
        }

        public Matrix4x4 InverseMatrix() { return matrix.inverse; }
    }
}
