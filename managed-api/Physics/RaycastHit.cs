using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // One hit of a ray cast or a sweep. The queries write it whole, so its fields lie in this order.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct RaycastHit
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        int m_FaceID;
        float m_Distance;
        Vector2 m_UV;
        Collider m_Collider;

        public Vector3 point
        {
            get {
                return m_Point;
            }
            set {
                m_Point = value;
            }
        }

        public Vector3 normal
        {
            get {
                return m_Normal;
            }
            set {
                m_Normal = value;
            }
        }

        // The weights of the triangle's three corners; only the last two are kept.
        public Vector3 barycentricCoordinate
        {
            get {
                return new Vector3(1f - (m_UV.y + m_UV.x), m_UV.x, m_UV.y);
            }
            set {
                m_UV = new Vector2(value.y, value.z);
            }
        }

        public float distance
        {
            get {
                return m_Distance;
            }
            set {
                m_Distance = value;
            }
        }

        public int triangleIndex
        {
            get {
                return m_FaceID;
            }
        }

        // The surface's texture coordinates at the hit: the first UV set, and the second (the
        // first again on a mesh with one set).
        public Vector2 textureCoord
        {
            get {
                return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 0);
            }
        }
        public Vector2 textureCoord2
        {
            get {
                return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1);
            }
        }
        public Vector2 textureCoord1
        {
            get {
                return textureCoord2;
            }
        }

        // The second set placed in the lightmap by the collider's renderer, when it has one.
        public Vector2 lightmapCoord
        {
            get {
                Vector2 coord = CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1);
                if (m_Collider.renderer != null)
                {
                    Vector4 tilingOffset = m_Collider.renderer.lightmapTilingOffset;
                    coord.x = coord.x * tilingOffset.x + tilingOffset.z;
                    coord.y = coord.y * tilingOffset.y + tilingOffset.w;
                }
                return coord;
            }
        }

        static Vector2 CalculateRaycastTexCoord(Collider col, Vector2 uv, Vector3 point, int face, int textureChannel)
        {
            Vector2 result;
            INTERNAL_CALL_CalculateRaycastTexCoord(out result, col, ref uv, ref point, face, textureChannel);
            return result;
        }
        public Collider collider
        {
            get {
                return m_Collider;
            }
        }
        public Rigidbody rigidbody
        {
            get {
                return m_Collider != null ? m_Collider.attachedRigidbody : null;
            }
        }

        public Transform transform
        {
            get {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                return m_Collider != null ? m_Collider.transform : null;
            }
        }
    }
}
