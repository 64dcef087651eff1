using VarurIzorov;

namespace Pathfinding
{
    // Puts `target` where the mouse points on the objects of `hitMask`: every frame, or with
    // `clickOnly` only when the mouse goes down.
    public class ClickTarget : MonoBehaviour
    {
        public Transform target;
        public Camera viewCamera;
        public int hitMask = -1;
        public bool clickOnly;

        void Start() { viewCamera = Camera.main; }

        void Update()
        {
            if (!clickOnly)
                MoveTarget(Input.mousePosition);
        }

        void OnGUI()
        {
            if (clickOnly && Event.current.type == EventType.MouseDown)
                MoveTarget(Input.mousePosition);
        }

        // False when nothing of the mask lies under the screen point.
        public bool MoveTarget(Vector3 screenPoint)
        {
            RaycastHit hit;
            if (viewCamera == null || target == null ||
                !Physics.Raycast(viewCamera.ScreenPointToRay(screenPoint), out hit, Mathf.Infinity, hitMask))
                return false;
            target.position = hit.point;
            return true;
        }
    }
}
