using System;
using System.IO;
using System.Net;
using System.Net.Sockets;

// One TCP connection to a server plus an optional datagram channel to the same host. Everything
// but the connect completion and the sends of a paused application's keep-alive runs on the main
// thread from the owner's per-frame poll, which never waits: packets are cut from what one receive
// of the socket's data brought, the socket is asked again only when no whole packet is left, and
// the datagram side only collects a finished receive. Sends take turns.
public class NetClient
{
    public delegate void ConnectCallback(int socketError);
    public delegate void DisconnectCallback();

    TcpClient stream;
    UdpClient datagram;
    PacketReader streamReader = new PacketReader();
    ReceiveBuffer received = new ReceiveBuffer();
    PacketReader datagramReader = new PacketReader();
    string host = "";
    volatile bool connected;
    ushort streamSequence;
    ushort datagramSequence;
    ushort datagramPort;
    ushort expectedDatagramSequence;
    DateTime lastSendTime;
    DateTime lastReceiveTime;
    IAsyncResult pendingReceive;
    IPEndPoint datagramServer;
    string lastError;
    ConnectCallback onConnect;
    DisconnectCallback onDisconnect;
    readonly object sendTurn = new object();

    public DateTime LastSendTime
    {
        get {
            return lastSendTime;
        }
    }
    public DateTime LastReceiveTime
    {
        get {
            return lastReceiveTime;
        }
    }
    public string LastError
    {
        get {
            return lastError;
        }
    }
    public ushort DatagramPort
    {
        get {
            return datagramPort;
        }
    }
    // The host of the last connect, as the caller named it.
    public string Host
    {
        get {
            return host;
        }
    }

    // Starts an asynchronous connect; the connect callback follows on a worker thread when this returns true.
    public bool BeginConnect(string host, ushort port, ConnectCallback onConnect, DisconnectCallback onDisconnect)
    {
        if (stream != null)
            Close();
        streamSequence = 0;
        streamReader = new PacketReader();
        received = new ReceiveBuffer();
        datagramReader = new PacketReader();
        datagramPort = 0;
        // The old channel is never reused; closing it frees its port now rather than at collection.
        CloseDatagram();
        datagram = null;
        pendingReceive = null;
        datagramServer = null;
        datagramSequence = 0;
        expectedDatagramSequence = 0;
        this.host = host;
        this.onConnect = onConnect;
        this.onDisconnect = onDisconnect;
        connected = false;
        TcpClient client = new TcpClient();
        stream = client;
        try
        {
            client.BeginConnect(host, port, OnConnectCompleted, client);
            return true;
        }
        catch (Exception e)
        {
            lastError = e.Message;
            return false;
        }
    }

    void OnConnectCompleted(IAsyncResult result)
    {
        TcpClient client = (TcpClient)result.AsyncState;
        int code = 0;
        try
        {
            client.EndConnect(result);
        }
        catch (SocketException e)
        {
            code = e.ErrorCode != 0 ? e.ErrorCode : (int)SocketError.SocketError;
            lastError = e.Message;
        }
        catch (Exception e)
        {
            // Closed before it completed: report it as the failed connect it is.
            code = (int)SocketError.SocketError;
            lastError = e.Message;
        }
        // A connect that a newer one has replaced has no owner left to tell.
        if (client != stream)
            return;
        if (code == 0)
        {
            connected = true;
            lastReceiveTime = lastSendTime = NetClock.Now;
        }
        ConnectCallback callback = onConnect;
        if (callback != null)
            callback(code);
    }

    // Frames and sends one packet; true when a socket took it. A datagram-mode packet goes over
    // the stream, unchanged, when the datagram channel is missing or refuses it.
    public bool Send(ushort messageId, ushort roomNumber, byte[] payload, int payloadLength, bool datagramMode)
    {
        lock (sendTurn) return SendInTurn(messageId, roomNumber, payload, payloadLength, datagramMode);
    }

    bool SendInTurn(ushort messageId, ushort roomNumber, byte[] payload, int payloadLength, bool datagramMode)
    {
        if (stream == null)
            return false;
        if (payloadLength < 0 || payloadLength > PacketHeader.MaxPayloadLength)
        {
            GameLog.LogError(string.Format("Message {0}: a payload of {1} bytes does not fit a packet (at most {2})",
                                           messageId, payloadLength, PacketHeader.MaxPayloadLength));
            return false;
        }
        int total = payloadLength + PacketHeader.Size;
        ushort firstWord = (ushort)(datagramMode ? total | PacketHeader.DatagramFlag : total);
        ushort sequence = datagramMode ? datagramSequence : streamSequence;
        byte[] packet = new byte[total];
        PacketHeader.Write(packet, firstWord, sequence, messageId, roomNumber,
                           PayloadHash.Compute(payload, payloadLength));
        if (payloadLength > 0)
            Buffer.BlockCopy(payload, 0, packet, PacketHeader.Size, payloadLength);

        if (datagramMode && datagram != null)
        {
            try
            {
                if (datagram.Send(packet, total) > 0)
                {
                    datagramSequence++;
                    return true;
                }
            }
            catch (Exception e)
            {
                lastError = e.Message;
            }
        }
        try
        {
            NetworkStream network = stream.GetStream();
            network.Write(packet, 0, total);
            network.Flush();
        }
        catch (Exception e)
        {
            lastError = e.Message;
            Close();
            return false;
        }
        if (datagramMode)
            datagramSequence++;
        else
            streamSequence++;
        lastSendTime = NetClock.Now;
        return true;
    }

