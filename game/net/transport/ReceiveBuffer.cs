using System;
using System.Net.Sockets;

// What the stream's socket held at the last fill, taken from the front field by field. One fill is
// one receive of all the socket has room for here, so a burst of small packets costs one system
// call, not one per header field. Main thread only; allocated once per connect.
public class ReceiveBuffer
{
    public const int Capacity = 16384;

    readonly byte[] bytes = new byte[Capacity];
    int start;
    int end;

    // Bytes received and not yet taken.
    public int Count
    {
        get {
            return end - start;
        }
    }

    // Copies up to count bytes from the front into target; returns how many (0 when empty).
    public int Take(byte[] target, int offset, int count)
    {
        int taken = Math.Min(count, end - start);
        Buffer.BlockCopy(bytes, start, target, offset, taken);
        start += taken;
        if (start == end)
            start = end = 0;
        return taken;
    }

    // One receive of what the socket already holds, never waiting: the number of bytes added, 0 when
    // the socket has nothing yet, -1 when the peer has closed or the connection failed. The reader
    // takes all it can before asking for more, so the whole buffer is free here.
    public int Fill(Socket socket)
    {
        if (end == Capacity || !socket.Poll(0, SelectMode.SelectRead))
            return 0;
        SocketError error;
        int received = socket.Receive(bytes, end, Capacity - end, SocketFlags.None, out error);
        // A readable socket that yields nothing has reached the end of the stream.
        if (error != SocketError.Success || received <= 0)
            return -1;
        end += received;
        return received;
    }
}
