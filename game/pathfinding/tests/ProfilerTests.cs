using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text.RegularExpressions;
using System.Threading;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class ProfilerTests
    {
        static string LastLog()
        {
            string[] log = PlayerProbe.TakeLog();
            return string.Join("\n", log);
        }

        [Test]
        public void TagsAccumulateWallClockTimeAndReportTheirCalls()
        {
            PathProfiler.ClearAll();
            PlayerProbe.TakeLog();
            PathProfiler.EndTag("never");
            StringAssert.Contains("never", LastLog(), "an end without a start is an error naming the tag");

            var watch = Stopwatch.StartNew();
            PathProfiler.BeginTag("sleep");
            Thread.Sleep(40);
            PathProfiler.EndTag("sleep");
            watch.Stop();
            PathProfiler.BeginTag("twice");
            PathProfiler.EndTag("twice");
            PathProfiler.BeginTag("twice");
            PathProfiler.EndTag("twice");
            PathProfiler.ReportTags();
            string report = LastLog();
            Match sleep = Regex.Match(report, @"sleep used ([0-9.]+) ms in 1 call - each");
            Assert.IsTrue(sleep.Success, report);
            Assert.That(double.Parse(sleep.Groups[1].Value, System.Globalization.CultureInfo.InvariantCulture),
                        Is.InRange(39.0, watch.Elapsed.TotalMilliseconds + 1.0),
                        "within the stopwatch around it, past the sleep");
            StringAssert.Contains("twice used", report);
            StringAssert.Contains("in 2 calls", report);
            Assert.IsFalse(report.Contains("never"), "a tag never ended is not reported");

            PathProfiler.RegisterFastTags(new[] { "first", "unused" });
            PathProfiler.BeginFast(0);
            PathProfiler.EndFast(0);
            PathProfiler.ReportFast();
            report = LastLog();
            StringAssert.Contains("first took", report);
            Assert.IsFalse(report.Contains("unused"), "points without calls are skipped");
        }

        [Test]
        public void SizesCountTheBytesBetweenOpenAndClose()
        {
            SizeProfiler.ClearEntries();
            var stream = new MemoryStream();
            stream.Write(new byte[10], 0, 10);
            SizeProfiler.OpenEntry("nodes", stream, true);
            stream.Write(new byte[100], 0, 100);
            PlayerProbe.TakeLog();
            SizeProfiler.OpenEntry("nodes", stream, false);
            StringAssert.Contains("nodes", LastLog(), "opened twice: a warning");
            stream.Write(new byte[25], 0, 25);
            SizeProfiler.CloseEntry("nodes", stream);
            Assert.AreEqual(25, SizeProfiler.Entry("nodes").total, "the second open moved the start");
            Assert.IsTrue(SizeProfiler.TrackedClosed);
            Assert.AreEqual("nodes", SizeProfiler.TrackedName);
            SizeProfiler.CloseEntry("nodes", stream);
            StringAssert.Contains("not open", LastLog());
            Assert.AreEqual(25, SizeProfiler.Entry("nodes").total);
            SizeProfiler.CloseEntry("links", stream);
            StringAssert.Contains("links", LastLog());
            SizeProfiler.WriteReport();
            StringAssert.Contains("nodes: 25", LastLog());
        }

        [Test]
        public void ANewNoteIsEmptyNotNull()
        {
            var host = new GameObject("Note", typeof(TextNoteComponent));
            Assert.AreEqual("", host.GetComponent<TextNoteComponent>().Text);
            VarurIzorov.Object.DestroyImmediate(host);
        }
    }
}
