using System.IO;

// Cuts packets out of the stream's received bytes, one header field at a time, keeping its place
// between polls; a datagram is parsed whole, on its own. Takes only what the current field still
// needs, so a second packet stays in the buffer for the next call. A length that cannot be framed
// is refused as soon as the length field is whole.
public class PacketReader
{
    public enum State
    {
        ReadLength = 0,
        ReadSequence = 1,
        ReadMessageId = 2,
        ReadRoomNumber = 3,
        ReadHash = 4,
        ReadPayload = 5,
    }

    public const int BufferSize = 4096;

    readonly byte[] buffer = new byte[BufferSize];
    State state = State.ReadLength;
    ushort length;
    ushort sequence;
    ushort messageId;
    ushort roomNumber;
    ushort gathered;
    bool framingError;

    public ushort MessageId
    {
        get {
            return messageId;
        }
    }
    public ushort RoomNumber
    {
        get {
            return roomNumber;
        }
    }
    public ushort Sequence
    {
        get {
            return sequence;
        }
    }

    // Set once the stream carried a header this reader cannot frame; the stream cannot be
    // resynchronised after that, so the connection has to go.
    public bool FramingError
    {
        get {
            return framingError;
        }
    }

    // Returns the next whole payload (position at its end), or null when more bytes are needed.
    public MemoryStream ReadFromStream(ReceiveBuffer received)
    {
        if (framingError)
            return null;
        // A header received whole is taken in one piece and its fields stored in their order, as
        // the field-by-field path would store them.
        if (state == State.ReadLength && received.Count >= PacketHeader.Size)
        {
            received.Take(buffer, 0, PacketHeader.Size);
            for (int field = 0; field < 4; field++, state++)
            {
                StoreField(PacketHeader.ReadUInt16(buffer, 2 * field));
                if (framingError)
                    return null;
            }
            state = State.ReadPayload;
        }
        while (true)
        {
            switch (state)
            {
            case State.ReadLength:
            case State.ReadSequence:
            case State.ReadMessageId:
            case State.ReadRoomNumber:
                if (!Gather(received, 2))
                    return null;
                StoreField(PacketHeader.ReadUInt16(buffer, 0));
                if (framingError)
                    return null;
                gathered = 0;
                state++;
                break;
            case State.ReadHash:
                // Received packets are not checked against their hash.
                if (!Gather(received, 4))
                    return null;
                gathered = 0;
                state = State.ReadPayload;
                break;
            case State.ReadPayload:
                int payloadLength = length - PacketHeader.Size;
                MemoryStream payload;
                if (gathered == 0 && received.Count >= payloadLength)
                {
                    // Received whole: copied once, straight into the payload's own bytes.
                    var bytes = new byte[payloadLength];
                    received.Take(bytes, 0, payloadLength);
                    payload = new MemoryStream(bytes, 0, payloadLength, true, true);
                    payload.Position = payloadLength;
                }
                else
                {
                    if (!Gather(received, payloadLength))
                        return null;
                    payload = new MemoryStream(payloadLength);
                    payload.Write(buffer, 0, payloadLength);
                }
                gathered = 0;
                state = State.ReadLength;
                return payload;
            }
        }
    }

    // One datagram holds one whole packet; anything that does not frame exactly is refused (null).
    public MemoryStream ParseDatagram(byte[] datagram, int size)
    {
        if (datagram == null || size < PacketHeader.Size || size > datagram.Length)
            return null;
        int declared = PacketHeader.ReadUInt16(datagram, 0) & PacketHeader.LengthMask;
        if (declared != size)
            return null;
        sequence = PacketHeader.ReadUInt16(datagram, 2);
        messageId = PacketHeader.ReadUInt16(datagram, 4);
        roomNumber = PacketHeader.ReadUInt16(datagram, 6);
        MemoryStream payload = new MemoryStream(declared - PacketHeader.Size);
        payload.Write(datagram, PacketHeader.Size, declared - PacketHeader.Size);
        return payload;
    }

    bool Gather(ReceiveBuffer received, int count)
    {
        gathered += (ushort)received.Take(buffer, gathered, count - gathered);
        return gathered == count;
    }

    void StoreField(ushort value)
    {
        switch (state)
        {
        case State.ReadLength: StoreLength(value); break;
        case State.ReadSequence: sequence = value; break;
        case State.ReadMessageId: messageId = value; break;
        default: roomNumber = value; break;
        }
    }

    void StoreLength(ushort value)
    {
        if ((value & PacketHeader.DatagramFlag) != 0)
        {
            GameLog.LogError(string.Format("Packet length 0x{0:X4} carries the datagram flag on the stream", value));
            value = (ushort)(value & ~PacketHeader.DatagramFlag);
        }
        length = value;
        if ((value & PacketHeader.ReservedFlag) != 0 || value < PacketHeader.Size)
        {
            GameLog.LogError(string.Format("Packet length 0x{0:X4} cannot frame a packet", value));
            framingError = true;
        }
        else if (value - PacketHeader.Size > BufferSize)
        {
            GameLog.LogError(
                string.Format("Packet payload of {0} bytes exceeds the {1}-byte receive buffer (gathered {2})",
                              value - PacketHeader.Size, BufferSize, gathered));
            framingError = true;
        }
    }
}
