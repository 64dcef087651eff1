using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Graph updates: requests are queued, throttled to one batch per `minGraphUpdateInterval`, and applied
    // in batches to every updatable graph while no search runs.
    public partial class PathfindingEngine
    {
        public bool throttleGraphUpdates = true;
        public float minGraphUpdateInterval = 0.2f;
        public Queue<GraphUpdateRequest> pendingGraphUpdates;
        public System.Action graphUpdateStartCallback;
        public System.Action graphUpdateStartCallbackLate;
        public bool delayedUpdateRunning;
        public bool applyingGraphUpdates;
        public bool graphUpdatesScheduled;
        public float lastGraphUpdateTime = -9999f;

        public bool HasPendingGraphUpdates
        {
            get {
                return pendingGraphUpdates != null && pendingGraphUpdates.Count > 0;
            }
        }

        public void RequestGraphUpdate(Bounds bounds) { RequestGraphUpdate(new GraphUpdateRequest(bounds)); }

        public void RequestGraphUpdate(Bounds bounds, float seconds)
        {
            RequestGraphUpdate(new GraphUpdateRequest(bounds), seconds);
        }

        public void RequestGraphUpdate(GraphUpdateRequest request, float seconds)
        {
            StartCoroutine(TimedGraphUpdate(request, seconds));
        }

        public void RequestGraphUpdate(GraphUpdateRequest request)
        {
            if (pendingGraphUpdates == null)
                pendingGraphUpdates = new Queue<GraphUpdateRequest>();
            pendingGraphUpdates.Enqueue(request);
            if (applyingGraphUpdates)
                return;
            if (scanInProgress)
            {
                RunGraphUpdates();
                return;
            }
            float sinceLast = Time.realtimeSinceStartup - lastGraphUpdateTime;
            if (throttleGraphUpdates && sinceLast < minGraphUpdateInterval)
            {
                if (!delayedUpdateRunning)
                    StartCoroutine(DeferredGraphUpdate());
                return;
            }
            ScheduleGraphUpdates();
        }

        public void ScheduleGraphUpdates()
        {
            if (graphUpdatesScheduled)
                return;
            graphUpdatesScheduled = true;
            RequestSafeUpdate(RunGraphUpdates, true);
        }

        public void RunGraphUpdates()
        {
            graphUpdatesScheduled = false;
            applyingGraphUpdates = true;
            lastGraphUpdateTime = Time.realtimeSinceStartup;
            TakeAndInvoke(ref graphUpdateStartCallback);
            TakeAndInvoke(ref graphUpdateStartCallbackLate);
            bool refreshAreas = false;
            try
            {
                while (pendingGraphUpdates != null && pendingGraphUpdates.Count > 0)
                {
                    GraphUpdateRequest request = pendingGraphUpdates.Dequeue();
                    refreshAreas |= request.needsAreaRefresh;
                    foreach (NavGraph graph in graphData.GraphsAcceptingUpdates())
                    {
                        if (request.constraint == null ||
                            request.constraint.AcceptsGraph(graphData.IndexOfGraph(graph), graph))
                            ((IAreaUpdatable)graph).ApplyAreaUpdate(request);
                    }
                }
            }
            finally
            {
                applyingGraphUpdates = false;
            }
            if (refreshAreas && !scanInProgress)
                AssignAreas();
            if (graphsChanged != null && !scanInProgress)
                graphsChanged(this);
        }

        static void TakeAndInvoke(ref System.Action callback)
        {
            System.Action taken = callback;
            callback = null;
            if (taken != null)
                taken();
        }

        public void ApplyGraphUpdatesNow()
        {
            if (!HasPendingGraphUpdates)
                return;
            ScheduleGraphUpdates();
            FlushMainThreadCallbacks();
        }

        // Applies the request at once and reverts it when it would cut `a` off from `b`; true when a
        // path between them stays possible.
        public bool UpdateUnlessDisconnecting(GraphUpdateRequest request, NavNode a, NavNode b)
        {
            return ReachabilityCheck.UpdateGraphsGuarded(request, a, b, false);
        }

        IEnumerator DeferredGraphUpdate()
        {
            delayedUpdateRunning = true;
            yield return new WaitForSeconds(minGraphUpdateInterval - (Time.realtimeSinceStartup - lastGraphUpdateTime));
            ScheduleGraphUpdates();
            delayedUpdateRunning = false;
        }

        IEnumerator TimedGraphUpdate(GraphUpdateRequest request, float seconds)
        {
            yield return new WaitForSeconds(seconds);
            RequestGraphUpdate(request);
        }
    }
}