    // The payload of the next whole packet, written (position at its end), or null. Called in a
    // loop each frame until null; finds a lost connection and then runs the disconnect callback once.
    public MemoryStream Receive(out ushort messageId)
    {
        messageId = 0;
        if (stream == null)
            return null;
        MemoryStream payload;
        try
        {
            // A connection closed here (a failed write, the watchdog) delivers nothing it still holds.
            if (!stream.Connected)
            {
                LoseConnection();
                return null;
            }
            payload = streamReader.ReadFromStream(received);
            if (payload == null && !streamReader.FramingError)
            {
                int added = received.Fill(stream.Client);
                if (added < 0)
                {
                    LoseConnection();
                    return null;
                }
                if (added > 0)
                {
                    lastReceiveTime = NetClock.Now;
                    payload = streamReader.ReadFromStream(received);
                    // The datagram side waits for a call that finds the stream quiet.
                    if (payload == null && !streamReader.FramingError)
                        return null;
                }
            }
        }
        catch (Exception e)
        {
            lastError = e.Message;
            LoseConnection();
            return null;
        }
        if (streamReader.FramingError)
        {
            Close();
            LoseConnection();
            return null;
        }
        if (payload != null)
        {
            messageId = streamReader.MessageId;
            return payload;
        }
        return ReceiveDatagram(out messageId);
    }

    MemoryStream ReceiveDatagram(out ushort messageId)
    {
        messageId = 0;
        if (pendingReceive == null || !pendingReceive.IsCompleted)
            return null;
        MemoryStream result = null;
        try
        {
            IPEndPoint source = null;
            byte[] bytes = datagram.EndReceive(pendingReceive, ref source);
            pendingReceive = null;
            if (bytes == null)
                return null;
            if (!datagramServer.Equals(source))
            {
                GameLog.LogWarning(
                    string.Format("Datagram from {0} dropped: the server is {1}", source, datagramServer));
            }
            else
            {
                MemoryStream payload = datagramReader.ParseDatagram(bytes, bytes.Length);
                if (payload == null)
                {
                    GameLog.LogError(string.Format("Datagram of {0} bytes does not frame a packet", bytes.Length));
                }
                else
                {
                    messageId = datagramReader.MessageId;
                    ushort received = datagramReader.Sequence;
                    // Serial-number order (RFC 1982), so the counter's wrap from 65,535 to 0 reads as progress.
                    if ((short)(received - expectedDatagramSequence) < 0)
                    {
                        GameLog.LogWarning(string.Format("Datagram {0} dropped: expected {1} or later", received,
                                                         expectedDatagramSequence));
                    }
                    else
                    {
                        expectedDatagramSequence = (ushort)(received + 1);
                        result = payload;
                    }
                }
            }
            pendingReceive = datagram.BeginReceive(null, null);
            return result;
        }
        catch (Exception e)
        {
            // The failed receive cannot be collected twice; the channel stays quiet until it is opened again.
            GameLog.LogError(e.Message);
            lastError = e.Message;
            pendingReceive = null;
            return result;
        }
    }

    // A span in which the application was paused: the server's silence is counted without it, as
    // no frame read what it sent meanwhile.
    public void PassOver(TimeSpan paused) { lastReceiveTime += paused; }

    // The connect completed and no loss has been found yet. Unlike IsConnected it does not ask the
    // socket, so a per-call guard costs nothing; a send on a socket closed meanwhile still fails.
    public bool IsOpen
    {
        get {
            return connected && stream != null;
        }
    }

    public bool IsConnected()
    {
        try
        {
            if (stream == null || !stream.Connected)
                return false;
            // A readable socket with nothing to read has been closed by the peer.
            Socket socket = stream.Client;
            return !(socket.Poll(0, SelectMode.SelectRead) && socket.Available == 0);
        }
        catch (Exception)
        {
            return false;
        }
    }

    public bool Close()
    {
        if (stream == null)
            return false;
        try
        {
            stream.Close();
            return true;
        }
        catch (IOException e)
        {
            lastError = e.Message;
            return false;
        }
    }

    // Opens the datagram channel to the stream's host at the given port and starts receiving.
    public bool OpenDatagram(ushort port)
    {
        CloseDatagram();
        UdpClient channel = null;
        try
        {
            channel = new UdpClient(0);
            datagramPort = port;
            channel.Connect(host, port);
            datagramServer = (IPEndPoint)channel.Client.RemoteEndPoint;
            pendingReceive = channel.BeginReceive(null, null);
            datagram = channel;
            return true;
        }
        catch (Exception e)
        {
            lastError = e.Message;
            if (channel != null)
                channel.Close();
            pendingReceive = null;
            return false;
        }
    }

    public bool CloseDatagram()
    {
        if (datagram == null)
            return false;
        try
        {
            datagram.Close();
        }
        catch (Exception e)
        {
            lastError = e.Message;
            return false;
        }
        datagram = null;
        pendingReceive = null;
        return true;
    }

    void LoseConnection()
    {
        if (!connected)
            return;
        Close();
        connected = false;
        DisconnectCallback callback = onDisconnect;
        if (callback != null)
            callback();
    }
}
