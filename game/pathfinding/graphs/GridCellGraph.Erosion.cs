using VarurIzorov;

namespace Pathfinding
{
    // Erosion keeps paths a margin away from obstacles; area updates re-probe and repair a box of cells
    // without a full scan. Erosion writes only `walkable`: `walkableBackup` keeps the uneroded value, so
    // an update can restore it and erode again.
    public partial class GridCellGraph
    {
        struct CellRect
        {
            public int minX, minZ, maxX, maxZ;

            public CellRect Widened(int by)
            {
                return new CellRect { minX = minX - by, minZ = minZ - by, maxX = maxX + by, maxZ = maxZ + by };
            }
        }

        public void ErodeArea() { ErodeArea(0, 0, width, depth); }

        public void ErodeArea(int xmin, int zmin, int xmax, int zmax)
        {
            xmin = Mathf.Clamp(xmin, 0, width);
            xmax = Mathf.Clamp(xmax, 0, width);
            zmin = Mathf.Clamp(zmin, 0, depth);
            zmax = Mathf.Clamp(zmax, 0, depth);
            if (erodeWithTags)
                ErodeWithTags(xmin, zmin, xmax, zmax);
            else
                ErodeWalkability(xmin, zmin, xmax, zmax);
        }

        void ErodeWalkability(int xmin, int zmin, int xmax, int zmax)
        {
            for (int pass = 0; pass < erosionPasses; pass++)
            {
                for (int z = zmin; z < zmax; z++)
                {
                    for (int x = xmin; x < xmax; x++)
                    {
                        GridCellNode node = gridNodes[z * width + x];
                        if (!node.walkable)
                        {
                            for (int i = 0; i < 4; i++)
                            {
                                if (node.HasGridLink(i))
                                    gridNodes[node.CellIndex() + dirIndexOffsets[i]].walkable = false;
                            }
                        }
                        else if ((node.flags & 0xFu) != 0xFu)
                        {
                            node.walkable = false;
                        }
                    }
                }
                for (int z = zmin; z < zmax; z++)
                {
                    for (int x = xmin; x < xmax; x++)
                        ConnectNode(gridNodes, x, z, gridNodes[z * width + x]);
                }
            }
        }

        void ErodeWithTags(int xmin, int zmin, int xmax, int zmax)
        {
            if (erosionPasses + erosionBaseTag > 31)
            {
                Debug.LogError("Tag erosion of " + erosionPasses + " passes from base tag " + erosionBaseTag +
                               " would need tags above 31, which do not exist");
                return;
            }
            if (erosionBaseTag <= 0)
            {
                Debug.LogError("Tag erosion needs a base tag greater than 0");
                return;
            }
            for (int pass = 0; pass < erosionPasses; pass++)
            {
                int passTag = erosionBaseTag + pass;
                for (int z = zmin; z < zmax; z++)
                {
                    for (int x = xmin; x < xmax; x++)
                    {
                        GridCellNode node = gridNodes[z * width + x];
                        if (!node.walkable)
                            continue;
                        if (node.tag >= erosionBaseTag && node.tag < passTag)
                        {
                            for (int i = 0; i < 4; i++)
                            {
                                if (!node.HasGridLink(i))
                                    continue;
                                GridCellNode other = gridNodes[node.CellIndex() + dirIndexOffsets[i]];
                                if (other.tag > passTag || other.tag < erosionBaseTag)
                                    other.tag = passTag;
                            }
                        }
                        else if (pass == 0 && (node.flags & 0xFu) != 0xFu)
                        {
                            node.tag = erosionBaseTag;
                        }
                    }
                }
            }
        }

        public void BoundsToGridSpace(Bounds bounds, out Vector3 min, out Vector3 max)
        {
            Matrix4x4 inverse = InverseMatrix();
            min = new Vector3(float.PositiveInfinity, float.PositiveInfinity, float.PositiveInfinity);
            max = -min;
            for (int corner = 0; corner < 8; corner++)
            {
                Vector3 e = bounds.extents;
                var offset = new Vector3((corner & 1) != 0 ? e.x : -e.x, (corner & 2) != 0 ? e.y : -e.y,
                                         (corner & 4) != 0 ? e.z : -e.z);
                Vector3 p = inverse.MultiplyPoint3x4(bounds.center + offset);
                min = Vector3.Min(min, p);
                max = Vector3.Max(max, p);
            }
        }

