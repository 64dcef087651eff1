using System;

namespace VarurIzorov
{
    // The state stream a script's OnSerializeNetworkView reads or writes; the engine decides which,
    // and how each value is encoded. Bound for that one call: used later, every member raises
    // NullReferenceException.
    public sealed partial class BitStream
    {
#pragma warning disable 649, 169 // written by the engine
        IntPtr m_Packer;
#pragma warning restore 649, 169

        const float kDefaultMaxDelta = 0.00001F;

        BitStream() {}

        public void Serialize(ref bool value)
        {
            int bit = value ? 1 : 0;
            Serializeb(ref bit);
            value = bit != 0;
        }

        public void Serialize(ref char value) { Serializec(ref value); }

        public void Serialize(ref short value) { Serializes(ref value); }

        public void Serialize(ref int value) { Serializei(ref value); }

        public void Serialize(ref float value) { Serializef(ref value, kDefaultMaxDelta); }

        public void Serialize(ref float value, float maxDelta) { Serializef(ref value, maxDelta); }

        public void Serialize(ref Quaternion value) { INTERNAL_CALL_Serializeq(this, ref value, kDefaultMaxDelta); }

        public void Serialize(ref Quaternion value, float maxDelta)
        {
            INTERNAL_CALL_Serializeq(this, ref value, maxDelta);
        }

        public void Serialize(ref Vector3 value) { INTERNAL_CALL_Serializev(this, ref value, kDefaultMaxDelta); }

        public void Serialize(ref Vector3 value, float maxDelta)
        {
            INTERNAL_CALL_Serializev(this, ref value, maxDelta);
        }

        public void Serialize(ref NetworkPlayer value)
        {
            int index = value.index;
            Serializei(ref index);
            value = new NetworkPlayer(index);
        }

        public void Serialize(ref NetworkViewID viewID) { INTERNAL_CALL_Serializen(this, ref viewID); }
    }
}
