using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Without a running player there is no time manager: Time fails as every other engine call does,
    // with a managed exception the script can catch.
    [TestFixture]
    public class TimeWithoutPlayerTests
    {
        [Test]
        public void TimeRaisesWithoutAPlayer()
        {
            var reads = new Func<object>[] {
                () => Time.time,
                () => Time.deltaTime,
                () => Time.timeScale,
                () => Time.frameCount,
                () => Time.realtimeSinceStartup,
                () => Time.captureFramerate,
            };
            foreach (var read in reads)
                Assert.Throws<NullReferenceException>(() => read());
            Assert.Throws<NullReferenceException>(() => Time.timeScale = 2);
            Assert.Throws<NullReferenceException>(() => Time.fixedDeltaTime = 0.1f);
        }
    }
}
