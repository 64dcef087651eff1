using NUnit.Framework;

namespace Ziruz.Testing
{
    [TestFixture]
    public class ThreadAttachmentTests
    {
        [TestCase(1, 1)]
        [TestCase(4, 4)]
        [TestCase(6, 4)] // threads past the four slots are refused
        public void AtMostFourNativeThreadsHoldASlot(int threads, int attached)
        {
            bool allStillAttached;
            Assert.AreEqual(attached, AttachmentProbe.AttachFromThreads(threads, out allStillAttached));
            Assert.IsTrue(allStillAttached, "a thread that attached twice keeps its slot after one release");
            Assert.AreEqual(4, AttachmentProbe.AttachFromThreads(4, out allStillAttached),
                            "every slot came free again");
        }
    }
}
