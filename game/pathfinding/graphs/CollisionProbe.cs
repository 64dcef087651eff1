using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    public enum ProbeShape
    {
        Sphere = 0,
        Capsule = 1,
        RayCast = 2,
    }

    public enum ProbeRayMode
    {
        Upward = 0,
        Downward = 1,
        BothWays = 2,
    }

    // A grid graph's physics probes: is the space at a cell free for an agent, and where is the ground
    // below it. `Prepare` derives the scaled values from the graph's matrix before a scan or an update.
    public class CollisionProbe : ISerializedGraphSettings
    {
        const float kGroundCastSlack = 0.005f;
        const float kBelowHitStep = 0.005f;
        const float kRepeatStep = 0.001f;
        const int kMaxRepeats = 10;

        public ProbeShape shape = ProbeShape.Capsule;
        public float probeDiameter = 1f;
        public float probeHeight = 2f;
        public float probeLift;
        public ProbeRayMode rayMode = ProbeRayMode.BothWays;
        public int obstacleLayers;
        public int groundLayers = -1;
        public float groundCastHeight = 100f;
        public bool thickGroundCast;
        public float groundCastDiameter = 1f;
        public bool testObstacles = true;
        public bool testGround = true;
        public bool blockWithoutGround = true;

        public Vector3 upAxis;
        public Vector3 probeSpan;
        public float scaledRadius;
        public float scaledCastRadius;

        public void Prepare(Matrix4x4 matrix, float scale)
        {
            upAxis = matrix.MultiplyVector(Vector3.up);
            probeSpan = upAxis * probeHeight;
            scaledRadius = probeDiameter * scale * 0.5f;
            scaledCastRadius = groundCastDiameter * scale * 0.5f;
        }

        public bool IsFree(Vector3 position)
        {
            if (!testObstacles)
                return true;
            Vector3 p = position + upAxis * probeLift;
            switch (shape)
            {
            case ProbeShape.Sphere: return !Physics.CheckSphere(p, scaledRadius, obstacleLayers);
            case ProbeShape.Capsule: return !Physics.CheckCapsule(p, p + probeSpan, scaledRadius, obstacleLayers);
            }
            switch (rayMode)
            {
            case ProbeRayMode.Upward: return !Physics.Raycast(p, upAxis, probeHeight, obstacleLayers);
            case ProbeRayMode.BothWays:
                if (Physics.Raycast(p, upAxis, probeHeight, obstacleLayers))
                    return false;
                return !Physics.Raycast(p + probeSpan, -upAxis, probeHeight, obstacleLayers);
            default: return !Physics.Raycast(p + probeSpan, -upAxis, probeHeight, obstacleLayers);
            }
        }

        public Vector3 FindGround(Vector3 position)
        {
            RaycastHit hit;
            bool walkable;
            return FindGround(position, out hit, out walkable);
        }

        public Vector3 FindGround(Vector3 position, out RaycastHit hit, out bool walkable)
        {
            Vector3 ground;
            if (CastGround(position + upAxis * groundCastHeight, out hit, out walkable, out ground))
                return ground;
            return position;
        }

        public Vector3 FindGroundFrom(Vector3 origin, out RaycastHit hit, out bool walkable)
        {
            Vector3 ground;
            if (CastGround(origin, out hit, out walkable, out ground))
                return ground;
            return origin - upAxis * groundCastHeight;
        }

        // False when there is no ground test or nothing was hit; `walkable` then says whether a cell
        // without ground may still be walked.
        bool CastGround(Vector3 origin, out RaycastHit hit, out bool walkable, out Vector3 ground)
        {
            walkable = true;
            hit = new RaycastHit();
            ground = origin;
            if (!testGround)
                return false;
            Vector3 down = -upAxis.normalized;
            float distance = groundCastHeight + kGroundCastSlack;
            if (thickGroundCast)
            {
                if (Physics.SphereCast(origin, scaledCastRadius, down, out hit, distance, groundLayers))
                {
                    ground = PathMath.ClosestPointOnLine(origin, origin + down, hit.point);
                    return true;
                }
            }
            else if (Physics.Raycast(origin, down, out hit, distance, groundLayers))
            {
                ground = hit.point;
                return true;
            }
            if (blockWithoutGround)
                walkable = false;
            return false;
        }

        public RaycastHit[] FindAllGround(Vector3 position)
        {
            if (!testGround)
            {
                var flat = new RaycastHit();
                flat.point = position;
                flat.distance = 0f;
                return new[] { flat };
            }
            if (thickGroundCast)
            {
                Debug.LogWarning("Finding every ground layer does not support the thick ground cast; it is now off");
                thickGroundCast = false;
            }
            Vector3 current = position + upAxis * groundCastHeight;
            Vector3 previous = Vector3.zero;
            int repeats = 0;
            var hits = new List<RaycastHit>();
            while (true)
            {
                RaycastHit hit;
                bool walkable;
                FindGroundFrom(current, out hit, out walkable);
                if (hit.transform == null)
                    break;
                if (hit.point != previous || hits.Count == 0)
                {
                    current = hit.point - upAxis * kBelowHitStep;
                    previous = hit.point;
                    repeats = 0;
                    hits.Add(hit);
                }
                else
                {
                    current = current - upAxis * kRepeatStep;
                    if (++repeats > kMaxRepeats)
                    {
                        Debug.LogError("Finding every ground layer is stuck: casts from " + current + " keep hitting " +
                                       previous);
                        break;
                    }
                }
            }
            return hits.ToArray();
        }

        // A missing key takes the probe's own default; a zero ground cast height means the default.
        public void LoadSettings(GraphSerializer s)
        {
            obstacleLayers = (int)s.ReadValue("obstacleLayers", typeof(int), null);
            probeDiameter = (float)s.ReadValue("probeDiameter", typeof(float), null);
            probeHeight = (float)s.ReadValue("probeHeight", typeof(float), null);
            shape = (ProbeShape)(int)s.ReadValue("shape", typeof(int), null);
            rayMode = (ProbeRayMode)(int)s.ReadValue("rayMode", typeof(int), null);
            groundLayers = (int)s.ReadValue("groundLayers", typeof(int), -1);
            groundCastHeight = (float)s.ReadValue("groundCastHeight", typeof(float), 100f);
            groundCastDiameter = (float)s.ReadValue("groundCastDiameter", typeof(float), null);
            thickGroundCast = (bool)s.ReadValue("thickGroundCast", typeof(bool), null);
            testObstacles = (bool)s.ReadValue("testObstacles", typeof(bool), true);
            testGround = (bool)s.ReadValue("testGround", typeof(bool), true);
            blockWithoutGround = (bool)s.ReadValue("blockWithoutGround", typeof(bool), true);
            probeLift = (float)s.ReadValue("probeLift", typeof(float), 0f);
            if (groundCastHeight == 0f)
                groundCastHeight = 100f;
        }
    }
}
