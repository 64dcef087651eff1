using System.Collections;
using VarurIzorov;

namespace Pathfinding
{
    // Moves its object to a target along paths from the request component on the same object: it asks
    // for a new path every `repathInterval`, steers towards a point a little ahead on the current
    // segment, turns towards where it steers and hands the velocity to its navigation-mesh mover, its
    // character controller, its rigid body or its transform, the first it has.
    //
    // At most one request is in flight. A request that never completes (refused, or superseded by
    // another caller of the request component) would hold the follower for good, so after
    // `kStalledIntervals` repath intervals without an answer it asks again.
    public class PathFollower : MonoBehaviour
    {
        public const float kStalledIntervals = 4f;

        public Transform target;
        public float repathInterval = 0.5f;
        public bool moveEnabled = true;
        public float maxSpeed = 3f;
        public float turnRate = 5f;
        public float slowdownRange = 0.6f;
        public float waypointSwitchDistance = 2f;
        public float lookAheadDistance = 1f;
        public float arrivalDistance = 0.2f;
        public bool fastForwardOnNewPath = true;
        public float minForwardFactor = 0.05f;

        protected PathRequestComponent requester;
        protected Transform cachedTransform;
        protected CharacterController controller;
        protected NavmeshConstrainedMover navmeshMover;
        protected Rigidbody cachedRigidbody;
        protected Path path;
        protected float lastRequestTime = -9999f;
        protected int waypointIndex;
        protected bool arrived;
        protected bool requestAllowed = true;
        protected bool repathPending;
        protected Vector3 steerPoint;
        protected Vector3 steerDirection;

        protected virtual void Awake()
        {
            requester = GetComponent<PathRequestComponent>();
            cachedTransform = transform;
            controller = GetComponent<CharacterController>();
            navmeshMover = GetComponent<NavmeshConstrainedMover>();
            cachedRigidbody = GetComponent<Rigidbody>();
            if (requester != null)
                requester.persistentCallback += OnPathReady;
        }

        protected virtual void Start() { StartCoroutine(RepathLoop()); }

        protected virtual void OnDestroy()
        {
            if (requester != null)
                requester.persistentCallback -= OnPathReady;
        }

        public bool IsArrived() { return arrived; }

        public Path CurrentPath() { return path; }

        IEnumerator RepathLoop()
        {
            while (true)
            {
                RequestIfDue();
                yield return new WaitForSeconds(repathInterval);
            }
        }

        public void RequestIfDue()
        {
            float since = Time.time - lastRequestTime;
            bool stalled = since >= kStalledIntervals * repathInterval;
            if (since >= repathInterval && (requestAllowed || stalled))
                RequestPath();
            else
                StartCoroutine(RepathAfterWait());
        }

        IEnumerator RepathAfterWait()
        {
            if (repathPending)
                yield break;
            repathPending = true;
            yield return new WaitForSeconds(repathInterval - (Time.time - lastRequestTime));
            repathPending = false;
            RequestIfDue();
        }

        public virtual void RequestPath()
        {
            if (target == null)
            {
                Debug.LogError("The path follower of " + name + " has no target to go to");
                return;
            }
            lastRequestTime = Time.time;
            Vector3 goal = target.position;
            requestAllowed = false;
            var request = new Path();
            request.Restart(FootPoint(), goal, null);
            if (requester != null)
                requester.StartPath(request, null, -1);
        }

        public virtual void OnPathReady(Path newPath)
        {
            path = newPath;
            waypointIndex = 0;
            arrived = false;
            requestAllowed = true;
            if (fastForwardOnNewPath)
            {
                Vector3 probe = newPath.requestedStart;
                Vector3 foot = FootPoint();
                float d = Vector3.Distance(foot, probe);
                if (d > 0f)
                {
                    Vector3 direction = (foot - probe) / d;
                    int steps = (int)(d / waypointSwitchDistance);
                    for (int i = 0; i < steps; i++)
                    {
                        ComputeVelocity(probe);
                        probe += direction;
                    }
                }
            }
            RequestIfDue();
        }

        protected virtual void Update()
        {
            if (!moveEnabled)
                return;
            Vector3 velocity = ComputeVelocity(FootPoint());
            if (steerDirection != Vector3.zero)
                TurnTowards(steerDirection);
            if (navmeshMover != null)
                navmeshMover.Move(FootPoint(), velocity);
            else if (controller != null)
                controller.SimpleMove(velocity);
            else if (cachedRigidbody != null)
                cachedRigidbody.AddForce(velocity);
            else
                cachedTransform.Translate(velocity);
        }

        // The velocity towards the steering point; zero without a path and once arrived.
        public Vector3 ComputeVelocity(Vector3 position)
        {
            if (path == null || path.points == null || path.points.Length == 0)
                return Vector3.zero;
            Vector3[] points = path.points;
            if (points.Length == 1)
                points = new[] { position, points[0] };
            int count = points.Length;
            waypointIndex = Mathf.Max(Mathf.Min(waypointIndex, count - 1), 1);
            while (waypointIndex < count - 1 && HorizontalSqrDistance(points[waypointIndex], position) <
                                                    waypointSwitchDistance * waypointSwitchDistance)
                waypointIndex++;
            Vector3 steer = SteerPointOnSegment(position, points[waypointIndex - 1], points[waypointIndex]);
            Vector3 direction = steer - position;
            direction.y = 0f;
            float dist = direction.magnitude;
            float slow = Mathf.Clamp01(dist / slowdownRange);
            steerDirection = direction;
            steerPoint = steer;
            if (waypointIndex == count - 1 && dist <= arrivalDistance)
            {
                if (!arrived)
                {
                    arrived = true;
                    OnArrived();
                }
                return Vector3.zero;
            }
            Vector3 forward = cachedTransform.forward;
            float speed = maxSpeed * Mathf.Max(Vector3.Dot(direction.normalized, forward), minForwardFactor) * slow;
            float step = Time.fixedDeltaTime;
            if (step > 0f)
                speed = Mathf.Clamp(speed, 0f, dist / (2f * step));
            return forward * speed;
        }

        public static float HorizontalSqrDistance(Vector3 a, Vector3 b)
        {
            float dx = b.x - a.x;
            float dz = b.z - a.z;
            return dx * dx + dz * dz;
        }

        // The point `lookAheadDistance` ahead of p's projection on the segment, less the distance p
        // stands off it; heights are p's.
        public Vector3 SteerPointOnSegment(Vector3 p, Vector3 a, Vector3 b)
        {
            a.y = p.y;
            b.y = p.y;
            float length = (a - b).magnitude;
            if (length == 0f)
                return a;
            float t = Mathf.Clamp01(PathMath.ClosestPointFactor(a, b, p));
            Vector3 closest = a + (b - a) * t;
            float d = (closest - p).magnitude;
            float ahead = Mathf.Clamp(lookAheadDistance - d, 0f, lookAheadDistance);
            float s = Mathf.Clamp(t + ahead / length, 0f, 1f);
            return a + (b - a) * s;
        }

        protected virtual void TurnTowards(Vector3 direction)
        {
            Quaternion turned =
                Quaternion.Slerp(cachedTransform.rotation, Quaternion.LookRotation(direction, Vector3.up),
                                 turnRate * Time.fixedDeltaTime);
            Vector3 euler = turned.eulerAngles;
            cachedTransform.rotation = Quaternion.Euler(0f, euler.y, 0f);
        }

        protected virtual Vector3 FootPoint()
        {
            if (controller != null)
                return cachedTransform.position - Vector3.up * (controller.height * 0.5f);
            return cachedTransform.position;
        }

        protected virtual void OnArrived() {}
    }
}
