namespace VarurIzorov
{
    // A script's face of an engine mesh: vertex channels, sub-meshes of triangles or strips, the skin
    // and the local box. Every channel crosses as a new array, so a changed element counts only once
    // the array is assigned back.
    public sealed partial class Mesh : Object
    {
        public Mesh() { Internal_Create(this); }

        // Empties the vertices and leaves one empty sub-mesh, keeping the declared channels.
        public void Clear() { Clear(true); }

        public Vector2[] uv2Alias
        {
            get {
                return uv2;
            }
            set {
                uv2 = value;
            }
        }

        public void CombineMeshes(CombineInstance[] combine, bool mergeSubMeshes)
        {
            CombineMeshes(combine, mergeSubMeshes, true);
        }

        public void CombineMeshes(CombineInstance[] combine) { CombineMeshes(combine, true, true); }
    }
}
