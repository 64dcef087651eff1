using System;
using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // The base of every graph node: its links and its packed flags. What a search learns of a node
    // lives in that search loop's `PathNode` record, so searches on several threads share the nodes
    // only to read them; graph changes go through the engine's safe updates.
    //
    // flags: bits 0-7 grid links, 8 spare, 9-13 tag, 15 walkable backup, 18-22 graph index, 23 walkable,
    // 24-31 area. Costs and penalties saturate at uint.MaxValue, so an unreachably dear node never sorts
    // before a cheap one.
    public class NavNode
    {
        const int kSpareBit = 8;
        const int kTagOffset = 9;
        const uint kTagMask = 31u << kTagOffset;
        const int kWalkableBackupBit = 15;
        const int kGraphIndexOffset = 18;
        const uint kGraphIndexMask = 31u << kGraphIndexOffset;
        const int kWalkableBit = 23;
        const int kAreaOffset = 24;

        public NavNode[] connections;
        public int[] connectionCosts;
        public int globalIndex;
        public Int3 position;
        public uint penalty;
        public uint flags;

        public bool walkable
        {
            get {
                return GetBit(kWalkableBit);
            }
            set {
                SetBit(kWalkableBit, value);
            }
        }

        public bool walkableBackup
        {
            get {
                return GetBit(kWalkableBackupBit);
            }
            set {
                SetBit(kWalkableBackupBit, value);
            }
        }

        public bool spareFlag
        {
            get {
                return GetBit(kSpareBit);
            }
            set {
                SetBit(kSpareBit, value);
            }
        }

        // Tags are 5 bits; a larger value keeps its low bits instead of spilling into the next field.
        public int tag
        {
            get {
                return (int)((flags & kTagMask) >> kTagOffset);
            }
            set {
                flags = (flags & ~kTagMask) | (((uint)value & 31u) << kTagOffset);
            }
        }

        public int graphIndex
        {
            get {
                return (int)((flags & kGraphIndexMask) >> kGraphIndexOffset);
            }
            set {
                flags = (flags & ~kGraphIndexMask) | (((uint)value & 31u) << kGraphIndexOffset);
            }
        }

        public int area
        {
            get {
                return (int)(flags >> kAreaOffset);
            }
            set {
                flags = (flags & 0x00FFFFFFu) | ((uint)(value & 0xFF) << kAreaOffset);
            }
        }

        bool GetBit(int bit) { return (flags & (1u << bit)) != 0; }

        void SetBit(int bit, bool value)
        {
            if (value)
                flags |= 1u << bit;
            else
                flags &= ~(1u << bit);
        }

        public static uint SaturatingAdd(uint a, uint b)
        {
            uint sum = unchecked(a + b);
            return sum < a ? uint.MaxValue : sum;
        }

        // Adds a signed amount to an unsigned cost, staying within 0 .. uint.MaxValue.
        public static uint SaturatingAdd(uint a, long b)
        {
            long sum = a + b;
            return sum < 0 ? 0u : (sum > uint.MaxValue ? uint.MaxValue : (uint)sum);
        }

        public static int Abs(int value) { return value < 0 ? -value : value; }

        public void Connect(NavNode other, int linkCost)
        {
            if (connections == null)
            {
                connections = new NavNode[0];
                connectionCosts = new int[0];
            }
            else
            {
                for (int i = 0; i < connections.Length; i++)
                {
                    if (connections[i] == other)
                    {
                        connectionCosts[i] = linkCost;
                        return;
                    }
                }
            }
            int n = connections.Length;
            var grownNodes = new NavNode[n + 1];
            var grownCosts = new int[n + 1];
            Array.Copy(connections, grownNodes, n);
            Array.Copy(connectionCosts, grownCosts, n);
            grownNodes[n] = other;
            grownCosts[n] = linkCost;
            connections = grownNodes;
            connectionCosts = grownCosts;
        }

        public virtual bool Disconnect(NavNode other)
        {
            if (connections == null)
                return false;
            int found = Array.IndexOf(connections, other);
            if (found < 0)
                return false;
            int last = connections.Length - 1;
            connections[found] = connections[last];
            connectionCosts[found] = connectionCosts[last];
            var shrunkNodes = new NavNode[last];
            var shrunkCosts = new int[last];
            Array.Copy(connections, shrunkNodes, last);
            Array.Copy(connectionCosts, shrunkCosts, last);
            connections = shrunkNodes;
            connectionCosts = shrunkCosts;
            return true;
        }

        public virtual bool IsConnectedTo(NavNode other)
        {
            return connections != null && Array.IndexOf(connections, other) >= 0;
        }

        public virtual void PruneNeighbours()
        {
            if (connections == null)
                return;
            foreach (NavNode other in connections)
                other.DropUnwalkableLinks();
        }

        public virtual void DropUnwalkableLinks()
        {
            if (connections == null)
                return;
            List<NavNode> keptNodes = null;
            List<int> keptCosts = null;
            for (int i = 0; i < connections.Length; i++)
            {
                bool keep = connections[i].walkable;
                if (!keep && keptNodes == null)
                {
                    keptNodes = new List<NavNode>(connections.Length - 1);
                    keptCosts = new List<int>(connections.Length - 1);
                    for (int j = 0; j < i; j++)
                    {
                        keptNodes.Add(connections[j]);
                        keptCosts.Add(connectionCosts[j]);
                    }
                }
                else if (keep && keptNodes != null)
                {
                    keptNodes.Add(connections[i]);
                    keptCosts.Add(connectionCosts[i]);
                }
            }
            if (keptNodes != null)
            {
                connections = keptNodes.ToArray();
                connectionCosts = keptCosts.ToArray();
            }
        }

        public virtual void SpreadArea(Stack<NavNode> stack, int newArea)
        {
            if (connections == null)
                return;
            foreach (NavNode other in connections)
            {
                if (other.walkable && other.area != newArea)
                {
                    stack.Push(other);
                    other.area = newArea;
                }
            }
        }

        public void ComputeH(Int3 target, int heuristicKind, float heuristicWeight, PathNode into)
        {
            long dx = Math.Abs((long)position.x - target.x);
            long dz = Math.Abs((long)position.z - target.z);
            double estimate;
            switch (heuristicKind)
            {
            case 0: estimate = (dx + Math.Abs((long)position.y - target.y) + dz) * (double)heuristicWeight + 0.5; break;
            case 1:
                estimate = ((dz < dx ? 10 * dx + 4 * dz : 10 * dz + 4 * dx) / 10) * (double)heuristicWeight + 0.5;
                break;
            case 2:
                long dy = (long)position.y - target.y;
                estimate =
                    (float)Math.Sqrt((double)dx * dx + (double)dy * dy + (double)dz * dz) * (double)heuristicWeight +
                    0.5;
                break;
            default: into.h = 0; return;
            }
            into.h = estimate >= uint.MaxValue ? uint.MaxValue : (estimate <= 0 ? 0u : (uint)estimate);
        }

        public static void ComputeG(PathNode record, SearchRunData runData)
        {
            record.g = CostVia(record.parent, record.node, record.cost, runData.path);
        }

        public virtual void PropagateG(PathNode record, SearchRunData runData)
        {
            ComputeG(record, runData);
            runData.openHeap.Push(record);
            if (connections == null)
                return;
            foreach (NavNode other in connections)
            {
                PathNode reached = runData.Record(other);
                if (reached.parent == record && reached.pathId == runData.pathId)
                    other.PropagateG(reached, runData);
            }
        }

        // The cost through `from` of the step into `into` along a link of cost `linkCost`, saturated.
        internal static uint CostVia(PathNode from, NavNode into, int linkCost, Path path)
        {
            long sum = (long)from.g + into.penalty + linkCost + path.TagCost(into.tag);
            return sum <= 0 ? 0u : (sum >= uint.MaxValue ? uint.MaxValue : (uint)sum);
        }

        public virtual void Expand(SearchRunData runData, PathNode current, Int3 targetPosition, Path path)
        {
            if (connections == null)
                return;
            for (int i = 0; i < connections.Length; i++)
            {
                NavNode other = connections[i];
                if (!path.IsNodeUsable(other))
                    continue;
                int linkCost = connectionCosts[i];
                PathNode reached = runData.Record(other);
                if (reached.pathId != runData.pathId)
                {
                    reached.parent = current;
                    reached.pathId = runData.pathId;
                    reached.cost = linkCost;
                    other.ComputeH(targetPosition, path.heuristicKind, path.heuristicWeight, reached);
                    ComputeG(reached, runData);
                    runData.openHeap.Push(reached);
                }
                else if (CostVia(current, other, linkCost, path) < reached.g)
                {
                    reached.cost = linkCost;
                    reached.parent = current;
                    other.PropagateG(reached, runData);
                    runData.openHeap.Push(reached);
                }
                else if (CostVia(reached, this, linkCost, path) < current.g && other.IsConnectedTo(this))
                {
                    current.parent = reached;
                    current.cost = linkCost;
                    PropagateG(current, runData);
                    runData.openHeap.Push(current);
                }
            }
        }

        public virtual void SetLinkCosts(int[] costs)
        {
            connectionCosts = costs;
            if (costs == null || connections == null)
                return;
            for (int i = 0; i < connections.Length && i < costs.Length; i++)
                connections[i].MirrorCost(this, costs[i]);
        }

        void MirrorCost(NavNode from, int linkCost)
        {
            if (connections == null)
                return;
            int back = Array.IndexOf(connections, from);
            if (back >= 0)
                connectionCosts[back] = linkCost;
        }

        public virtual int[] RecomputeLinkCosts(Int3 origin, bool keepOldCosts)
        {
            int[] old = connectionCosts;
            if (old == null)
                return null;
            var fresh = new int[old.Length];
            for (int i = 0; i < fresh.Length; i++)
                fresh[i] = (connections[i].position - origin).RoundedLength;
            if (!keepOldCosts)
                SetLinkCosts(fresh);
            return old;
        }

        public Vector3 worldPosition
        {
            get {
                return (Vector3)position;
            }
        }
    }
}
