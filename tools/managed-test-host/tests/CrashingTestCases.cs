using System;
using NUnit.Framework;

namespace Ziruz.Testing.Crashing
{
    // Each case ends its run its own way; TestRunStatusTests run them one at a time in a child
    // host and read its exit status. Never run as a test assembly of its own.
    [TestFixture]
    public class CrashingTestCases
    {
        [Test]
        public void Passes() { Assert.AreEqual(4, 2 + 2); }

        [Test]
        public void Fails() { Assert.Fail("failed on purpose"); }

        [Test]
        public void AbortsOnANativeThread() { CrashProbe.AbortOnNativeThread(); }

        [Test]
        public void AbortsOnTheTestThread() { CrashProbe.Abort(); }

        [Test]
        public void EndsTheProcessWithStatusZero() { CrashProbe.ExitWithStatusZero(); }
    }
}
