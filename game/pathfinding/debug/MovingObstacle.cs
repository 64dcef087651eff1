using System.Collections;
using VarurIzorov;

namespace Pathfinding
{
    // Keeps the graphs up to date around a collider that moves: every `checkInterval` it compares the
    // collider's bounds with those of the last update and, when they moved by more than
    // `moveTolerance`, updates the old and the new region. When the collider goes, the region it last
    // covered is updated once more.
    public class MovingObstacle : MonoBehaviour
    {
        public Collider obstacleCollider;
        public float moveTolerance = 1f;
        public float checkInterval = 0.2f;
        public Bounds lastBounds;
        public bool updatePending;
        bool removalQueued;

        void Start()
        {
            obstacleCollider = GetComponent<Collider>();
            if (obstacleCollider == null)
                Debug.LogError("The moving obstacle " + name + " has no collider to watch");
            else
                lastBounds = obstacleCollider.bounds;
            StartCoroutine(WatchCollider());
        }

        // Compares first, then waits; the union of the current and the last bounds against the current
        // ones tells whether any side moved by more than the tolerance (strictly).
        IEnumerator WatchCollider()
        {
            if (obstacleCollider == null || !PathfindingEngine.HasInstance)
            {
                Debug.LogWarning("The moving obstacle " + name +
                                 " has no collider or no pathfinding engine; it does not watch");
                yield break;
            }
            while (obstacleCollider != null)
            {
                if (!updatePending)
                {
                    Bounds current = obstacleCollider.bounds;
                    Bounds merged = current;
                    merged.Encapsulate(lastBounds);
                    Vector3 dMin = merged.min - current.min;
                    Vector3 dMax = merged.max - current.max;
                    if (Moved(dMin) || Moved(dMax))
                    {
                        updatePending = true;
                        UpdateRegions();
                    }
                }
                yield return new WaitForSeconds(checkInterval);
            }
            QueueRemovalUpdate();
        }

        bool Moved(Vector3 d)
        {
            return Mathf.Abs(d.x) > moveTolerance || Mathf.Abs(d.y) > moveTolerance || Mathf.Abs(d.z) > moveTolerance;
        }

        static float Volume(Bounds b) { return Mathf.Abs(b.size.x * b.size.y * b.size.z); }

        // Two boxes apart are updated one by one, overlapping ones as their union.
        public void UpdateRegions()
        {
            updatePending = false;
            if (obstacleCollider == null || !PathfindingEngine.HasInstance)
                return;
            Bounds current = obstacleCollider.bounds;
            Bounds merged = current;
            merged.Encapsulate(lastBounds);
            PathfindingEngine engine = PathfindingEngine.instance;
            if (Volume(merged) >= Volume(lastBounds) + Volume(current))
            {
                engine.RequestGraphUpdate(lastBounds);
                engine.RequestGraphUpdate(current);
            }
            else
            {
                engine.RequestGraphUpdate(merged);
            }
            lastBounds = current;
        }

        void OnDestroy() { QueueRemovalUpdate(); }

        void QueueRemovalUpdate()
        {
            if (removalQueued || !PathfindingEngine.HasInstance)
                return;
            removalQueued = true;
            PathfindingEngine.instance.RequestGraphUpdate(lastBounds);
        }
    }
}
