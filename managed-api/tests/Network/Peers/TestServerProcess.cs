using System;
using System.Diagnostics;
using System.IO;
using NUnit.Framework;

namespace Ziruz.Testing.Network
{
    // One of the networking tests' servers (a master server, a connection tester) in a process of its
    // own on 127.0.0.1; it stops when its input closes.
    public sealed class TestServerProcess : IDisposable
    {
        readonly Process m_Process;

        public TestServerProcess(string kind)
        {
            string program = Path.Combine(Path.GetDirectoryName(typeof(NetworkPeer).Assembly.Location),
                                          "../../Runtime/Network/tests/servers/NetworkTestServer");
            var start = new ProcessStartInfo(program, kind) {
                UseShellExecute = false,
                RedirectStandardInput = true,
                RedirectStandardOutput = true,
            };
            m_Process = Process.Start(start);
            Port = int.Parse(m_Process.StandardOutput.ReadLine());
        }

        public int Port { get; private set; }

        public void Dispose()
        {
            m_Process.StandardInput.Close();
            Assert.IsTrue(m_Process.WaitForExit(5000));
        }
    }
}
