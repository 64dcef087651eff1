using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;
using NUnit.Framework;
using Morvask.Testing;

namespace Morvask.Testing.Tests
{
    // Two installations starting side by side take their game server's ports from claims of their
    // own: none is given to both while the first holds it, and an ended claim frees its port.
    [TestFixture]
    public class PortClaimsTests
    {
        // Enough that picks merely found free and let go would share several ports.
        const int Picks = 300;

        [Test]
        public void ClaimsHeldSideBySideNeverShareAPort()
        {
            using (var first = new PortClaims()) using (var second = new PortClaims())
            {
                var mine = new HashSet<int>();
                for (int i = 0; i < Picks; i++)
                    mine.Add(first.Take());
                Assert.AreEqual(Picks, mine.Count, "one claim takes a port once");
                var shared = new List<int>();
                for (int i = 0; i < Picks; i++)
                {
                    int port = second.Take();
                    if (mine.Contains(port))
                        shared.Add(port);
                }
                CollectionAssert.IsEmpty(shared, "ports given to both");
            }
        }

        [Test]
        public void ATakenPortIsFreeForItsServerAndItsClaimEnds()
        {
            int port;
            using (var claims = new PortClaims())
            {
                port = claims.Take();
                Assert.That(port, Is.InRange(10000, 19999));
                var server = new TcpListener(IPAddress.Loopback, port);
                server.Start();
                server.Stop();
            }
            var after = new Socket(AddressFamily.InterNetwork, SocketType.Dgram, ProtocolType.Udp);
            after.SetSocketOption(SocketOptionLevel.Socket, SocketOptionName.ReuseAddress, false);
            after.Bind(new IPEndPoint(IPAddress.Loopback, port));
            after.Close();
        }
    }
}
