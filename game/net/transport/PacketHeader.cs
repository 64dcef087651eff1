// The 12 bytes before every payload, all fields big-endian:
// u16 length and flags, u16 sequence, u16 message identifier, u16 room number, u32 payload hash.
public static class PacketHeader
{
    public const int Size = 12;
    // Bits 0-13 of the first word: payload length + Size, so a payload can hold at most this many bytes.
    public const int LengthMask = 0x3FFF;
    public const int MaxPayloadLength = LengthMask - Size;
    public const int DatagramFlag = 0x4000;
    public const int ReservedFlag = 0x8000;

    public static void Write(byte[] packet, ushort firstWord, ushort sequence, ushort messageId, ushort roomNumber,
                             int hash)
    {
        WriteUInt16(packet, 0, firstWord);
        WriteUInt16(packet, 2, sequence);
        WriteUInt16(packet, 4, messageId);
        WriteUInt16(packet, 6, roomNumber);
        packet[8] = (byte)(hash >> 24);
        packet[9] = (byte)(hash >> 16);
        packet[10] = (byte)(hash >> 8);
        packet[11] = (byte)hash;
    }

    public static ushort ReadUInt16(byte[] bytes, int offset)
    {
        return (ushort)((bytes[offset] << 8) | bytes[offset + 1]);
    }

    static void WriteUInt16(byte[] bytes, int offset, ushort value)
    {
        bytes[offset] = (byte)(value >> 8);
        bytes[offset + 1] = (byte)value;
    }
}
