using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    [TestFixture]
    public class ControlTests : TweenFixture
    {
        // On one object: a travel to a goal, a travel by an offset labelled "lift", and a scale.
        GameObject LaunchThree()
        {
            GameObject host = Make("Host");
            TweenEngine.TravelGoal(host, new Vector3(5f, 0f, 0f), 2f);
            TweenEngine.TravelOffset(host,
                                     TweenEngine.ArgsFromPairs("amount", Vector3.up, "duration", 2f, "label", "lift"));
            TweenEngine.ScaleGoal(host, Vector3.one * 2f, 2f);
            return host;
        }

        [TestCase("", 3)]
        [TestCase("travel", 2)]
        [TestCase("TRAVEL", 2)]
        [TestCase("travelg", 1)]
        [TestCase("travelOff", 1)]
        [TestCase("travelgoal", 1)]
        [TestCase("travelgoalx", 0)]
        [TestCase("scalegoal", 1)]
        [TestCase("turn", 0)]
        public void AKindTextSelectsByPrefixOfKindAndVariant(string kind, int selected)
        {
            GameObject host = LaunchThree();
            Assert.AreEqual(selected, TweenEngine.CountTweensOfKindOn(host, kind), "on the object");
            Assert.AreEqual(selected, TweenEngine.CountAllTweensOfKind(kind), "in the registry");
            TweenEngine.StopTweensOfKindOn(host, kind);
            TweenPlayer.Run(1);
            Assert.AreEqual(3 - selected, TweenEngine.CountTweensOn(host), "stopped");
            Assert.AreEqual(3 - selected, TweenEngine.CountAllTweens());
        }

        [TestCase("lift", 1)]
        [TestCase("Lift", 0)]
        [TestCase("lif", 0)]
        public void ALabelSelectsByExactEquality(string label, int stopped)
        {
            GameObject host = LaunchThree();
            TweenEngine.StopAllTweensWithLabel(label);
            TweenPlayer.Run(1);
            Assert.AreEqual(3 - stopped, TweenEngine.CountTweensOn(host));
        }

        [Test]
        public void AStoppedTweenLeavesItsObjectWhereItIs()
        {
            GameObject host = Make("Host");
            TweenEngine.TravelGoal(host, new Vector3(5f, 0f, 0f), 1f);
            TweenPlayer.Run(20);
            TweenEngine.StopTweensOn(host);
            Vector3 at = host.transform.position;
            TweenPlayer.Run(20);
            Assert.AreEqual(at, host.transform.position);
            Assert.Greater(at.x, 0f);
            Assert.Less(at.x, 5f);
        }

        [Test]
        public void ChildrenAreReachedOnlyWhenAskedFor()
        {
            GameObject child, grandchild;
            GameObject parent = MakeFamily(out child, out grandchild);
            TweenEngine.ScaleGoal(grandchild, Vector3.one * 2f, 1f);
            TweenEngine.ScaleGoal(parent, Vector3.one * 2f, 1f);
            TweenEngine.PauseTweensOn(parent);
            Assert.IsTrue(((Behaviour)grandchild.GetComponent(typeof(TweenEngine))).enabled, "not without children");
            TweenEngine.PauseTweensOn(parent, true);
            Assert.IsFalse(((Behaviour)grandchild.GetComponent(typeof(TweenEngine))).enabled, "the grandchild too");
            Assert.AreEqual(2, TweenEngine.CountAllTweens(), "paused tweens count");
            TweenEngine.StopTweensOfKindOn(parent, "scale", true);
            TweenPlayer.Run(1);
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }

        [Test]
        public void PauseAndResumeEveryTweenOfAKind()
        {
            GameObject host = LaunchThree();
            TweenEngine.PauseAllTweensOfKind("scale");
            TweenPlayer.Run(10);
            Assert.AreEqual(Vector3.one, host.transform.localScale, "the scale holds");
            Assert.Greater(host.transform.position.x, 0f, "the travels go on");
            TweenEngine.ResumeAllTweensOfKind("scale");
            TweenPlayer.Run(10);
            Assert.Greater(host.transform.localScale.x, 1f);
        }

        [Test]
        public void StopAllEndsEveryTweenAndEmptiesTheRegistry()
        {
            GameObject a = Make("A"), b = Make("B"), c = Make("C");
            foreach (GameObject g in new[] { a, b, c })
                TweenEngine.TravelGoal(g, Vector3.one, 1f);
            TweenEngine.TravelGoal(a, TweenEngine.ArgsFromPairs("position", Vector3.one, "delay", 3f));
            Assert.AreEqual(4, TweenEngine.CountAllTweens(), "one still waiting its delay");
            TweenEngine.StopAllTweens();
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
            TweenPlayer.Run(1);
            foreach (GameObject g in new[] { a, b, c })
                Assert.AreEqual(0, TweenEngine.CountTweensOn(g), g.name);
        }

        [Test]
        public void StoppingEveryTweenOfAKindReachesEachRecord()
        {
            GameObject a = Make("A"), b = Make("B");
            TweenEngine.TravelGoal(a, Vector3.one, 1f);
            TweenEngine.ScaleGoal(a, Vector3.one * 2f, 1f);
            TweenEngine.TravelGoal(b, Vector3.one, 1f);
            TweenEngine.StopAllTweensOfKind("travel");
            Assert.AreEqual(1, TweenEngine.CountAllTweens());
            Assert.AreEqual(1, TweenEngine.CountAllTweensOfKind("scale"));
        }
    }
}
