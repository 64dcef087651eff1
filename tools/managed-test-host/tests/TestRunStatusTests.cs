using System.Diagnostics;
using System.IO;
using NUnit.Framework;

namespace Ziruz.Testing
{
    // The host's exit status is the verdict on a test run: only a run that finishes with every
    // test passed exits with 0, however the process ends.
    [TestFixture]
    public class TestRunStatusTests
    {
        struct Run
        {
            public int Status;
            public string Output;
        }

        // The case alone, in a child host started as ctest starts this one.
        static Run RunCase(string name)
        {
            string folder = Path.GetDirectoryName(typeof(TestRunStatusTests).Assembly.Location);
            var start = new ProcessStartInfo(Process.GetCurrentProcess().MainModule.FileName,
                                             Path.Combine(folder, "CrashingTestCases.dll") +
                                                 " -run:Ziruz.Testing.Crashing.CrashingTestCases." + name);
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            using (Process child = Process.Start(start))
            {
                var errors = child.StandardError.ReadToEndAsync();
                string output = child.StandardOutput.ReadToEnd();
                child.WaitForExit();
                return new Run { Status = child.ExitCode, Output = output + errors.Result };
            }
        }

        const string kEndedEarly = "the test run ended before it finished";

        [TestCase("Passes", true, null)]
        [TestCase("Fails", false, null)]
        [TestCase("AbortsOnANativeThread", false, kEndedEarly)]
        [TestCase("AbortsOnTheTestThread", false, "the test process ended by signal 6")]
        [TestCase("EndsTheProcessWithStatusZero", false, kEndedEarly)]
        public void OnlyAFinishedRunWithoutFailuresExitsWithZero(string name, bool passes, string report)
        {
            Run run = RunCase(name);
            StringAssert.Contains("CrashingTestCases." + name, run.Output, "the child ran the case");
            if (passes)
                Assert.AreEqual(0, run.Status, run.Output);
            else
                Assert.AreNotEqual(0, run.Status, run.Output);
            if (report != null)
                StringAssert.Contains(report, run.Output);
        }
    }
}
