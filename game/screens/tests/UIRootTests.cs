using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.RootTests
{
    // The UI kit's test level (a UI camera of one world unit a pixel, the UI manager, the atlas) runs
    // the UI root's shared parts on an installation of the tests' own; its touches go through the
    // shell's input path.
    [SetUpFixture]
    public class RootPlayer
    {
        string home;

        [SetUp]
        public void StartThePlayer()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-screens-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            System.Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            string application = Path.Combine(Path.GetDirectoryName(typeof(RootPlayer).Assembly.Location),
                                              "../../game/ui-kit/controls/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            UIKitPlayer.Run(1);
            Finger.View = UIKitPlayer.UICamera;
            Finger.FrameSeconds = UIKitPlayer.kFrame;
        }

        [TearDown]
        public void ShutThePlayerDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(home, true);
        }
    }

    // A fixture whose scene has the game data, and fresh class-wide dialog and blocker prefabs made
    // in the scene far off screen (active, as loaded prefabs are).
    public class RootFixture : UIKitFixture
    {
        static readonly Vector3 kAway = new Vector3(5000, 0, 0);
        protected GameObject m_Blocker;
        protected GameObject m_Dialog;

        [SetUp]
        public void MakeThePrefabs()
        {
            Keep(new GameObject("Game Data")).AddComponent(typeof(GameDataManager));
            GameDataManager.Instance.PlaySuspended = false;
            // A dialog the game made in an earlier test and left shown would stand under this test's.
            for (Transform shown = UIRootController.ShownDialog; shown != null; shown = UIRootController.ShownDialog)
            {
                foreach (Transform over in UIRootController.StackedOver(shown))
                    UIRootController.SetModalBlocker(over, false);
                UIRootController.SetModalBlocker(shown, false);
            }
            m_Blocker = Keep(new GameObject("Blocker"));
            m_Blocker.transform.position = kAway;
            m_Dialog = MakeDialog();
            UIRootController.blockerPrefab = m_Blocker;
            UIRootController.dialogPrefab = m_Dialog;
            UIRootController.blocker = null;
        }

        // Frames until the condition holds: what comes on another thread or from the game server
        // comes when the machine gets to it, so the bound only stops a hang on a loaded machine.
        protected static void RunUntil(System.Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition() && clock.Elapsed < System.TimeSpan.FromSeconds(60))
                PlayerProbe.RunFrames(1, UIKitPlayer.kFrame);
            Assert.IsTrue(condition(), what);
        }

        protected SpriteText MakeText(string name, Transform parent)
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = parent;
            gameObject.transform.localPosition = Vector3.zero;
            gameObject.active = false;
            ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial =
                UIKitPlayer.Manager.DefaultFontMaterial;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = UIKitPlayer.Manager.DefaultFont;
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.removeUnsupportedCharacters = false;
            gameObject.active = true;
            return text;
        }

        UIButton Child(string name, Transform parent, Vector3 local)
        {
            UIButton button = MakeButton(name, Vector3.zero);
            button.transform.parent = parent;
            button.transform.localPosition = local;
            return button;
        }

        // The dialog as its prefab is laid out: buttons at x -60 and 60, 40 below the title. Their
        // captions here are the missing texts' keys, many times as wide as these small buttons, so
        // each takes taps on its box alone: a caption's box would reach over its neighbour at the
        // same depth, and a tap there would meet either.
        GameObject MakeDialog()
        {
            var root = Keep(new GameObject("Dialog"));
            root.active = false;
            root.transform.position = kAway;
            var dialog = (ModalDialogController)root.AddComponent(typeof(ModalDialogController));
            dialog.titleControl = Child("Title", root.transform, new Vector3(0, 40, 0));
            dialog.firstButton = Child("First", root.transform, new Vector3(-60, -40, 0));
            dialog.secondButton = Child("Second", root.transform, new Vector3(60, -40, 0));
            dialog.firstButton.labelInCollider = false;
            dialog.secondButton.labelInCollider = false;
            dialog.firstButton.notifyTarget = dialog;
            dialog.firstButton.notifyMethod = "OnFirstButton";
            dialog.secondButton.notifyTarget = dialog;
            dialog.secondButton.notifyMethod = "OnSecondButton";
            dialog.messageText = MakeText("Message", root.transform);
            root.active = true;
            Assert.IsFalse(root.active, "a dialog hides itself when it wakes");
            root.SetActiveRecursively(true);
            return root;
        }

        protected ModalDialogController NewDialog(string title)
        {
            ModalDialogController dialog = UIRootController.ShowOverlay(null, 2.0f);
            Keep(dialog.gameObject);
            dialog.titleControl.Text = title;
            return dialog;
        }
    }

    [TestFixture]
    public class ModalDialogTests : RootFixture
    {
        [Test]
        public void AnOverlayStandsFreeInFrontOfTheUICameraHiddenWithItsDefaultCaptions()
        {
            ModalDialogController dialog = NewDialog("Notice");
            Transform camera = UIKitPlayer.UICamera.transform;
            Assert.IsNull(dialog.transform.parent, "detached from the camera");
            Assert.AreEqual(camera.position + camera.forward * 2.0f, dialog.transform.position);
            Assert.IsFalse(dialog.gameObject.active, "made hidden");
            Assert.AreEqual(LanguageManager.MissingText("btn_ok"), dialog.firstButton.Text);
            Assert.AreEqual(LanguageManager.MissingText("btn_close"), dialog.secondButton.Text);
            Assert.AreNotSame(dialog, NewDialog("Again"), "every call makes a new dialog");
        }

        [Test]
        public void OneButtonIsCentredAndAShowAfterACloseLaysOutFromTheHomePositions()
        {
            ModalDialogController dialog = NewDialog("One");
            dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
            dialog.SetModal(true);
            UIKitPlayer.Run(1);
            Assert.AreEqual(new Vector3(0, -40, 0), dialog.firstButton.transform.localPosition);
            Assert.IsFalse(dialog.secondButton.gameObject.active);
            Assert.IsTrue(dialog.gameObject.active && dialog.IsShown);
            Assert.AreSame(dialog.transform, UIRootController.blocker.transform.parent, "the blocker sits under it");
            // Fitted to the test camera's 240 units, the dialog keeps its blocker half a unit behind it.
            Transform shield = UIRootController.blocker.transform;
            Assert.AreEqual(Vector3.zero, new Vector3(shield.localPosition.x, shield.localPosition.y, 0));
            Assert.AreEqual(0.5f, Vector3.Dot(shield.position - dialog.transform.position, dialog.transform.forward),
                            1e-4f);

            dialog.Close();
            Assert.IsFalse(dialog.gameObject.active || UIRootController.blocker.active);
            dialog.buttonFlags = ModalDialogController.SecondButtonFlag;
            dialog.SetModal(true);
            Assert.AreEqual(new Vector3(-60, -40, 0), dialog.firstButton.transform.localPosition,
                            "flag 2 alone gives two buttons");
            Assert.AreEqual(new Vector3(60, -40, 0), dialog.secondButton.transform.localPosition);
            Assert.IsTrue(dialog.secondButton.gameObject.active);
            Assert.AreEqual(0, dialog.firstButton.CurrentState);
        }

        [Test]
        public void ATouchOnAButtonHidesTheDialogThenCallsOnlyItsCallbackOnceAndDestroysIt()
        {
            ModalDialogController dialog = NewDialog("Two");
            var heard = new List<string>();
            dialog.onFirstButton = d =>
            {
                heard.Add("first");
                Assert.IsFalse(d.gameObject.active, "hidden before the callback");
                Assert.IsFalse(UIRootController.blocker.active, "and the blocker with it");
                Assert.AreEqual("payload", d.userData);
            };
            dialog.onSecondButton = d => heard.Add("second");
            dialog.userData = "payload";
            dialog.transform.position = new Vector3(0, 40, 10);
            int listeners = UIKitPlayer.Manager.ObjectListenerCount;
            dialog.SetModal(true);
            Assert.AreEqual(listeners + 1, UIKitPlayer.Manager.ObjectListenerCount, "it listens while modal");
            UIKitPlayer.Run(1);
            Finger.Tap(dialog.firstButton.transform.position);
            CollectionAssert.AreEqual(new[] { "first" }, heard);
            Assert.IsTrue(dialog == null, "the dialog is gone");
            Assert.IsTrue(UIRootController.blocker == null, "and the blocker it held");
            Assert.AreEqual(listeners, UIKitPlayer.Manager.ObjectListenerCount);

            ModalDialogController next = NewDialog("Next");
            next.SetModal(true);
            Assert.IsNotNull(UIRootController.blocker, "a new blocker comes from the kept prefab");
            Assert.AreSame(next.transform, UIRootController.blocker.transform.parent);
        }

        [Test]
        public void ATapOnTheDialogItselfAnswersWithItsLastButton()
        {
            var heard = new List<string>();
            ModalDialogController two = NewDialog("Two"), one = NewDialog("One");
            two.onSecondButton = d => heard.Add("second of two");
            one.buttonFlags = ModalDialogController.FirstButtonFlag;
            one.onFirstButton = d => heard.Add("first of one");
            two.SetModal(true);
            two.OnObjectTapped(one.transform);
            Assert.IsEmpty(heard, "another object is ignored");
            two.OnObjectTapped(two.transform);
            one.SetModal(true);
            one.OnObjectTapped(one.transform);
            CollectionAssert.AreEqual(new[] { "second of two", "first of one" }, heard);
        }

        [Test]
        public void TheSharedBlockerLiesUnderTheFirstModalDialogAndStaysUnderTheOnesLeft()
        {
            var parent = Keep(new GameObject("Panel"));
            UIRootController.blocker = null;
            UIRootController.SetModalBlocker(parent.transform, false);
            Assert.IsFalse(parent.active, "without a blocker the parent is still hidden");

            ModalDialogController first = NewDialog("First"), second = NewDialog("Second"), third = NewDialog("Third");
            first.SetModal(true);
            second.SetModal(true);
            third.SetModal(true);
            Assert.AreSame(first.transform, UIRootController.blocker.transform.parent, "under the whole stack");
            first.OnFirstButton();
            Assert.IsTrue(second.gameObject.active && third.gameObject.active);
            Assert.IsTrue(UIRootController.blocker.active, "the dialogs left keep the screen covered");
            Assert.AreSame(second.transform, UIRootController.blocker.transform.parent);
            third.OnFirstButton();
            Assert.IsTrue(second.gameObject.active && UIRootController.blocker.active);
            Assert.AreSame(second.transform, UIRootController.blocker.transform.parent);
            second.OnFirstButton();
            Assert.IsFalse(UIRootController.blocker.active, "the last one closed uncovers the screen");
        }

        // Two notices raised at once, the lower one standing lower on the screen as the name entry's
        // does: the later stands in front, and each closes by a tap on its own button in either
        // order, the one left keeping the blocker.
        [TestCase(true, TestName = "TwoNoticesAtOnceCloseByTheirOwnButtonsTopFirst")]
        [TestCase(false, TestName = "TwoNoticesAtOnceCloseByTheirOwnButtonsLowerFirst")]
        public void TwoNoticesAtOnceCloseByTheirOwnButtons(bool topFirst)
        {
            var heard = new List<string>();
            // A blocker that takes the taps it covers, as the packed one does.
            m_Blocker.layer = UIKitPlayer.kUILayer;
            ((BoxCollider)m_Blocker.AddComponent(typeof(BoxCollider))).size = new Vector3(2000, 2000, 0.01f);
            ModalDialogController lower = NewDialog("Lower"), upper = NewDialog("Upper");
            lower.transform.position += Vector3.down * 100;
            foreach (ModalDialogController dialog in new[] { lower, upper })
            {
                string name = dialog.titleControl.Text;
                dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
                dialog.onFirstButton = d => heard.Add(name);
                dialog.SetModal(true);
            }
            UIKitPlayer.Run(1);
            Transform camera = UIKitPlayer.UICamera.transform;
            Assert.Less(Vector3.Dot(upper.transform.position - camera.position, camera.forward),
                        Vector3.Dot(lower.transform.position - camera.position, camera.forward) - 0.2f,
                        "the later stands in front");
            Finger.Tap((topFirst ? upper : lower).firstButton.transform.position);
            ModalDialogController left = topFirst ? lower : upper;
            Assert.AreEqual(new[] { topFirst ? "Upper" : "Lower" }, heard.ToArray());
            Assert.IsTrue(left.IsShown && left.gameObject.active && left.firstButton.gameObject.active);
            Assert.IsFalse(left.secondButton.gameObject.active, "laid out again as one button");
            Assert.IsTrue(UIRootController.blocker.active);
            Assert.AreSame(left.transform, UIRootController.blocker.transform.parent,
                           "the blocker goes under the one left");
            UIKitPlayer.Run(1);
            Finger.Tap(left.firstButton.transform.position);
            Assert.AreEqual(2, heard.Count, "the one left closes by its own button");
            Assert.IsTrue(left == null);
        }

        [Test]
        public void TheFlowsOverlayIsTheDialogAndANullCancelMakesOneButton()
        {
            Keep(new GameObject("Root")).AddComponent(typeof(UIRootController));
            IOverlayDialog overlay = FlowLinks.Overlay(UIKitPlayer.UICamera.transform, 2.0f);
            var dialog = (ModalDialogController)overlay;
            Keep(dialog.gameObject);
            bool confirmed = false;
            overlay.SetTexts("Title", "Message", "Sure", null);
            overlay.ConfirmHandler = d => confirmed = d == overlay;
            overlay.SetModal(true);
            Assert.AreEqual(ModalDialogController.FirstButtonFlag, dialog.buttonFlags);
            Assert.AreEqual("Sure", dialog.firstButton.Text);
            Assert.AreEqual("Message", dialog.messageText.Text);
            dialog.OnFirstButton();
            Assert.IsTrue(confirmed);
        }
    }

    [TestFixture]
    public class NoticeQueueTests : RootFixture
    {
        UIRootController m_Root;
        SpriteText m_Display;

        [SetUp]
        public void MakeTheRoot()
        {
            var gameObject = Keep(new GameObject("UI Root"));
            m_Root = (UIRootController)gameObject.AddComponent(typeof(UIRootController));
            m_Display = MakeText("Notice", gameObject.transform);
            m_Root.noticeDisplay = m_Display;
            m_Root.sidePanel = Keep(new GameObject("Side")).transform;
            m_Root.Initialize();
        }

        // (queued durations, seconds left of the one on show or null for none, duration, refuse,
        // text, expected).
        public static readonly object[] kQueues = {
            new object[] { new float[0], null, 3.0f, false, "new", 3.0f },
            new object[] { new[] { 3.0f, 3.0f }, 1.2f, 2.0f, false, "new", 9.2f },
            new object[] { new float[0], -0.5f, 2.0f, false, "new", 2.0f },
            new object[] { new[] { 3.0f }, 1.0f, 2.0f, true, "on show", 0.0f },
            new object[] { new[] { 3.0f }, 1.0f, 2.0f, true, "queued 0", 0.0f },
            new object[] { new[] { 3.0f }, 1.0f, 2.0f, false, "queued 0", 6.0f },
        };

        [TestCaseSource("kQueues")]
        public void QueueingReturnsTheSecondsUntilTheNewNoticeHasShown(float[] queued, object left, float duration,
                                                                       bool refuse, string text, float expected)
        {
            if (left != null)
            {
                m_Root.QueueNotice("on show", 1, false);
                m_Root.ShowNextNotice();
                m_Root.noticeTimeLeft = (float)left;
            }
            for (int i = 0; i < queued.Length; ++i)
                m_Root.QueueNotice("queued " + i, queued[i], false);
            int before = m_Root.QueuedNoticeCount();
            Assert.AreEqual(expected, m_Root.QueueNotice(text, duration, refuse), 1e-5);
            Assert.AreEqual(before + (expected > 0 ? 1 : 0), m_Root.QueuedNoticeCount(),
                            "a refused notice is not queued");
        }

        [Test]
        public void NoticesShowInTurnForTheirOwnTimeAndHoldWhilePlayIsSuspended()
        {
            Assert.IsFalse(m_Display.gameObject.active, "hidden at the start");
            m_Root.QueueNotice("one", 0.1f, false);
            m_Root.QueueNotice("two", 0.1f, false);
            UIKitPlayer.Run(1);
            Assert.AreEqual("one", m_Display.Text);
            Assert.IsTrue(m_Display.gameObject.active);
            GameDataManager.Instance.PlaySuspended = true;
            UIKitPlayer.Run(10);
            Assert.AreEqual("one", m_Root.CurrentNotice, "the time does not run while play is suspended");
            GameDataManager.Instance.PlaySuspended = false;
            UIKitPlayer.Run(5);
            Assert.AreEqual("two", m_Display.Text, "the next one replaces it");
            UIKitPlayer.Run(6);
            Assert.IsFalse(m_Root.IsNoticeShowing());
            Assert.IsFalse(m_Display.gameObject.active, "nothing queued: hidden");
        }

        [Test]
        public void ClearingHidesTheDisplayWhileTheNoticeOnShowRunsOut()
        {
            m_Root.QueueNotice("one", 0.1f, false);
            m_Root.QueueNotice("two", 0.1f, false);
            UIKitPlayer.Run(1);
            m_Root.ClearNotices();
            Assert.IsFalse(m_Display.gameObject.active);
            Assert.AreEqual(0, m_Root.QueuedNoticeCount());
            Assert.IsTrue(m_Root.IsNoticeShowing());
            UIKitPlayer.Run(6);
            Assert.IsFalse(m_Root.IsNoticeShowing());
        }

        [Test]
        public void TheSidePanelToggles()
        {
            Assert.IsFalse(m_Root.sidePanel.gameObject.active, "hidden by the initialisation");
            m_Root.TogglePanel();
            Assert.IsTrue(m_Root.sidePanel.gameObject.active);
            m_Root.TogglePanel();
            Assert.IsFalse(m_Root.sidePanel.gameObject.active);
        }
    }

    [TestFixture]
    public class CurrencyAndPriceLabelTests : RootFixture
    {
        [Test]
        public void TheLabelsShowTheThreeBalancesAndTheLastStartedIsCurrent()
        {
            GameState.ShowBalances();
            GameState.SetCurrency(0);
            GameState.SetSecondCurrency(4000000000);
            GameState.SetThirdCurrency(7);
            var gameObject = Keep(new GameObject("Currencies"));
            gameObject.active = false;
            var labels = (CurrencyLabels)gameObject.AddComponent(typeof(CurrencyLabels));
            labels.firstLabel = MakeText("First", gameObject.transform);
            labels.secondLabel = MakeText("Second", gameObject.transform);
            labels.thirdLabel = MakeText("Third", gameObject.transform);
            gameObject.SetActiveRecursively(true);
            UIKitPlayer.Run(1);
            Assert.AreSame(labels, CurrencyLabels.Current);
            CollectionAssert.AreEqual(new[] { "0", "4000000000", "7" },
                                      new[] { labels.firstLabel.Text, labels.secondLabel.Text,
                                              labels.thirdLabel.Text });
            GameState.SetThirdCurrency(12);
            GameState.ShowBalances();
            Assert.AreEqual("12", labels.thirdLabel.Text);
        }

        PriceLabel MakePrice(bool autoPlace)
        {
            var gameObject = Keep(new GameObject("Price"));
            var label = (PriceLabel)gameObject.AddComponent(typeof(PriceLabel));
            label.amountText = MakeText("Amount", gameObject.transform);
            label.autoPlace = autoPlace;
            var frame = Keep(new GameObject("Frame"));
            frame.transform.parent = gameObject.transform;
            UIButton icon = MakeButton(PriceLabel.IconName, Vector3.zero);
            icon.transform.parent = frame.transform;
            icon.transform.localPosition = new Vector3(0, 3, 0);
            return label;
        }

        [Test]
        public void AnAmountIsCentredWithItsCurrencysIconFiveUnitsLeftOfIt()
        {
            PriceLabel label = MakePrice(true);
            label.gameObject.SetActiveRecursively(false);
            label.SetSecondCurrency(1500);
            Assert.IsTrue(label.gameObject.active, "setting a value shows the label");
            Assert.AreEqual("1500", label.amountText.Text);
            Assert.AreEqual(1, label.GetKind());
            Assert.AreEqual(1500u, label.GetAmount());
            Assert.AreEqual(1, label.icon.CurrentState);
            Assert.AreEqual(QuadAnchor.MiddleRight, label.icon.AnchorMode);
            Assert.AreEqual(4, label.amountText.Anchor);
            float width = label.amountText.GetWorldWidth("1500");
            Assert.Greater(width, 0);
            Assert.AreEqual(-(width / 2 + 5), label.icon.transform.localPosition.x, 1e-4);

            label.SetFirstCurrency(0);
            Assert.AreEqual("0", label.amountText.Text);
            Assert.IsTrue(label.icon.gameObject.active);
            Assert.AreEqual(0, label.icon.CurrentState);
        }

        [Test]
        public void PlainTextHidesTheIconAndKeepsTheAmount()
        {
            PriceLabel label = MakePrice(true);
            label.SetFirstCurrency(20);
            label.SetPlainText("Free");
            Assert.AreEqual("Free", label.amountText.Text);
            Assert.AreEqual("Free", label.GetPlainText());
            Assert.AreEqual(PriceLabel.PlainKind, label.GetKind());
            Assert.AreEqual(20u, label.GetAmount());
            Assert.IsFalse(label.icon.gameObject.active);
            label.SetThirdCurrency(3);
            Assert.IsTrue(label.icon.gameObject.active);
            Assert.AreEqual(2, label.icon.CurrentState);
        }

        [Test]
        public void WithoutAutoPlacementTheLayoutStaysAsThePrefabHasIt()
        {
            PriceLabel label = MakePrice(false);
            int anchor = label.amountText.Anchor;
            label.SetSecondCurrency(99);
            Assert.AreEqual(new Vector3(0, 3, 0), label.icon.transform.localPosition);
            Assert.AreEqual(anchor, label.amountText.Anchor);
            Assert.AreEqual(1, label.icon.CurrentState);
        }
    }
}
