using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // The skin influence of one vertex: four weights, then the four bones' indices, word for word
    // the engine's record.
    [StructLayout(LayoutKind.Sequential)]
    public struct BoneWeight
    {
        float m_Weight0;
        float m_Weight1;
        float m_Weight2;
        float m_Weight3;
        int m_BoneIndex0;
        int m_BoneIndex1;
        int m_BoneIndex2;
        int m_BoneIndex3;

        public float weight0
        {
            get {
                return m_Weight0;
            }
            set {
                m_Weight0 = value;
            }
        }
        public float weight1
        {
            get {
                return m_Weight1;
            }
            set {
                m_Weight1 = value;
            }
        }
        public float weight2
        {
            get {
                return m_Weight2;
            }
            set {
                m_Weight2 = value;
            }
        }
        public float weight3
        {
            get {
                return m_Weight3;
            }
            set {
                m_Weight3 = value;
            }
        }
        public int boneIndex0
        {
            get {
                return m_BoneIndex0;
            }
            set {
                m_BoneIndex0 = value;
            }
        }
        public int boneIndex1
        {
            get {
                return m_BoneIndex1;
            }
            set {
                m_BoneIndex1 = value;
            }
        }
        public int boneIndex2
        {
            get {
                return m_BoneIndex2;
            }
            set {
                m_BoneIndex2 = value;
            }
        }
        public int boneIndex3
        {
            get {
                return m_BoneIndex3;
            }
            set {
                m_BoneIndex3 = value;
            }
        }

        static int Bits(float value) { return System.BitConverter.ToInt32(System.BitConverter.GetBytes(value), 0); }

        public override int GetHashCode()
        {
            return boneIndex0 ^ boneIndex1 << 2 ^ boneIndex2 >> 2 ^ boneIndex3 >> 1 ^ Bits(weight0) << 5 ^
                   Bits(weight1) << 4 ^ Bits(weight2) >> 4 ^ Bits(weight3) >> 3;
        }

        // Exact weights (NaN equal to NaN), where == allows a tiny difference.
        public override bool Equals(object other)
        {
            if (other == null || !(other is BoneWeight))
                return false;
            BoneWeight rhs = (BoneWeight)other;
            return SameBones(this, rhs) && Weights(this).Equals(Weights(rhs));
        }

        public static bool operator ==(BoneWeight lhs, BoneWeight rhs)
        {
            return SameBones(lhs, rhs) && Weights(lhs) == Weights(rhs);
        }

        public static bool operator !=(BoneWeight lhs, BoneWeight rhs) { return !(lhs == rhs); }

        static bool SameBones(BoneWeight lhs, BoneWeight rhs)
        {
            return lhs.boneIndex0 == rhs.boneIndex0 && lhs.boneIndex1 == rhs.boneIndex1 &&
                   lhs.boneIndex2 == rhs.boneIndex2 && lhs.boneIndex3 == rhs.boneIndex3;
        }

        static Vector4 Weights(BoneWeight w) { return new Vector4(w.weight0, w.weight1, w.weight2, w.weight3); }
    }
}
