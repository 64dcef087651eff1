using System;
using System.Runtime.CompilerServices;
using NUnit.Framework;

namespace Ziruz.Testing
{
    static class NativeProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Add(int a, int b);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Echo(string text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ThrowOutOfRange(int index);
    }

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
