using System;
using System.IO;
using System.Net;
using System.Net.Sockets;
using System.Text;
using System.Threading;
using Morvask.Testing;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class NetClientStreamTests
    {
        const uint EmptyHash = 0xA6F0079E;
        const uint AbcHash = 0xFDEDA503;

        [Test]
        public void SendFramesHeaderBigEndianWithPayloadHash()
        {
            using (var peer = new LoopbackPeer())
            {
                byte[] abc = Encoding.ASCII.GetBytes("abcXYZ");
                Assert.IsTrue(peer.Client.Send(0x1234, 0xBEEF, abc, 3, false));
                Assert.IsTrue(peer.Client.Send(7, 0, new byte[0], 0, false));
                byte[] first = peer.ReadPacket();
                CollectionAssert.AreEqual(new byte[] { 0x00, 15, 0, 0, 0x12, 0x34, 0xBE, 0xEF, 0xFD, 0xED, 0xA5, 0x03,
                                                       0x61, 0x62, 0x63 },
                                          first);
                byte[] second = peer.ReadPacket();
                Assert.AreEqual(12, second.Length);
                Assert.AreEqual(12, LoopbackPeer.Word(second, 0));
                Assert.AreEqual(1, LoopbackPeer.Word(second, 2), "stream sequence");
                Assert.AreEqual(EmptyHash, LoopbackPeer.Hash(second));
                Assert.AreNotEqual(DateTime.MinValue, peer.Client.LastSendTime);
            }
        }

        [Test]
        public void DatagramModeWithoutChannelFallsBackToStreamKeepingItsCounter()
        {
            using (var peer = new LoopbackPeer())
            {
                var payload = new byte[] { 1 };
                Assert.IsTrue(peer.Client.Send(1, 0, payload, 1, true));
                Assert.IsTrue(peer.Client.Send(1, 0, payload, 1, true));
                Assert.IsTrue(peer.Client.Send(2, 0, payload, 1, false));
                byte[] a = peer.ReadPacket(), b = peer.ReadPacket(), c = peer.ReadPacket();
                Assert.AreEqual(0x4000 | 13, LoopbackPeer.Word(a, 0));
                Assert.AreEqual(new[] { 0, 1, 0 },
                                new[] { LoopbackPeer.Word(a, 2), LoopbackPeer.Word(b, 2), LoopbackPeer.Word(c, 2) });
                Assert.AreEqual(13, LoopbackPeer.Word(c, 0));
            }
        }

        [Test]
        public void StreamSequenceWrapsAfter65536Packets()
        {
            using (var peer = new LoopbackPeer())
            {
                var drained = new Thread(() => peer.ReadExactly(65536 * 12));
                drained.Start();
                for (int i = 0; i < 65536; i++)
                    Assert.IsTrue(peer.Client.Send(12, 0, null, 0, false));
                drained.Join();
                Assert.IsTrue(peer.Client.Send(12, 0, null, 0, false));
                Assert.AreEqual(0, LoopbackPeer.Word(peer.ReadPacket(), 2));
            }
        }

        [Test]
        public void OversizedPayloadIsRefusedNotTruncated()
        {
            using (var peer = new LoopbackPeer()) using (var log = new LogCapture())
            {
                var big = new byte[PacketHeader.MaxPayloadLength + 1];
                Assert.IsFalse(peer.Client.Send(9, 0, big, (ushort)big.Length, false));
                StringAssert.Contains("16372", log.Errors);
                Assert.IsTrue(peer.Client.Send(9, 0, big, (ushort)(big.Length - 1), false));
                byte[] packet = peer.ReadPacket();
                Assert.AreEqual(0x3FFF, LoopbackPeer.Word(packet, 0));
            }
        }

        [Test]
        public void TwoPacketsInOneBurstComeOutOneCallEach()
        {
            using (var peer = new LoopbackPeer())
            {
                byte[] burst =
                    Concat(LoopbackPeer.Frame(3, new byte[] { 0xAA, 0xBB }), LoopbackPeer.Frame(4, new byte[0]));
                peer.Peer.Send(burst);
                ushort id;
                MemoryStream first = LoopbackPeer.PollFor(peer.Client, out id);
                Assert.AreEqual(3, id);
                Assert.AreEqual(2, first.Position, "written, position at its end");
                CollectionAssert.AreEqual(new byte[] { 0xAA, 0xBB }, first.ToArray());
                MemoryStream second = peer.Client.Receive(out id);
                Assert.IsNotNull(second, "the second packet was already in the socket ");
                Assert.AreEqual(4, id);
                Assert.AreEqual(0, second.Length);
                Assert.That(peer.Client.LastReceiveTime, Is.GreaterThan(DateTime.Now.AddMinutes(-1)));
            }
        }

        [Test]
        public void PacketTricklingInByteByByteIsAssembledAtTheLastByte()
        {
            using (var peer = new LoopbackPeer())
            {
                byte[] packet = LoopbackPeer.Frame(15, 0, 77, 5, 0, new byte[] { 9, 8, 7 });
                for (int i = 0; i < packet.Length - 1; i++)
                {
                    peer.Peer.Send(packet, i, 1, SocketFlags.None);
                    LoopbackPeer.PollNothing(peer.Client, 5);
                }
                peer.Peer.Send(packet, packet.Length - 1, 1, SocketFlags.None);
                ushort id;
                CollectionAssert.AreEqual(new byte[] { 9, 8, 7 }, LoopbackPeer.PollFor(peer.Client, out id).ToArray());
                Assert.AreEqual(77, id);
            }
        }

        [Test]
        public void DatagramFlagOnTheStreamIsLoggedAndIgnored()
        {
            using (var peer = new LoopbackPeer()) using (var log = new LogCapture())
            {
                peer.Peer.Send(LoopbackPeer.Frame(0x4000 | 13, 0, 5, 0, 0, new byte[] { 42 }));
                ushort id;
                CollectionAssert.AreEqual(new byte[] { 42 }, LoopbackPeer.PollFor(peer.Client, out id).ToArray());
                StringAssert.Contains("0x400D", log.Errors);
                Assert.AreEqual(0, peer.Disconnects);
            }
        }

        // Headers that cannot be framed: the stream cannot be resynchronised, so the connection goes
        // as soon as the header is in, with nothing after it to push the reader on.
        [TestCase(11, "0x000B")]
        [TestCase(0, "0x0000")]
        [TestCase(0x8000 | 20, "0x8014")]
        [TestCase(12 + 4097, "Packet payload of 4097 bytes exceeds the 4096-byte receive buffer (gathered 0)")]
        public void UnframeableLengthClosesTheConnection(int firstWord, string logged)
        {
            using (var peer = new LoopbackPeer()) using (var log = new LogCapture())
            {
                peer.Peer.Send(LoopbackPeer.Frame(firstWord, 0, 5, 0, 0, new byte[0]));
                peer.PollUntilDisconnected();
                StringAssert.Contains(logged, log.Errors);
                Assert.IsFalse(peer.Client.IsConnected());
                ushort id;
                Assert.IsNull(peer.Client.Receive(out id));
                Assert.AreEqual(1, peer.Disconnects);
            }
        }

        // More than one receive can hold: packets cut across receives come out whole and in order.
        [Test]
        public void BurstLongerThanOneReceiveComesOutWholeInOrder()
        {
            using (var peer = new LoopbackPeer())
            {
                var burst = new MemoryStream();
                for (int i = 0; i < 12; i++)
                {
                    var payload = new byte[PacketReader.BufferSize - i * 7];
                    payload[0] = (byte)i;
                    payload[payload.Length - 1] = (byte)(0xF0 | i);
                    byte[] packet = LoopbackPeer.Frame(20 + i, payload);
                    burst.Write(packet, 0, packet.Length);
                }
                Assert.Greater(burst.Length, 2 * ReceiveBuffer.Capacity);
                peer.Peer.Send(burst.ToArray());
                for (int i = 0; i < 12; i++)
                {
                    ushort id;
                    byte[] payload = LoopbackPeer.PollFor(peer.Client, out id).ToArray();
                    Assert.AreEqual(20 + i, id);
                    Assert.AreEqual(PacketReader.BufferSize - i * 7, payload.Length);
                    Assert.AreEqual(new[] { i, 0xF0 | i }, new int[] { payload[0], payload[payload.Length - 1] });
                }
                Assert.AreEqual(0, peer.Disconnects);
            }
        }

        [Test]
        public void LargestBufferedPayloadIsReceived()
        {
            using (var peer = new LoopbackPeer())
            {
                var payload = new byte[PacketReader.BufferSize];
                payload[payload.Length - 1] = 0x5A;
                peer.Peer.Send(LoopbackPeer.Frame(8, payload));
                ushort id;
                CollectionAssert.AreEqual(payload, LoopbackPeer.PollFor(peer.Client, out id).ToArray());
            }
        }

        [Test]
        public void PeerClosingRunsTheDisconnectCallbackOnce()
        {
            using (var peer = new LoopbackPeer())
            {
                Assert.IsTrue(peer.Client.IsConnected());
                peer.Peer.Shutdown(SocketShutdown.Both);
                peer.Peer.Close();
                peer.PollUntilDisconnected();
                LoopbackPeer.PollNothing(peer.Client, 20);
                Assert.AreEqual(1, peer.Disconnects);
                Assert.IsFalse(peer.Client.IsConnected());
            }
        }

        [Test]
        public void FailedWriteClosesAndTheNextPollReportsTheLoss()
        {
            using (var peer = new LoopbackPeer())
            {
                peer.Client.Close();
                Assert.IsFalse(peer.Client.Send(1, 0, new byte[1], 1, false));
                ushort id;
                Assert.IsNull(peer.Client.Receive(out id));
                Assert.AreEqual(1, peer.Disconnects);
            }
        }

        [Test]
        public void WithoutConnectionNothingIsSentReceivedOrCalled()
        {
            var client = new NetClient();
            ushort id;
            Assert.IsNull(client.Receive(out id));
            Assert.IsFalse(client.Send(1, 0, new byte[1], 1, false));
            Assert.IsFalse(client.IsConnected());
            Assert.IsFalse(client.Close());
            Assert.IsFalse(client.CloseDatagram());
        }

        [Test]
        public void RefusedConnectReportsTheSocketError()
        {
            var probe = new TcpListener(IPAddress.Loopback, 0);
            probe.Start();
            int port = ((IPEndPoint)probe.LocalEndpoint).Port;
            probe.Stop();
            var client = new NetClient();
            var done = new ManualResetEvent(false);
            int code = 0;
            Assert.IsTrue(client.BeginConnect("127.0.0.1", (ushort)port,
                                              c =>
                                              {
                                                  code = c;
                                                  done.Set();
                                              },
                                              null));
            Assert.IsTrue(done.WaitOne(LoopbackPeer.TimeoutMs));
            Assert.AreNotEqual(0, code);
            Assert.IsFalse(client.IsConnected());
            Assert.IsNotNull(client.LastError);
        }

        static byte[] Concat(byte[] a, byte[] b)
        {
            var all = new byte[a.Length + b.Length];
            a.CopyTo(all, 0);
            b.CopyTo(all, a.Length);
            return all;
        }
    }
}
