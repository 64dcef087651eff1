using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // The managed face over the engine's clip stack: the event is rewritten in place.
    [TestFixture]
    public class GUIClipTests
    {
        Event m_Event;

        [SetUp]
        public void SetUp()
        {
            m_Event = GUIPass.MakeEvent(EventType.MouseMove, 140, 160);
            m_Event.delta = new Vector2(4, 6);
            Event.current = m_Event;
            GUIClip.Begin(m_Event, m_Event.type);
        }

        [TearDown]
        public void TearDown()
        {
            GUIClip.EndThroughException();
            Event.current = null;
        }

        [Test]
        public void PushAndPopRewriteTheEventsMouse()
        {
            GUIClip.Push(new Rect(100, 120, 80, 80), new Vector2(10, 0));
            Assert.AreEqual(new Vector2(30, 40), m_Event.mousePosition);
            Assert.AreEqual(new Vector2(4, 6), m_Event.delta);
            Assert.IsTrue(GUIClip.enabled);
            Assert.AreEqual(new Rect(-10, 0, 80, 80), GUIClip.visibleRect);
            GUIClip.Pop(m_Event, m_Event.type);
            Assert.AreEqual(new Vector2(140, 160), m_Event.mousePosition);
        }

        [Test]
        public void ConversionsRoundTripUnderTheIdentity()
        {
            GUIClip.Push(new Rect(100, 120, 80, 80));
            var p = new Vector2(7, 9);
            Assert.AreEqual(p, GUIClip.Unclip(GUIClip.Clip(p)));
            var r = new Rect(150, 130, 5, 6);
            Rect local = GUIClip.Clip(r);
            Assert.AreEqual(new Rect(50, 10, 5, 6), local);
            Assert.AreEqual(new Rect(150, 130, 5, 6), r);
            Assert.AreEqual(r, GUIClip.Unclip(local));
        }

        [Test]
        public void TheMatrixScaledByTwoHalvesLocalPoints()
        {
            GUIClip.Internal_SetMatrix(m_Event, m_Event.type, Matrix4x4.Scale(new Vector3(2, 2, 1)));
            Assert.AreEqual(new Vector2(50, 50), GUIClip.Clip(new Vector2(100, 100)));
            Assert.AreEqual(new Vector2(100, 100), GUIClip.Unclip(new Vector2(50, 50)));
            Assert.AreEqual(new Vector2(70, 80), m_Event.mousePosition);
            Assert.AreEqual(2f, GUIClip.GetMatrix()[0, 0]);
        }

        [Test]
        public void AnEmptyStackConvertsToZerosButKeepsTheMouse()
        {
            GUIClip.EndThroughException();
            GUIClip.SetAbsoluteMousePosition(new Vector2(11, 12));
            Assert.AreEqual(Vector2.zero, GUIClip.Clip(new Vector2(5, 5)));
            Assert.AreEqual(new Rect(0, 0, 0, 0), GUIClip.Unclip(new Rect(5, 5, 5, 5)));
            Assert.AreEqual(new Rect(0, 0, 0, 0), GUIClip.topmostRect);
            Assert.AreEqual(new Vector2(11, 12), GUIClip.GetAbsoluteMousePosition());
        }

        [Test]
        public void PushWithoutACurrentEventRaisesBeforePushing()
        {
            Event.current = null;
            Assert.Throws<System.NullReferenceException>(() => GUIClip.Push(new Rect(0, 0, 5, 5)));
            Assert.AreEqual(new Rect(-10000, -10000, 40000, 40000), GUIClip.topmostRect);
        }
    }
}
