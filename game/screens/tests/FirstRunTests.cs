using System;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Text.RegularExpressions;
using NUnit.Framework;
using Morvask.Testing;
using Morvask.UIKit.Tests;
using VarurIzorov;
using Ziruz.Testing;
using Morvask.Screens.RootTests;
using Object = VarurIzorov.Object;

namespace Morvask.FirstRun.Tests
{
    // A new installation of the demo's game, as a new user starts it: the player starts the game
    // server itself (on free ports, so that a server running beside the tests is left alone), and
    // the test touches its way through the screens as a player would.
    [TestFixture]
    public class FirstRunTests
    {
        const float kFrame = NewInstallation.Frame;
        NewInstallation installation;
        string serverState;
        string saveFile;

        [TestFixtureSetUp]
        public void BootANewInstallation()
        {
            installation = new NewInstallation("first-run", typeof(FirstRunTests));
            serverState = Path.Combine(installation.Home, "Morvask/GameServer/state.db");
            saveFile = Path.Combine(installation.Home, "Morvask/PlayerSave.dat");
            Finger.FrameSeconds = kFrame;
            NewInstallation.PassTheTermsToTheTitle();
        }

        [TestFixtureTearDown]
        public void ShutDown() { installation.Dispose(); }

        static void RunUntil(Func<bool> condition, string what) { NewInstallation.RunUntil(condition, what); }

        static TitleScreen Title
        {
            get {
                return Object.FindObjectOfType(typeof(TitleScreen)) as TitleScreen;
            }
        }

        static T Find<T>()
            where T : Object { return Object.FindObjectOfType(typeof(T)) as T; }

        static GameFlowController Flow
        {
            get {
                return GameFlowController.Instance;
            }
        }

        static bool Showing(string panel)
        {
            return Flow != null && Flow.Current != null && Flow.Current.Name == panel &&
                   Flow.Current.Instance != null && Flow.Current.Instance.active;
        }

        // A tap on a control through the shell's input path, at its place on the UI camera's view.
        static void Tap(Component control)
        {
            Assert.IsNotNull(control, "the control to tap");
            Assert.IsTrue(control.gameObject.active, control.name + " shows");
            Finger.View = UIManager.Instance.FirstUICamera;
            Finger.Tap(control.transform.position);
        }

        string ServerRecords() { return GameServerProcess.Dump(serverState); }

        // What a play's shot of the screen as it stands would fail on: the errors the game's checks
        // of the shot tell.
        static string[] ShotFaults(string shot)
        {
            PlayerProbe.TakeLog();
            LanguageManager.Instance.CheckShownTexts(shot);
            return PlayerProbe.TakeLog().Where(line => line.Contains("The shot " + shot + " ")).ToArray();
        }

