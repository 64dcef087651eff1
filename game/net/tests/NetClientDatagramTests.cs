using System.Net;
using System.Net.Sockets;
using Morvask.Testing;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class NetClientDatagramTests
    {
        LoopbackPeer peer;
        UdpClient server;
        IPEndPoint clientEndpoint;

        [SetUp]
        public void OpenChannel()
        {
            peer = new LoopbackPeer();
            server = new UdpClient(new IPEndPoint(IPAddress.Loopback, 0));
            server.Client.ReceiveTimeout = LoopbackPeer.TimeoutMs;
            Assert.IsTrue(peer.Client.OpenDatagram((ushort)((IPEndPoint)server.Client.LocalEndPoint).Port));
            // The client's first datagram tells the server where the client listens.
            Assert.IsTrue(peer.Client.Send(41, 3, new byte[] { 1, 2 }, 2, true));
            byte[] bind = server.Receive(ref clientEndpoint);
            Assert.AreEqual(0x4000 | 14, LoopbackPeer.Word(bind, 0));
            Assert.AreEqual(0, LoopbackPeer.Word(bind, 2), "datagram sequence");
            Assert.AreEqual(41, LoopbackPeer.Word(bind, 4));
            Assert.AreEqual(3, LoopbackPeer.Word(bind, 6));
        }

        [TearDown]
        public void CloseChannel()
        {
            server.Close();
            peer.Dispose();
        }

        void ServerSends(int sequence, int messageId)
        {
            server.Send(LoopbackPeer.Frame(0x4000 | 13, sequence, messageId, 0, 0, new byte[] { (byte)sequence }), 13,
                        clientEndpoint);
        }

        int NextDelivered()
        {
            ushort id;
            LoopbackPeer.PollFor(peer.Client, out id);
            return id;
        }

        [Test]
        public void DatagramSequenceCountsApartFromTheStream()
        {
            Assert.IsTrue(peer.Client.Send(5, 0, new byte[0], 0, true));
            Assert.IsTrue(peer.Client.Send(5, 0, new byte[0], 0, false));
            byte[] datagram = server.Receive(ref clientEndpoint);
            Assert.AreEqual(1, LoopbackPeer.Word(datagram, 2));
            byte[] onStream = peer.ReadPacket();
            Assert.AreEqual(0, LoopbackPeer.Word(onStream, 2));
            Assert.AreEqual(12, LoopbackPeer.Word(onStream, 0));
        }

        [Test]
        public void OlderAndRepeatedSequencesAreDropped()
        {
            using (var log = new LogCapture())
            {
                // Each datagram carries its sequence as its identifier; 100 marks the end.
                foreach (int sequence in new[] { 5, 9, 9, 7, 10 })
                    ServerSends(sequence, sequence);
                Assert.AreEqual(5, NextDelivered());
                Assert.AreEqual(9, NextDelivered());
                Assert.AreEqual(10, NextDelivered());
                StringAssert.Contains("Datagram 9 dropped: expected 10", log.Errors);
                StringAssert.Contains("Datagram 7 dropped: expected 10", log.Errors);
            }
        }

        [Test]
        public void SequenceWrapIsProgressAndAForgedJumpDoesNotBlindTheChannel()
        {
            using (new LogCapture())
            {
                ServerSends(30000, 1);
                ServerSends(60000, 2);
                ServerSends(65535, 3);
                ServerSends(0, 4);
                ServerSends(1, 5);
                Assert.AreEqual(new[] { 1, 2, 3, 4, 5 }, new[] { NextDelivered(), NextDelivered(), NextDelivered(),
                                                                 NextDelivered(), NextDelivered() });
                // More than half the counter behind is read as ahead, so a far-off value cannot stall what follows.
                ServerSends(2 + 40000, 6);
                ServerSends(2, 7);
                Assert.AreEqual(7, NextDelivered());
            }
        }

        [Test]
        public void MalformedDatagramsAreDroppedAndReceivingGoesOn()
        {
            using (var log = new LogCapture())
            {
                server.Send(new byte[11], 11, clientEndpoint);
                byte[] longer = LoopbackPeer.Frame(0x4000 | 13, 0, 50, 0, 0, new byte[] { 1, 2 });
                server.Send(longer, longer.Length, clientEndpoint);
                byte[] shorter = LoopbackPeer.Frame(0x4000 | 20, 0, 51, 0, 0, new byte[] { 1 });
                server.Send(shorter, shorter.Length, clientEndpoint);
                byte[] under = LoopbackPeer.Frame(0x4000 | 11, 0, 52, 0, 0, new byte[0]);
                server.Send(under, under.Length, clientEndpoint);
                ServerSends(0, 60);
                Assert.AreEqual(60, NextDelivered());
                StringAssert.Contains("Datagram of 11 bytes", log.Errors);
                StringAssert.Contains("Datagram of 14 bytes", log.Errors);
                StringAssert.Contains("Datagram of 13 bytes", log.Errors);
                StringAssert.Contains("Datagram of 12 bytes", log.Errors);
            }
        }

        [Test]
        public void DatagramFromAnotherSourceIsNotDelivered()
        {
            using (var stranger = new UdpClient(new IPEndPoint(IPAddress.Loopback, 0))) using (new LogCapture())
            {
                byte[] forged = LoopbackPeer.Frame(0x4000 | 13, 30000, 66, 0, 0, new byte[] { 0 });
                stranger.Send(forged, forged.Length, clientEndpoint);
                ServerSends(0, 67);
                Assert.AreEqual(67, NextDelivered());
                LoopbackPeer.PollNothing(peer.Client, 20);
            }
        }

        [Test]
        public void NewConnectDropsTheChannelAndRestartsItsCounters()
        {
            using (var second = new LoopbackPeer(peer.Client))
            {
                ServerSends(0, 80);
                Assert.IsTrue(second.Client.Send(1, 0, new byte[0], 0, true));
                byte[] onStream = second.ReadPacket();
                Assert.AreEqual(0x4000 | 12, LoopbackPeer.Word(onStream, 0), "no channel: the stream carries it");
                Assert.AreEqual(0, LoopbackPeer.Word(onStream, 2), "datagram sequence restarted");
                LoopbackPeer.PollNothing(second.Client, 20);
            }
        }

        [Test]
        public void ClosedChannelSendsOnTheStreamAndReceivesNothing()
        {
            Assert.IsTrue(peer.Client.CloseDatagram());
            Assert.IsFalse(peer.Client.CloseDatagram());
            ServerSends(0, 70);
            Assert.IsTrue(peer.Client.Send(1, 0, new byte[0], 0, true));
            byte[] onStream = peer.ReadPacket();
            Assert.AreEqual(0x4000 | 12, LoopbackPeer.Word(onStream, 0));
            Assert.AreEqual(1, LoopbackPeer.Word(onStream, 2));
            LoopbackPeer.PollNothing(peer.Client, 20);
        }
    }
}
