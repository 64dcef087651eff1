using System;
using System.Diagnostics;

namespace Ziruz.Testing
{
    // The test HTTP server (the script ZIRUZ_HTTP_TEST_SERVER names) on 127.0.0.1 and a port the system
    // picks, serving the files of a folder under /files/. It stops when disposed.
    sealed class LocalHttpServer : IDisposable
    {
        readonly Process m_Server;
        readonly int m_Port;

        public LocalHttpServer(string fileFolder = ".")
        {
            ProcessStartInfo start =
                new ProcessStartInfo("python3",
                                     Environment.GetEnvironmentVariable("ZIRUZ_HTTP_TEST_SERVER") + " " + fileFolder);
            start.UseShellExecute = false;
            start.RedirectStandardInput = true;
            start.RedirectStandardOutput = true;
            m_Server = Process.Start(start);
            m_Port = int.Parse(m_Server.StandardOutput.ReadLine());
        }

        public string Url(string path) { return "http://127.0.0.1:" + m_Port + path; }

        public void Dispose()
        {
            m_Server.StandardInput.Close();
            m_Server.WaitForExit();
        }
    }
}
