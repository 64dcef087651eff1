using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // The off-mesh link an agent is crossing, as the engine saw it when asked; all zero when none.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct OffMeshLinkData
    {
        int m_Valid;
        int m_Activated;
        int m_InstanceID;
        OffMeshLinkKind m_LinkKind;
        Vector3 m_StartPosition;
        Vector3 m_EndPosition;

        public bool valid
        {
            get {
                return m_Valid != 0;
            }
        }
        public bool activated
        {
            get {
                return m_Activated != 0;
            }
        }
        public OffMeshLinkKind linkKind
        {
            get {
                return m_LinkKind;
            }
        }
        public Vector3 startPosition
        {
            get {
                return m_StartPosition;
            }
        }
        public Vector3 endPosition
        {
            get {
                return m_EndPosition;
            }
        }

        // The component that made the link; null for a link without one.
        public OffMeshLink offMeshLink
        {
            get {
                return GetOffMeshLinkInternal(m_InstanceID);
            }
        }
    }
}
