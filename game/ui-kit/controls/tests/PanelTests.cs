using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Tests
{
    [TestFixture]
    public class PanelTests : UIKitFixture
    {
        readonly List<string> shown = new List<string>();

        [SetUp]
        public void ForgetTheLastTest() { shown.Clear(); }

        UIPlainPanel MakePanel(string name, int order, Transform parent)
        {
            UIPlainPanel panel = UIPlainPanel.Create(name, Vector3.zero);
            Keep(panel.gameObject);
            panel.transform.parent = parent;
            panel.orderIndex = order;
            KitTransition[] transitions = panel.transitionSet.list;
            for (int kind = 0; kind < 4; ++kind)
            {
                string record = name + ":" + (PanelTransitionKind)kind;
                transitions[kind].AddStartDelegate(t => shown.Add(record));
            }
            return panel;
        }

        // A slide of 0.5 s to x = 100, sampled at fixed real-time steps of one frame: input stays
        // locked until the last step, the change handlers hear the end once.
        [Test]
        public void APanelTransitionRunsOnRealTimeAndHoldsInputUntilItEnds()
        {
            UIPlainPanel panel = MakePanel("Sliding", 0, null);
            KitAnimationSettings slide = panel.transitionSet.list[0].AddAnimation(KitAnimation.ANIM_TYPE.Translate);
            slide.mode = KitAnimation.ANIM_MODE.To;
            slide.vec = new Vector3(100, 0, 0);
            slide.duration = 0.5f;
            int ended = 0;
            panel.AddChangeHandler(control => ++ended);
            UIManager manager = UIKitPlayer.Manager;
            panel.Show();
            var xs = new List<float>();
            for (int frame = 0; frame < 30; ++frame)
            {
                xs.Add(panel.transform.position.x);
                // The end falls on the 25th frame, give or take the clock's rounding.
                if (frame < 24 || frame > 26)
                    Assert.AreEqual(frame < 24, manager.InputSuspended, "locked while it runs, frame " + frame);
                UIKitPlayer.Run(1);
            }
            for (int i = 1; i < 30; ++i)
                Assert.That(xs[i], Is.GreaterThanOrEqualTo(xs[i - 1]), "it only moves on");
            Assert.That(xs[12], Is.InRange(10f, 90f), "half way it is on its way");
            Assert.AreEqual(100, xs[29], 0.001f);
            Assert.AreEqual(1, ended);
            Assert.AreEqual(0, manager.InputSuspendDepth);
        }

        [Test]
        public void StartingAHideEndsTheRunningShowFirstAndALockIsTakenAndGivenBackForEach()
        {
            UIPlainPanel panel = MakePanel("Panel", 0, null);
            panel.deactivateOnHide = true;
            foreach (int kind in new[] { 0, 2 })
            {
                KitAnimationSettings move =
                    panel.transitionSet.list[kind].AddAnimation(KitAnimation.ANIM_TYPE.Translate);
                move.vec = new Vector3(kind * 10, 0, 0);
                move.duration = 1;
            }
            var order = new List<string>();
            panel.AddTransitionDoneCallback((p, t) => order.Add("done " + t.name));
            UIManager manager = UIKitPlayer.Manager;
            panel.Show();
            Assert.AreEqual(1, manager.InputSuspendDepth);
            panel.Hide();
            CollectionAssert.AreEqual(new[] { "done Show forward" }, order, "the show ended before the hide began");
            Assert.AreEqual(1, manager.InputSuspendDepth, "one given back, one taken");
            Assert.AreEqual(0, panel.transform.position.x, 0.001f, "the show jumped to its end");
            UIKitPlayer.Run(55);
            Assert.AreEqual(0, manager.InputSuspendDepth);
            Assert.IsFalse(panel.gameObject.active, "a hide deactivates a panel that asks for it");
            Assert.IsNull(panel.FindTransition(4));
            Assert.IsNull(panel.FindTransition(-1));
            Assert.AreSame(panel.transitionSet.list[3], panel.FindTransition("HIDE BACK"));
        }

        [Test]
        public void APanelDestroyedDuringItsTransitionGivesBackItsLock()
        {
            UIPlainPanel panel = MakePanel("Doomed", 0, null);
            panel.transitionSet.list[0].AddAnimation(KitAnimation.ANIM_TYPE.Translate).duration = 1;
            panel.Show();
            Assert.IsTrue(UIKitPlayer.Manager.InputSuspended);
            Object.Destroy(panel.gameObject);
            UIKitPlayer.Run(3);
            Assert.IsFalse(UIKitPlayer.Manager.InputSuspended);
            Assert.AreEqual(0, UIKitPlayer.Manager.InputSuspendDepth);
        }

        // A button inside a panel hands its samples up to the panel, which hands them to its own
        // container.
        [Test]
        public void PanelsCollectTheirControlsAndTheSamplesGoUpTheTree()
        {
            var outerObject = Keep(new GameObject("Outer"));
            var outer = (RecordingPanel)outerObject.AddComponent(typeof(RecordingPanel));
            UIPlainPanel inner = MakePanel("Inner", 0, outer.transform);
            UIButton button = MakeButton("Inside", new Vector3(0, -60, 0));
            button.transform.parent = inner.transform;
            button.Text = "Go";
            inner.Start();
            outer.Start();
            Assert.AreSame(inner, button.ParentContainer, "the nearest panel owns the button");
            Assert.AreSame(outer, inner.ParentContainer);
            Assert.IsTrue(outer.IsSubject(button.label.gameObject), "the outer panel's transitions move the label too");
            Finger.Tap(new Vector3(0, -60, 0));
            Assert.AreEqual("Down Click", string.Join(" ", outer.heard.ToArray()));
        }

        [TestCase(false, false, "B C -C", "A:HideForward B:ShowForward B:HideForward C:ShowForward")]
        [TestCase(true, false, "B C A",
                  "A:HideForward B:ShowForward B:HideForward C:ShowForward C:HideForward A:ShowForward")]
        [TestCase(false, true, "B C none A",
                  "A:HideForward B:ShowForward B:HideForward C:ShowForward C:HideForward A:ShowForward")]
        public void TheSwitcherStepsOnward(bool wrap, bool none, string steps, string expected)
        {
            UIPanelSwitcher switcher = UIPanelSwitcher.Create("Switcher", Vector3.zero);
            Keep(switcher.gameObject);
            UIPlainPanel a = MakePanel("A", 0, switcher.transform);
            MakePanel("C", 7, switcher.transform);
            MakePanel("B", 3, switcher.transform);
            switcher.initialPanel = a;
            switcher.wrapAround = wrap;
            switcher.allowNoPanel = none;
            var seen = new List<string>();
            foreach (string step in steps.Split(' '))
            {
                if (step.StartsWith("-", System.StringComparison.Ordinal))
                {
                    Assert.IsFalse(switcher.Advance(), "nothing past the last panel");
                    seen.Add(switcher.CurrentPanel.name);
                    continue;
                }
                switcher.Advance();
                seen.Add(switcher.CurrentPanel != null ? switcher.CurrentPanel.name : "none");
            }
            Assert.AreEqual(steps.Replace("-", ""), string.Join(" ", seen.ToArray()));
            Assert.AreEqual(expected, string.Join(" ", shown.ToArray()));
            if (none)
                Assert.AreEqual(5, switcher.HistoryCount, "A B C, none, then A again from the start");
        }

        // With no panel to go to, wrapping round or not, neither way indexes the empty list.
        [TestCase(false, false)]
        [TestCase(true, false)]
        [TestCase(false, true)]
        [TestCase(true, true)]
        public void AnEmptySwitcherStepsNowhere(bool wrap, bool byOrder)
        {
            UIPanelSwitcher switcher = UIPanelSwitcher.Create("Empty", Vector3.zero);
            Keep(switcher.gameObject);
            switcher.wrapAround = wrap;
            switcher.retreatByOrder = byOrder;
            Assert.IsFalse(switcher.Advance());
            Assert.IsFalse(switcher.Retreat());
            Assert.IsNull(switcher.CurrentPanel);
        }

        // The loading panel already in front: the scene is asked for at once, and the panel's next
        // transition asks for nothing more.
        [Test]
        public void ASceneLoadButtonWhoseLoadingPanelShowsLoadsAtOnce()
        {
            UIPanelSwitcher switcher = UIPanelSwitcher.Create("Switcher", Vector3.zero);
            Keep(switcher.gameObject);
            UIPlainPanel loading = MakePanel("Loading", 0, switcher.transform);
            MakePanel("Other", 1, switcher.transform);
            switcher.initialPanel = loading;
            switcher.Advance();
            switcher.Retreat();
            UIKitPlayer.Run(3);
            Assert.AreSame(loading, switcher.CurrentPanel);

            var gameObject = Keep(new GameObject("Loader"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = new Vector3(0, -60, 0);
            gameObject.active = false;
            var button = (UISceneLoadButton)gameObject.AddComponent(typeof(UISceneLoadButton));
            for (int i = 0; i < 4; ++i)
                button.states[i].frames = new[] { UIKitPlayer.Cell("idle") };
            button.width = 40;
            button.height = 20;
            button.sceneName = "No Such Scene";
            button.loadingPanel = loading;
            gameObject.active = true;
            button.SetMaterial(UIKitPlayer.Atlas);
            button.Start();

            PlayerProbe.TakeLog();
            Finger.Tap(new Vector3(0, -60, 0));
            UIKitPlayer.Run(3);
            List<string> asked = LoadsAsked("No Such Scene");
            Assert.AreEqual(1, asked.Count, "the load was asked for");
            StringAssert.Contains("couldn't be loaded", asked[0]);
            switcher.Advance();
            UIKitPlayer.Run(3);
            Assert.IsEmpty(LoadsAsked("No Such Scene"), "the panel's hide loads nothing");
        }

        // The log's entries about a scene, taken from the player's log.
        static List<string> LoadsAsked(string scene)
        {
            var asked = new List<string>();
            foreach (string entry in PlayerProbe.TakeLog())
                if (entry.Contains(scene))
                    asked.Add(entry);
            return asked;
        }

        [Test]
        public void TheSwitcherRetracesItsHistoryAndGoesByOrder()
        {
            UIPanelSwitcher switcher = UIPanelSwitcher.Create("Switcher", Vector3.zero);
            Keep(switcher.gameObject);
            UIPlainPanel a = MakePanel("A", 0, switcher.transform);
            UIPlainPanel b = MakePanel("B", 5, switcher.transform);
            UIPlainPanel c = MakePanel("C", 2, switcher.transform);
            switcher.initialPanel = b;
            switcher.ShowPanel("a");
            Assert.AreSame(a, switcher.CurrentPanel, "by name, whatever the case");
            switcher.ShowPanel(c);
            switcher.ShowPanel(c);
            Assert.AreEqual("B:HideBack A:ShowBack A:HideForward C:ShowForward", string.Join(" ", shown.ToArray()),
                            "by order: 5 to 0 goes back, 0 to 2 onward; the current panel again starts nothing");
            shown.Clear();
            Assert.IsTrue(switcher.Retreat());
            Assert.AreSame(a, switcher.CurrentPanel);
            Assert.IsFalse(switcher.Retreat());
            Assert.AreSame(b, switcher.CurrentPanel);
            Assert.AreEqual("C:HideBack A:ShowBack A:HideBack B:ShowBack", string.Join(" ", shown.ToArray()));
            shown.Clear();
            switcher.ShowPanel(9);
            Assert.AreSame(b, switcher.CurrentPanel, "no panel of order 9");
            UIKitPlayer.TakeErrors();
            switcher.HideCurrent();
            Assert.IsNull(switcher.CurrentPanel);
            Assert.AreEqual("B:HideBack", string.Join(" ", shown.ToArray()), "hiding goes back by default");
        }
    }

    // A panel that keeps the kinds of the samples that reach it.
    public class RecordingPanel : UIPlainPanel
    {
        public readonly List<string> heard = new List<string>();

        public override void HandlePointer(POINTER_INFO ptr)
        {
            heard.Add(ptr.EventKind.ToString());
            base.HandlePointer(ptr);
        }
    }
}
