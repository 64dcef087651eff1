using System;

namespace VarurIzorov
{
    // A terrain asset: its heights, splat maps, trees and details.
    public sealed partial class TerrainData : Object
    {
        // Writes a block of heights (0 … 1), the array's rows running along z from yBase and its
        // columns along x from xBase; the trees then stand on the new ground.
        public void SetHeights(int xBase, int yBase, float[,] heights)
        {
            CheckHeightBlock(xBase, yBase, heights);
            Internal_SetHeights(xBase, yBase, heights.GetLength(1), heights.GetLength(0), heights);
        }

        // The same write with the level-of-detail work left for ComputeDelayedLod; trees stay.
        public void SetHeightsDelayLOD(int xBase, int yBase, float[,] heights)
        {
            CheckHeightBlock(xBase, yBase, heights);
            Internal_SetHeightsDelayLOD(xBase, yBase, heights.GetLength(1), heights.GetLength(0), heights);
        }

        void CheckHeightBlock(int xBase, int yBase, float[,] heights)
        {
            long right = (long)xBase + heights.GetLength(1), top = (long)yBase + heights.GetLength(0);
            if (xBase < 0 || yBase < 0 || right > heightmapWidth || top > heightmapHeight)
                throw new Exception(
                    String.Format("X or Y base out of bounds. Setting up to {0}x{1} while map size is {2}x{3}", right,
                                  top, heightmapWidth, heightmapHeight));
        }

        // Writes the weights of a block of the alpha maps, [row, column, layer], one layer per splat.
        public void SetAlphamaps(int x, int y, float[,,] map)
        {
            if (map.GetLength(2) != alphamapLayers)
                throw new Exception(String.Format("Float array size wrong (layers should be {0})", alphamapLayers));
            Internal_SetAlphamaps(x, y, map.GetLength(1), map.GetLength(0), map);
        }

        public Texture2D[] alphamapTextures
        {
            get {
                Texture2D[] textures = new Texture2D[alphamapTextureCount];
                for (int i = 0; i < textures.Length; ++i)
                    textures[i] = GetAlphamapTexture(i);
                return textures;
            }
        }

        // Paints the counts of one detail prototype over a block of cells, the array's rows running
        // along z from yBase and its columns along x from xBase.
        public void SetDetailLayer(int xBase, int yBase, int layer, int[,] details)
        {
            Internal_SetDetailLayer(xBase, yBase, details.GetLength(1), details.GetLength(0), layer, details);
        }
    }

    // A texture a terrain is splatted with, and how it tiles; the native side reads and writes these
    // fields by name.
    public sealed class SplatPrototype
    {
        Texture2D m_Texture;
        Vector2 m_TileSize = new Vector2(15, 15);
        Vector2 m_TileOffset = new Vector2(0, 0);

        public Texture2D texture
        {
            get {
                return m_Texture;
            }
            set {
                m_Texture = value;
            }
        }
        public Vector2 tileSize
        {
            get {
                return m_TileSize;
            }
            set {
                m_TileSize = value;
            }
        }
        public Vector2 tileOffset
        {
            get {
                return m_TileOffset;
            }
            set {
                m_TileOffset = value;
            }
        }
    }
}
