using System;
using System.IO;
using System.Net;
using System.Net.Sockets;
using System.Threading;
using NUnit.Framework;

namespace Morvask.Tests
{
    // The server side of a test: a loopback listener plus its own packet framing, written from the
    // wire format alone so that it checks the client rather than repeating it.
    public sealed class LoopbackPeer : IDisposable
    {
        public const int TimeoutMs = 5000;

        readonly TcpListener listener;
        public Socket Peer;
        public readonly NetClient Client;
        public int ConnectCode = int.MinValue;
        public int Disconnects;

        // Connects client (a new one when null) to a fresh listener.
        public LoopbackPeer(NetClient client = null)
        {
            Client = client ?? new NetClient();
            listener = new TcpListener(IPAddress.Loopback, 0);
            listener.Start();
            var done = new ManualResetEvent(false);
            Assert.IsTrue(Client.BeginConnect("127.0.0.1", (ushort)Port,
                                              code =>
                                              {
                                                  ConnectCode = code;
                                                  done.Set();
                                              },
                                              () => Disconnects++));
            Assert.IsTrue(done.WaitOne(TimeoutMs), "connect did not complete");
            Assert.AreEqual(0, ConnectCode);
            Peer = listener.AcceptSocket();
            Peer.NoDelay = true;
        }

        public int Port
        {
            get {
                return ((IPEndPoint)listener.LocalEndpoint).Port;
            }
        }

        public static byte[] Frame(int firstWord, int sequence, int messageId, int roomNumber, uint hash,
                                   byte[] payload)
        {
            var bytes = new byte[12 + payload.Length];
            int[] words = { firstWord, sequence, messageId, roomNumber };
            for (int i = 0; i < 4; i++)
            {
                bytes[2 * i] = (byte)(words[i] >> 8);
                bytes[2 * i + 1] = (byte)words[i];
            }
            for (int i = 0; i < 4; i++)
                bytes[8 + i] = (byte)(hash >> (24 - 8 * i));
            Array.Copy(payload, 0, bytes, 12, payload.Length);
            return bytes;
        }

        public static byte[] Frame(int messageId, byte[] payload)
        {
            return Frame(payload.Length + 12, 0, messageId, 0, 0, payload);
        }

        public static int Word(byte[] bytes, int offset) { return (bytes[offset] << 8) | bytes[offset + 1]; }

        public static uint Hash(byte[] header)
        {
            return (uint)(header[8] << 24 | header[9] << 16 | header[10] << 8 | header[11]);
        }

        // Reads exactly one packet that the client sent on the stream.
        public byte[] ReadPacket()
        {
            byte[] header = ReadExactly(12);
            byte[] payload = ReadExactly((Word(header, 0) & 0x3FFF) - 12);
            var packet = new byte[header.Length + payload.Length];
            header.CopyTo(packet, 0);
            payload.CopyTo(packet, 12);
            return packet;
        }

        public byte[] ReadExactly(int count)
        {
            var bytes = new byte[count];
            Peer.ReceiveTimeout = TimeoutMs;
            for (int got = 0; got < count;)
            {
                int n = Peer.Receive(bytes, got, count - got, SocketFlags.None);
                Assert.Greater(n, 0, "connection closed");
                got += n;
            }
            return bytes;
        }

        // Polls the client until a packet comes; fails after the time-out.
        public static MemoryStream PollFor(NetClient client, out ushort messageId)
        {
            DateTime end = DateTime.Now.AddMilliseconds(TimeoutMs);
            while (DateTime.Now < end)
            {
                MemoryStream payload = client.Receive(out messageId);
                if (payload != null)
                    return payload;
                Thread.Sleep(1);
            }
            Assert.Fail("no packet arrived");
            messageId = 0;
            return null;
        }

        // Polls for a while and asserts that nothing is delivered.
        public static void PollNothing(NetClient client, int milliseconds)
        {
            DateTime end = DateTime.Now.AddMilliseconds(milliseconds);
            while (DateTime.Now < end)
            {
                ushort id;
                Assert.IsNull(client.Receive(out id), "unexpected packet " + id);
                Thread.Sleep(1);
            }
        }

        public void PollUntilDisconnected()
        {
            DateTime end = DateTime.Now.AddMilliseconds(TimeoutMs);
            ushort id;
            while (Disconnects == 0 && DateTime.Now < end)
            {
                Assert.IsNull(Client.Receive(out id));
                Thread.Sleep(1);
            }
            Assert.AreEqual(1, Disconnects, "disconnect callback");
        }

        public void Dispose()
        {
            Client.CloseDatagram();
            Client.Close();
            if (Peer != null)
                Peer.Close();
            listener.Stop();
        }
    }
}
