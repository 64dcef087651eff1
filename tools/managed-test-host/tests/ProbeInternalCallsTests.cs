using System;
using NUnit.Framework;

namespace Ziruz.Testing
{
    [TestFixture]
    public class ProbeInternalCallsTests
    {
        [Test]
        public void InternalCallAnswersFromNativeCode()
        {
            Assert.AreEqual(5, NativeProbe.Add(2, 3));
            Assert.AreEqual(-1, NativeProbe.Add(int.MaxValue, int.MinValue));
            Assert.AreEqual("native:hello", NativeProbe.Echo("hello"));
        }

        [Test]
        public void NativeCodeRaisesManagedExceptions()
        {
            var e = Assert.Throws<ArgumentOutOfRangeException>(() => NativeProbe.ThrowOutOfRange(7));
            Assert.AreEqual("index", e.ParamName);
            Assert.Throws<ArgumentNullException>(() => NativeProbe.Echo(null));
        }
    }
}
