using System;
using System.Text.RegularExpressions;
using Morvask.Testing;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class GameLogTests
    {
        const string Stamp = @"^\[\d\d-\d\d-\d\d \d\d:\d\d:\d\d\] ";

        [Test]
        public void EachSeverityWritesOneStampedLine()
        {
            using (var log = new LogCapture())
            {
                GameLog.Log("info 1");
                GameLog.LogWarning(42);
                GameLog.LogError(null);
                StringAssert.IsMatch(Stamp + "info 1" + Environment.NewLine + "$", log.Output);
                string[] errors = log.ErrorLines;
                Assert.AreEqual(2, errors.Length);
                StringAssert.IsMatch(Stamp + "42$", errors[0]);
                StringAssert.IsMatch(Stamp + "$", errors[1]);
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
                DateTime stamp = DateTime.ParseExact(m.Groups[1].Value, "yy-MM-dd HH:mm:ss", null);
                Assert.That(stamp, Is.InRange(before.AddSeconds(-1), after));
            }
        }
    }
}
