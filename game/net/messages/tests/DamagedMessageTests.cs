using System;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class DamagedMessageTests
    {
        [Test]
        public void DamagedMessagesDecodeOrFailAsFormatErrors()
        {
            var run = new DamagedMessageRun(Fixtures.All(), 1, TimeSpan.MaxValue);
            run.Run(10000, TimeSpan.MaxValue);
            Assert.IsNull(run.Finding, run.Finding);
            Assert.AreEqual(10000, run.Rounds);
        }

        // The long search, which scripts/fuzz.sh starts: ZIRUZ_MESSAGE_FUZZ_SECONDS long (600
        // when unset), from ZIRUZ_MESSAGE_FUZZ_SEED (the clock when unset).
        [Test, Explicit("a search of minutes")]
        public void LongSearch()
        {
            string seconds = Environment.GetEnvironmentVariable("ZIRUZ_MESSAGE_FUZZ_SECONDS");
            string seed = Environment.GetEnvironmentVariable("ZIRUZ_MESSAGE_FUZZ_SEED");
            var run = new DamagedMessageRun(Fixtures.All(),
                                            string.IsNullOrEmpty(seed) ? Environment.TickCount : int.Parse(seed),
                                            TimeSpan.FromSeconds(5));
            var duration = TimeSpan.FromSeconds(string.IsNullOrEmpty(seconds) ? 600 : double.Parse(seconds));
            run.Run(long.MaxValue, duration);
            Console.WriteLine("{0} rounds in {1} s", run.Rounds, duration.TotalSeconds);
            Assert.IsNull(run.Finding, run.Finding);
        }
    }
}
