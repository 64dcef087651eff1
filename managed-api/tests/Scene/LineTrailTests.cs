using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Scene
{
    [TestFixture]
    public class LineTrailTests
    {
        // The points reach the engine as given: the bounds enclose them, widths left out.
        [Test]
        public void LinePointsSetTheBoundsAndAStrayIndexIsLogged()
        {
            LineRenderer line = new GameObject("Line", typeof(LineRenderer)).GetComponent<LineRenderer>();
            line.SetVertexCount(2);
            line.SetPosition(0, new Vector3(-1f, 0f, 2f));
            line.SetPosition(1, new Vector3(3f, 4f, 2f));
            line.SetWidth(5f, 5f);
            line.SetColors(Color.red, Color.blue);
            Expect.Near(new Vector3(-1f, 0f, 2f), line.bounds.min, "min");
            Expect.Near(new Vector3(3f, 4f, 2f), line.bounds.max, "max");

            PlayerProbe.TakeLog();
            line.SetPosition(2, new Vector3(9f, 9f, 9f));
            Assert.IsTrue(
                PlayerProbe.TakeLog().Any(entry => entry.Contains("LineRenderer.SetPosition index out of bounds!")));
            Expect.Near(new Vector3(3f, 4f, 2f), line.bounds.max, "unchanged");
            line.useWorldSpace = false;
            Assert.IsFalse(line.useWorldSpace);
            Object.DestroyImmediate(line.gameObject);
            Assert.Throws<System.NullReferenceException>(() => line.SetVertexCount(3));
        }

        [Test]
        public void TrailSettingsAreStoredAsGiven()
        {
            TrailRenderer trail = new GameObject("Trail", typeof(TrailRenderer)).GetComponent<TrailRenderer>();
            Assert.AreEqual(5f, trail.time);
            trail.time = 0.5f;
            trail.startWidth = 2f;
            trail.endWidth = -1f;
            trail.autodestruct = true;
            Assert.AreEqual(0.5f, trail.time);
            Assert.AreEqual(2f, trail.startWidth);
            Assert.AreEqual(-1f, trail.endWidth);
            Assert.IsTrue(trail.autodestruct);
            Object.DestroyImmediate(trail.gameObject);
        }
    }
}
