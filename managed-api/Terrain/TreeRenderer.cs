using System;

namespace VarurIzorov
{
    // What one draw of a terrain's trees takes; the native side reads its fields by name.
    public struct RenderArguments
    {
        public Camera camera;
        public Light[] lightList;
        public float billboardDistance;
        public float treeDrawDistance;
        public float billboardFadeLength;
        public int fullDetailTreeLimit;
        public int layer;
    }

    // Draws one terrain's trees for one camera: meshes near, billboards from the imposter texture
    // far. The terrain component makes one per camera and cleans it up; its record holds the
    // partition of the trees, their billboard meshes and the imposter texture.
    public sealed partial class TreeRenderer
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_Ptr;
#pragma warning restore 649, 169

        public TreeRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TreeRenderer(terrainData, ref position, lightmapIndex);
        }

        public void Render(Camera camera, Light[] lights, float billboardDistance, float treeDistance,
                           float crossFadeLength, int maxFullLODTrees, int layer)
        {
            RenderArguments arguments = new RenderArguments();
            arguments.camera = camera;
            arguments.lightList = lights;
            arguments.billboardDistance = billboardDistance;
            arguments.treeDrawDistance = treeDistance;
            arguments.billboardFadeLength = crossFadeLength;
            arguments.fullDetailTreeLimit = maxFullLODTrees;
            arguments.layer = layer;
            Render(ref arguments);
        }
    }
}
