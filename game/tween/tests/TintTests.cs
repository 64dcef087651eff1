using System.Collections;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    // The tint kind, its launchers and the colour chase, over a probe that carries colours as a
    // renderer's materials do.
    [TestFixture]
    public class TintTests : TweenFixture
    {
        static readonly Color kGrey = new Color(0.5f, 0.5f, 0.5f, 1f);

        TintProbe Tinted(string name, int rows)
        {
            var probe = (TintProbe)Make(name).AddComponent(typeof(TintProbe));
            probe.Fill(rows, kGrey);
            return probe;
        }

        static void AreNear(Color expected, Color actual, string what)
        {
            Assert.AreEqual(expected.r, actual.r, 1e-5f, what + ": red");
            Assert.AreEqual(expected.g, actual.g, 1e-5f, what + ": green");
            Assert.AreEqual(expected.b, actual.b, 1e-5f, what + ": blue");
            Assert.AreEqual(expected.a, actual.a, 1e-5f, what + ": alpha");
        }

        [Test]
        public void EveryRowFadesFromItsOwnToTheEnd()
        {
            TintProbe probe = Tinted("Probe", 3);
            probe.SetColor(1, "_Color", new Color(0f, 1f, 0f, 1f));
            probe.SetColor(2, "_Color", new Color(0f, 0f, 1f, 0f));
            TweenEngine.TintGoal(probe.gameObject, new Color(1f, 0f, 0f, 1f), 1f);
            TweenPlayer.Run(26);
            AreNear(Color.Lerp(kGrey, Color.red, 0.5f), probe.GetColor(0, "_Color"), "row 0 halfway");
            AreNear(Color.Lerp(new Color(0f, 1f, 0f, 1f), Color.red, 0.5f), probe.GetColor(1, "_Color"), "row 1 halfway");
            AreNear(new Color(0.5f, 0f, 0.5f, 0.5f), probe.GetColor(2, "_Color"), "row 2 halfway");
            TweenPlayer.Run(30);
            for (int row = 0; row < 3; ++row)
                Assert.AreEqual(Color.red, probe.GetColor(row, "_Color"), "row " + row + " at the end");
        }

        [Test]
        public void TheColourSlotNamesThePropertyTinted()
        {
            TintProbe probe = Tinted("Probe", 1);
            TweenEngine.TintGoal(probe.gameObject, TweenEngine.ArgsFromPairs("tint", Color.white, "colorslot", "_emission",
                                                                             "duration", 0.2f));
            TweenPlayer.Run(15);
            Assert.AreEqual(Color.white, probe.GetColor(0, "_Emission"));
            Assert.AreEqual(kGrey, probe.GetColor(0, "_Color"), "the main colour untouched");
        }

        // Which end colour the keys give, from a start of grey.
        public static readonly object[] Ends = {
            new object[] { new object[] { "tint", Color.red, "alpha", 0.5f }, new Color(1f, 0f, 0f, 1f) },
            new object[] { new object[] { "tint", Color.red, "opacity", 0.5f }, new Color(1f, 0f, 0f, 0.5f) },
            new object[] { new object[] { "opacity", 0.2f, "amount", 0.7f }, new Color(0.5f, 0.5f, 0.5f, 0.7f) },
            new object[] { new object[] { "blue", 0f }, new Color(0.5f, 0.5f, 0f, 1f) },
        };

        [TestCaseSource(nameof(Ends))]
        public void TheKeysGiveTheEnd(object[] keys, Color end)
        {
            TintProbe probe = Tinted("Probe", 1);
            Hashtable args = TweenEngine.ArgsFromPairs(keys);
            args["duration"] = 0.2f;
            TweenEngine.TintGoal(probe.gameObject, args);
            TweenPlayer.Run(15);
            AreNear(end, probe.GetColor(0, "_Color"), "the end");
        }

        [Test]
        public void RowsThatGoMidwayAreNoLongerWritten()
        {
            TintProbe probe = Tinted("Probe", 3);
            TweenEngine.TintGoal(probe.gameObject, Color.red, 0.4f);
            TweenPlayer.Run(5);
            probe.DropLastRow();
            TweenPlayer.Run(25);
            Assert.AreEqual(2, probe.RowCount);
            Assert.AreEqual(Color.red, probe.GetColor(1, "_Color"));
            Assert.AreEqual(0, TweenPlayer.Logged("Exception").Length);
        }

        [Test]
        public void AnObjectWithoutColoursRunsWithoutEffect()
        {
            GameObject plain = Make("Plain");
            Recorder recorder = RecorderOn(plain);
            TweenEngine.TintGoal(plain, TweenEngine.ArgsFromPairs("tint", Color.red, "duration", 0.2f, "ondone", "Done"));
            TweenPlayer.Run(15);
            Assert.AreEqual(1, recorder.Count("Done"));
        }

        [Test]
        public void AReturnWithChildrenJumpsEveryoneAndOnlyTheHostCallsBack()
        {
            TintProbe parent = Tinted("Parent", 1), child = Tinted("Child", 1), grandchild = Tinted("Grandchild", 1);
            child.transform.parent = parent.transform;
            grandchild.transform.parent = child.transform;
            Recorder own = RecorderOn(parent.gameObject), childs = RecorderOn(child.gameObject);
            TweenEngine.OpacityReturn(parent.gameObject, TweenEngine.ArgsFromPairs("opacity", 0f, "withchildren", true,
                                                                                   "duration", 0.2f, "ondone", "Done"));
            foreach (TintProbe probe in new[] { parent, child, grandchild })
                AreNear(new Color(0.5f, 0.5f, 0.5f, 0f), probe.GetColor(0, "_Color"), probe.name + " at once");
            TweenPlayer.Run(15);
            foreach (TintProbe probe in new[] { parent, child, grandchild })
                AreNear(kGrey, probe.GetColor(0, "_Color"), probe.name + " back");
            Assert.AreEqual(1, own.Count("Done"));
            Assert.AreEqual(0, childs.Count("Done"));
        }

        [TestCase(null, true)]
        [TestCase(true, true)]
        [TestCase(false, false)]
        public void AColourChaseReachesTheChildrenUnlessTold(object withChildren, bool grandchildChanged)
        {
            TintProbe parent = Tinted("Parent", 1), child = Tinted("Child", 1), grandchild = Tinted("Grandchild", 1);
            child.transform.parent = parent.transform;
            grandchild.transform.parent = child.transform;
            TweenPlayer.Run(1);
            Hashtable args = TweenEngine.ArgsFromPairs("tint", Color.black, "duration", 1f);
            if (withChildren != null)
                args["withchildren"] = withChildren;
            TweenEngine.ChaseTint(parent.gameObject, args);
            float velocity = 0f;
            float expected = Mathf.SmoothDamp(0.5f, 0f, ref velocity, 0.05f);
            Assert.AreEqual(expected, parent.GetColor(0, "_Color").r, 1e-6f, "one damped step");
            Assert.AreEqual(grandchildChanged, grandchild.GetColor(0, "_Color").r < 0.5f, "the grandchild");
        }

        [Test]
        public void AnOpacityChaseDampsTheAlphaAlone()
        {
            TintProbe probe = Tinted("Probe", 1);
            TweenPlayer.Run(1);
            TweenEngine.ChaseOpacity(probe.gameObject, 0f, 2f);
            Color after = probe.GetColor(0, "_Color");
            Assert.AreEqual(0.5f, after.r);
            Assert.That(after.a, Is.LessThan(1f).And.GreaterThan(0f));
            TweenEngine.ChaseOpacity(probe.gameObject, new Hashtable { { "Opacity", 0f } });
            Assert.AreEqual(1, TweenPlayer.Logged("ChaseOpacity needs an opacity").Length);
        }
    }
}
