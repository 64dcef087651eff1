using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Tests
{
    // The text field takes the keyboard focus at a press; the player's on-screen keyboard then
    // feeds it what the desktop keyboard types, and Return ends the edit.
    [TestFixture]
    public class TextFieldTests : UIKitFixture
    {
        static readonly Vector3 kField = new Vector3(0, 50, 0);
        readonly List<string> heard = new List<string>();

        [SetUp]
        public void ForgetTheLastTest() { heard.Clear(); }

        // A field not awake stays switched off and unstarted, as one on a panel kept off is.
        UITextField MakeField(Vector3 position, bool secure = false, bool awake = true)
        {
            var gameObject = Keep(new GameObject("Field"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = position;
            gameObject.active = false;
            var field = (UITextField)gameObject.AddComponent(typeof(UITextField));
            field.states[0].frames = new[] { UIKitPlayer.Cell("panel") };
            field.states[1].frames = new[] { UIKitPlayer.Cell("knob") };
            field.width = 160;
            field.height = 30;
            field.textInset = new Vector2(4, 4);
            field.cursorSize = new Vector2(2, 16);
            field.cursorOnHandhelds = true;
            field.maskInput = secure;
            if (!awake)
                return field;
            gameObject.active = true;
            field.SetMaterial(UIKitPlayer.Atlas);
            field.Start();
            field.AddFocusListener((f, gained) => heard.Add("focus " + gained));
            field.AddCommitListener(f => heard.Add("commit " + ((UITextField)f).Text));
            return field;
        }

        [Test]
        public void TheFieldDrawsItsFieldFrameOfTheAtlas()
        {
            UITextField field = MakeField(kField);
            Rect frame = field.CurrentFrame.texRect;
            Assert.Less(frame.width, 1.0f, "the frame is a part of the atlas");
            Vector2[] uvs = ((MeshFilter)field.GetComponent(typeof(MeshFilter))).sharedMesh.uv;
            foreach (Vector2 uv in uvs)
            {
                Assert.That(uv.x, Is.InRange(frame.xMin - 1e-4f, frame.xMax + 1e-4f),
                            "the quad's texture coordinates are the frame's");
                Assert.That(uv.y, Is.InRange(frame.yMin - 1e-4f, frame.yMax + 1e-4f));
            }
        }

        // A field that commits as it lets go has already committed on the keyboard's Done.
        [TestCase(false, TestName = "a field that commits on Done")]
        [TestCase(true, TestName = "a field that commits when unfocused too")]
        public void APressGivesTheFieldTheKeyboardAndReturnCommitsOnce(bool commitWhenUnfocused)
        {
            UITextField field = MakeField(kField);
            field.commitWhenUnfocused = commitWhenUnfocused;
            Finger.Tap(kField);
            Assert.AreSame(field, UIKitPlayer.Manager.KeyFocus);
            Assert.IsTrue(TouchScreenKeyboard.visible, "the press opened the keyboard");
            Assert.IsNotNull(field.CursorSprite);
            Assert.IsFalse(field.CursorSprite.Hidden, "the cursor shows while editing");
            InputProbe.Type("Brig");
            UIKitPlayer.Run(1);
            Assert.AreEqual("Brig", field.Text);
            Assert.AreEqual(4, field.InsertIndex);
            Assert.AreEqual(4, UIKitPlayer.Manager.CaretIndex);
            InputProbe.Key(13, true);
            InputProbe.Key(13, false);
            UIKitPlayer.Run(2);
            Assert.IsNull(UIKitPlayer.Manager.KeyFocus);
            Assert.IsFalse(TouchScreenKeyboard.visible);
            Assert.IsTrue(field.CursorSprite.Hidden);
            CollectionAssert.AreEqual(new[] { "focus True", "commit Brig", "focus False" }, heard,
                                      "the keyboard's close commits, then the focus goes");
        }

        [Test]
        public void APressElsewhereEndsTheEditAndClosesTheKeyboard()
        {
            UITextField field = MakeField(kField);
            UIButton button = MakeButton("Other", new Vector3(0, -60, 0));
            Finger.Tap(kField);
            Finger.Tap(new Vector3(0, -60, 0));
            Assert.IsNull(UIKitPlayer.Manager.KeyFocus, "a button wants no focus");
            Assert.IsFalse(TouchScreenKeyboard.visible);
            Finger.Tap(kField);
            Finger.Tap(new Vector3(130, -100, 0));
            Assert.IsNull(UIKitPlayer.Manager.KeyFocus, "a press on nothing clears the focus");
            CollectionAssert.AreEqual(new[] { "focus True", "focus False", "focus True", "focus False" }, heard);
            field.refuseKeyboardFocus = true;
            Finger.Tap(kField);
            Assert.IsNull(UIKitPlayer.Manager.KeyFocus, "a field that refuses the focus never gets it");
            Assert.IsNotNull(button);
        }

        [Test]
        public void AFieldThatCommitsWhenUnfocusedCommitsAsAPressElsewhereTakesTheFocus()
        {
            UITextField field = MakeField(kField);
            field.commitWhenUnfocused = true;
            Finger.Tap(kField);
            InputProbe.Type("Brig");
            UIKitPlayer.Run(1);
            Finger.Tap(new Vector3(130, -100, 0));
            Finger.Tap(kField);
            Finger.Tap(new Vector3(130, -100, 0));
            CollectionAssert.AreEqual(new[] { "focus True", "focus False", "commit Brig", "focus True", "focus False",
                                              "commit Brig" },
                                      heard, "each edit ended by a press elsewhere commits once");
        }

        [TestCase(0, false, "ab\ncd\ne", "abcd\ne", 1, "a line feed ends a one-line edit and only the first goes")]
        [TestCase(5, false, "abcdefg", "abcde", 0, "the limit cuts")]
        [TestCase(0, true, "ab\ncd", "ab\ncd", 0, "line breaks stay where they are allowed")]
        public void TypedTextIsFilteredCutAndCommitted(int limit, bool lineBreaks, string typed, string kept,
                                                       int commits, string why)
        {
            UITextField field = MakeField(kField);
            field.lengthLimit = limit;
            field.allowLineBreaks = lineBreaks;
            int changes = 0;
            field.AddChangeHandler(control => ++changes);
            UIKitPlayer.Manager.SetKeyFocus(field);
            heard.Clear();
            int insertion = typed.Length;
            Assert.AreEqual(kept, field.AcceptTypedText(typed, ref insertion), why);
            Assert.AreEqual(commits, heard.FindAll(h => h.StartsWith("commit", System.StringComparison.Ordinal)).Count,
                            why);
            if (limit > 0)
            {
                Assert.IsTrue(field.LimitExceeded);
                Assert.AreEqual(limit, field.InsertIndex);
                Assert.AreEqual(1, changes, "the cut text is told once");
            }
            UIKitPlayer.Manager.SetKeyFocus(null);
        }

        [Test]
        public void AValidatorRewritesTheTextBeforeTheLimitAndCodeIsNotCut()
        {
            UITextField field = MakeField(kField);
            field.lengthLimit = 5;
            field.AddValidationListener((f, text) => text.ToUpperInvariant());
            int insertion = 3;
            Assert.AreEqual("SLOOP", field.AcceptTypedText("sloops", ref insertion));
            field.Text = "a longer name";
            Assert.AreEqual("a longer name", field.Text, "text set by code keeps its length");
            Assert.IsTrue(field.LimitExceeded);
        }

        // Typing past the right edge moves a one-line text left so the caret stays in the field;
        // going back never moves it right of where it started.
        [Test]
        public void AOneLineFieldScrollsItsTextToKeepTheCaretInside()
        {
            UITextField field = MakeField(kField);
            float home = field.Label.transform.localPosition.x;
            int insertion = 40;
            field.AcceptTypedText("A sloop, a brig and a schooner at anchor", ref insertion);
            float scrolled = field.Label.transform.localPosition.x;
            Assert.That(scrolled, Is.LessThan(home), "the text moved left");
            Vector3 caret = field.transform.InverseTransformPoint(field.CursorSprite.transform.position);
            Assert.That(caret.x, Is.InRange(-80f, 80f), "the caret is inside the field");
            insertion = 0;
            for (int i = 0; i < 6; ++i)
                field.AcceptTypedText("A", ref insertion);
            Assert.That(field.Label.transform.localPosition.x, Is.LessThanOrEqualTo(home + 1e-4f),
                        "never right of home");
        }

        // Hint or text, the label starts at the field's left and top insets, whether the field had
        // woken when it was given them or not (a panel kept off gives its field the hint first).
        [TestCase(true, false, TestName = "a woken field's text")]
        [TestCase(true, true, TestName = "a woken field's hint")]
        [TestCase(false, false, TestName = "text given before the field woke")]
        [TestCase(false, true, TestName = "a hint given before the field woke")]
        public void TheLabelStartsAtTheFieldsInsets(bool awake, bool hint)
        {
            UITextField field = MakeField(kField, awake: awake);
            if (hint)
                field.HintText = "4-10: A-Z, 0-9 count 1, others 2";
            else
                field.Text = "Brig";
            field.gameObject.active = true;
            field.SetMaterial(UIKitPlayer.Atlas);
            UIKitPlayer.Run(1);
            SpriteText label = field.Label;
            Assert.AreEqual(hint ? "4-10: A-Z, 0-9 count 1, others 2" : "Brig", label.Text);
            Vector3 topLeft =
                field.transform.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedTopLeft));
            Assert.AreEqual(-field.width * 0.5f + field.textInset.x, topLeft.x, 0.5f, "its left");
            Assert.AreEqual(field.height * 0.5f - field.textInset.y, topLeft.y, 0.5f, "its top");
        }

        // The caret lands after the first changed character, or at the end of the new text.
        [TestCase(null, "a", 0)]
        [TestCase("", "a", 1)]
        [TestCase("ab", "abc", 3)]
        [TestCase("abc", "axc", 2)]
        [TestCase("abc", "ab", 2)]
        public void TheCaretFollowsTheKeyboardsEdit(string before, string after, int caret)
        {
            Assert.AreEqual(caret, UIManager.CaretAfterEdit(before, after));
        }

        [Test]
        public void ASecureFieldsTextNeverReachesTheLog()
        {
            UITextField field = MakeField(kField, true);
            field.Text = "hunter2";
            PlayerProbe.TakeLog();
            Finger.Tap(kField);
            Assert.IsTrue(TouchScreenKeyboard.visible);
            Assert.IsTrue(field.Label.Password, "the field shows its mask");
            foreach (string entry in PlayerProbe.TakeLog())
                StringAssert.DoesNotContain("hunter2", entry);
            UIKitPlayer.Manager.SetKeyFocus(null);
            UIKitPlayer.Run(1);
        }
    }
}
