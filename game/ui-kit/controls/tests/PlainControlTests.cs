using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // The controls without a sprite of their own: the plain button and the grouped list entry.
    [TestFixture]
    public class PlainControlTests : UIKitFixture
    {
        [Test]
        public void APlainButtonFiresOnItsOwnColliderAndItsLabelWidensIt()
        {
            UIPlainButton button = UIPlainButton.Create("Plain", new Vector3(0, -70, 0));
            Keep(button.gameObject).layer = UIKitPlayer.kUILayer;
            var box = (BoxCollider)button.gameObject.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(30, 20, 1);
            int fired = 0;
            button.AddChangeHandler(control => ++fired);
            UIKitPlayer.Run(1);
            Finger.Tap(new Vector3(0, -70, 0));
            Assert.AreEqual(1, fired);
            Assert.AreEqual((int)UIButton.ButtonState.Idle, button.CurrentState);
            button.SetButtonState((int)UIButton.ButtonState.Hover);
            button.IsEnabled = true;
            Assert.AreEqual((int)UIButton.ButtonState.Idle, button.CurrentState, "enabling always goes to idle");
            button.IsEnabled = false;
            Finger.Tap(new Vector3(0, -70, 0));
            Assert.AreEqual(1, fired, "a disabled plain button does not fire");
        }

        [Test]
        public void APlainButtonsLabelIsInItsColliderOnlyWhenAsked()
        {
            UIPlainButton button = UIPlainButton.Create("Plain", new Vector3(0, -70, 0));
            Keep(button.gameObject);
            UIKitPlayer.Run(1);
            var box = (BoxCollider)button.collider;
            box.size = new Vector3(10, 10, 1);
            button.Text = "A wide caption";
            Assert.AreEqual(10, box.size.x, 1e-4f, "a plain control leaves its label out at first");
            button.LabelInCollider = true;
            float wide = box.size.x;
            Assert.That(wide, Is.GreaterThan(60));
            button.FitCollider();
            Assert.AreEqual(wide, box.size.x, 1e-4f, "fitting twice gives the same box");
        }

        // An entry of a row sprite, a button and a text: it measures them all, hides them together,
        // and a click on its button reports the button as the list's activation.
        [Test]
        public void AGroupedEntryMeasuresItsChildrenAndReportsTheirClicks()
        {
            UIScrollingList list = UIScrollingList.Create("List", Vector3.zero);
            Keep(list.gameObject).layer = UIKitPlayer.kUILayer;
            list.axis = (int)ListAxis.Vertical;
            list.viewSize = new Vector2(200, 120);
            UIListEntryGroup entry = UIListEntryGroup.Create("Entry", Vector3.zero);
            Keep(entry.gameObject);
            GameObject back = Keep(new GameObject("Back"));
            back.transform.parent = entry.transform;
            back.transform.localPosition = new Vector3(30, -10, 0);
            back.active = false;
            var backSprite = (StateSprite)back.AddComponent(typeof(StateSprite));
            backSprite.states = new[] { new StateAnimation("row") };
            backSprite.states[0].frames = new[] { UIKitPlayer.Cell("row") };
            backSprite.width = 100;
            backSprite.height = 30;
            back.active = true;
            backSprite.SetMaterial(UIKitPlayer.Atlas);
            UIButton button = MakeButton("Inner", Vector3.zero);
            button.transform.parent = entry.transform;
            button.transform.localPosition = new Vector3(60, -10, -1);
            list.Append(entry);
            UIKitPlayer.Run(1);
            Assert.AreEqual(2, entry.ChildSpriteCount);
            Assert.AreSame(entry, button.ParentContainer, "the entry is its button's container");
            Assert.AreEqual(new Vector2(-20, 5), entry.OuterTopLeft, "the back's left and top");
            Assert.AreEqual(new Vector2(80, -25), entry.OuterBottomRight);
            Assert.AreEqual(30, list.ContentLength, 1e-4f);

            Finger.Tap(button.transform.position);
            Assert.AreSame(button, list.LastActivatedItem, "the button, not the entry");
            entry.SetHidden(true);
            Assert.IsTrue(backSprite.Hidden);
            Assert.IsTrue(button.Hidden);
            entry.ClipOn = false;
            Assert.IsFalse(entry.ClipOn);
        }

        // Plain toggles under one parent share a group: a tap switches one on and the other off.
        [Test]
        public void PlainTogglesOfOneParentSwitchEachOtherOff()
        {
            var parent = Keep(new GameObject("Plain choices")).transform;
            var toggles = new UIGroupTogglePlain[2];
            for (int i = 0; i < 2; ++i)
            {
                var gameObject = Keep(new GameObject("Plain " + i));
                gameObject.layer = UIKitPlayer.kUILayer;
                gameObject.transform.parent = parent;
                gameObject.transform.position = new Vector3(-40 + 80 * i, -70, 0);
                var box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
                box.size = new Vector3(30, 30, 1);
                toggles[i] = (UIGroupTogglePlain)gameObject.AddComponent(typeof(UIGroupTogglePlain));
            }
            UIKitPlayer.Run(1);
            Finger.Tap(new Vector3(-40, -70, 0));
            Assert.IsTrue(toggles[0].Value);
            Finger.Tap(new Vector3(40, -70, 0));
            Assert.IsFalse(toggles[0].Value);
            Assert.IsTrue(toggles[1].Value);
            Assert.AreSame(toggles[1], ExclusiveGroup.GetActive(parent.gameObject));
            Assert.AreEqual((int)UIGroupTogglePlain.ToggleState.Off, toggles[0].CurrentState);
        }

        // A single look is the only state there is; transition sets may be missing, or hold no list.
        [TestCase(false, "no sets")]
        [TestCase(false, "a set without a list")]
        [TestCase(false, "a set")]
        [TestCase(true, "no sets")]
        [TestCase(true, "a set without a list")]
        [TestCase(true, "a set")]
        public void ACyclingButtonWithOneStateStaysInIt(bool plain, string sets)
        {
            KitTransitionList[] transitions =
                sets == "no sets" ? null
                                  : new[] { sets == "a set" ? new KitTransitionList(new[] { new KitTransition("only") })
                                                            : new KitTransitionList(null) };
            var gameObject = Keep(new GameObject("One state"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = new Vector3(0, -70, 0);
            gameObject.active = false;
            if (plain)
            {
                var cycle = (UIStateCycleButtonPlain)gameObject.AddComponent(typeof(UIStateCycleButtonPlain));
                cycle.stateNames = new[] { "Only" };
                cycle.stateTransitions = transitions;
                gameObject.active = true;
                cycle.Start();
                Assert.AreEqual(0, cycle.AdvanceState());
                cycle.EnterState(3);
                cycle.IsEnabled = false;
                cycle.IsEnabled = true;
                Assert.AreEqual("Only", cycle.CurrentStateName);
            }
            else
            {
                var cycle = (UIStateCycleButton)gameObject.AddComponent(typeof(UIStateCycleButton));
                cycle.states = new[] { new StateAnimation("Only") };
                cycle.states[0].frames = new[] { UIKitPlayer.Cell("toggle-off") };
                cycle.stateTransitions = transitions;
                cycle.width = 30;
                cycle.height = 30;
                gameObject.active = true;
                cycle.SetMaterial(UIKitPlayer.Atlas);
                cycle.Start();
                Assert.AreEqual(0, cycle.AdvanceState());
                cycle.EnterState(3);
                cycle.IsEnabled = false;
                cycle.IsEnabled = true;
                Assert.AreEqual("Only", cycle.CurrentStateName);
            }
        }

        // The plain form steps on a click whatever its fire event, which only times the method call.
        [Test]
        public void APlainCyclingButtonStepsOnClicksAndCallsOnItsFireEvent()
        {
            UIStateCycleButtonPlain cycle = UIStateCycleButtonPlain.Create("Plain cycle", new Vector3(0, -70, 0));
            Keep(cycle.gameObject).layer = UIKitPlayer.kUILayer;
            cycle.stateNames = new[] { "A", "B", "C", "Disabled" };
            cycle.stateTransitions = new[] {
                new KitTransitionList(new[] { new KitTransition("a") }),
                new KitTransitionList(new[] { new KitTransition("b") }),
                new KitTransitionList(new[] { new KitTransition("c") }),
                new KitTransitionList(new[] { new KitTransition("d") }),
            };
            var box = (BoxCollider)cycle.gameObject.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(30, 30, 1);
            var receiver = (PressReceiver)cycle.gameObject.AddComponent(typeof(PressReceiver));
            cycle.notifyTarget = receiver;
            cycle.notifyMethod = "Pressed";
            cycle.fireOn = (int)PointerEventKind.Down;
            UIKitPlayer.Run(1);
            var finger = new Finger().Down(new Vector3(0, -70, 0));
            UIKitPlayer.Run(1);
            Assert.AreEqual(1, receiver.presses, "called at the press");
            Assert.AreEqual(0, cycle.CurrentState, "but not stepped yet");
            finger.Up();
            Assert.AreEqual("B", cycle.CurrentStateName);
            Finger.Tap(new Vector3(0, -70, 0));
            Finger.Tap(new Vector3(0, -70, 0));
            Assert.AreEqual("A", cycle.CurrentStateName, "three in the cycle, the disabled one left out");
        }

        // Two states in the cycle and the disabled look: taps show 0, 1, 0; the disabled look keeps
        // the state; a change while the object is off is told once, and shown when it is back.
        [Test]
        public void ACyclingButtonStepsThroughItsStatesAndSkipsTheDisabledOne()
        {
            var gameObject = Keep(new GameObject("Cycle"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = new Vector3(40, -70, 0);
            gameObject.active = false;
            var cycle = (UIStateCycleButton)gameObject.AddComponent(typeof(UIStateCycleButton));
            cycle.states =
                new[] { new StateAnimation("Off"), new StateAnimation("On"), new StateAnimation("Disabled") };
            cycle.states[0].frames = new[] { UIKitPlayer.Cell("toggle-off") };
            cycle.states[1].frames = new[] { UIKitPlayer.Cell("toggle-on") };
            cycle.states[2].frames = new[] { UIKitPlayer.Cell("inactive") };
            cycle.stateTransitions = new[] {
                new KitTransitionList(new[] { new KitTransition("a") }),
                new KitTransitionList(new[] { new KitTransition("b") }),
                new KitTransitionList(new[] { new KitTransition("c") }),
            };
            cycle.width = 30;
            cycle.height = 30;
            gameObject.active = true;
            cycle.SetMaterial(UIKitPlayer.Atlas);
            cycle.Start();
            int told = 0;
            cycle.AddChangeHandler(control => ++told);
            var seen = new List<int>();
            for (int i = 0; i < 3; ++i)
            {
                Finger.Tap(new Vector3(40, -70, 0));
                seen.Add(cycle.CurrentState);
            }
            CollectionAssert.AreEqual(new[] { 1, 0, 1 }, seen);
            Assert.AreEqual(3, told);
            cycle.EnterState(5);
            Assert.AreEqual(1, cycle.CurrentState);
            cycle.IsEnabled = false;
            Assert.AreEqual(1, cycle.CurrentState, "the disabled look keeps the state");
            cycle.IsEnabled = true;
            told = 0;
            gameObject.active = false;
            cycle.EnterState("Off");
            Assert.AreEqual(1, told);
            gameObject.active = true;
            Assert.AreEqual(1, told, "shown again without a second notice");
            Assert.AreEqual("Off", cycle.CurrentStateName);
        }
    }
}