        static CellRect RectOf(Vector3 min, Vector3 max)
        {
            return new CellRect { minX = Mathf.RoundToInt(min.x - 0.5f), maxX = Mathf.RoundToInt(max.x - 0.5f),
                                  minZ = Mathf.RoundToInt(min.z - 0.5f), maxZ = Mathf.RoundToInt(max.z - 0.5f) };
        }

        public void ApplyAreaUpdate(GraphUpdateRequest request)
        {
            if (nodes == null || nodes.Length != width * depth)
            {
                Debug.LogWarning("The grid graph has to be scanned before it can be updated");
                return;
            }
            Vector3 min, max;
            BoundsToGridSpace(request.bounds, out min, out max);
            CellRect r = RectOf(min, max);
            CellRect u = r;
            bool reprobe = request.reprobeColliders && !request.changeWalkability;
            if (reprobe)
            {
                if (probe.testObstacles)
                {
                    Vector3 margin = new Vector3(probe.probeDiameter, 0f, probe.probeDiameter) * 0.5f * 1.02f;
                    r = RectOf(min - margin, max + margin);
                }
                probe.Prepare(matrix, cellSize);
                for (int x = r.minX; x <= r.maxX; x++)
                {
                    for (int z = r.minZ; z <= r.maxZ; z++)
                    {
                        if (!Inside(x, z))
                            continue;
                        GridCellNode node = gridNodes[z * width + x];
                        request.RecordNode(node);
                        PlaceNode(node, x, z);
                    }
                }
            }
            for (int x = u.minX; x <= u.maxX; x++)
            {
                for (int z = u.minZ; z <= u.maxZ; z++)
                {
                    if (!Inside(x, z))
                        continue;
                    GridCellNode node = gridNodes[z * width + x];
                    if (!reprobe)
                        request.RecordNode(node);
                    node.walkable = node.WalkableBackup();
                    request.ApplyToNode(node);
                    node.SetWalkableBackup(node.walkable);
                }
            }
            if (!request.reprobeColliders && !request.changeWalkability)
                return;
            if (erosionPasses == 0)
            {
                ConnectRect(r.Widened(1));
                return;
            }
            CellRect e = r.Widened(erosionPasses);
            CellRect ring = e.Widened(1);
            ForCells(e, node => node.walkable = node.WalkableBackup());
            SwapRing(ring);
            ConnectRect(e);
            ErodeArea(e.minX, e.minZ, e.maxX + 1, e.maxZ + 1);
            SwapRing(ring);
            ConnectRect(ring);
        }

        void ForCells(CellRect rect, System.Action<GridCellNode> action)
        {
            for (int x = rect.minX; x <= rect.maxX; x++)
            {
                for (int z = rect.minZ; z <= rect.maxZ; z++)
                {
                    if (Inside(x, z))
                        action(gridNodes[z * width + x]);
                }
            }
        }

        void ConnectRect(CellRect rect)
        {
            for (int x = rect.minX; x <= rect.maxX; x++)
            {
                for (int z = rect.minZ; z <= rect.maxZ; z++)
                {
                    if (Inside(x, z))
                        ConnectNode(gridNodes, x, z, gridNodes[z * width + x]);
                }
            }
        }

        // The ring just outside the eroded rectangle stands in for the unchanged cells beyond it while
        // the rectangle erodes; its corners are walked twice and so end unchanged.
        void SwapRing(CellRect ring)
        {
            for (int x = ring.minX; x <= ring.maxX; x++)
                SwapCell(x, ring.minZ);
            for (int x = ring.minX; x <= ring.maxX; x++)
                SwapCell(x, ring.maxZ);
            for (int z = ring.minZ; z <= ring.maxZ; z++)
                SwapCell(ring.minX, z);
            for (int z = ring.minZ; z <= ring.maxZ; z++)
                SwapCell(ring.maxX, z);
        }

        void SwapCell(int x, int z)
        {
            if (!Inside(x, z))
                return;
            GridCellNode node = gridNodes[z * width + x];
            bool backup = node.WalkableBackup();
            node.SetWalkableBackup(node.walkable);
            node.walkable = backup;
        }
    }
}
