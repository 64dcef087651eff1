using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using NUnit.Framework;
using Ziruz.Testing;

namespace Morvask.RestKit.Tests
{
    // One player for the assembly (the runtime starts once per process), on an empty level, stepped
    // at 50 frames a second; its log is what the kit writes.
    [SetUpFixture]
    public class RestKitPlayer
    {
        public const float kFrame = 0.02f;
        const double kPatienceSeconds = 30;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(RestKitPlayer).Assembly.Location),
                                              "../../services/restkit/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static void Run(int frames) { PlayerProbe.RunFrames(frames, kFrame); }

        // Runs frames until the condition holds; downloads take real time, so this waits up to
        // half a minute of it.
        public static void RunUntil(Func<bool> done, string what)
        {
            Stopwatch watch = Stopwatch.StartNew();
            while (!done() && watch.Elapsed.TotalSeconds < kPatienceSeconds)
            {
                Run(1);
                System.Threading.Thread.Sleep(1);
            }
            Assert.IsTrue(done(), what + " within " + kPatienceSeconds + " s");
        }

        static readonly List<string> s_Log = new List<string>();

        public static void ForgetTheLog()
        {
            PlayerProbe.TakeLog();
            s_Log.Clear();
        }

        // The entries logged since the log was last forgotten that contain the text, each as
        // "type|message" (0 an error, 3 information).
        public static string[] Logged(string text)
        {
            s_Log.AddRange(PlayerProbe.TakeLog());
            return s_Log.FindAll(entry => entry.Contains(text)).ToArray();
        }
    }
}
