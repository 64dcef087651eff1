using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tween.Tests
{
    [TestFixture]
    public class DrawingTests : TweenFixture
    {
        // Keeps the lines drawn and the colour of each.
        class RecordingPen : ILinePen
        {
            public readonly List<Vector3[]> lines = new List<Vector3[]>();
            public readonly List<Color> colours = new List<Color>();
            Color current;

            public Color color
            {
                set {
                    current = value;
                }
            }

            public void DrawLine(Vector3 from, Vector3 to)
            {
                lines.Add(new[] { from, to });
                colours.Add(current);
            }
        }

        static readonly Vector3[] kPath = { new Vector3(0f, 0f, 0f), new Vector3(4f, 0f, 0f), new Vector3(4f, 0f, 4f) };

        RecordingPen pen;
        ILinePen enginePen;

        [SetUp]
        public void InstallThePen()
        {
            enginePen = TweenEngine.gizmoPen;
            pen = new RecordingPen();
            TweenEngine.gizmoPen = pen;
        }

        [TearDown]
        public void PutTheEnginePenBack() { TweenEngine.gizmoPen = enginePen; }

        // The game's named-path gizmo draws through the engine's gizmo lines, which the player
        // takes and does not show (the test host records them).
        [Test]
        public void TheEnginesGizmosAreThePenUnlessAnotherIsInstalled()
        {
            Assert.IsInstanceOf<GizmoLinePen>(enginePen);
            TweenEngine.gizmoPen = enginePen;
            GizmoProbe.Record(true);
            try
            {
                TweenEngine.DrawPathCurve(kPath, Color.red);
                TweenEngine.DrawPointLine(kPath, Color.green);
                string[] drawn = GizmoProbe.Take();
                Assert.AreEqual(62, drawn.Length);
                Assert.IsTrue(drawn.All(line => line.StartsWith("line ")));
                StringAssert.StartsWith("line 4 0 4 ", drawn[59], "the curve ends on the last point");
                StringAssert.Contains(" 1 0 0 1 ", drawn[0], "the curve in red");
                StringAssert.StartsWith("line 4 0 0 4 0 4 0 1 0 1 ", drawn[61], "the last straight segment in green");
            }
            finally
            {
                GizmoProbe.Record(false);
            }
        }

        [Test]
        public void ACurveIsDrawnInTwentySegmentsAPoint()
        {
            TweenEngine.DrawPathCurve(kPath, Color.red);
            Assert.AreEqual(60, pen.lines.Count);
            Vector3[] c = TweenEngine.MakeControlPoints(kPath);
            for (int i = 0; i < 60; ++i)
            {
                TweenPlayer.Near(TweenEngine.CurvePoint(c, (i + 1) / 60f), pen.lines[i][0], 1e-5f,
                                 "segment " + i + " from");
                TweenPlayer.Near(TweenEngine.CurvePoint(c, i / 60f), pen.lines[i][1], 1e-5f,
                                 "segment " + i + " back to");
            }
            Assert.AreEqual(Color.red, pen.colours[59]);
            TweenPlayer.Near(kPath[2], pen.lines[59][0], 1e-5f, "the curve ends on the last point");
        }

        [Test]
        public void PointLinesJoinThePointsInTheDefaultColour()
        {
            GameObject a = Make("A", kPath[0]), b = Make("B", kPath[1]), c = Make("C", kPath[2]);
            TweenEngine.DrawPointLine(new[] { a.transform, b.transform, c.transform });
            Assert.AreEqual(2, pen.lines.Count);
            Assert.AreEqual(new[] { kPath[1], kPath[2] }, pen.lines[1]);
            Assert.AreEqual(Color.white, pen.colours[0]);
        }

        [Test]
        public void HandlesLogOneErrorASegmentAndDrawNothing()
        {
            TweenEngine.DrawPathCurveAsHandle(kPath);
            TweenEngine.DrawPointLineAsHandle(kPath, Color.green);
            Assert.AreEqual(62, TweenPlayer.Logged("Handles draw only in the editor").Length);
            Assert.AreEqual(0, pen.lines.Count);
        }

        [Test]
        public void ShortPathsDrawNothingAndReportNothing()
        {
            TweenEngine.DrawPathCurve(new Vector3[0], Color.red);
            TweenEngine.DrawPathCurveAsHandle(new[] { Vector3.one });
            TweenEngine.DrawPointLineAsHandle(new[] { Vector3.one });
            TweenEngine.DrawPointLine(new Vector3[0]);
            Assert.AreEqual(0, pen.lines.Count);
            Assert.AreEqual(0, TweenPlayer.Logged("Handles").Length);
        }

        [Test]
        public void WithoutAPenGizmoDrawingDoesNothing()
        {
            TweenEngine.gizmoPen = null;
            TweenEngine.DrawPathCurveAsGizmo(kPath, Color.red);
            Assert.AreEqual(0, TweenPlayer.Logged("").Length);
        }
    }
}
