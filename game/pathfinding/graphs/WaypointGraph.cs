using System.Collections.Generic;
using Newtonsoft.Json;
using VarurIzorov;

namespace Pathfinding
{
    // Hand-placed points: the children (or the whole subtree) of a root transform, or every object with
    // a tag. Two points are linked when they are close enough, within per-axis limits, and, when asked,
    // no physics ray or sphere between them hits the cast layers.
    public class WaypointGraph : NavGraph, ISerializedGraphNodes
    {
        public Transform waypointRoot;
        public string waypointTag;
        [JsonIgnore]
        public GameObject[] nodeObjects;
        public float maxLinkLength;
        public Vector3 axisLimits;
        public bool checkLineOfSight = true;
        public bool useSphereCast;
        public float sphereCastRadius = 1f;
        public bool includeDescendants = true;
        public int castLayerMask;

        public override void Scan()
        {
            if (waypointRoot == null)
            {
                GameObject[] found = GameObject.FindGameObjectsWithTag(waypointTag);
                nodeObjects = found;
                if (found == null)
                {
                    nodes = MakeNodes(0);
                    return;
                }
                nodes = MakeNodes(found.Length);
                for (int i = 0; i < found.Length; i++)
                    Place(nodes[i], found[i].transform);
            }
            else if (!includeDescendants)
            {
                int count = waypointRoot.childCount;
                nodes = MakeNodes(count);
                nodeObjects = new GameObject[count];
                for (int i = 0; i < count; i++)
                {
                    Transform child = waypointRoot.GetChild(i);
                    Place(nodes[i], child);
                    nodeObjects[i] = child.gameObject;
                }
            }
            else
            {
                int count = CountDescendants(waypointRoot);
                nodes = MakeNodes(count);
                nodeObjects = new GameObject[count];
                int c = 0;
                AddDescendantNodes(ref c, waypointRoot);
            }
            Connect();
            nodeObjects = null;
        }

        static void Place(NavNode node, Transform t)
        {
            node.position = (Int3)t.position;
            node.walkable = true;
        }

        void Connect()
        {
            var linked = new List<NavNode>(3);
            var costs = new List<int>(3);
            for (int i = 0; i < nodes.Length; i++)
            {
                linked.Clear();
                costs.Clear();
                for (int j = 0; j < nodes.Length; j++)
                {
                    float dist;
                    if (j != i && CanLink(nodes[i], nodes[j], out dist))
                    {
                        linked.Add(nodes[j]);
                        costs.Add(Mathf.RoundToInt(dist * Int3.Precision));
                    }
                }
                nodes[i].connections = linked.ToArray();
                nodes[i].connectionCosts = costs.ToArray();
            }
        }

        public static int CountDescendants(Transform t)
        {
            int count = 0;
            for (int i = 0; i < t.childCount; i++)
                count += 1 + CountDescendants(t.GetChild(i));
            return count;
        }

        // Depth-first pre-order of the subtree; the root itself is not a node.
        public void AddDescendantNodes(ref int c, Transform t)
        {
            for (int i = 0; i < t.childCount; i++)
            {
                Transform child = t.GetChild(i);
                Place(nodes[c], child);
                nodeObjects[c] = child.gameObject;
                c++;
                AddDescendantNodes(ref c, child);
            }
        }

        // An axis limit of about 0 means no limit on that axis, a length limit of 0 no limit at all.
        public bool CanLink(NavNode a, NavNode b, out float dist)
        {
            dist = 0f;
            if (!a.walkable || !b.walkable)
                return false;
            var d = (Vector3)(a.position - b.position);
            for (int axis = 0; axis < 3; axis++)
            {
                if (!Mathf.Approximately(axisLimits[axis], 0f) && axisLimits[axis] < Mathf.Abs(d[axis]))
                    return false;
            }
            dist = d.magnitude;
            if (maxLinkLength != 0f && !(dist < maxLinkLength))
                return false;
            if (!checkLineOfSight)
                return true;
            var forward = new Ray((Vector3)a.position, (Vector3)(b.position - a.position));
            var backward = new Ray((Vector3)b.position, (Vector3)(a.position - b.position));
            if (useSphereCast)
                return !Physics.SphereCast(forward, sphereCastRadius, dist, castLayerMask) &&
                       !Physics.SphereCast(backward, sphereCastRadius, dist, castLayerMask);
            return !Physics.Raycast(forward, dist, castLayerMask) && !Physics.Raycast(backward, dist, castLayerMask);
        }

        public void LoadSettings(GraphSerializer s)
        {
            waypointRoot = s.ReadObjectReference("waypointRoot", typeof(Transform), null) as Transform;
            maxLinkLength = (float)s.ReadValue("maxLinkLength", typeof(float), null);
            axisLimits = (Vector3)s.ReadValue("axisLimits", typeof(Vector3), null);
            castLayerMask = (int)s.ReadValue("castLayerMask", typeof(int), null);
            useSphereCast = (bool)s.ReadValue("useSphereCast", typeof(bool), null);
            sphereCastRadius = (float)s.ReadValue("sphereCastRadius", typeof(float), null);
            waypointTag = (string)s.ReadValue("waypointTag", typeof(string), null);
            includeDescendants = (bool)s.ReadValue("includeDescendants", typeof(bool), null);
            checkLineOfSight = (bool)s.ReadValue("checkLineOfSight", typeof(bool), true);
        }

        // The file's generic node records hold all a waypoint has.
        public void LoadNodes(NavNode[] loaded, GraphSerializer s) {}
    }
}
