using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Network
{
    // One player of the packed network level inside this process. The network runs on the wall clock,
    // so frames are run with a short sleep between them until what a test waits for happens.
    public static class NetworkPeer
    {
        public const int kTimeoutSeconds = 30;

        public static string Application
        {
            get {
                return Path.Combine(Path.GetDirectoryName(typeof(NetworkPeer).Assembly.Location),
                                    "../../managed-api/tests/Network/Peers/player");
            }
        }

        public static void Start()
        {
            Assert.IsTrue(PlayerProbe.Start(Application), "the player starts on the network level");
            PlayerProbe.RunFrames(1, 0.02f);
        }

        public static void Frame()
        {
            PlayerProbe.RunFrames(1, 0.02f);
            Thread.Sleep(5);
        }

        public static bool RunUntil(Func<bool> done)
        {
            DateTime end = DateTime.UtcNow.AddSeconds(kTimeoutSeconds);
            while (!done())
            {
                if (DateTime.UtcNow > end)
                    return false;
                Frame();
            }
            return true;
        }

        public static GameObject BoatPrefab
        {
            get {
                return (GameObject)Resources.Load("boat");
            }
        }

        // What the player logged since the last call, as "type|message|trace".
        public static List<string> TakeLog() { return PlayerProbe.TakeLog().ToList(); }
    }
}
