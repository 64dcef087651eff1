using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Tests
{
    [TestFixture]
    public class ToggleAndSliderTests : UIKitFixture
    {
        readonly List<string> changes = new List<string>();

        [SetUp]
        public void ForgetTheLastTest() { changes.Clear(); }

        UIGroupToggle MakeToggle(string name, Vector3 position, Transform parent)
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = parent;
            gameObject.transform.position = position;
            gameObject.active = false;
            var toggle = (UIGroupToggle)gameObject.AddComponent(typeof(UIGroupToggle));
            string[] cells = { "toggle-on", "toggle-off", "inactive" };
            for (int i = 0; i < 3; ++i)
                toggle.states[i].frames = new[] { UIKitPlayer.Cell(cells[i]) };
            toggle.width = 30;
            toggle.height = 30;
            gameObject.active = true;
            toggle.SetMaterial(UIKitPlayer.Atlas);
            toggle.Start();
            toggle.AddChangeHandler(control => changes.Add(control.name + "=" + ((UIGroupToggle)control).Value));
            return toggle;
        }

        UIValueSlider MakeSlider(Vector3 position, float inset)
        {
            var gameObject = Keep(new GameObject("Slider"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = position;
            gameObject.active = false;
            var slider = (UIValueSlider)gameObject.AddComponent(typeof(UIValueSlider));
            string[] cells = { "pressed", "track", "knob", "knob", "knob" };
            for (int i = 0; i < 5; ++i)
                slider.states[i].frames = new[] { UIKitPlayer.Cell(cells[i]) };
            slider.width = 100;
            slider.height = 20;
            slider.knobEndInset = inset;
            slider.knobDimensions = new Vector2(10, 30);
            gameObject.active = true;
            slider.SetMaterial(UIKitPlayer.Atlas);
            slider.Start();
            slider.AddChangeHandler(control => changes.Add("slider=" + ((UIValueSlider)control).Value));
            return slider;
        }

        // Switching one member on switches the others off, theirs heard before its own; a tap on
        // the member that is on changes nothing but still calls its target.
        [Test]
        public void ATapSwitchesItsToggleOnAndTheOthersOfItsGroupOff()
        {
            var parent = Keep(new GameObject("Choices")).transform;
            UIGroupToggle first = MakeToggle("First", new Vector3(-40, 0, 0), parent);
            UIGroupToggle second = MakeToggle("Second", new Vector3(40, 0, 0), parent);
            var receiver = (PressReceiver)second.gameObject.AddComponent(typeof(PressReceiver));
            second.notifyTarget = receiver;
            second.notifyMethod = "Pressed";
            Finger.Tap(new Vector3(-40, 0, 0));
            Finger.Tap(new Vector3(40, 0, 0));
            CollectionAssert.AreEqual(new[] { "First=True", "First=False", "Second=True" }, changes);
            Assert.AreSame(second, ExclusiveGroup.GetActive(parent.gameObject));
            Assert.AreEqual((int)UIGroupToggle.ToggleState.Off, first.CurrentState);
            Finger.Tap(new Vector3(40, 0, 0));
            UIKitPlayer.Run(1);
            Assert.AreEqual(3, changes.Count, "already on: no change");
            Assert.AreEqual(2, receiver.presses, "but each tap calls the target");

            second.Value = false;
            Assert.IsNull(ExclusiveGroup.GetActive(parent.gameObject), "switched off by code, the group has none on");
            second.IsEnabled = false;
            Assert.AreEqual((int)UIGroupToggle.ToggleState.Disabled, second.CurrentState);
            Finger.Tap(new Vector3(40, 0, 0));
            Assert.IsFalse(second.Value, "a disabled toggle ignores taps");
            second.IsEnabled = true;
            Assert.AreEqual((int)UIGroupToggle.ToggleState.Off, second.CurrentState);
        }

        [Test]
        public void AMemberDestroyedWithoutLeavingItsGroupIsDroppedNotTouched()
        {
            var parent = Keep(new GameObject("Choices")).transform;
            UIGroupToggle first = MakeToggle("First", new Vector3(-40, 0, 0), parent);
            UIGroupToggle second = MakeToggle("Second", new Vector3(40, 0, 0), parent);
            first.Value = true;
            ExclusiveGroup group = second.Group;
            Object.DestroyImmediate(first.gameObject);
            second.Value = true;
            Assert.AreEqual(1, group.members.Count, "the dead member left the group");
            Assert.AreSame(second, ExclusiveGroup.GetActive(parent.gameObject));
        }

        [Test]
        public void TheSliderClampsItsValueAndTellsEachChangeOnce()
        {
            UIValueSlider slider = MakeSlider(new Vector3(0, -60, 0), 10);
            changes.Clear();
            slider.Value = 1.5f;
            slider.Value = 1;
            slider.Value = -2;
            CollectionAssert.AreEqual(new[] { "slider=1", "slider=0" }, changes);
            Assert.AreEqual(0.1f, slider.FillStart, 1e-5f, "the knob's end inset keeps a tenth filled at 0");
            Assert.AreEqual(new Vector3(-40, 0, 0), slider.KnobControl.transform.localPosition);
            slider.Value = 1;
            Assert.AreEqual(new Vector3(40, 0, 0), slider.KnobControl.transform.localPosition);
        }

        // A finger drags the knob along the bar; the bar crops its fill at the knob and the remainder
        // after it, and a drag past the end stops at 1.
        [Test]
        public void DraggingTheKnobMovesTheValueAndTheCrop()
        {
            UIValueSlider slider = MakeSlider(new Vector3(0, -60, 0), 0);
            slider.Value = 0;
            changes.Clear();
            var finger = new Finger()
                             .Down(new Vector3(-50, -60, 0))
                             .MoveTo(new Vector3(-45, -60, 0))
                             .MoveTo(new Vector3(0, -60, 0));
            Assert.AreEqual(0.5f, slider.Value, 0.02f);
            Assert.AreEqual(0, slider.KnobControl.transform.localPosition.x, 1f);
            Assert.That(changes.Count, Is.GreaterThanOrEqualTo(2), "each drag step is told");
            finger.Up();
            AssertColour("pressed", new Vector3(-30, -60, 0), "filled left of the knob");
            AssertColour("track", new Vector3(30, -60, 0), "the remainder right of it");
            new Finger()
                .Down(new Vector3(0, -60, 0))
                .MoveTo(new Vector3(5, -60, 0))
                .MoveTo(new Vector3(150, -60, 0))
                .Up();
            Assert.AreEqual(1, slider.Value, 1e-5f, "past the end the knob stops");
        }

        // A quarter full: the left quarter shows the fill, the rest the remainder; the bar takes no
        // touch, and setting the same value crops again.
        [Test]
        public void AMeterBarCropsItsFillAndRemainderAndIgnoresTouches()
        {
            var gameObject = Keep(new GameObject("Meter"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = new Vector3(0, 60, 0);
            gameObject.active = false;
            var meter = (UIMeterBar)gameObject.AddComponent(typeof(UIMeterBar));
            meter.states[0].frames = new[] { UIKitPlayer.Cell("pressed") };
            meter.states[1].frames = new[] { UIKitPlayer.Cell("track") };
            meter.width = 200;
            meter.height = 20;
            gameObject.active = true;
            meter.SetMaterial(UIKitPlayer.Atlas);
            meter.Start();
            int handled = 0;
            meter.AddPointerHandler((ref POINTER_INFO ptr) => ++handled);
            meter.Value = 0.25f;
            UIKitPlayer.Run(1);
            AssertColour("pressed", new Vector3(-70, 60, 0), "inside the first quarter");
            AssertColour("track", new Vector3(-30, 60, 0), "past it");
            AssertColour("track", new Vector3(90, 60, 0), "at the far end");
            meter.Value = 7;
            Assert.AreEqual(1, meter.Value);
            Finger.Tap(new Vector3(0, 60, 0));
            Assert.AreEqual(0, handled, "a display takes no input");
        }

        static void AssertColour(string cell, Vector3 at, string why)
        {
            Color32 shown = UIKitPlayer.PixelAt(at);
            var atlas = (Texture2D)UIKitPlayer.Atlas.mainTexture;
            Rect uv = UIKitPlayer.Cell(cell).texRect;
            Color32 expected = atlas.GetPixelBilinear(uv.center.x, uv.center.y);
            Assert.That(Mathf.Abs(shown.r - expected.r) + Mathf.Abs(shown.g - expected.g) +
                            Mathf.Abs(shown.b - expected.b),
                        Is.LessThanOrEqualTo(2), why + ": " + shown + " for " + cell + " " + expected);
        }
    }
}