        [Test]
        public void ANewUserGoesFromTheTitleThroughTheServerAndACharacterToTheHomeScreen()
        {
            Assert.IsFalse(GameState.GetCharacterCount() > 0, "a new installation holds no character");
            Finger.View = UIManager.Instance.FirstUICamera;
            Finger.Tap(Finger.View.transform.position + Finger.View.transform.forward * 5);
            RunUntil(() => Title == null && Showing(GameFlowController.CharacterScreenPanel),
                     "the tap ended the title on the creation panel");

            // The server: the first launch chose one of the list, which the player confirms.
            RunUntil(() => Find<ServerSelectPanel>() != null && Find<ServerSelectPanel>().gameObject.active,
                     "the server select panel opens");
            ServerSelectPanel servers = Find<ServerSelectPanel>();
            int chosen = GameState.GetSavedSelection();
            Assert.That(chosen, Is.InRange(0, 3), "the first launch chose a server");
            Tap(servers.confirmButton);
            RunUntil(() => ServerSession.Instance.IsLoggedIn,
                     "the session logs in to the game server the player started");
            StringAssert.Contains("\"" + GameState.GetDeviceId() + "\"", ServerRecords(),
                                  "the server keeps the new device's record");
            Assert.IsTrue(Find<ServerSelectPanel>() == null, "the confirmed panel is gone");

            // The creation: the first kind, its name, then the create button.
            var creation = FlowLinks.Find<CharacterCreateScreen>(Flow.Current.Instance);
            Assert.AreEqual(1, creation.selectedKind, "the first kind is chosen to begin with");
            Tap(creation.nextButton);
            Assert.IsTrue(creation.namePanel.gameObject.active, "the next button opens the name entry");
            Tap(creation.nameField);
            InputProbe.Type("Brig");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("Brig", creation.nameField.Text);
            Tap(creation.createButton);
            RunUntil(() => Showing(GameFlowController.FirstRunPanel),
                     "the created character leads back to the selection");
            Assert.AreEqual(1, GameState.GetCharacterCount());
            Assert.AreEqual("Brig", GameState.FindCharacter(1).Name);
            Assert.AreEqual(1u, GameState.FindCharacter(1).Kind, "the first race");
            Assert.IsTrue(File.Exists(saveFile), "the character is saved");

            // The server's welcome gift waits for a character to receive it: shown over the
            // selection once the first is made, and granted from the receive button.
            RunUntil(() => Find<GiftReceiveDialog>() != null && Find<GiftReceiveDialog>().gameObject.active,
                     "the welcome gift is shown once there is a character");
            GiftReceiveDialog gift = Find<GiftReceiveDialog>();
            uint gems = GameState.GetSecondCurrency();
            Tap(gift.receiveButton);
            RunUntil(() => GameState.GetSecondCurrency() == gems + 10,
                     "the gift's ten of the second currency are granted");
            RunUntil(() => Find<GiftReceiveDialog>() == null, "the received gift's dialog is gone");

            // The selection: the new character is looked at; start keeps it.
            var selection = FlowLinks.Find<CharacterSelectScreen>(Flow.Current.Instance);
            Assert.AreEqual("Brig", selection.slotEntries[0].Text);
            // An empty slot's creation can be given up: back leads to the selection again.
            Tap(selection.slotEntries[1].transform.Find(CharacterSelectScreen.CreateChild));
            RunUntil(() => Showing(GameFlowController.CharacterScreenPanel),
                     "the empty slot's button opens the creation");
            Assert.IsTrue(Flow.BackButton.active, "the creation offers the back button");
            Tap(Flow.BackButton.transform);
            RunUntil(() => Showing(GameFlowController.FirstRunPanel), "back leads to the selection");
            selection = FlowLinks.Find<CharacterSelectScreen>(Flow.Current.Instance);
            Assert.AreEqual("Brig", selection.slotEntries[0].Text, "the selection shows its character again");
            Assert.AreEqual(new[] { false, true, true },
                            selection.slotEntries
                                .Select(e => e.transform.Find(CharacterSelectScreen.CreateChild).gameObject.active)
                                .ToArray(),
                            "only the empty slots offer the creation");
            // A second character made there, its name with a letter beyond ASCII: back at the
            // selection both are named, every letter drawn, and only the last slot offers the
            // creation; the first is looked at again for the start.
            Tap(selection.slotEntries[1].transform.Find(CharacterSelectScreen.CreateChild));
            RunUntil(() => Showing(GameFlowController.CharacterScreenPanel), "the second slot's creation");
            creation = FlowLinks.Find<CharacterCreateScreen>(Flow.Current.Instance);
            Tap(creation.nextButton);
            Tap(creation.nameField);
            InputProbe.Type("Zo\u00EB");
            PlayerProbe.RunFrames(1, kFrame);
            Tap(creation.createButton);
            RunUntil(() => Showing(GameFlowController.FirstRunPanel),
                     "the second character leads back to the selection");
            selection = FlowLinks.Find<CharacterSelectScreen>(Flow.Current.Instance);
            Assert.AreEqual(new[] { "Brig", "Zo\u00EB", "" }, selection.slotEntries.Select(e => e.Text).ToArray(),
                            "both are named");
            Assert.AreEqual(new[] { false, false, true },
                            selection.slotEntries
                                .Select(e => e.transform.Find(CharacterSelectScreen.CreateChild).gameObject.active)
                                .ToArray(),
                            "only the empty slot offers the creation");
            foreach (UIButton entry in selection.slotEntries.Take(2))
            {
                Assert.IsTrue(entry.label != null && entry.label.gameObject.active && entry.label.GetScreenWidth() > 10,
                              entry.Text + " is drawn");
                Assert.AreEqual(entry.Text, entry.label.Font.FilterSupported(entry.Text),
                                "the font draws every letter of " + entry.Text);
            }
            Tap(selection.slotEntries[0]);
            RunUntil(() => GameState.GetCurrentCharacterId() == 1, "the first character looked at again");
            Transform shown = FlowLinks.Characters.LocalCharacter;
            // Between its blades, where the dark of the menu shows when the body is not drawn.
            Assert.Greater(Texels(Camera.main, shown.position + Vector3.up * 1.25f, 16, 16,
                                  c => c.r + c.g + c.b > 1.0f),
                           0, "the character's body shows, not only its blades");
            long savedBefore = File.GetLastWriteTimeUtc(saveFile).Ticks;
            Tap(selection.startButton);
            RunUntil(() => Showing(GameFlowController.MainPanel), "the start button leads to the home screen");
            Assert.AreEqual(1, GameState.GetProgressCounter(), "the first run is over");
            Assert.AreEqual(1u, GameState.GetCurrentCharacterId());
            Assert.AreEqual(chosen, GameState.GetSavedSelection(), "the server choice is kept");
            Assert.IsTrue(File.GetLastWriteTimeUtc(saveFile).Ticks >= savedBefore);

            // The home screen's buttons carry their texts and the currency labels the save's amounts.
            var homeScreen = FlowLinks.Find<HomeScreen>(Flow.Current.Instance);
            Assert.IsNotNull(homeScreen, "the home panel is the home screen");
            foreach (UIButton button in new[] { homeScreen.button1, homeScreen.button2, homeScreen.button3,
                                                homeScreen.button4, homeScreen.button5, homeScreen.button6,
                                                Flow.MenuButton1, Flow.MenuButton2, Flow.MenuButton3 })
                Assert.IsNotEmpty(button.Text, button.name + " has its caption");
            CurrencyLabels labels = CurrencyLabels.Current;
            Assert.IsNotNull(labels, "the home screen shows the currencies");
            Assert.AreEqual(GameState.GetCurrency().ToString(), labels.firstLabel.Text);
            Assert.AreEqual(GameState.GetSecondCurrency().ToString(), labels.secondLabel.Text);
        }

