namespace VarurIzorov
{
    // A terrain asset: its heights, splat maps, trees and details.
    public sealed partial class TerrainData : Object
    {
        // Paints the counts of one detail prototype over a block of cells, the array's rows running
        // along z from yBase and its columns along x from xBase.
        public void SetDetailLayer(int xBase, int yBase, int layer, int[,] details)
        {
            Internal_SetDetailLayer(xBase, yBase, details.GetLength(1), details.GetLength(0), layer, details);
        }
    }
}
