using System.Collections.Generic;

namespace Pathfinding
{
    // Whether a path between nodes can exist, without a search: walkable nodes of one area reach each
    // other. A guarded update is applied while no search runs and reverted when it would cut the given
    // nodes apart. Main thread only.
    public static class ReachabilityCheck
    {
        static List<NavNode> cachedList;

        public static bool CanReach(NavNode a, NavNode b) { return a.walkable && b.walkable && a.area == b.area; }

        public static bool CanReach(List<NavNode> nodes)
        {
            if (nodes.Count == 0)
                return false;
            int area = nodes[0].area;
            foreach (NavNode node in nodes)
            {
                if (!node.walkable || node.area != area)
                    return false;
            }
            return true;
        }

        public static bool UpdateGraphsGuarded(GraphUpdateRequest request, NavNode a, NavNode b, bool revertAlways)
        {
            List<NavNode> nodes = TakeList();
            nodes.Add(a);
            nodes.Add(b);
            bool result = UpdateGraphsGuarded(request, nodes, revertAlways);
            GiveBack(nodes);
            return result;
        }

        public static bool UpdateGraphsGuarded(GraphUpdateRequest request, List<NavNode> nodes, bool revertAlways)
        {
            foreach (NavNode node in nodes)
            {
                if (!node.walkable)
                    return false;
            }
            PathfindingEngine engine = PathfindingEngine.instance;
            request.recordChanges = true;
            bool result = true;
            engine.RequestSafeUpdate(
                () =>
                {
                    engine.RequestGraphUpdate(request);
                    engine.ScheduleGraphUpdates();
                    PathfindingEngine.RunMainThreadCallbacksNow();
                    if (result)
                        result = CanReach(nodes);
                    if (!result || revertAlways)
                    {
                        request.RestoreRecorded();
                        engine.AssignAreas();
                    }
                },
                true);
            engine.FlushMainThreadCallbacks();
            request.recordChanges = false;
            return result;
        }

        static List<NavNode> TakeList()
        {
            List<NavNode> list = cachedList ?? new List<NavNode>();
            cachedList = null;
            list.Clear();
            return list;
        }

        static void GiveBack(List<NavNode> list) { cachedList = list; }
    }
}
