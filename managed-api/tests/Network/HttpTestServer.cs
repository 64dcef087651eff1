using System;
using System.Diagnostics;

namespace Ziruz.Testing
{
    // The local test server (the script that ZIRUZ_HTTP_TEST_SERVER names) on 127.0.0.1 and a port
    // it picks; its /files/ paths serve the files of the folder it is given.
    sealed class HttpTestServer : IDisposable
    {
        readonly Process m_Process;
        readonly int m_Port;

        public HttpTestServer(string filesFolder)
        {
            string script = Environment.GetEnvironmentVariable("ZIRUZ_HTTP_TEST_SERVER");
            ProcessStartInfo start = new ProcessStartInfo("python3", filesFolder == null ? script
                                                                                           : script + " " + filesFolder);
            start.UseShellExecute = false;
            start.RedirectStandardInput = true;
            start.RedirectStandardOutput = true;
            m_Process = Process.Start(start);
            m_Port = int.Parse(m_Process.StandardOutput.ReadLine());
        }

        public string Url(string path) { return "http://127.0.0.1:" + m_Port + path; }

        // The server ends when its standard input closes.
        public void Dispose()
        {
            m_Process.StandardInput.Close();
            m_Process.WaitForExit();
        }
    }
}
