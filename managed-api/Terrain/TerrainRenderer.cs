using System;

namespace VarurIzorov
{
    // Draws one terrain's height field for one camera, in three steps per cull: choose the patches'
    // levels, bring neighbours within one level, queue the patches on the camera. The terrain
    // component makes one per camera and disposes of it; its record holds meshes and materials.
    public sealed partial class TerrainRenderer
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_Ptr;
#pragma warning restore 649, 169

        public TerrainRenderer(int instanceID, TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TerrainRenderer(instanceID, terrainData, ref position, lightmapIndex);
        }

        public void RenderStep1(Camera camera, int maxLodLevel, float pixelError, float basemapDistance, int layer)
        {
            Internal_RenderStep1(camera, maxLodLevel, pixelError, basemapDistance, layer);
        }
    }
}
