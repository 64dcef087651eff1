using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Tests
{
    // Touches through the shell reach the UI manager's poll; the buttons record every sample they
    // are handed. A is left of the centre, B right of it, and "none" is a spot over no control.
    [TestFixture]
    public class PointerDispatchTests : UIKitFixture
    {
        static readonly Vector3 kA = new Vector3(-60, 0, 0), kB = new Vector3(60, 0, 0), kNone = new Vector3(0, 80, 0);
        readonly List<string> events = new List<string>();
        readonly Dictionary<string, int> fired = new Dictionary<string, int>();

        [SetUp]
        public void ForgetTheLastTest()
        {
            events.Clear();
            fired.Clear();
        }

        UIButton Recorded(string name, Vector3 position)
        {
            UIButton button = MakeButton(name, position);
            fired[name] = 0;
            button.AddPointerHandler((ref POINTER_INFO ptr) => events.Add(name + ":" + ptr.EventKind));
            button.AddChangeHandler(control => ++fired[name]);
            return button;
        }

        static Vector3 Spot(string word)
        {
            switch (word)
            {
            case "A": return kA;
            case "B": return kB;
            case "A+5": return kA + new Vector3(5, 3, 0);
            case "A+9": return kA + new Vector3(9, 0, 0);
            default: return kNone;
            }
        }

        // A gesture is steps separated by ';': "down X", "move X", "hold" (one frame), "up".
        void Play(string gesture)
        {
            var finger = new Finger();
            foreach (string step in gesture.Split(';'))
            {
                string[] words = step.Trim().Split(' ');
                switch (words[0])
                {
                case "down": finger.Down(Spot(words[1])); break;
                case "move": finger.MoveTo(Spot(words[1])); break;
                case "hold": finger.Hold(1); break;
                case "up": finger.Up(); break;
                }
            }
        }

        [TestCase("down A; up", "A:Down A:Click", 1)]
        [TestCase("down A; hold; up", "A:Down A:Steady A:Click", 1)]
        [TestCase("down A; move A+5; up", "A:Down A:DragMove A:Click", 1)]
        [TestCase("down A; move A+9; move A; up", "A:Down A:DragMove A:DragMove A:Up", 0)]
        [TestCase("down A; move B; up", "A:Down A:DragMove A:UpOff", 0)]
        [TestCase("down A; move none; up", "A:Down A:DragMove A:UpOff", 0)]
        [TestCase("down none; move A; up", "", 0)]
        public void APointerSequenceHandsTheButtonsTheirEvents(string gesture, string expected, int clicksOfA)
        {
            Recorded("A", kA);
            Recorded("B", kB);
            Play(gesture);
            Assert.AreEqual(expected, string.Join(" ", events.ToArray()), gesture);
            Assert.AreEqual(clicksOfA, fired["A"], "A fires on its clicks only");
            Assert.AreEqual(0, fired["B"]);
        }

        // A finger let go over a control takes it out of no state the control chose: one that never
        // took the press hears nothing of the release, and a disabled one stays disabled whatever
        // the gesture.
        [TestCase(true, "down B; move A; up", "B:Down B:DragMove B:UpOff", UIButton.ButtonState.Idle, 0)]
        [TestCase(true, "down none; move A; up", "", UIButton.ButtonState.Idle, 0)]
        [TestCase(true, "down A; up", "A:Down A:Click", UIButton.ButtonState.Idle, 1)]
        [TestCase(false, "down B; move A; up", "B:Down B:DragMove B:UpOff", UIButton.ButtonState.Inactive, 0)]
        [TestCase(false, "down none; move A; up", "", UIButton.ButtonState.Inactive, 0)]
        [TestCase(false, "down A; up", "", UIButton.ButtonState.Inactive, 0)]
        public void AControlTakesAReleaseOnlyForAPressItTook(bool enabled, string gesture, string expected,
                                                             UIButton.ButtonState shown, int clicksOfA)
        {
            UIButton a = Recorded("A", kA);
            Recorded("B", kB);
            a.IsEnabled = enabled;
            Play(gesture);
            Assert.AreEqual(expected, string.Join(" ", events.ToArray()), gesture);
            Assert.AreEqual((int)shown, a.CurrentState, "A's look");
            Assert.AreEqual(enabled, a.IsEnabled);
            Assert.AreEqual(clicksOfA, fired["A"]);
            Assert.AreEqual(0, fired["B"]);
        }

        // The desktop mouse through the window system's events: "at X" moves it there with no button
        // held, "press" and "release" the left button, "leave" takes it out of the window. Its
        // presses arrive as a finger, so a hovered control is left before the press reaches it.
        [TestCase("at A; at A; at none", "A:HoverMove A:HoverMove A:HoverOff", 0)]
        [TestCase("at A; press; release", "A:HoverMove A:HoverOff A:Down A:Click A:HoverMove", 1)]
        [TestCase("at A; press; at B; release", "A:HoverMove A:HoverOff A:Down A:DragMove A:UpOff B:HoverMove", 0)]
        [TestCase("at A; at B; leave", "A:HoverMove A:HoverOff B:HoverMove B:HoverOff", 0)]
        public void TheDesktopMouseHoversAndPressesAsAFinger(string gesture, string expected, int clicksOfA)
        {
            Recorded("A", kA);
            Recorded("B", kB);
            try
            {
                foreach (string step in gesture.Split(';'))
                {
                    string[] words = step.Trim().Split(' ');
                    switch (words[0])
                    {
                    case "at": DesktopMouse.MoveTo(Spot(words[1])); break;
                    case "press": DesktopMouse.Down(); break;
                    case "release": DesktopMouse.Up(); break;
                    case "leave": DesktopMouse.LeaveWindow(); break;
                    }
                }
                Assert.AreEqual(expected, string.Join(" ", events.ToArray()), gesture);
                Assert.AreEqual(clicksOfA, fired["A"], "A fires on its clicks only");
                Assert.AreEqual(0, fired["B"]);
            }
            finally
            {
                DesktopMouse.LeaveWindow();
            }
        }

        // The first camera slot has the pointer first; what it does not take goes on to the next.
        // A pick ray that meets an object without a control in the first camera is no non-UI hit
        // when the second camera gives the pointer to a control.
        [Test]
        public void TheFirstCameraTakesThePointerFirstAndTheSecondGetsWhatItLeaves()
        {
            var second = Keep(new GameObject("Second Camera", typeof(Camera))).camera;
            second.transform.position = new Vector3(1000, 0, -10);
            second.orthographic = true;
            second.orthographicSize = 120;
            second.clearFlags = CameraClearFlags.Depth;
            UIKitPlayer.Manager.AddCamera(second, -1, 1000, 1);
            try
            {
                UIButton front = Recorded("Front", kA);
                Recorded("Back", kA + new Vector3(1000, 0, 0));
                var nonUIHits = new List<POINTER_INFO>();
                UIManager.PointerListener listener = ptr => nonUIHits.Add(ptr);
                UIKitPlayer.Manager.AddNonUIHitListener(listener);

                Finger.Tap(kA);
                Assert.AreEqual(1, fired["Front"]);
                Assert.AreEqual(0, fired["Back"], "a pointer the first camera gave a control is not cast again");

                // A bare collider where the front button was: not a control, so the back one takes it.
                front.gameObject.active = false;
                GameObject bare = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
                bare.transform.position = kA;
                bare.transform.localScale = new Vector3(40, 60, 1);
                UIKitPlayer.Manager.warnNonUIHits = false;
                Finger.Tap(kA);
                Assert.AreEqual(1, fired["Back"]);
                Assert.IsEmpty(nonUIHits, "the second camera's control took the pointer");

                // Over nothing in the second camera, the bare hit is reported.
                Finger.Tap(kA + new Vector3(0, 25, 0));
                Assert.AreEqual(2, nonUIHits.Count, "at the press and at the release");
                Assert.AreSame(bare.collider, nonUIHits[0].lastHit.collider);
                Object.DestroyImmediate(bare);
                UIKitPlayer.Manager.RemoveNonUIHitListener(listener);
            }
            finally
            {
                UIKitPlayer.Manager.warnNonUIHits = true;
                if (UIKitPlayer.Manager.cameraSlots.Length > 1)
                    UIKitPlayer.Manager.RemoveCamera(1);
            }
        }

        // Scenes load additively, each with its manager: the one in charge alone hands out touches.
        [Test]
        public void OneManagerTakesTheTouchesAtATime()
        {
            GameObject other = Keep(new GameObject("Second Manager"));
            other.active = false;
            var second = (UIManager)other.AddComponent(typeof(UIManager));
            second.cameraSlots =
                new[] { new UICameraSlot { slotCamera = UIKitPlayer.UICamera,
                                           slotPickLayers = 1 << UIKitPlayer.kUILayer, slotPickDistance = 1000 } };
            other.active = true;
            Assert.AreSame(UIKitPlayer.Manager, UIManager.Instance, "the first stays in charge");
            StringAssert.Contains("A second UIManager woke", string.Join("\n", UIKitPlayer.TakeErrors().ToArray()));
            Recorded("A", kA);
            Finger.Tap(kA);
            Assert.AreEqual("A:Down A:Click", string.Join(" ", events.ToArray()), "one touch reaches the button once");
            Assert.AreEqual(1, fired["A"]);
        }

        [Test]
        public void ADestroyedUICameraIsDroppedAndInputGoesOn()
        {
            var spare = Keep(new GameObject("Spare Camera", typeof(Camera))).camera;
            UIKitPlayer.Manager.AddCamera(spare, -1, 1000, 0);
            Object.DestroyImmediate(spare.gameObject);
            Recorded("A", kA);
            Finger.Tap(kA);
            Assert.AreEqual(1, fired["A"], "the remaining camera still picks");
            Assert.AreEqual(1, UIKitPlayer.Manager.cameraSlots.Length);
            Assert.AreSame(UIKitPlayer.UICamera, UIKitPlayer.Manager.cameraSlots[0].slotCamera);
        }

        // A listener adding a UI camera while the frame's pointers go round: the frame's samples end
        // there, without an error, and the next tap reaches the button.
        [Test]
        public void AUICameraAddedMidDispatchEndsTheFrameQuietly()
        {
            Recorded("A", kA);
            var extra = Keep(new GameObject("Added Camera", typeof(Camera))).camera;
            extra.transform.position = new Vector3(3000, 0, -10);
            UIManager manager = UIKitPlayer.Manager;
            bool added = false;
            UIManager.PointerListener adder = ptr =>
            {
                if (!added && ptr.EventKind == PointerEventKind.Click)
                {
                    added = true;
                    manager.AddCamera(extra, -1, 1000, 1);
                }
            };
            manager.AddPointerListener(adder);
            UIKitPlayer.TakeErrors();
            try
            {
                Finger.Tap(kNone);
                Assert.IsTrue(added);
                Assert.IsEmpty(UIKitPlayer.TakeErrors());
                Assert.AreEqual(2, manager.cameraSlots.Length);
                Finger.Tap(kA);
                Assert.AreEqual(1, fired["A"]);
                Assert.IsEmpty(UIKitPlayer.TakeErrors());
            }
            finally
            {
                manager.RemovePointerListener(adder);
                if (manager.cameraSlots.Length > 1)
                    manager.RemoveCamera(1);
            }
        }

        // A handler that disables its control, which releases its pointers, at the press: the
        // release stands and the inactive control hears nothing more of the gesture.
        [TestCase("down A; up")]
        [TestCase("down A; move A+5; up")]
        [TestCase("down A; hold; move B; up")]
        public void AReleaseMadeByTheHandlerStands(string gesture)
        {
            UIButton a = Recorded("A", kA);
            a.releasePointersOnDisable = true;
            a.AddPointerHandler((ref POINTER_INFO ptr) =>
                                {
                                    if (ptr.EventKind == PointerEventKind.Down)
                                        a.gameObject.active = false;
                                });
            Play(gesture);
            Assert.AreEqual("A:Down", string.Join(" ", events.ToArray()), gesture);
            Assert.AreEqual(0, fired["A"]);
            POINTER_INFO held;
            Assert.IsFalse(UIKitPlayer.Manager.FindPointerCapturing(a, out held));
        }

        // A collider made while its control is hidden catches no touch until the control shows, so
        // the button behind it takes the tap; shown, the control has its own extent.
        [Test]
        public void AColliderMadeWhileHiddenIsUntouchableUntilShown()
        {
            UIButton a = Recorded("A", kA);
            Recorded("Behind", kA + new Vector3(0, 0, 5));
            a.SetHidden(true);
            Object.DestroyImmediate(a.collider);
            a.CreateFittedCollider();
            Finger.Tap(kA);
            Assert.AreEqual(new[] { 0, 1 }, new[] { fired["A"], fired["Behind"] }, "hidden, A lets the tap through");
            a.SetHidden(false);
            Finger.Tap(kA + new Vector3(15, 0, 0));
            Assert.AreEqual(1, fired["A"], "shown, across its width");
            Assert.AreEqual(new Vector3(40, 20, 0),
                            Vector3.Scale(((BoxCollider)a.collider).size, new Vector3(1, 1, 0)));
        }

        [Test]
        public void WhileInputIsSuspendedPressesCaptureNothingAndExtraResumesStopAtNone()
        {
            Recorded("A", kA);
            UIManager manager = UIKitPlayer.Manager;
            manager.SuspendInput();
            manager.SuspendInput();
            Finger.Tap(kA);
            Assert.AreEqual(0, fired["A"]);
            Assert.IsEmpty(events);
            manager.ResumeInput();
            Assert.IsTrue(manager.InputSuspended, "one lock is still held");
            manager.ResumeInput();
            manager.ResumeInput();
            Assert.IsFalse(manager.InputSuspended);
            Assert.AreEqual(0, manager.InputSuspendDepth, "never below none");
            manager.SuspendInput();
            Assert.IsTrue(manager.InputSuspended, "one suspension after the extra resumes locks again");
            manager.ResumeInput();
            Finger.Tap(kA);
            Assert.AreEqual(1, fired["A"]);
        }

        // The most recent object listener hears a tap with the transform under it, or null over
        // nothing; removing takes only the most recent record, and only by its own key.
        [Test]
        public void ATapTellsTheTopObjectListenerWhatItFound()
        {
            UIButton a = Recorded("A", kA);
            UIManager manager = UIKitPlayer.Manager;
            var heard = new List<Transform>();
            var first = Keep(new GameObject("First Key"));
            var second = Keep(new GameObject("Second Key"));
            manager.AddObjectListener(first.transform, t => heard.Add(null));
            manager.AddObjectListener(second.transform, t => heard.Add(t));
            manager.AddObjectListener(second.transform, t => Assert.Fail("a key is registered once"));
            Assert.AreEqual(2, manager.ObjectListenerCount);

            Finger.Tap(kA);
            Finger.Tap(kNone);
            new Finger().Down(kA).MoveTo(kA + new Vector3(20, 0, 0)).Up();
            CollectionAssert.AreEqual(new Transform[] { a.transform, null }, heard, "taps only, the top listener only");

            manager.RemoveObjectListener(first.transform);
            Assert.AreEqual(2, manager.ObjectListenerCount, "the first is not the most recent");
            manager.RemoveObjectListener(second.transform);
            manager.RemoveObjectListener(first.transform);
            Assert.AreEqual(0, manager.ObjectListenerCount);
        }

        // A listener's object destroyed without removing its record (a screen left with a popup
        // open) is passed over: the listener below it hears the tap.
        [Test]
        public void AListenerWhoseObjectIsGoneGivesTheTapToTheOneBelow()
        {
            UIButton a = Recorded("A", kA);
            UIManager manager = UIKitPlayer.Manager;
            var heard = new List<Transform>();
            var below = Keep(new GameObject("Below"));
            var gone = new GameObject("Gone");
            manager.AddObjectListener(below.transform, t => heard.Add(t));
            manager.AddObjectListener(gone.transform, t => Assert.Fail("a destroyed listener is told"));
            Object.DestroyImmediate(gone);

            Finger.Tap(kA);
            CollectionAssert.AreEqual(new Transform[] { a.transform }, heard);
            Assert.AreEqual(1, manager.ObjectListenerCount, "the gone record is dropped");
            manager.RemoveObjectListener(below.transform);
        }

        // A button whose own handler destroys it at once is not touched after the call, and the
        // next touch starts afresh.
        [Test]
        public void AControlDestroyedByItsOwnHandlerIsLeftAlone()
        {
            UIButton a = Recorded("A", kA);
            a.AddChangeHandler(control => Object.DestroyImmediate(control.gameObject));
            Finger.Tap(kA);
            Assert.IsTrue(a == null, "the click's handler destroyed it");
            UIButton b = Recorded("B", kA);
            b.AddPointerHandler((ref POINTER_INFO ptr) =>
                                {
                                    if (ptr.EventKind == PointerEventKind.DragMove)
                                        Object.DestroyImmediate(b.gameObject);
                                });
            new Finger().Down(kA).MoveTo(kA + new Vector3(2, 0, 0)).MoveTo(kA).Up();
            Assert.IsTrue(b == null);
            Recorded("C", kA);
            Finger.Tap(kA);
            Assert.AreEqual(1, fired["C"]);
        }
    }
}
