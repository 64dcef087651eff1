using System;
using System.Linq;
using System.Threading;
using NUnit.Framework;
using Pathfinding.Util;

namespace Morvask.PathfindingTests
{
    [TestFixture]
    public class ParallelLoopTests
    {
        [Test]
        public void EveryIndexRunsOnce()
        {
            var cases = new[] {
                new { from = 0, to = 25, step = 1 },
                new { from = 3, to = 1000, step = 7 },
                new { from = 5, to = 5, step = 1 },
                new { from = 9, to = 2, step = 1 },
                new { from = 0, to = 30, step = 0 },
                new { from = -40, to = 40, step = -3 },
                new { from = int.MaxValue - 25, to = int.MaxValue, step = 1 },
            };
            foreach (var c in cases)
            {
                long span = Math.Max((long)c.to - c.from, 0);
                var counts = new int[span];
                ParallelLoop.For(c.from, c.to, c.step, i => Interlocked.Increment(ref counts[(long)i - c.from]));
                int step = Math.Max(c.step, 1);
                for (long i = 0; i < span; i++)
                    Assert.AreEqual(i % step == 0 ? 1 : 0, counts[i],
                                    "index " + (c.from + i) + " of " + c.from + ".." + c.to + " by " + c.step);
            }
        }

        [Test]
        public void ACallbackFailureReachesTheCaller()
        {
            int calls = 0;
            var failure = Assert.Throws<AggregateException>(
                () => ParallelLoop.For(0, 1000,
                                       i =>
                                       {
                                           Interlocked.Increment(ref calls);
                                           if (i == 317)
                                               throw new InvalidOperationException("index 317");
                                       }));
            Assert.IsTrue(failure.InnerExceptions.Any(e => e.Message == "index 317"));
            Assert.That(calls, Is.InRange(1, 1000));
            int after = 0;
            ParallelLoop.For(0, 100, i => Interlocked.Increment(ref after));
            Assert.AreEqual(100, after, "a loop after a failure runs whole");
        }
    }
}
