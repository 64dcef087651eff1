using System;
using System.Diagnostics;
using System.IO;
using NUnit.Framework;

namespace Morvask.Screens.RootTests
{
    // The repository's game server in a process of its own on free ports, its state in a folder
    // of the test's; disposing ends it.
    public sealed class GameServerProcess : IDisposable
    {
        readonly Process process;
        public readonly string Folder =
            Path.Combine(Path.GetTempPath(), "morvask-server-" + Guid.NewGuid().ToString("N"));
        public readonly ushort LoginPort;
        public readonly ushort AccountPort;

        static readonly string Script = Path.Combine(Path.GetDirectoryName(typeof(GameServerProcess).Assembly.Location),
                                                     "../../gameserver/gameserver.py");

        // The catalogue the server sells from unless a test gives its own.
        public static string Catalogue
        {
            get {
                return File.ReadAllText(Path.Combine(Path.GetDirectoryName(Script), "catalogue.json"));
            }
        }

        // A given state (an older server's state file's text, which the server reads into its store)
        // is where the server starts from; a given catalogue's text is what it sells.
        public GameServerProcess(string state = null, string catalogue = null)
        {
            Directory.CreateDirectory(Folder);
            if (state != null)
                File.WriteAllText(Path.Combine(Folder, "state.json"), state);
            string catalogueOption = "";
            if (catalogue != null)
            {
                File.WriteAllText(Path.Combine(Folder, "catalogue.json"), catalogue);
                catalogueOption = string.Format(" --catalogue \"{0}\"", Path.Combine(Folder, "catalogue.json"));
            }
            string server = Script;
            var start = new ProcessStartInfo(
                "/usr/bin/python3",
                string.Format("\"{0}\" --state \"{1}\" --login-port 0 --game-port 0 --account-port 0{2}", server,
                              StatePath, catalogueOption)) {
                UseShellExecute = false,
                RedirectStandardInput = true,
                RedirectStandardOutput = true,
            };
            process = Process.Start(start);
            string[] ports = process.StandardOutput.ReadLine().Split(' ');
            Assert.AreEqual("ports", ports[0], "the game server started");
            LoginPort = ushort.Parse(ports[1]);
            AccountPort = ushort.Parse(ports[3]);
        }

        public string StatePath
        {
            get {
                return Path.Combine(Folder, "state.db");
            }
        }

        // A state that knows one device, with those balances, no characters and no gifts.
        public static string DeviceState(string deviceId, uint second, uint third)
        {
            return string.Format(
                "{{\"accounts\": {{}}, \"rankings\": {{}}, \"next_connection\": 1, \"devices\": {{\"{0}\": " +
                    "{{\"second_currency\": {1}, \"third_currency\": {2}, \"currency\": 0, \"characters\": {{}}, " +
                    "\"acked_sequence\": 0, \"gifts\": [], \"next_gift\": 1, \"public_id\": 1}}}}}}",
                deviceId, second, third);
        }

        public string State
        {
            get {
                return Dump(StatePath);
            }
        }

        // The store as the server prints it (JSON), read while the server runs; empty when there is none.
        public static string Dump(string store)
        {
            if (!File.Exists(store))
                return "";
            var start = new ProcessStartInfo("/usr/bin/python3",
                                             string.Format("\"{0}\" --state \"{1}\" --dump", Script, store)) {
                UseShellExecute = false,
                RedirectStandardOutput = true,
            };
            using (Process dump = Process.Start(start))
            {
                string text = dump.StandardOutput.ReadToEnd();
                dump.WaitForExit();
                Assert.AreEqual(0, dump.ExitCode, "the server prints its store");
                return text;
            }
        }

        public void Dispose()
        {
            try
            {
                process.StandardInput.WriteLine("quit");
                process.StandardInput.Close();
                if (!process.WaitForExit(5000))
                    process.Kill();
            }
            finally
            {
                process.Dispose();
                if (Directory.Exists(Folder))
                    Directory.Delete(Folder, true);
            }
        }
    }
}
