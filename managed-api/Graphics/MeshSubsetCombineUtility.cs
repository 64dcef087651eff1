namespace VarurIzorov
{
    // The records static batching hands to the engine's combiner. The engine reads their fields by
    // name, so their order and packing are the runtime's.
    public static class MeshSubsetCombineUtility
    {
        // A whole mesh placed into the batch's space, with the renderer's lightmap scale and offset.
        public struct MeshInstance
        {
            public Mesh mesh;
            public Renderer renderer;
            public Matrix4x4 transform;
            public Vector4 lightmapTilingOffset;
        }

        // One sub-mesh whose vertices start at vertexOffset in the combined mesh; a mirrored one has
        // its winding turned.
        public struct SubMeshInstance
        {
            public Mesh mesh;
            public int vertexOffset;
            public GameObject gameObject;
            public int subMeshIndex;
            public bool mirrored;
        }
    }
}
