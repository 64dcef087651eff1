using System;
using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;

namespace Morvask.Testing
{
    // Ports a player's launch starts its game server on a moment later: below the ports the system
    // hands out for port 0 (32768 on), which any program's connection may take meanwhile, and below
    // those the build gives the player's tests (20000 on). Each is held as the datagram port of that
    // number until the claims end, and only a port whose datagram twin can be held is taken: a
    // stream port found free and let go could be taken by another installation starting beside this
    // one before this one's server listened on it.
    public sealed class PortClaims : IDisposable
    {
        static readonly Random Ports = new Random();
        readonly List<Socket> held = new List<Socket>();

        public int Take()
        {
            for (;;)
            {
                int port = Ports.Next(10000, 20000);
                var claim = new Socket(AddressFamily.InterNetwork, SocketType.Dgram, ProtocolType.Udp);
                // The runtime shares addresses by default, which would let two claims hold one port.
                claim.SetSocketOption(SocketOptionLevel.Socket, SocketOptionName.ReuseAddress, false);
                var listener = new TcpListener(IPAddress.Loopback, port);
                try
                {
                    claim.Bind(new IPEndPoint(IPAddress.Loopback, port));
                    listener.Start();
                }
                catch (SocketException)
                {
                    claim.Close();
                    continue;
                }
                listener.Stop();
                held.Add(claim);
                return port;
            }
        }

        public void Dispose()
        {
            foreach (Socket claim in held)
                claim.Close();
            held.Clear();
        }
    }
}
