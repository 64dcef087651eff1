namespace VarurIzorov
{
    // One input of Mesh.CombineMeshes: a sub-mesh of a mesh and the matrix its vertices move by.
    // The engine reads the fields by name, so their order and packing are the runtime's.
    public struct CombineInstance
    {
        Mesh m_Mesh;
        int m_SubMeshIndex;
        Matrix4x4 m_Transform;

        public Mesh mesh
        {
            get {
                return m_Mesh;
            }
            set {
                m_Mesh = value;
            }
        }

        public int subMeshIndex
        {
            get {
                return m_SubMeshIndex;
            }
            set {
                m_SubMeshIndex = value;
            }
        }

        public Matrix4x4 transform
        {
            get {
                return m_Transform;
            }
            set {
                m_Transform = value;
            }
        }
    }
}
