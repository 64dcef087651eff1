using VarurIzorov;

namespace Pathfinding
{
    // Places `prefab` where the mouse points on the press of `placeKey` and has the graphs updated
    // over the new obstacle, at once when `flushImmediately`.
    public class ObstaclePlacer : MonoBehaviour
    {
        public GameObject prefab;
        public bool flushImmediately;
        public KeyCode placeKey = KeyCode.P;

        void Update()
        {
            if (Input.GetKeyDown(placeKey) && Camera.main != null)
                PlaceAt(Camera.main.ScreenPointToRay(Input.mousePosition));
        }

        // The obstacle made where the ray first hits, or null when it hits nothing.
        public GameObject PlaceAt(Ray ray)
        {
            RaycastHit hit;
            if (prefab == null || !Physics.Raycast(ray, out hit))
                return null;
            var placed = (GameObject)Object.Instantiate(prefab, hit.point, Quaternion.identity);
            Collider placedCollider = placed.GetComponent<Collider>();
            if (placedCollider != null && PathfindingEngine.HasInstance)
            {
                PathfindingEngine.instance.RequestGraphUpdate(new GraphUpdateRequest(placedCollider.bounds));
                if (flushImmediately)
                    PathfindingEngine.instance.ApplyGraphUpdatesNow();
            }
            return placed;
        }
    }
}
