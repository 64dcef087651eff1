using System;

namespace VarurIzorov
{
    // Draws one terrain's grass and small meshes near one camera. The terrain component makes one
    // per camera and disposes of it; its record holds the patch meshes and the detail materials.
    public sealed partial class DetailRenderer
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_Ptr;
#pragma warning restore 649, 169

        public DetailRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_DetailRenderer(terrainData, ref position, lightmapIndex);
        }
    }
}