        static readonly Regex ColourTags = new Regex(@"\[#[0-9A-Fa-f]{6,8}\]|RGBA\([^)]*\)");

        // Language → the picture kept of its home screen (none: only its glyphs are checked).
        [TestCase(1, "home-korean.png")]
        [TestCase(2, "home-english.png")]
        [TestCase(3, null)]
        [TestCase(4, null)]
        [TestCase(5, null)]
        public void TheHomeScreenDrawsEveryTextInTheLanguagesFont(int language, string picture)
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            var homeScreen = FlowLinks.Find<HomeScreen>(Flow.Current.Instance);
            Tap(homeScreen.button5);
            RunUntil(() => Showing(HomeScreen.PanelD), "the options button opens the options");
            var options = FlowLinks.Find<OptionsScreen>(Flow.Current.Instance);
            Tap(Array.Find(options.languageButtons, b => b.language == language).button);
            Assert.AreEqual(language, LanguageManager.GetLanguage(), "the language button chose its language");
            PlayerProbe.RunFrames(30, kFrame);
            var board = Find<NoticeBoardPopup>();
            Assert.IsNotNull(board, "the menu holds its notice board, waiting");
            Assert.IsFalse(board.content.gameObject.active,
                           "the captions refreshed for the language bring no notice board up");
            Flow.GoBack();
            PlayerProbe.RunFrames(3, kFrame);
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "back leads to the home screen");
            Assert.AreEqual(GameState.GetText("menu_button_characters"), Flow.MenuButton1.Text,
                            "the menu's captions follow the language");
            int texts = 0;
            foreach (SpriteText text in Flow.GetComponentsInChildren(typeof(SpriteText)))
            {
                if (!text.gameObject.active || string.IsNullOrEmpty(text.Text))
                    continue;
                ++texts;
                Assert.IsNotNull(text.Font, text.name + " has a font");
                foreach (char c in ColourTags.Replace(text.Text, ""))
                    if (!char.IsWhiteSpace(c))
                        Assert.IsTrue(text.Font.HasGlyph(c),
                                      string.Format("{0}: {1} of \"{2}\" is in its font", text.name, c, text.Text));
            }
            Assert.That(texts, Is.GreaterThan(6), "the captions and amounts are drawn");
            if (picture == null)
                return;
            Camera ui = UIManager.Instance.FirstUICamera;
            Texture2D shot = ScenePicture.Take(480, 320, Camera.main, ui);
            string differs =
                ScenePicture.Differences(shot,
                                         Path.Combine(Environment.GetEnvironmentVariable("FIRST_RUN_PICTURES"),
                                                      picture),
                                         Path.Combine(Environment.GetEnvironmentVariable("FIRST_RUN_SHOTS"), picture));
            Object.DestroyImmediate(shot);
            Assert.IsNull(differs, "the home screen looks as kept");
        }

        [Test]
        public void TheHelpTurnsItsThreePagesAndTheDeviceWindowClosesOnATap()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            var homeScreen = FlowLinks.Find<HomeScreen>(Flow.Current.Instance);
            Tap(homeScreen.button6);
            Assert.IsTrue(Showing(HomeScreen.PanelE), "the help button opens the help");
            var help = FlowLinks.Find<HelpPopup>(Flow.Current.Instance);
            PlayerProbe.RunFrames(12, kFrame);
            UIButton next = (UIButton)help.nextLabel.transform.parent.GetComponent(typeof(UIButton));
            GameObject[] pages = { help.pageOne.root, help.pageTwo.root, help.pageThree.root };
            for (int page = 0; page < pages.Length; ++page)
            {
                for (int other = 0; other < pages.Length; ++other)
                    Assert.AreEqual(other == page, pages[other].active, "page " + (page + 1) + " alone shows");
                Assert.IsNotEmpty(help.pageOne.label1.Text);
                Tap(next);
            }
            Assert.IsTrue(help == null, "the last page's next closes the help");
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "home shows again as the help goes");
            Assert.AreEqual(0, Flow.History.Count, "nothing left to go back to");

            Tap(homeScreen.button6.transform.parent.Find("Device Button").GetComponent(typeof(UIButton)));
            var window = Find<DeviceInfoPopup>();
            Assert.IsNotNull(window, "the window button opens the device information");
            PlayerProbe.RunFrames(2, kFrame);
            StringAssert.Contains(GameState.GetDeviceId(), window.deviceIdText.Text);
            Tap(Flow.MenuButton2);
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the menu's buttons take no tap under the window");
            Assert.IsTrue(Find<DeviceInfoPopup>() == window, "which stays until it is closed");
            Tap(window);
            Assert.IsTrue(Find<DeviceInfoPopup>() == null, "a tap on the window closes it");
            Assert.IsTrue(Showing(GameFlowController.MainPanel));
        }

        // The menu's buttons open another panel over the help, kept behind it; back again, the help
        // shows the page it was on alone.
        [Test]
        public void BackToTheHelpItShowsItsPageAlone()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Transform character = FlowLinks.Characters.LocalCharacter;
            Vector3 stand = character.position;
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button6);
            var help = FlowLinks.Find<HelpPopup>(Flow.Current.Instance);
            PlayerProbe.RunFrames(12, kFrame);
            help.OnNextButton();
            Tap(Flow.MenuButton2);
            PlayerProbe.RunFrames(3, kFrame);
            Assert.IsFalse(Showing(HomeScreen.PanelE), "the menu's button opens its panel over the help");
            Assert.AreNotEqual(0, UIManager.Instance.FirstUICamera.cullingMask & FlowLinks.Characters.CharacterLayers,
                               "the bag's figure is the UI camera's");
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Showing(HomeScreen.PanelE), "back leads to the help");
            CollectionAssert.AreEqual(new[] { false, true, false },
                                      new[] { help.pageOne.root.active, help.pageTwo.root.active,
                                              help.pageThree.root.active });
            // The bag's figure goes with the bag, not left in front of the UI camera over the page,
            // and stays off the menu's stand while the help shows, as it was before the bag.
            Assert.AreEqual(0, UIManager.Instance.FirstUICamera.cullingMask & FlowLinks.Characters.CharacterLayers,
                            "the UI camera draws no figure over the help");
            Assert.IsNull(character.parent);
            Assert.AreNotEqual(stand, character.position, "the figure is off the menu's stand");
            CollectionAssert.IsEmpty(ShotFaults("help-after-bag"), "a shot of the help shows it alone");
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Showing(GameFlowController.MainPanel));
            Assert.AreEqual(stand, character.position, "home stands the figure on the menu's stand");
        }

        // The back key on the selection after a look at the second character: home names the
        // character that plays, the one the bag and the battle follow.
        [Test]
        public void BackFromTheSelectionHomeNamesTheCharacterThatPlays()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Assert.AreEqual(1u, GameState.GetCurrentCharacterId());
            Tap(Flow.MenuButton1);
            RunUntil(() => Showing(GameFlowController.FirstRunPanel), "the menu's first button opens the selection");
            Tap(FlowLinks.Find<CharacterSelectScreen>(Flow.Current.Instance).slotEntries[1]);
            RunUntil(() => GameState.GetCurrentCharacterId() == 2, "the second character looked at");
            Flow.Back();
            RunUntil(() => Showing(GameFlowController.MainPanel), "back leads home");
            PlayerProbe.RunFrames(2, kFrame);
            Assert.AreEqual(1u, GameState.GetCurrentCharacterId(), "the first character plays");
            // The welcome gift's notice of the first run may still show: the character's check alone.
            PlayerProbe.TakeLog();
            ShownCharacterCheck.Check("home-again");
            CollectionAssert.IsEmpty(
                PlayerProbe.TakeLog().Where(line => line.Contains("The shot home-again ")).ToArray(),
                "home names the character that plays");
        }

        [Test]
        public void TheHelpsLinkOpensTheHelpPageInThePageViewer()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button6);
            Assert.IsTrue(Showing(HomeScreen.PanelE), "the help button opens the help");
            var help = FlowLinks.Find<HelpPopup>(Flow.Current.Instance);
            PlayerProbe.RunFrames(12, kFrame);
            Assert.AreEqual(GameState.GetText("help_page_link"), help.linkButton.Text, "the link says where it leads");
            PlayerProbe.TakeLog();
            using (var opener = new DesktopOpener())
            {
                Tap(help.linkButton);
                PlayerProbe.RunFrames(2, kFrame);
                // The host's player has no frame to show the viewer over, and says so.
                StringAssert.Contains("No page viewer to show " + GameWebPages.Help + " in",
                                      string.Join("\n", PlayerProbe.TakeLog()));
                CollectionAssert.IsEmpty(opener.Opened(1, 0.5), "the page stays in the game: no browser opens");
            }
            Assert.IsTrue(help.pageOne.root.active, "the help stays on its page");
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Showing(GameFlowController.MainPanel));
        }

        [Test]
        public void TheShopShowsTheCharacterAndBackHomeItStandsAgainBesideTheNewAmounts()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Transform character = FlowLinks.Characters.LocalCharacter;
            Vector3 stand = character.position;
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button4);
            RunUntil(() => Showing(HomeScreen.PanelC), "the shop button opens the shop");
            PlayerProbe.RunFrames(2, kFrame);
            var shop = FlowLinks.Find<ShopScreen>(Flow.Current.Instance);
            Assert.AreSame(shop.modelAnchor, character.parent, "the shop's character view holds the character");
            // What a purchase or a sale does to a balance while the home panel is hidden.
            GameState.SetCurrency(GameState.GetCurrency() + 25);
            ShopScreen.RefreshCurrencyLabels();
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "back leads to the home screen");
            Assert.IsTrue(character != null, "the character outlives the shop");
            Assert.IsNull(character.parent);
            Assert.AreEqual(stand, character.position, "on its stand again");
            Assert.AreEqual(GameState.GetCurrency().ToString(), CurrencyLabels.Current.firstLabel.Text);
        }

        // Texels of a kind in a box of the given size round a point as a camera sees it, on a picture
        // of the screen.
        static int Texels(Camera seer, Vector3 world, int width, int height, Func<Color, bool> kind)
        {
            Texture2D shot = ScenePicture.Take(480, 320, Camera.main, UIManager.Instance.FirstUICamera);
            Vector3 at = Vector3.Scale(seer.WorldToViewportPoint(world), new Vector3(480, 320, 1));
            int found = 0;
            for (int y = (int)at.y - height / 2; y < (int)at.y + height / 2; ++y)
                for (int x = (int)at.x - width / 2; x < (int)at.x + width / 2; ++x)
                    if (kind(shot.GetPixel(x, y)))
                        ++found;
            Object.DestroyImmediate(shot);
            return found;
        }

        static bool Light(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }

        static void PressEscape()
        {
            InputProbe.Key((int)KeyCode.Escape, true);
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Key((int)KeyCode.Escape, false);
            PlayerProbe.RunFrames(2, kFrame);
        }

        static ModalDialogController ShownDialog()
        {
            foreach (ModalDialogController dialog in Object.FindObjectsOfType(typeof(ModalDialogController)))
                if (dialog.IsShown)
                    return dialog;
            return null;
        }

        // Escape is the back button: back a panel, on the first panel the question to quit, and
        // with a dialog up the dialog's answer.
        [Test]
        public void EscapeGoesBackAPanelAndClosesTheDialogOnTop()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button1);
            RunUntil(() => Showing(HomeScreen.StagePanel), "the stage button opens the stage select");
            PressEscape();
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "Escape leads back to the home screen");
            Assert.IsNull(ShownDialog());
            PressEscape();
            Assert.IsNotNull(ShownDialog(), "on the home screen it asks to quit");
            PressEscape();
            Assert.IsNull(ShownDialog(), "and a second press answers no");
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the game goes on");
        }

        // A window that raised the blocker itself closes by the back key as by a tap, and the next
        // press asks to quit over home, never through the window.
        [Test]
        public void EscapeClosesTheDeviceWindowBeforeHomeAsksToQuit()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance)
                    .button6.transform.parent.Find("Device Button")
                    .GetComponent(typeof(UIButton)));
            Assert.IsNotNull(Find<DeviceInfoPopup>(), "the window button opens the device information");
            PlayerProbe.RunFrames(2, kFrame);
            try
            {
                PressEscape();
                Assert.IsTrue(Find<DeviceInfoPopup>() == null, "Escape closes the window");
                Assert.IsNull(ShownDialog(), "and asks nothing through it");
                Assert.IsNull(UIRootController.ShownDialog, "nor leaves the blocker up");
                PressEscape();
                ModalDialogController question = ShownDialog();
                Assert.IsNotNull(question, "the next press asks to quit");
                Assert.AreEqual(question.transform, UIRootController.ShownDialog, "over its own blocker");
                PressEscape();
                Assert.IsNull(ShownDialog(), "and a third answers no");
                Assert.IsTrue(Showing(GameFlowController.MainPanel), "the game goes on");
            }
            finally
            {
                // What a failure left up would hold the later tests' taps.
                for (ModalDialogController left = ShownDialog(); left != null; left = ShownDialog())
                    left.OnSecondButton();
                if (Find<DeviceInfoPopup>() != null)
                    Find<DeviceInfoPopup>().Close();
            }
        }

        // The "!" on the home screen shows the notices the game server sent with the login.
        [Test]
        public void TheNoticeButtonShowsTheServersNotices()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            UIButton notice = Flow.Current.Instance.GetComponentsInChildren(typeof(UIButton))
                                  .Cast<UIButton>()
                                  .First(b => b.name == "Notice Button");
            Tap(notice);
            ModalDialogController dialog = ShownDialog();
            Assert.IsNotNull(dialog, "a tap shows the notices");
            Assert.AreEqual(GameState.GetText("notice_board_title"), dialog.titleControl.Text);
            StringAssert.StartsWith("1. ", dialog.messageText.Text, "the server's notices, numbered");
            PressEscape();
            Assert.IsNull(ShownDialog(), "Escape closes them");
        }

        [Test]
        public void TheStageSelectNamesItsStageAndTheBackButtonShowsItsCaption()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button1);
            RunUntil(() => Showing(HomeScreen.StagePanel), "the stage button opens the stage select");
            PlayerProbe.RunFrames(2, kFrame);
            var stages = FlowLinks.Find<StageSelectScreen>(Flow.Current.Instance);
            StringAssert.StartsWith(GameState.GetText(HomeScreen.StagePanel), stages.stageTitle.Text);
            StringAssert.DoesNotContain("[NO TEXT]", stages.stageTitle.Text, "the title's text is in the table");
            Assert.Greater(Texels(UIManager.Instance.FirstUICamera, Flow.BackButton.transform.position, 40, 10, Light),
                           0, "the back button's caption shows");
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "back leads to the home screen");
        }

        [Test]
        public void EveryServerTheSelectOffersIsNamedInTheTexts()
        {
            Assert.IsNotEmpty(NetManager.Instance.Servers);
            foreach (var server in NetManager.Instance.Servers)
                StringAssert.DoesNotContain("[NO TEXT]", GameState.GetText(server.NameKey), server.NameKey);
        }

        // The drops a stage keeps in its pools and the timed effects' scrolls a room's wave may lay,
        // each found where the item manager looks.
        [TestCase(900001u)]
        [TestCase(900002u)]
        [TestCase(900003u)]
        [TestCase(900901u)]
        [TestCase(900902u)]
        [TestCase(900903u)]
        [TestCase(900904u)]
        [TestCase(900905u)]
        [TestCase(900906u)]
        public void ADropsModelIsInTheResourcesForItsItem(uint item)
        {
            var type = (TolvarItemDef.ItemType)item;
            string path = ItemManager.Instance.GetModelPath(ItemDataTable.GetItemData(type).Category, type);
            var model = Resources.Load(path) as GameObject;
            Assert.IsNotNull(model, path);
            var drop = (DroppedItem)model.GetComponent(typeof(DroppedItem));
            Assert.IsNotNull(drop, "a drop to pick up");
            Assert.AreEqual(type, drop.settings.Type);
            Assert.IsNotNull(drop.model, "with a model to show");
        }

        [Test]
        public void TheOnlineMatchButtonConnectsThroughTheConnectPanelToTheLobby()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button3);
            Assert.AreEqual(HomeScreen.MatchPanel, Flow.Current.Name, "the match button opens the connect panel");
            var connect = FlowLinks.Find<ConnectScreen>(Flow.Current.Instance);
            Assert.IsNotNull(connect, "the connect panel is the connect screen");
            Assert.AreEqual(GameServerPorts.Login, connect.loginPort);
            RunUntil(() => Flow.Current.Name == GameFlowController.RoomListPanel,
                     "the connect screen enters the game server");
            Assert.AreNotEqual(0, NetManager.Instance.Room.ConnectionNumber,
                               "the game server gave the connection its number");
            Assert.AreEqual(2, GameDataManager.Instance.PlayMode, "the online match");
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            NetManager.Instance.Disconnect();
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "back leads to the home screen");
        }

        // The server the player started, found by its command line: its account port is this run's own.
        static System.Diagnostics.Process StartedServer()
        {
            string port = "--account-port " + GameServerPorts.Account;
            foreach (string folder in Directory.GetDirectories("/proc"))
            {
                int id;
                if (!int.TryParse(Path.GetFileName(folder), out id))
                    continue;
                string line;
                try
                {
                    line = File.ReadAllText(Path.Combine(folder, "cmdline")).Replace('\0', ' ');
                }
                catch (IOException)
                {
                    continue;
                }
                catch (UnauthorizedAccessException)
                {
                    continue;
                }
                if (line.Contains("gameserver.py") && line.Contains(port + " "))
                    return System.Diagnostics.Process.GetProcessById(id);
            }
            return null;
        }

        [Test]
        public void TheGameServerThePlayerStartedIsStartedAgainOnceItHasDied()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            System.Diagnostics.Process server = StartedServer();
            Assert.IsNotNull(server, "the player started its game server");
            server.Kill();
            Assert.IsTrue(server.WaitForExit(10000), "the server is gone");
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button3);
            RunUntil(() => Flow.Current.Name == GameFlowController.RoomListPanel,
                     "the connect screen enters a game server started anew");
            Assert.IsNotNull(StartedServer(), "the player's own, on its ports");
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            NetManager.Instance.Disconnect();
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "back leads to the home screen");
        }

        [Test]
        public void TheOptionsChosenAreWhatTheNextRunFinds()
        {
            Assert.IsTrue(Showing(GameFlowController.MainPanel), "the first run reached the home screen");
            Tap(FlowLinks.Find<HomeScreen>(Flow.Current.Instance).button5);
            RunUntil(() => Showing(HomeScreen.PanelD), "the options button opens the options");
            var options = FlowLinks.Find<OptionsScreen>(Flow.Current.Instance);
            bool music = GameState.GetMusicOn(), sound = GameState.GetSoundOn();
            int quality = GameState.GetQualityLevel(), language = LanguageManager.GetLanguage();
            Tap(options.musicButton);
            Tap(options.soundButton);
            Tap(options.qualityButton);
            Tap(options.optionToggleButton);
            bool toggle = GameState.GetOptionToggle();
            Assert.AreEqual(!music, GameState.GetMusicOn(), "the music button switches the music");
            Assert.AreEqual(!sound, GameState.GetSoundOn());
            Assert.AreNotEqual(quality, GameState.GetQualityLevel());
            int chosenQuality = GameState.GetQualityLevel();
            Flow.GoBack();
            PlayerProbe.RunFrames(2, kFrame);
            // The settings file read again, as the next run of the game reads it.
            typeof(KeyValueStore).GetMethod("Load", BindingFlags.Static | BindingFlags.NonPublic).Invoke(null, null);
            Assert.AreEqual(!music, GameState.GetMusicOn(), "the music setting is kept");
            Assert.AreEqual(!sound, GameState.GetSoundOn(), "the sound setting is kept");
            Assert.AreEqual(chosenQuality, GameState.GetQualityLevel(), "the quality is kept");
            Assert.AreEqual(toggle, GameState.GetOptionToggle(), "the view option is kept");
            Assert.AreEqual(language, GameState.GetLanguageSetting(), "the language is kept");
        }
    }
}
