using System;
using System.Text.RegularExpressions;
using Morvask.Testing;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests
{
    [TestFixture]
    public class GameLogTests
    {
        const string Stamp = @"^\[\d{8} \d\d:\d\d:\d\d\] ";

        [Test]
        public void EachCallReachesTheEngineLogAtItsSeverity()
        {
            using (var log = new LogCapture())
            {
                GameLog.Log("info 1");
                GameLog.LogWarning(42);
                GameLog.LogError(null);
                var entries = log.Entries;
                Assert.AreEqual(3, entries.Length);
                Assert.AreEqual(new[] { LogType.Log, LogType.Warning, LogType.Error },
                                Array.ConvertAll(entries, e => e.Key));
                StringAssert.IsMatch(Stamp + "info 1$", entries[0].Value);
                StringAssert.IsMatch(Stamp + "42$", entries[1].Value);
                StringAssert.IsMatch(Stamp + "$", entries[2].Value);
            }
        }

        [Test]
        public void StampIsTheLocalTimeOfTheCall()
        {
            using (var log = new LogCapture())
            {
                DateTime before = DateTime.Now;
                GameLog.Log("x");
                DateTime after = DateTime.Now;
                Match m = Regex.Match(log.Output, @"^\[(.{17})\]");
                DateTime stamp = DateTime.ParseExact(m.Groups[1].Value, "yyyyMMdd HH:mm:ss", null);
                Assert.That(stamp, Is.InRange(before.AddSeconds(-1), after));
            }
        }
    }
}
