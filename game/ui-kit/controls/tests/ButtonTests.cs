using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Tests
{
    // What a button's fire calls by name on its target.
    public class PressReceiver : MonoBehaviour
    {
        public int presses;

        void Pressed() { ++presses; }
    }

    [TestFixture]
    public class ButtonTests : UIKitFixture
    {
        static readonly Vector3 kSpot = new Vector3(30, -40, 0);

        static void AssertShows(string cell, Vector3 at, string why)
        {
            Color32 shown = UIKitPlayer.PixelAt(at);
            var atlas = (Texture2D)UIKitPlayer.Atlas.mainTexture;
            Rect uv = UIKitPlayer.Cell(cell).texRect;
            Color32 expected = atlas.GetPixelBilinear(uv.center.x, uv.center.y);
            Assert.That(Mathf.Abs(shown.r - expected.r), Is.LessThanOrEqualTo(2), why + ": red of " + cell);
            Assert.That(Mathf.Abs(shown.g - expected.g), Is.LessThanOrEqualTo(2), why + ": green of " + cell);
            Assert.That(Mathf.Abs(shown.b - expected.b), Is.LessThanOrEqualTo(2), why + ": blue of " + cell);
        }

        [Test]
        public void ATouchShowsThePressedFrameAndTheReleaseTheIdleOne()
        {
            UIButton button = MakeButton("Button", kSpot);
            UIKitPlayer.Run(1);
            AssertShows("idle", kSpot, "at rest");
            var finger = new Finger().Down(kSpot);
            Assert.AreEqual((int)UIButton.ButtonState.Pressed, button.CurrentState);
            AssertShows("pressed", kSpot, "held");
            finger.Up();
            Assert.AreEqual((int)UIButton.ButtonState.Idle, button.CurrentState, "a finger leaves no hover");
            AssertShows("idle", kSpot, "released");

            button.IsEnabled = false;
            Assert.AreEqual((int)UIButton.ButtonState.Inactive, button.CurrentState);
            AssertShows("inactive", kSpot, "disabled");
            button.SetButtonState((int)UIButton.ButtonState.Hover);
            button.IsEnabled = true;
            Assert.AreEqual((int)UIButton.ButtonState.Hover, button.CurrentState,
                            "enabling an enabled button keeps its state");
            button.IsEnabled = false;
            button.IsEnabled = true;
            Assert.AreEqual((int)UIButton.ButtonState.Idle, button.CurrentState, "enabling from disabled goes to idle");
        }

        // A button whose disabled state draws its idle picture, as the packed screens' buttons do: it
        // is drawn dimmed while it cannot be used and whole again once it can. One with a disabled
        // picture of its own shows that picture, undimmed.
        [TestCase(false, TestName = "a disabled button without a picture of its own is drawn dimmed")]
        [TestCase(true, TestName = "a disabled button shows its own disabled picture whole")]
        public void ADisabledButtonDoesNotLookLikeAnEnabledOne(bool ownPicture)
        {
            UIButton button = MakeButton("Button", kSpot);
            FrameSequence[] looks = button.Animations;
            if (!ownPicture)
                looks[(int)UIButton.ButtonState.Inactive].ReplaceFrames(
                    new[] { looks[(int)UIButton.ButtonState.Idle].FrameAtIndex(0) });
            UIKitPlayer.Run(1);
            AssertShows("idle", kSpot, "enabled");
            Color32 whole = UIKitPlayer.PixelAt(kSpot);
            button.IsEnabled = false;
            UIKitPlayer.Run(1);
            if (ownPicture)
                AssertShows("inactive", kSpot, "disabled");
            else
            {
                Color32 dimmed = UIKitPlayer.PixelAt(kSpot);
                Color32 expected = (Color)whole * UIButton.DisabledShade;
                Assert.That(Mathf.Abs(dimmed.r - expected.r) + Mathf.Abs(dimmed.g - expected.g) +
                                Mathf.Abs(dimmed.b - expected.b),
                            Is.LessThanOrEqualTo(6), "disabled: " + dimmed + " where " + whole + " was drawn");
            }
            Assert.AreEqual(Color.white, button.Tint, "the tint its owner set is kept");
            button.IsEnabled = true;
            UIKitPlayer.Run(1);
            AssertShows("idle", kSpot, "enabled again");
        }

        // The desktop pointer shows a button's hover look while over it, the press its pressed one,
        // and the button is idle again once the pointer has left the window.
        [Test]
        public void TheDesktopPointerShowsTheHoverLookOverAButton()
        {
            UIButton button = MakeButton("Button", kSpot);
            UIKitPlayer.Run(1);
            try
            {
                DesktopMouse.MoveTo(kSpot);
                Assert.AreEqual((int)UIButton.ButtonState.Hover, button.CurrentState);
                AssertShows("hover", kSpot, "under the pointer");
                DesktopMouse.Down();
                AssertShows("pressed", kSpot, "pressed");
                DesktopMouse.Up();
                Assert.AreEqual((int)UIButton.ButtonState.Hover, button.CurrentState, "the pointer stays over it");
                DesktopMouse.MoveTo(kSpot + new Vector3(0, 60, 0));
                AssertShows("idle", kSpot, "the pointer moved off");
                DesktopMouse.MoveTo(kSpot);
                DesktopMouse.LeaveWindow();
                Assert.AreEqual((int)UIButton.ButtonState.Idle, button.CurrentState);
                AssertShows("idle", kSpot, "the pointer left the window");
            }
            finally
            {
                DesktopMouse.LeaveWindow();
            }
        }

        // An overlay plays its look of each state the button enters, and hides in a state it has no
        // look for, or while the button is hidden.
        [Test]
        public void AnOverlayShowsItsLookOfTheButtonsStateAndHidesWithoutOne()
        {
            var overlayObject = Keep(new GameObject("Overlay"));
            overlayObject.active = false;
            var overlay = (StateSprite)overlayObject.AddComponent(typeof(StateSprite));
            overlay.states =
                new[] { new StateAnimation(UIButton.OverlayNames[0]), new StateAnimation(UIButton.OverlayNames[2]) };
            overlay.states[0].frames = new[] { UIKitPlayer.Cell("idle") };
            overlay.states[1].frames = new[] { UIKitPlayer.Cell("pressed") };
            overlay.width = 10;
            overlay.height = 10;
            overlayObject.active = true;
            overlay.SetMaterial(UIKitPlayer.Atlas);
            overlay.Start();
            UIButton button = MakeButton("Button", kSpot, overlay);
            UIKitPlayer.Run(1);
            Assert.AreEqual(UIButton.OverlayNames[0], overlay.CurAnim.title);
            Assert.IsFalse(overlay.Hidden);
            button.SetButtonState((int)UIButton.ButtonState.Hover);
            Assert.IsTrue(overlay.Hidden, "no hover look");
            button.SetButtonState((int)UIButton.ButtonState.Pressed);
            Assert.IsFalse(overlay.Hidden);
            Assert.AreEqual(UIButton.OverlayNames[2], overlay.CurAnim.title);
            button.SetHidden(true);
            button.SetButtonState((int)UIButton.ButtonState.Idle);
            Assert.IsTrue(overlay.Hidden, "hidden with its button");
            Assert.AreEqual(UIButton.OverlayNames[0], overlay.CurAnim.title, "with the look of the state");
        }

        // Letting the press transition finish holds the next state back until that transition ends,
        // for the sprite button and the plain one alike.
        [Test]
        public void AButtonThatFinishesItsPressTransitionChangesStateWhenItEnds()
        {
            UIButton sprite = MakeButton("Sprite", kSpot);
            sprite.finishPressTransition = true;
            UIPlainButton plain = UIPlainButton.Create("Plain", new Vector3(0, -70, 0));
            Keep(plain.gameObject);
            plain.finishPressTransition = true;
            UIKitPlayer.Run(1);
            foreach (IButtonStateOwner button in new IButtonStateOwner[] { sprite, plain })
            {
                KitTransition fromIdle = button.TransitionSets[(int)UIButton.ButtonState.Pressed].list[0];
                KitAnimationSettings nod = fromIdle.AddAnimation(KitAnimation.ANIM_TYPE.Translate);
                nod.mode = KitAnimation.ANIM_MODE.By;
                nod.vec = Vector3.zero;
                nod.duration = 0.3f;
                button.SetButtonState((int)UIButton.ButtonState.Pressed);
                button.SetButtonState((int)UIButton.ButtonState.Idle);
                string kind = button.GetType().Name;
                UIKitPlayer.Run(5);
                Assert.AreEqual((int)UIButton.ButtonState.Pressed, CurrentState(button), kind + ": held back");
                UIKitPlayer.Run(15);
                Assert.AreEqual((int)UIButton.ButtonState.Idle, CurrentState(button),
                                kind + ": once the press has ended");
            }
        }

        static int CurrentState(IButtonStateOwner button)
        {
            var sprite = button as UIButton;
            return sprite != null ? sprite.CurrentState : ((UIPlainButton)button).CurrentState;
        }

        [Test]
        public void ADisabledOrHiddenButtonRunsNoHandlersAndDoesNotFire()
        {
            UIButton button = MakeButton("Button", kSpot);
            int handled = 0, changed = 0;
            button.AddPointerHandler((ref POINTER_INFO ptr) => ++handled);
            button.AddChangeHandler(control => ++changed);
            button.IsEnabled = false;
            Finger.Tap(kSpot);
            button.IsEnabled = true;
            button.SetHidden(true);
            Finger.Tap(kSpot);
            Assert.AreEqual(0, handled);
            Assert.AreEqual(0, changed);
            Assert.IsFalse(button.collider.enabled, "a hidden button has nothing to pick");
            button.SetHidden(false);
            Assert.AreEqual(new Vector3(40, 20, 0.001f), ((BoxCollider)button.collider).size,
                            "showing gives the size back");
            Assert.IsTrue(button.collider.enabled);
            Finger.Tap(kSpot);
            Assert.AreEqual(2, handled, "down and click");
            Assert.AreEqual(1, changed);
        }

        // The fire calls the target's method after the delay; with fireWhileHeld every sample of the
        // held press fires.
        [Test]
        public void TheButtonFiresItsTargetsMethodAfterItsDelay()
        {
            UIButton button = MakeButton("Button", kSpot);
            var receiver = (PressReceiver)button.gameObject.AddComponent(typeof(PressReceiver));
            button.notifyTarget = receiver;
            button.notifyMethod = "Pressed";
            button.fireDelay = 0.1f;
            Finger.Tap(kSpot);
            Assert.AreEqual(0, receiver.presses, "not before the delay");
            UIKitPlayer.Run(5);
            Assert.AreEqual(1, receiver.presses);

            button.fireDelay = 0;
            button.fireWhileHeld = true;
            int changes = 0;
            button.AddChangeHandler(control => ++changes);
            new Finger().Down(kSpot).Hold(3).Up();
            Assert.AreEqual(4, changes, "the press and three held frames; the release leaves the pressed state");
        }

        [Test]
        public void TheFirstTextMakesALabelInTheFallbackFontAndTheColliderTakesItIn()
        {
            UIButton button = MakeButton("Button", kSpot);
            button.Text = "";
            Assert.IsNull(button.label, "no label for an empty text");
            button.Text = "A much longer caption";
            Assert.IsNotNull(button.label);
            Assert.AreEqual("A much longer caption", button.Text);
            Assert.AreSame(UIKitPlayer.Manager.fallbackFontDefinition, button.label.fontAsset);
            var box = (BoxCollider)button.collider;
            Assert.That(box.size.x, Is.GreaterThan(40), "the caption is wider than the sprite");
            button.LabelInCollider = false;
            Assert.AreEqual(40, box.size.x, 0.001f);

            button.SetLabelForState((int)UIButton.ButtonState.Pressed, "Held");
            var finger = new Finger().Down(kSpot);
            Assert.AreEqual("Held", button.Text);
            finger.Up();
            Assert.AreEqual("Held", button.Text, "the idle state keeps the shown text");
        }

        // A caption given while the button is switched off or hidden shows once the button does, as
        // the caption of a button given it in sight; so does one given before the UI camera was known
        // (a menu's button captioned as its scene wakes), and one given a button that never woke in a
        // scene whose main camera is another (the menu's back button, captioned as the menu starts).
        [Test]
        public void ACaptionGivenWhileTheButtonIsAwayShowsWhenItComesBack()
        {
            UIButton seen = MakeButton("Seen", kSpot + new Vector3(0, 60, 0));
            UIKitPlayer.Run(1);
            seen.Text = "Back";
            UIKitPlayer.Run(1);
            Vector3[] expected = LabelMesh(seen).vertices;
            foreach (string what in new[] { "switched off", "hidden", "never shown", "before the camera",
                                            "beside a main camera" })
            {
                UIButton button = MakeButton("Button", kSpot);
                UIKitPlayer.Run(1);
                UICameraSlot[] slots = UIKitPlayer.Manager.cameraSlots;
                if (what == "before the camera")
                    UIKitPlayer.Manager.cameraSlots = new UICameraSlot[0];
                GameObject main = null;
                if (what == "beside a main camera")
                {
                    // A perspective camera far off, drawing nothing: its pixels would make a caption a speck.
                    main = Keep(new GameObject("Main Camera"));
                    main.transform.position = new Vector3(0, 0, -5000);
                    var camera = (Camera)main.AddComponent(typeof(Camera));
                    camera.cullingMask = 0;
                    main.tag = "MainCamera";
                    Assert.AreSame(camera, Camera.main);
                }
                if (what == "never shown" || what == "before the camera" || what == "beside a main camera")
                {
                    Object.Destroy(button.gameObject);
                    var away = Keep(new GameObject("Away"));
                    away.layer = UIKitPlayer.kUILayer;
                    away.transform.position = kSpot;
                    away.active = false;
                    button = (UIButton)away.AddComponent(typeof(UIButton));
                    button.width = 40;
                    button.height = 20;
                    button.SetMaterial(UIKitPlayer.Atlas);
                }
                if (what == "switched off")
                    button.gameObject.SetActiveRecursively(false);
                else if (what == "hidden")
                    button.SetHidden(true);
                button.Text = "Back";
                UIKitPlayer.Manager.cameraSlots = slots;
                UIKitPlayer.Run(1);
                if (what == "hidden")
                    button.SetHidden(false);
                else
                    button.gameObject.SetActiveRecursively(true);
                UIKitPlayer.Run(1);
                SpriteText label = button.label;
                Assert.IsTrue(label.gameObject.active && !label.IsHidden && label.renderer.enabled,
                              what + ": the label shows");
                Assert.AreEqual(expected, LabelMesh(button).vertices, what + ": the caption's glyphs");
                Object.Destroy(button.gameObject);
                if (main != null)
                    Object.Destroy(main);
                UIKitPlayer.Run(1);
            }
        }

        static Mesh LabelMesh(UIButton button)
        {
            Mesh mesh = ((MeshFilter)button.label.GetComponent(typeof(MeshFilter))).sharedMesh;
            Assert.IsNotNull(mesh, button.name + "'s label has its mesh");
            return mesh;
        }

        // What a copy takes by its flags: nothing without them, the firing with the callbacks, and
        // only the look and size from a sprite that is no control.
        [Test]
        public void ACopyTakesWhatItsFlagsName()
        {
            UIButton source = MakeButton("Source", new Vector3(5000, 0, 0));
            var receiver = (PressReceiver)source.gameObject.AddComponent(typeof(PressReceiver));
            source.notifyTarget = receiver;
            source.notifyMethod = "Pressed";
            source.fireOn = (int)PointerEventKind.Down;
            source.fireWhileHeld = true;
            UIButton copy = MakeButton("Copy", new Vector3(5100, 0, 0));
            copy.Copy(source, 0);
            Assert.IsNull(copy.notifyTarget);
            Assert.AreEqual((int)PointerEventKind.Click, copy.fireOn);
            copy.Copy(source, (int)CopyParts.Callbacks);
            Assert.AreSame(receiver, copy.notifyTarget);
            Assert.AreEqual("Pressed", copy.notifyMethod);
            Assert.AreEqual((int)PointerEventKind.Down, copy.fireOn);
            Assert.IsFalse(copy.fireWhileHeld, "an option is not a callback");

            var plainObject = Keep(new GameObject("Plain sprite"));
            plainObject.active = false;
            var plain = (StateSprite)plainObject.AddComponent(typeof(StateSprite));
            plain.width = 64;
            plain.height = 12;
            plainObject.active = true;
            plain.SetMaterial(UIKitPlayer.Atlas);
            plain.Start();
            copy.CopyFrom(plain);
            Assert.AreEqual(64, copy.width);
            Assert.AreEqual(12, copy.height);
            Assert.AreSame(receiver, copy.notifyTarget, "a plain sprite gives only its look");
        }

        // A tap fires the URL button, whose web address goes to the desktop's opener; any other
        // scheme is refused with a line in the log and opens nothing.
        [TestCase("https://morvask.example/help/", true)]
        [TestCase("HTTP://morvask.example/", true)]
        [TestCase("mailto:help@morvask.example", false)]
        [TestCase("file:///etc/passwd", false)]
        [TestCase("javascript:alert(1)", false)]
        [TestCase("http://", false)]
        [TestCase("", false)]
        public void ATapOpensAWebAddressAndRefusesEveryOther(string address, bool opens)
        {
            using (var opener = new DesktopOpener())
            {
                var button = MakeButton<UIUrlButton>("Link", kSpot);
                button.url = address;
                PlayerProbe.TakeLog();
                Finger.Tap(kSpot);
                UIKitPlayer.Run(2);
                List<string> refusals =
                    new List<string>(PlayerProbe.TakeLog()).FindAll(line => line.Contains("opens web pages only"));
                if (!opens)
                {
                    Assert.AreEqual(1, refusals.Count, "the refusal is logged once");
                    StringAssert.Contains("\"" + address + "\"", refusals[0]);
                    CollectionAssert.IsEmpty(opener.Opened(1, 0.5), "nothing reaches the opener");
                }
                else if (Application.internetReachability == NetworkReachability.NotReachable)
                    CollectionAssert.IsEmpty(opener.Opened(1, 0.5), "without a network nothing opens");
                else
                {
                    CollectionAssert.IsEmpty(refusals);
                    CollectionAssert.AreEqual(new[] { address }, opener.Opened(1), "the tap opened the address");
                }
            }
        }
    }
}
