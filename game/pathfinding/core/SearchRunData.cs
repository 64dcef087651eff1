using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Pathfinding
{
    // What one search loop keeps between paths: the path it works on, its open list, the id that marks
    // the records of the current search, and its record of every node its searches reached, by the
    // node's number over all graphs.
    public class SearchRunData
    {
        public const int kOpenHeapCapacity = 512;
        const int kMaxNumberedRecords = 1 << 24;

        public Path path;
        public NodeRunHeap openHeap;
        public ushort pathId;
        PathNode[] m_Records = new PathNode[0];
        // Nodes made after the numbering, which may share a number with another in the same search.
        Dictionary<NavNode, PathNode> m_Unnumbered;

        // This loop's record of the node: the searches' innermost step, kept small enough to inline.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public PathNode Record(NavNode node)
        {
            int index = node.globalIndex;
            PathNode[] records = m_Records;
            if ((uint)index < (uint)records.Length)
            {
                PathNode record = records[index];
                if (record != null && record.node == node)
                    return record;
            }
            return NewRecord(node);
        }

        // A record left by an earlier search for a node the number no longer names (the graphs were
        // rebuilt) is replaced.
        PathNode NewRecord(NavNode node)
        {
            int index = node.globalIndex;
            PathNode[] records = m_Records;
            if ((uint)index < (uint)records.Length)
            {
                PathNode record = records[index];
                if (record == null || record.pathId != pathId)
                    return records[index] = new PathNode(node);
            }
            else if (index >= 0 && index < kMaxNumberedRecords)
            {
                Array.Resize(ref m_Records, Math.Min(kMaxNumberedRecords, Math.Max(index + 1, records.Length * 2)));
                return m_Records[index] = new PathNode(node);
            }
            if (m_Unnumbered == null)
                m_Unnumbered = new Dictionary<NavNode, PathNode>();
            PathNode unnumbered;
            if (!m_Unnumbered.TryGetValue(node, out unnumbered))
                m_Unnumbered[node] = unnumbered = new PathNode(node);
            return unnumbered;
        }

        // The record of the node if this loop has one, for drawing what a search reached.
        public PathNode Peek(NavNode node)
        {
            if (node == null)
                return null;
            int index = node.globalIndex;
            PathNode[] records = m_Records;
            if ((uint)index < (uint)records.Length && records[index] != null && records[index].node == node)
                return records[index];
            PathNode unnumbered;
            return m_Unnumbered != null && m_Unnumbered.TryGetValue(node, out unnumbered) ? unnumbered : null;
        }

        // After the 16-bit ids wrap, an old id left in a record could pass for the new search's.
        public void ClearPathIds()
        {
            PathfindingEngine.Log("Path ids wrapped: clearing the search marks of a search loop");
            foreach (PathNode record in m_Records)
            {
                if (record != null)
                    record.pathId = 0;
            }
            m_Unnumbered = null;
        }
    }
}
