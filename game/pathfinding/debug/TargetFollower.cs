using System.Collections;
using VarurIzorov;

namespace Pathfinding
{
    // A simple follower: asks for a path to its target every `repathInterval`, walks its waypoints with
    // its character controller (or its navigation-mesh mover) and turns about the vertical axis towards
    // the next one.
    public class TargetFollower : MonoBehaviour
    {
        public Transform target;
        public PathRequestComponent pathRequester;
        public CharacterController characterController;
        public NavmeshConstrainedMover navmeshMover;
        public Transform cachedTransform;
        public Vector3[] path;
        public float repathInterval = 0.1f;
        public float waypointReachDistance = 1f;
        public float endReachFactor = 0.2f;
        public float speed = 5f;
        public float turnSpeed = 1f;
        public bool drawPath;
        public bool searchEnabled = true;
        public bool moveEnabled = true;
        public float lastRepathTime = -9999f;
        public int waypointIndex;

        protected virtual void Start()
        {
            pathRequester = GetComponent<PathRequestComponent>();
            characterController = GetComponent<CharacterController>();
            navmeshMover = GetComponent<NavmeshConstrainedMover>();
            cachedTransform = transform;
            RequestNewPath();
        }

        public virtual void OnReachedTarget() {}

        public virtual void RequestNewPath()
        {
            lastRepathTime = Time.time;
            if (pathRequester == null || target == null || !searchEnabled || !pathRequester.IsRequestFinished())
            {
                StartCoroutine(RepathAfterWait());
                return;
            }
            var request = new Path();
            request.Restart(cachedTransform.position, target.position, null);
            pathRequester.StartPath(request, HandlePath, -1);
        }

        public void SearchPathTo(Vector3 point)
        {
            lastRepathTime = Time.time;
            if (pathRequester != null)
                pathRequester.StartPath(cachedTransform.position, point, HandlePath);
        }

        IEnumerator RepathAfterWait()
        {
            yield return new WaitForSeconds(repathInterval - (Time.time - lastRepathTime));
            RequestNewPath();
        }

        // Continues from the waypoint after the segment nearest to the object.
        public void HandlePath(Path delivered)
        {
            StartCoroutine(RepathAfterWait());
            if (delivered.failed || delivered.points == null)
                return;
            path = delivered.points;
            Vector3 position = cachedTransform.position;
            float best = float.PositiveInfinity;
            int nearest = 0;
            for (int i = 0; i + 1 < path.Length; i++)
            {
                float d = PathMath.SqrDistanceToSegment(path[i], path[i + 1], position);
                if (d < best)
                {
                    best = d;
                    nearest = i;
                }
            }
            waypointIndex = nearest + 1;
        }

        public void Halt() { moveEnabled = searchEnabled = false; }

        public void Proceed() { moveEnabled = searchEnabled = true; }

        public void ClearPath() { path = null; }

        protected virtual void Update()
        {
            if (path == null || path.Length == 0 || !moveEnabled || waypointIndex < 0 || waypointIndex >= path.Length)
                return;
            Vector3 position = cachedTransform.position;
            Vector3 waypoint = AtOwnHeight(path[waypointIndex], position);
            while ((waypoint - position).sqrMagnitude < waypointReachDistance * waypointReachDistance)
            {
                waypointIndex++;
                if (waypointIndex < path.Length)
                {
                    waypoint = AtOwnHeight(path[waypointIndex], position);
                    continue;
                }
                float end = waypointReachDistance * endReachFactor;
                if ((waypoint - position).sqrMagnitude < end * end)
                {
                    OnReachedTarget();
                    return;
                }
                waypointIndex = path.Length - 1;
                break;
            }
            Vector3 toWaypoint = waypoint - position;
            if (toWaypoint != Vector3.zero)
            {
                Quaternion turned = Quaternion.Slerp(cachedTransform.rotation, Quaternion.LookRotation(toWaypoint),
                                                     turnSpeed * Time.deltaTime);
                cachedTransform.rotation = Quaternion.Euler(0f, turned.eulerAngles.y, 0f);
            }
            Vector3 forward = cachedTransform.forward;
            Vector3 velocity = forward * speed * Mathf.Clamp01(Vector3.Dot(toWaypoint.normalized, forward));
            if (navmeshMover != null)
                navmeshMover.Move(position, velocity);
            else if (characterController != null)
                characterController.SimpleMove(velocity);
        }

        static Vector3 AtOwnHeight(Vector3 point, Vector3 position)
        {
            point.y = position.y;
            return point;
        }

        const int kCircleSegments = 40;

        // The way to the current waypoint and, in yellow, the circle within which it counts as reached.
        public void OnDrawGizmos()
        {
            if (!drawPath || path == null || waypointIndex < 0 || waypointIndex >= path.Length)
                return;
            Vector3 position = transform.position;
            Vector3 waypoint = path[waypointIndex];
            Gizmos.DrawLine(position, waypoint);
            float radius = waypointReachDistance * (waypointIndex == path.Length - 1 ? endReachFactor : 1f);
            Gizmos.color = Color.yellow;
            Vector3 previous = waypoint + new Vector3(radius, 0f, 0f);
            for (int i = 1; i <= kCircleSegments; i++)
            {
                float angle = 2f * Mathf.PI * i / kCircleSegments;
                Vector3 current = waypoint + new Vector3(Mathf.Cos(angle) * radius, 0f, Mathf.Sin(angle) * radius);
                Gizmos.DrawLine(previous, current);
                previous = current;
            }
        }
    }
}
