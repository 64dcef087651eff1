using System;
using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // A change to the nodes in a region: a penalty, walkability, a tag; optionally recorded so that it
    // can be reverted. Graphs call `RecordNode` before they change a node and `ApplyToNode` to change it.
    public class GraphUpdateRequest
    {
        public NodeConstraint constraint = NodeConstraint.AcceptAll;
        public List<NavNode> recordedNodes;
        public List<ulong> backupFlagsAndPenalty;
        public List<Int3> backupPositions;
        public Bounds bounds;
        public GraphUpdatePolygon shape;
        public bool needsAreaRefresh = true;
        public bool reprobeColliders = true;
        public int penaltyDelta;
        public bool changeWalkability;
        public bool newWalkability;
        public bool changeTag;
        public int newTag;
        public bool recordChanges;

        public GraphUpdateRequest() {}

        public GraphUpdateRequest(Bounds bounds) { this.bounds = bounds; }

        // Only nodes inside the shape, when there is one, change. A negative delta lowers the penalty
        // to 0 at most; the sum saturates instead of wrapping.
        public virtual void ApplyToNode(NavNode node)
        {
            if (shape != null && !shape.Encloses(node))
                return;
            node.penalty = NavNode.SaturatingAdd(node.penalty, (long)penaltyDelta);
            if (changeWalkability)
                node.walkable = newWalkability;
            if (changeTag)
                node.tag = newTag;
        }

        public virtual void RestoreRecorded()
        {
            if (!recordChanges)
                throw new InvalidOperationException(
                    "The graph update did not record its changes, so it cannot revert them");
            if (recordedNodes == null)
                return;
            for (int i = 0; i < recordedNodes.Count; i++)
            {
                NavNode node = recordedNodes[i];
                node.penalty = (uint)(backupFlagsAndPenalty[i] >> 32);
                node.flags = (uint)(backupFlagsAndPenalty[i] & 0xFFFFFFFFu);
                node.position = backupPositions[i];
            }
        }

        public virtual void RecordNode(NavNode node)
        {
            if (!recordChanges)
                return;
            if (recordedNodes == null)
            {
                recordedNodes = new List<NavNode>();
                backupFlagsAndPenalty = new List<ulong>();
                backupPositions = new List<Int3>();
            }
            recordedNodes.Add(node);
            backupPositions.Add(node.position);
            backupFlagsAndPenalty.Add(((ulong)node.penalty << 32) | node.flags);
        }
    }
}
