namespace VarurIzorov
{
    // A path computed over the navigation mesh. Its corners are computed on their first read and
    // kept until the path is computed again.
    public sealed partial class NavMeshPath
    {
#pragma warning disable 649, 169 // written and read by the engine
        System.IntPtr m_Ptr;
#pragma warning restore 649, 169
        Vector3[] m_Corners;

        ~NavMeshPath() { DestroyNavMeshPath(); }

        // The same array on every read until the path is computed again.
        public Vector3[] corners
        {
            get {
                EnsureCorners();
                return m_Corners;
            }
        }

        internal void ClearCorners() { m_Corners = null; }

        void EnsureCorners()
        {
            if (m_Corners == null || m_Corners.Length == 0)
                m_Corners = CalculateCornersInternal();
        }
    }
}
