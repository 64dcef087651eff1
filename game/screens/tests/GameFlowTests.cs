using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Flow.Tests
{
    // The overlay dialog as the flow sees it: what it was given and whether it shows.
    public class OverlayRecorder : IOverlayDialog
    {
        public string Message;
        public Action<IOverlayDialog> Confirm;
        public bool Shown;
        public int Made;

        public void SetTexts(string title, string message, string confirm, string cancel) { Message = message; }
        public Action<IOverlayDialog> ConfirmHandler
        {
            set {
                Confirm = value;
            }
        }
        public bool IsShown
        {
            get {
                return Shown;
            }
        }
        public void SetModal(bool shown) { Shown = shown; }
    }

    // One player for the assembly on the demo's data as the player runs it, on an installation of
    // the test's own, booted to the title with its start button armed.
    [SetUpFixture]
    public class DemoPlayer
    {
        public const float kFrame = 0.05f;
        string home;

        [SetUp]
        public void BootToTheTitle()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-flow-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            string application = Path.Combine(Path.GetDirectoryName(typeof(DemoPlayer).Assembly.Location), "../..");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the demo's data");
            // The natives here are stand-ins that answer nothing: the terms pass, as the shell tells
            // the listener outside the terms' area.
            RunUntil(() => QuellonManager.Instance != null, "the title scene made the publisher services' object");
            GameObject.Find("QuelloniOSListener").SendMessage("OnProfilePass", "");
            RunUntil(() => GameFlowTests.Armed, "the title screen armed its start button");
        }

        [TearDown]
        public void ShutDown()
        {
            PlayerProbe.Shutdown();
            Directory.Delete(home, true);
        }

        // Frames until the condition holds, up to half a minute of real time.
        public static void RunUntil(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition() && clock.Elapsed < TimeSpan.FromSeconds(30))
                PlayerProbe.RunFrames(1, kFrame);
            Assert.IsTrue(condition(), what);
        }

        public static void Run(int frames) { PlayerProbe.RunFrames(frames, kFrame); }
    }

    // The boot, the title and a tap that reaches the menu, then the menu's panels, a stage loaded
    // behind the loading screen and the way back. Each test starts from the menu, tapping the
    // title when a test before it ended there.
    [TestFixture]
    public class GameFlowTests
    {
        const float kFrame = DemoPlayer.kFrame;
        int finger;
        readonly OverlayRecorder overlay = new OverlayRecorder();

        [TestFixtureSetUp]
        public void TapTheTitle()
        {
            FlowLinks.ShowOverlay = (camera, depth) =>
            {
                overlay.Made++;
                return overlay;
            };
            titleLevel = Application.loadedLevelName;
            buttonWidth = Title.startButton.width;
            menuBehindTitle = Flow != null;
            RunUntil(() => Armed, "the title waits for a touch");
            promptAlwaysShown = true;
            for (int frame = 0; frame * kFrame < 2.5f; ++frame)
            {
                SpriteText prompt = Title.promptLabel;
                promptAlwaysShown &= prompt.gameObject.active &&
                                     prompt.Text == GameState.GetText("title_touch_to_start") && prompt.Color.a >= 0.3f;
                PlayerProbe.RunFrames(1, kFrame);
            }
            ReachTheMenu();
            firstPanels = HistoryNames();
            firstPanel = Flow.Current.Name;
        }

        string titleLevel;
        float buttonWidth;
        bool menuBehindTitle;
        bool promptAlwaysShown;
        string[] firstPanels;
        string firstPanel;

        void ReachTheMenu()
        {
            if (Armed)
                Tap(Camera.GetScreenWidth() / 2, Camera.GetScreenHeight() / 2);
            RunUntil(() => Title == null && Flow != null && Flow.Current != null,
                     "the start button ended the title screen");
        }

        // Home, with nothing behind it on the panel stack.
        void ReachHomeAlone()
        {
            ReachTheMenu();
            while (Flow.History.Count > 0)
                Flow.GoBack();
            Flow.SwitchPanel(GameFlowController.MainPanel, false);
        }

        [TestFixtureTearDown]
        public void Unlink() { FlowLinks.ShowOverlay = null; }

        static TitleScreen Title
        {
            get {
                return Object.FindObjectOfType(typeof(TitleScreen)) as TitleScreen;
            }
        }

        public static bool Armed
        {
            get {
                return Title != null && Title.startButton != null && Title.startButton.notifyTarget != null;
            }
        }

        static void RunUntil(Func<bool> condition, string what) { DemoPlayer.RunUntil(condition, what); }

        // The menu with a warrior in the first slot, chosen.
        void ReachTheMenuWithTheWarrior()
        {
            ReachTheMenu();
            if (GameState.FindCharacter(1) == null)
                Assert.IsTrue(GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Ada"));
            Assert.IsTrue(GameState.SelectCharacter(1));
        }

        // Story stage 1 from the menu, as the stage panel's start button enters it.
        static void EnterStoryStageOne()
        {
            GameDataManager data = GameDataManager.Instance;
            data.StageId = 101;
            data.StageNumber = 1;
            PlayerProbe.TakeLog();
            Assert.IsTrue(Flow.EnterStage(true));
        }

        // The stage entered, up to its battle's set-up with the loading screen gone.
        static void AwaitTheStage()
        {
            RunUntil(() => BattleSceneSetup.Instance != null && Object.FindObjectOfType(typeof(LoadingScreen)) == null,
                     "story stage 1 loaded");
            PlayerProbe.RunFrames(2, kFrame);
        }

        // A press and a release at a point of the screen, counted from its top as the shell does.
        void Tap(float x, float y)
        {
            ++finger;
            InputProbe.Touch(finger, 0, x, y, x, y, new long[] { finger });
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Touch(finger, 3, x, y, x, y, new long[0]);
            PlayerProbe.RunFrames(2, kFrame);
        }

        static GameFlowController Flow
        {
            get {
                return GameFlowController.Instance;
            }
        }

        static string[] HistoryNames()
        {
            var names = new List<string>();
            foreach (PanelEntry entry in Flow.History)
                names.Add(entry.Name);
            names.Reverse();
            return names.ToArray();
        }

        [Test]
        public void ABootLeadsToTheTitleAndATapToTheMenu()
        {
            Assert.AreEqual(TitleScreen.TitleScene, titleLevel);
            Assert.IsTrue(menuBehindTitle, "the menu loaded behind the title");
            Assert.IsTrue(promptAlwaysShown, "the title's prompt readable at every frame while it waits");
            Assert.AreEqual(960 * (960f / 640f) / 1.3333f, buttonWidth, 0.01f,
                            "the title's widths follow a screen wider than 4:3");
            // A new player without characters is led to the character screens.
            CollectionAssert.AreEqual(new[] { GameFlowController.MainPanel, GameFlowController.FirstRunPanel },
                                      firstPanels);
            Assert.AreEqual(GameFlowController.CharacterScreenPanel, firstPanel);
        }

        [Test]
        public void PanelsSwitchKeepAndGoBack()
        {
            ReachTheMenu();
            Assert.IsNull(GameObject.Find("Splash First"), "the title's sprites went with it");
            while (Flow.History.Count > 0)
                Flow.GoBack();
            Flow.SwitchPanel(GameFlowController.MainPanel, false);
            PanelEntry home = Flow.Current;
            Assert.IsNotNull(home.Instance, "the home panel's prefab was made");
            Flow.SwitchPanel(GameFlowController.RoomListPanel, true);
            Flow.SwitchPanel(GameFlowController.RoomPanel, true);
            CollectionAssert.AreEqual(new[] { GameFlowController.MainPanel, GameFlowController.RoomListPanel },
                                      HistoryNames());
            Assert.IsTrue(Flow.IsRoomPanelCurrent());
            Assert.IsFalse(home.Instance.active, "a kept panel is hidden");
            Flow.SwitchPanel(GameFlowController.FourthPanel, false);
            Assert.AreEqual(2, Flow.History.Count, "a switch that keeps nothing leaves the history");
            Flow.GoBack();
            Assert.IsTrue(Flow.IsRoomListPanelCurrent());
            Flow.GoBack();
            Assert.IsTrue(Flow.IsMainPanelCurrent());
            Assert.IsTrue(home.Instance.active, "going back shows the panel again");
            Assert.IsFalse(Flow.BackButton.active);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.IsNull(Flow.PanelsByName[GameFlowController.RoomListPanel].Prefab,
                          "a closed panel forgets its prefab");
        }

        static Dictionary<GameObject, bool> States(GameObject root)
        {
            var states = new Dictionary<GameObject, bool>();
            foreach (Transform part in root.GetComponentsInChildren<Transform>(true))
                states[part.gameObject] = part.gameObject.active;
            return states;
        }

        // The skill panel on its passive tab keeps the other tabs' pages hidden and answers no
        // refresh: a panel shown over it and closed again leaves every part of it as it was.
        [Test]
        public void BackShowsTheKeptPanelWithThePartsItHidHiddenStill()
        {
            ReachTheMenuWithTheWarrior();
            ReachHomeAlone();
            Flow.SwitchPanel(GameFlowController.SubPanelParent, true);
            Flow.SwitchPanel(GameFlowController.SubPanel, true);
            PanelEntry skills = Flow.Current;
            PlayerProbe.RunFrames(2, kFrame);
            var screen = (SkillScreen)skills.Instance.GetComponentInChildren(typeof(SkillScreen));
            screen.ShowPassiveTab();
            PlayerProbe.RunFrames(1, kFrame);
            Dictionary<GameObject, bool> left = States(skills.Instance);
            Assert.IsTrue(left.Values.Contains(false), "the passive tab keeps parts of the panel hidden");
            Flow.MenuPopupEntry2();
            Assert.IsFalse(skills.Instance.active, "the panel shown over it hides it");
            Flow.GoBack();
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreSame(skills, Flow.Current);
            Dictionary<GameObject, bool> back = States(skills.Instance);
            foreach (KeyValuePair<GameObject, bool> part in left)
                if (part.Key != null)
                    Assert.AreEqual(part.Value, back[part.Key], part.Key.name + " is as the panel was left");
            Flow.GoBack();
            Flow.GoBack();
            Assert.IsTrue(Flow.IsMainPanelCurrent());
        }

        // The lobby's Back puts the leave-online question in the lobby's place: cancelling brings the
        // lobby back, leaving goes back to the panel before the lobby.
        [Test]
        public void TheLobbysBackAsksBeforeLeavingOnlinePlay()
        {
            ReachHomeAlone();
            Flow.SwitchPanel(GameFlowController.RoomListPanel, true);
            Flow.Back();
            Assert.AreEqual(GameFlowController.LeaveOnlinePanelName, Flow.Current.Name);
            CollectionAssert.AreEqual(new[] { GameFlowController.MainPanel }, HistoryNames(),
                                      "the question takes the lobby's place");
            var question = (LeaveOnlinePanel)Flow.Current.Instance.GetComponent(typeof(LeaveOnlinePanel));
            Assert.IsNotNull(question, "the packed panel holds the question");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(GameState.GetText("online_ask_leave"), question.messageLabel.Text);
            question.OnCancelButton();
            Assert.IsTrue(Flow.IsRoomListPanelCurrent(), "the cancel closes the question into the lobby");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.IsTrue(question == null, "the question is gone");
            Flow.Back();
            question = (LeaveOnlinePanel)Flow.Current.Instance.GetComponent(typeof(LeaveOnlinePanel));
            question.OnLeaveButton();
            Assert.IsTrue(Flow.IsMainPanelCurrent(), "leaving goes back one panel, past the lobby");
            Assert.AreEqual(0, Flow.History.Count);
        }

        const string LobbyDisconnects = "The ranking screen closes the server connection";

        // A panel replaced closes as one closed by Back does: it goes with its prefab, and the
        // lobby's closing ends the connection, but for the question about leaving it, which keeps
        // the connection until it is answered.
        [Test]
        public void APanelReplacedClosesAsAClosedPanelDoes()
        {
            ReachHomeAlone();
            Flow.SwitchPanel(GameFlowController.RoomListPanel, true);
            PlayerProbe.RunFrames(2, kFrame);
            PanelEntry lobby = Flow.Current;
            PlayerProbe.TakeLog();
            Flow.Back();
            Assert.IsNull(lobby.Instance, "the replaced lobby is gone");
            Assert.IsNull(lobby.Prefab, "and forgot its prefab");
            StringAssert.DoesNotContain(LobbyDisconnects, string.Join("\n", PlayerProbe.TakeLog()),
                                        "the question keeps the connection");
            ((LeaveOnlinePanel)Flow.Current.Instance.GetComponent(typeof(LeaveOnlinePanel))).OnCancelButton();
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(Flow.IsRoomListPanelCurrent(), "the cancel brings a new lobby");
            PlayerProbe.TakeLog();
            Flow.SwitchPanel(GameFlowController.FourthPanel, false);
            StringAssert.Contains(LobbyDisconnects, string.Join("\n", PlayerProbe.TakeLog()),
                                  "replaced by another panel, the lobby closes");
            Flow.GoBack();
            Assert.IsTrue(Flow.IsMainPanelCurrent());
        }

        // A finger's tap on a control over the menu's UI camera, a little off its centre.
        void TapOn(Component control)
        {
            Vector3 at = KitUIManagerLink.FirstUICamera.WorldToScreenPoint(control.transform.position);
            Tap(at.x + 3, Camera.GetScreenHeight() - at.y + 3);
        }

        static ModalDialogController ShownDialog()
        {
            foreach (ModalDialogController dialog in Object.FindObjectsOfType(typeof(ModalDialogController)))
                if (dialog.IsShown)
                    return dialog;
            return null;
        }

        // The packed reward popup closes by a tap on its OK and by one on its body, which lands on the
        // blocker behind it; each time its confirmation shows, and its own OK closes that.
        [TestCase("the OK")]
        [TestCase("the body")]
        public void TheRankRewardPopupClosesByATapOnIt(string where)
        {
            ReachTheMenuWithTheWarrior();
            var made =
                (GameObject)Object.Instantiate(Resources.Load(RankingScreen.RewardPopupPath, typeof(GameObject)));
            var popup = (RankRewardPopup)made.GetComponent(typeof(RankRewardPopup));
            PlayerProbe.RunFrames(1, kFrame);
            popup.Show(false, 3, 0, 40);
            PlayerProbe.RunFrames(2, kFrame);
            try
            {
                TapOn(where == "the OK" ? (Component)popup.confirmButton : popup.rankText);
                Assert.IsTrue(popup == null, where + " closed the popup");
                ModalDialogController confirmation = ShownDialog();
                Assert.IsNotNull(confirmation, "the confirmation shows");
                Assert.AreEqual(GameState.GetText("rank_reward_title") + "\n" +
                                    string.Format(GameState.GetText("shop_price_gems"), 40),
                                confirmation.messageText.Text, "the confirmation names the amount paid");
                TapOn(confirmation.firstButton);
                Assert.IsNull(ShownDialog(), "its OK closes the confirmation");
            }
            finally
            {
                if (made != null)
                    Object.Destroy(made);
                while (ModalDialogController.DismissTop())
                    PlayerProbe.RunFrames(1, kFrame);
            }
        }

        // Home's chat window, opened by its button, closes by its close button; a line sent with the
        // keyboard's Done goes once, with no too-fast notice from the field's letting go after it.
        [Test]
        public void TheHomeChatWindowSendsOnDoneAndClosesByItsButton()
        {
            ChatOpener opener = OpenTheHomeChat();
            ChatPanel chat = opener.Chat;
            Assert.IsNotNull(chat.closeButton, "the window has a close button");
            Assert.AreEqual(GameState.GetText("btn_close"), chat.closeButton.Text);

            var lines = (NamedSpawnManager)Object.FindObjectOfType(typeof(NamedSpawnManager));
            TextChannel list = lines.entries.First(entry => entry.name == ChatPanel.ListEntry);
            int before = list.lines == null ? 0 : list.lines.Count;
            chat.inputField.Text = "Hello";
            UIManager.Instance.SetKeyFocus(chat.inputField);
            chat.inputField.FireCommit();
            UIManager.Instance.SetKeyFocus(null);
            List<string> added = list.lines.Skip(before).Select(line => line.text).ToList();
            CollectionAssert.AreEqual(new[] { GameState.GetName() + ": Hello" }, added, "one line, no too-fast notice");

            before = list.lines.Count;
            chat.inputField.Text = "Again";
            UIManager.Instance.SetKeyFocus(chat.inputField);
            chat.inputField.FireCommit();
            UIManager.Instance.SetKeyFocus(null);
            added = list.lines.Skip(before).Select(line => line.text).ToList();
            CollectionAssert.AreEqual(new[] { GameState.GetText("chat_too_fast") }, added, "one refusal, one notice");
            Assert.AreEqual("", chat.inputField.Text, "the refused line leaves the field, to be glued to none");

            TapOn(chat.closeButton);
            Assert.IsFalse(chat.IsOpen, "the close button closes the window");
            Assert.IsTrue(opener.chatButton.gameObject.active, "and home's button shows to open it again");
        }

        ChatOpener OpenTheHomeChat()
        {
            ReachTheMenuWithTheWarrior();
            while (Flow.History.Count > 0)
                Flow.GoBack();
            if (!Flow.IsMainPanelCurrent())
                Flow.SwitchPanel(GameFlowController.MainPanel, false);
            PlayerProbe.RunFrames(2, kFrame);
            ChatOpener opener = null;
            RunUntil(() => Flow.IsMainPanelCurrent() && Flow.Current.Instance != null && Flow.Current.Instance.active &&
                           (opener = (ChatOpener)Flow.Current.Instance.GetComponentInChildren(typeof(ChatOpener))) !=
                               null &&
                           opener.Chat != null,
                     "home shows with its chat button");
            TapOn(opener.chatButton);
            Assert.IsTrue(opener.Chat.IsOpen, "its button opens the window");
            return opener;
        }

        // The keyboard a press on the chat's field opens slides in over the window's foot, where the
        // field and Send stand: the window and its lines stand above it while it types, its top on
        // the screen and its lines shown whole, and back where they stood once Return puts it away.
        [Test]
        public void TheHomeChatWindowStandsAboveTheKeyboardTypingIntoItsField()
        {
            ChatPanel chat = OpenTheHomeChat().Chat;
            // The keyboard spans the screen the player reports, which the host's has not.
            int width = Screen.width, height = Screen.height;
            PlayerProbe.SetScreenSize(960, 640);
            try
            {
                KeepsClearOfTheKeyboard(chat);
            }
            finally
            {
                PlayerProbe.SetScreenSize(width, height);
            }
        }

        void KeepsClearOfTheKeyboard(ChatPanel chat)
        {
            PlayerProbe.RunFrames(2, kFrame);
            NamedSpawnManager lines = NamedSpawnManager.Found;
            SpriteText hint = lines.entries.First(entry => entry.name == ChatPanel.ListEntry).template;
            for (int n = 1; n <= 12; ++n)
                lines.Spawn(ChatPanel.ListEntry, "Line " + n + " of those the window has room for");
            Vector3 rest = chat.transform.position, linesRest = lines.transform.position;
            Camera camera = KitUIManagerLink.FirstUICamera;
            TapOn(chat.inputField);
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(TouchScreenKeyboard.visible, "the press on the field opens the keyboard");
            // The host's screen has a pixel a point: the keyboard's area is in the screen's pixels.
            Rect keyboard = TouchScreenKeyboard.area;
            Assert.AreEqual(Camera.GetScreenHeight(), keyboard.yMax, 0.5f, "the keyboard stands at the foot");
            foreach (SpriteRoot part in new SpriteRoot[] { chat.inputField, chat.sendButton })
            {
                Rect shown =
                    ShownLayoutCheck.ScreenRect(camera, part.transform, part.TopLeftVertex, part.BottomRightVertex);
                Assert.LessOrEqual(Camera.GetScreenHeight() - shown.yMin, keyboard.y,
                                   part.name + " above the keyboard");
            }
            var panel = (SpriteRoot)chat.GetComponent(typeof(SpriteRoot));
            Rect window =
                ShownLayoutCheck.ScreenRect(camera, chat.transform, panel.TopLeftVertex, panel.BottomRightVertex);
            Assert.LessOrEqual(window.yMax, Camera.GetScreenHeight(), "the window's top on the screen");
            Assert.AreEqual(chat.transform.position - rest, lines.transform.position - linesRest,
                            "its lines go with it");
            // A line that comes while it stands there shows in its window with those before, up to
            // the top of the window's room, none cut.
            lines.Spawn(ChatPanel.ListEntry, "A line while the keyboard shows");
            Assert.AreEqual(hint.UnclippedTopLeft.y, hint.TopLeft.y, 0.01f, "its lines shown whole");
            Assert.AreEqual(hint.UnclippedBottomRight.y, hint.BottomRight.y, 0.01f);

            InputProbe.Key(13, true);
            InputProbe.Key(13, false);
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsFalse(TouchScreenKeyboard.visible, "Return puts the keyboard away");
            Assert.AreEqual(rest, chat.transform.position, "the window back in its place");
            Assert.AreEqual(linesRest, lines.transform.position, "and its lines");
        }

        // Back from a lost connection the menu is asked for the lobby, which stands on the game
        // server's login: the connect panel opens in its place, over home, to log in again.
        [Test]
        public void TheLobbyWithoutALoginIsReachedThroughTheConnectPanel()
        {
            ReachTheMenuWithTheWarrior();
            GameDataManager.Instance.PlayMode = 2;
            GameFlowController before = Flow;
            GameFlowController.LoadLevel(GameFlowController.RoomListPanel);
            RunUntil(() => Flow != null && Flow != before && Flow.Current != null, "the menu came back");
            try
            {
                Assert.AreEqual(GameFlowController.ConnectPanel, Flow.Current.Name, "the lobby waits for the login");
                CollectionAssert.AreEqual(new[] { GameFlowController.MainPanel }, HistoryNames());
            }
            finally
            {
                PlayerProbe.RunFrames(2, kFrame);
                while (ModalDialogController.DismissTop())
                    PlayerProbe.RunFrames(1, kFrame);
                while (Flow.History.Count > 0)
                    Flow.GoBack();
                NetManager.Instance.Disconnect();
                GameDataManager.Instance.PlayMode = 0;
            }
        }

        // A point of the screen, counted from its top, where the UI camera's ray meets no control of
        // the panel's (its own back at most).
        static Vector2 EmptySpot(Transform panel)
        {
            Camera camera = KitUIManagerLink.FirstUICamera;
            for (float y = 0.95f; y > 0.05f; y -= 0.05f)
                for (float x = 0.05f; x < 0.95f; x += 0.05f)
                {
                    var screen = new Vector3(x * Camera.GetScreenWidth(), y * Camera.GetScreenHeight(), 0);
                    bool empty = true;
                    foreach (RaycastHit hit in Physics.RaycastAll(camera.ScreenPointToRay(screen), 1000f,
                                                                  camera.cullingMask))
                        empty &= hit.collider.transform == panel;
                    if (empty)
                        return new Vector2(screen.x, Camera.GetScreenHeight() - screen.y);
                }
            Assert.Fail("no empty spot on " + panel.name);
            return Vector2.zero;
        }

        // Only Back or the back key leaves a panel: a tap where it has no control leaves none, nor
        // asks to quit from home; the back key closes the open chat before anything else.
        [Test]
        public void ATapOnEmptySpaceLeavesNoPanelAndTheBackKeyClosesTheOpenChatFirst()
        {
            ReachTheMenu();
            while (Flow.History.Count > 0)
                Flow.GoBack();
            if (!Flow.IsMainPanelCurrent())
                Flow.SwitchPanel(GameFlowController.MainPanel, false);
            overlay.Shown = false;
            foreach (string name in new[] { GameFlowController.MainPanel, GameFlowController.FourthPanel,
                                            GameFlowController.RoomListPanel })
            {
                if (name != GameFlowController.MainPanel)
                    Flow.SwitchPanel(name, true);
                PlayerProbe.RunFrames(2, kFrame);
                // Without the game server the tower's ranking says so first, over the screen.
                if (name == GameFlowController.FourthPanel)
                {
                    ModalDialogController notice = ShownDialog();
                    Assert.IsNotNull(notice, "the tower without its server tells it");
                    Assert.AreEqual(GameState.GetText("net_disconnected"), notice.messageText.Text,
                                    "the tower without its server");
                    notice.Close();
                    PlayerProbe.RunFrames(1, kFrame);
                }
                Vector2 spot = EmptySpot(Flow.Current.Instance.transform);
                Tap(spot.x, spot.y);
                Assert.AreEqual(name, Flow.Current.Name, "a tap at " + spot + " leaves " + name + " showing");
                Assert.IsFalse(overlay.Shown, "nor asks to quit, on " + name);
            }
            while (Flow.History.Count > 0)
                Flow.GoBack();
            var opener = Flow.Current.Instance.GetComponentInChildren(typeof(ChatOpener)) as ChatOpener;
            Assert.IsNotNull(opener, "home opens the chat");
            opener.OnChatButton();
            Assert.IsTrue(opener.Chat.IsOpen);
            InputProbe.Key((int)KeyCode.Escape, true);
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Key((int)KeyCode.Escape, false);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.IsFalse(opener.Chat.IsOpen, "the back key closes the chat");
            Assert.IsFalse(overlay.Shown, "and asks nothing");
            Assert.AreEqual(GameFlowController.MainPanel, Flow.Current.Name);
        }

        // The packed room list and room panels as the network conversation reaches them through the
        // screens' link the boot installs: the room opens over the list, with the seats the game
        // server gives a team, and without a connection it closes again at its start.
        [Test]
        public void TheRoomListAndRoomPanelsAreWhatTheConversationReaches()
        {
            ReachHomeAlone();
            INetScreens screens = NetScene.Screens;
            Assert.IsNotNull(screens, "the boot installs the screens' link");
            Flow.SwitchPanel(GameFlowController.RoomListPanel, true);
            Assert.IsTrue(screens.IsMatchPanelCurrent, "rooms are entered from the room list");
            var lobby = Flow.Current.Instance.GetComponent(typeof(RankingScreen)) as RankingScreen;
            Assert.IsNotNull(lobby, "the room list is the ranking screen");
            Assert.AreEqual("OnEnterRoom", lobby.enterButton.notifyMethod);

            screens.SwitchToRoomPanel();
            Assert.IsTrue(screens.IsRoomPanelCurrent);
            Assert.IsTrue(screens.HasRoomScreen);
            RoomScreen room = RoomScreen.Instance;
            Assert.AreEqual(new[] { 4, 4 }, new[] { room.firstTeamSeats.Length, room.secondTeamSeats.Length },
                            "as many seats as the server lets a team have");
            foreach (RoomScreen.PlayerSlot seat in room.firstTeamSeats.Concat(room.secondTeamSeats))
                Assert.IsTrue(seat.nameLabel != null && seat.readyMark != null && seat.numberLabel != null &&
                              seat.recordLabel != null);
            Assert.AreEqual("OnStartButton", room.startButton.notifyMethod);
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(screens.IsMatchPanelCurrent, "offline, the room closes at its start");
            Assert.IsFalse(screens.HasRoomScreen);
            Assert.IsFalse(screens.RefreshRoom(), "no room screen to refresh");
            Flow.GoBack();
        }

        [Test]
        public void TheMenuHoldsTheUIRootWhoseNoticesShowForTheirTime()
        {
            ReachTheMenu();
            UIRootController root = UIRootController.Find();
            Assert.IsNotNull(root, "the menu's UI root stands under the first UI camera");
            GameDataManager data = GameDataManager.Instance;
            bool suspended = data.PlaySuspended;
            data.PlaySuspended = false;
            try
            {
                root.QueueNotice("Welcome", 1.0f, false);
                DemoPlayer.Run(2);
                GameObject display = root.noticeDisplay.gameObject;
                Assert.IsTrue(display.active);
                Assert.AreEqual("Welcome", ((SpriteText)display.GetComponent(typeof(SpriteText))).Text);
                DemoPlayer.Run(25);
                Assert.IsFalse(display.active, "gone after its second");
            }
            finally
            {
                data.PlaySuspended = suspended;
            }
        }

        [Test]
        public void TheMenusChatListShowsTheChatsLinesAndItsErrorsApart()
        {
            ReachTheMenu();
            NamedSpawnManager lines = NamedSpawnManager.Instance;
            Assert.IsNotNull(lines, "the menu holds the chat list");
            Assert.AreSame(UIRootController.Find().transform, lines.transform.parent, "under the UI root");
            var chat = (SpriteText)GameObject.Find("Chat Lines").GetComponent(typeof(SpriteText));
            var error = (SpriteText)GameObject.Find("Chat Error").GetComponent(typeof(SpriteText));
            // The chat panel's first line outside a room is its hint.
            var o = new GameObject("Chat");
            try
            {
                o.AddComponent(typeof(ChatPanel));
                DemoPlayer.Run(4);
                Assert.AreEqual(GameState.GetText("chat_hint"), chat.Text);
                lines.Spawn(ChatPanel.ListEntry, "Ada: " + ChatPanel.EscapeColourTags("[#FF0000]hello"));
                lines.Spawn(ChatPanel.ErrorEntry, GameState.GetText("chat_send_failed"));
                Assert.AreEqual(GameState.GetText("chat_hint") + "\nAda: [ #FF0000]hello", chat.Text);
                Assert.AreEqual(GameState.GetText("chat_send_failed"), error.Text, "an error shows beside the lines");
                DemoPlayer.Run(100);
                Assert.AreEqual("", error.Text, "an error goes after a few seconds");
                StringAssert.EndsWith("hello", chat.Text, "the chat's lines stay longer");
            }
            finally
            {
                Object.Destroy(o);
                lines.Despawn(ChatPanel.ListEntry);
            }
        }

        [Test]
        public void ADroppedItemsLabelStandsOverItAndFliesToItsPicker()
        {
            ReachTheMenu();
            // Reached from the title, whose UI camera still leads, the menu's root is found in the scene.
            var root = (UIRootController)Object.FindObjectOfType(typeof(UIRootController));
            Assert.IsNotNull(root);
            Assert.AreSame(root, DataLinks.UiRoot, "the game data finds the menu's root");
            DroppedItem drop =
                ItemManager.Instance.SpawnPickup(TolvarItemDef.ItemCategory.Gold, (TolvarItemDef.ItemType)900003,
                                                 new Vector3(3, 1, 0), Quaternion.identity, 0);
            var picker = new GameObject("Picker");
            try
            {
                drop.landingPoint = new Vector3(3, 0, 0);
                RunUntil(() => drop.collider.enabled, "the coins landed");
                DemoPlayer.Run(2);
                ItemLabelSlot slot = root.itemLabels.Find(s => s.target == drop.transform);
                Assert.IsNotNull(slot, "a label stands over the landed coins");
                Assert.AreEqual(6, root.itemLabels.Count, "the labels are made six at a time");
                Transform label = slot.label;
                Assert.AreEqual(((GoldDrop)drop).Amount + " G",
                                ((SpriteText)label.GetComponent(typeof(SpriteText))).Text);
                Assert.AreEqual(2.1f, label.position.y, 1e-4, "two units over the coins");
                picker.transform.position = new Vector3(10, 0, 0);
                ((SphereCollider)picker.AddComponent(typeof(SphereCollider))).radius = 0.5f;
                Assert.IsTrue(drop.Collect(picker.transform));
                Assert.IsNull(slot.target, "the label leaves the coins");
                DemoPlayer.Run(3);
                Assert.That(label.position.x, Is.InRange(3.5f, 9.5f), "on its way to the picker");
                Assert.Less(label.localScale.x, 1.0f, "shrinking");
                DemoPlayer.Run(6);
                Assert.IsFalse(label.gameObject.active, "gone after its flight");
                root.FlyItemLabel(picker.transform, drop);
                Assert.IsFalse(label.gameObject.active, "an item without a label flies nothing");
            }
            finally
            {
                Object.Destroy(picker);
            }
        }

        [Test]
        public void BackOnTheFirstPanelAsksToQuitAndAgainHidesTheQuestion()
        {
            ReachTheMenu();
            while (Flow.History.Count > 0)
                Flow.GoBack();
            overlay.Made = 0;
            overlay.Shown = false;
            Flow.GoBack();
            Assert.IsTrue(overlay.Shown);
            Assert.AreEqual(GameState.GetText("flow_ask_quit"), overlay.Message);
            Assert.IsNotNull(overlay.Confirm);
            Flow.GoBack();
            Assert.IsFalse(overlay.Shown);
            Flow.GoBack();
            Assert.IsTrue(overlay.Shown);
            Assert.That(overlay.Made, Is.LessThanOrEqualTo(1), "the question is made once a run");
            overlay.Shown = false;
        }

        // Nothing is kept while writes fail: the player is told in a notice that stays until closed,
        // one however many writes fail while it is up, and again at the next failure once closed.
        [Test]
        public void AFailedSaveIsToldInOneNoticeUntilItIsClosed()
        {
            ReachTheMenu();
            overlay.Made = 0;
            overlay.Shown = false;
            try
            {
                GameState.saveFailed("No space left on device");
                GameState.saveFailed("No space left on device");
                Assert.AreEqual(1, overlay.Made, "one notice for the failures while it is up");
                Assert.IsTrue(overlay.Shown);
                Assert.AreEqual(GameState.GetText("save_failed_notice"), overlay.Message);
                overlay.Shown = false;
                GameState.saveFailed("No space left on device");
                Assert.AreEqual(2, overlay.Made, "a failure after the notice was closed is told again");
            }
            finally
            {
                overlay.Shown = false;
            }
        }

        [Test]
        public void AStageLoadsBehindTheLoadingScreenAndTheMenuComesBack()
        {
            ReachTheMenu();
            int menuRate = Application.targetFrameRate;
            GameDataManager data = GameDataManager.Instance;
            data.StageId = 101;
            data.PlayMode = 4;
            PlayerProbe.TakeLog();
            Assert.IsTrue(Flow.EnterStage(true));
            Assert.AreEqual(0, data.PlayMode, "the stage's row gives the play mode");
            Transform marker = KitUIManagerLink.FirstUICamera.transform.Find("LoadingMarker");
            Assert.IsTrue(marker.gameObject.active, "the loading marker shows on the way");
            RunUntil(() => Application.loadedLevelName == GameFlowController.LoadingScene, "the loading scene loaded");
            RunUntil(() => Object.FindObjectOfType(typeof(LoadingScreen)) != null, "the loading screen shows");
            StringAssert.StartsWith(GameState.GetText("Loading"),
                                    ((LoadingScreen)Object.FindObjectOfType(typeof(LoadingScreen))).messageText.Text);
            RunUntil(() => GameObject.Find(BattleSceneSetup.StageRootName) != null &&
                           Object.FindObjectOfType(typeof(LoadingScreen)) == null,
                     "the stage loaded and the loading screen went");
            // The loading scene's cameras and UI manager went as the stage woke: the stage's own lead.
            foreach (string gone in new[] { "Loading Camera", "Loading UI Camera", "Loading UI Manager" })
                Assert.IsNull(GameObject.Find(gone), gone + " is gone");
            Assert.IsNotNull(Camera.main.GetComponent(typeof(CameraFollow)),
                             "the main camera is the stage's battle camera");
            Assert.AreSame(Camera.main.GetComponent(typeof(CameraFollow)), BattleSceneSetup.Instance.cameraRig,
                           "as the set-up found it");
            Assert.AreEqual("UI Camera", UIManager.Instance.FirstUICamera.name, "the stage's UI manager is in charge");
            StringAssert.DoesNotContain("A second UIManager woke", string.Join("\n", PlayerProbe.TakeLog()),
                                        "the loading scene's went before the stage's woke");
            // A player with a character comes back to the panel asked for, over the main panel.
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Ada");
            GameFlowController.LoadLevel(HomeScreen.StagePanel);
            RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                           Flow.Current != null,
                     "the menu came back");
            Assert.AreEqual(HomeScreen.StagePanel, Flow.Current.Name);
            CollectionAssert.AreEqual(new[] { GameFlowController.MainPanel }, HistoryNames());
            Transform back = KitUIManagerLink.FirstUICamera.transform.Find("LoadingMarker");
            Assert.IsTrue(back == null || !back.gameObject.active, "the menu back shows no loading marker");
            // Neither the battle's rate nor a cap of a menu with a character: as on every later start of
            // an installation that has fought.
            Assert.AreEqual(menuRate, Application.targetFrameRate,
                            "the menu after a battle runs at the rate it had before it");
        }

        // A finger down at a point of the screen, counted from its top, or lifted.
        void Press(Vector3 screen)
        {
            ++finger;
            float y = Camera.GetScreenHeight() - screen.y;
            InputProbe.Touch(finger, 0, screen.x, y, screen.x, y, new long[] { finger });
            PlayerProbe.RunFrames(1, kFrame);
        }

        void Lift(Vector3 screen)
        {
            float y = Camera.GetScreenHeight() - screen.y;
            InputProbe.Touch(finger, 3, screen.x, y, screen.x, y, new long[0]);
            PlayerProbe.RunFrames(1, kFrame);
        }

        static List<TolvarMobAIController> LiveMonsters()
        {
            var found = new List<TolvarMobAIController>();
            foreach (object value in CharacterRegistry.Instance.GetCharacters().Values)
            {
                var character = value as Transform;
                var mob = character == null ? null : character.GetComponent<TolvarMobAIController>();
                if (mob != null && !mob.IsDead())
                    found.Add(mob);
            }
            return found;
        }

        // The player's way to fight: a tap on the nearest monster out of reach walks up to it, a
        // finger held on the first skill button runs the combo, and is pressed again while
        // monsters stand.
        void Fight(PlayerCharacterController warrior, Func<bool> done, float seconds, string what)
        {
            const float reach = 1.2f;
            Vector3 button = GameObject.Find("UI Camera")
                                 .camera.WorldToScreenPoint(GameObject.Find("SkillButton1").transform.position);
            for (float t = 0f; t < seconds && !done();)
            {
                TolvarMobAIController nearest = null;
                foreach (TolvarMobAIController monster in LiveMonsters())
                    if (nearest == null || Vector3.Distance(monster.transform.position, warrior.transform.position) <
                                               Vector3.Distance(nearest.transform.position, warrior.transform.position))
                        nearest = monster;
                if (nearest != null && Vector3.Distance(nearest.transform.position, warrior.transform.position) > reach)
                {
                    Vector3 at = Camera.main.WorldToScreenPoint(nearest.transform.position);
                    Press(at);
                    Lift(at);
                    for (float walk = 0f;
                         walk < 2f && nearest.hp > 0f &&
                         Vector3.Distance(nearest.transform.position, warrior.transform.position) > reach;
                         walk += kFrame, t += kFrame)
                        PlayerProbe.RunFrames(1, kFrame);
                }
                Press(button);
                for (float held = 0f; held < 1.5f && !done(); held += kFrame, t += kFrame)
                    PlayerProbe.RunFrames(1, kFrame);
                Lift(button);
                for (float rest = 0f; rest < 2f && warrior.state == ActorState.Attack; rest += kFrame, t += kFrame)
                    PlayerProbe.RunFrames(1, kFrame);
                t += 2 * kFrame;
            }
            Assert.IsTrue(done(), what + " within " + seconds + " s (the character " + warrior.state + " at " +
                                      warrior.transform.position + ", " + LiveMonsters().Count + " monsters standing)");
        }

        // Story stage 1's groups as wave, group and goblins: the first wave's two groups, then the
        // second wave's horde, which comes once the first wave is cleared.
        static readonly int[,] StoryGroups = { { 0, 0, 2 }, { 0, 1, 3 }, { 1, 0, 14 } };

        // Story stage 1 as the menu starts it for the player's own character: the character comes
        // along to the stage's spawn, the boot's residents spawn the goblins of both waves, the
        // player's touches clear them, the stage ends as cleared on its result and the menu comes
        // back.
        [Test]
        public void StoryStageOneFromTheMenuIsFoughtByThePlayersTouchesToItsResult()
        {
            ReachTheMenuWithTheWarrior();
            GameFlowController.SpawnLocalCharacter((int)GameState.GetCharacterKind());
            Transform local = FlowLinks.Characters.LocalCharacter;
            Assert.IsNotNull(local, "the menu made the player's character");
            Assert.AreSame(local, FlowLinks.Characters.Find((uint)CharacterRegistry.Instance.LocalId));
            Assert.IsFalse(local.GetComponent<PlayerCharacterController>().enabled,
                           "its controller waits for the battle");
            EnterStoryStageOne();
            try
            {
                AwaitTheStage();
                PlayerCharacterController warrior = StageScene.LocalPlayer;
                Assert.IsNotNull(warrior, "the player's character came along to the stage");
                Assert.IsTrue(warrior.enabled, "the battle's set-up started its controller");
                Assert.AreEqual(GameObject.Find(BattleSceneSetup.PlayerSpawnName).transform.position,
                                warrior.transform.position, "at the player's spawn");
                Assert.AreSame(Camera.main.GetComponent(typeof(CameraFollow)), warrior.cameraFollow,
                               "its camera is the stage's battle camera");
                Assert.AreSame(warrior.transform, warrior.cameraFollow.target, "which follows it");
                UIRootController stageRoot = UIRootController.FindForGameData();
                Assert.AreEqual("UI Root", stageRoot.name, "the stage's own UI root");
                Assert.IsNotEmpty(stageRoot.damageNumbers, "its damage numbers pooled as the battle camera started");
                Assert.IsNotEmpty(stageRoot.hpBars, "and its HP bars");
                Vector3 looking = Camera.main.transform.forward;
                foreach (Transform label in new[] { stageRoot.damageNumbers[0].label, stageRoot.freePopupLabels[0],
                                                    stageRoot.hpBars[0].bar })
                    Assert.Greater(Vector3.Dot(label.forward, looking), 0.99f,
                                   label.name + " faces the way the battle camera looks, not mirrored");
                MonsterWave[] waves = BattleSceneSetup.Instance.activeStage.waves;
                Assert.AreEqual(2, waves.Length);
                for (int k = 0; k < StoryGroups.GetLength(0); k++)
                {
                    MonsterWave wave = waves[StoryGroups[k, 0]];
                    int group = StoryGroups[k, 1], count = StoryGroups[k, 2];
                    string what = "wave " + (StoryGroups[k, 0] + 1) + " group " + (group + 1);
                    RunUntil(() => LiveMonsters().Count == count, what + "'s goblins came");
                    Assert.AreEqual(group, wave.currentGroup);
                    Fight(warrior, () => wave.currentGroup == group + 1, Mathf.Max(40f, count * 10f),
                          what + " cleared by the player's touches");
                }
                StageEndHandler end = waves[1].endHandler;
                Assert.IsTrue(end.finished && end.success, "the stage ends as cleared");
                var stageUi = (StageUiRoot)StageScene.Ui;
                Assert.IsNotNull(stageUi, "the stage's UI root");
                for (int frame = 0; frame < 120 && !stageUi.resultPanel.active; frame++)
                    PlayerProbe.RunFrames(1, 0.1f);
                Assert.IsTrue(stageUi.resultPanel.active, "the stage's result shows");
                // The lines a play script waits on, one an event.
                string log = string.Join("\n", PlayerProbe.TakeLog());
                foreach (string line in new[] { "The battle of stage 101 starts",
                                                "Stage 101: wave 1 cleared group 1 of 2",
                                                "Stage 101: wave 1 cleared group 2 of 2",
                                                "Stage 101: wave 2 cleared group 1 of 1", "Stage 101 cleared",
                                                "The stage's result shows its victory" })
                    StringAssert.Contains(line, log);
                StringAssert.DoesNotContain("without the player's character", log,
                                            "the menu's character stands in the battle");
            }
            finally
            {
                // Back to the menu whatever the fight came to, for the tests after this one.
                GameFlowController.LoadLevel(GameFlowController.MainPanel);
                RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                               Flow.Current != null,
                         "the menu came back");
            }
            Assert.IsTrue(Flow.IsMainPanelCurrent());
        }

        // The fall in story stage 1 opens the continue screen; its retry loads the stage again with
        // the character made anew, which starts in the stage's battle as the first one did.
        [Test]
        public void AFallInStoryStageOneOffersTheContinueScreenWhoseRetryStartsTheStageOver()
        {
            ReachTheMenuWithTheWarrior();
            GameFlowController.SpawnLocalCharacter((int)GameState.GetCharacterKind());
            EnterStoryStageOne();
            try
            {
                AwaitTheStage();
                PlayerCharacterController fallen = StageScene.LocalPlayer;
                StageScene.KillPlayer(fallen);
                ContinueScreen screen = BattleHudController.Instance.continueScreen;
                RunUntil(() => screen.gameObject.active, "the continue screen opened on the fall");
                screen.OnRetryButton();
                PlayerCharacterController made = StageScene.LocalPlayer;
                Assert.IsTrue(made != null && made != fallen, "the character made anew");
                Assert.IsFalse(made.enabled, "its controller waits for the battle, not the loading scene");
                RunUntil(() => StageScene.LocalPlayer != null && StageScene.LocalPlayer != fallen &&
                               BattleSceneSetup.Instance != null &&
                               Object.FindObjectOfType(typeof(LoadingScreen)) == null && StageScene.LocalPlayer.ready,
                         "the stage again");
                PlayerCharacterController again = StageScene.LocalPlayer;
                Assert.IsTrue(again.enabled, "the battle's set-up started the new character");
                Assert.IsFalse(again.IsDead());
                Assert.Contains(again.transform, MobAIManager.Instance.targets, "the stage's monsters may strike it");
                Assert.IsFalse(BattleHudController.Instance.continueScreen.gameObject.active,
                               "and the new stage's screen waits");
            }
            finally
            {
                GameFlowController.LoadLevel(GameFlowController.MainPanel);
                RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                               Flow.Current != null,
                         "the menu came back");
            }
        }

        // The discs the star strip draws across its middle row, in the UI camera's picture.
        static int StarsDrawn(Camera ui, Component strip)
        {
            int width = (int)ui.pixelWidth, height = (int)ui.pixelHeight;
            var target = new RenderTexture(width, height, 16);
            ui.targetTexture = target;
            ui.Render();
            ui.targetTexture = null;
            RenderTexture.active = target;
            var shot = new Texture2D(width, height, TextureFormat.RGB24, false);
            shot.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
            RenderTexture.active = null;
            Object.DestroyImmediate(target);
            Vector3 centre = ui.WorldToScreenPoint(strip.transform.position);
            int discs = 0;
            bool inside = false;
            for (int x = (int)centre.x - 100; x <= (int)centre.x + 100; x++)
            {
                Color c = shot.GetPixel(x, (int)centre.y);
                bool gold = c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
                if (gold && !inside)
                    discs++;
                inside = gold;
            }
            Object.DestroyImmediate(shot);
            return discs;
        }

        const int Gold = 40;
        const uint Blade = 100000;

        static int Blades() { return GameState.GetCurrentCharacter().Items.FindAll(i => i.ItemType == Blade).Count; }

        // Story stage 1 from the menu won by blows no goblin survives: its result screen, placed in
        // the stage's result panel, shows what the run earned, the save holds it, and its continue
        // button leads back to the menu's stage panel over the home panel, whose currency labels
        // show the new amounts.
        [Test]
        public void AWonStoryStageOneShowsWhatTheRunEarnedSavesItAndItsContinueLeadsHome()
        {
            ReachTheMenuWithTheWarrior();
            GameState.SetUnlockedStage(1);
            GameFlowController.SpawnLocalCharacter((int)GameState.GetCharacterKind());
            uint expBefore = GameState.GetExp(), goldBefore = GameState.GetCurrency();
            EnterStoryStageOne();
            try
            {
                AwaitTheStage();
                PlayerCharacterController player = StageScene.LocalPlayer;
                var stageUi = (StageUiRoot)StageScene.Ui;
                Component[] screens = stageUi.resultPanel.GetComponentsInChildren(typeof(StageResultScreen), true);
                Assert.AreEqual(1, screens.Length, "the result panel holds the result screen");
                var screen = (StageResultScreen)screens[0];
                Assert.IsFalse(screen.gameObject.active, "hidden until the stage ends");
                MonsterWave[] waves = BattleSceneSetup.Instance.activeStage.waves;
                for (int k = 0; k < StoryGroups.GetLength(0); k++)
                {
                    MonsterWave wave = waves[StoryGroups[k, 0]];
                    int group = StoryGroups[k, 1], count = StoryGroups[k, 2];
                    string what = "wave " + (StoryGroups[k, 0] + 1) + " group " + (group + 1);
                    RunUntil(() => LiveMonsters().Count == count, what + "'s goblins came");
                    foreach (TolvarMobAIController mob in LiveMonsters())
                        mob.ReceiveHit(player.transform, 0, 0, 0, 100000, new HitInfo(), false, false,
                                       mob.transform.position, 0f);
                    RunUntil(() => wave.currentGroup == group + 1, what + " fell");
                }
                // What the player picks up on the way: gold, and a blade that waits in the run's loot.
                player.AddCurrency(Gold);
                int blades = Blades();
                player.CollectDrop(ItemDataTable.GetItemData((TolvarItemDef.ItemType)Blade), null, 7);
                // The cleared stage waits ten seconds of its time before its result.
                for (int frame = 0; frame < 300 && !screen.gameObject.active; frame++)
                    PlayerProbe.RunFrames(1, kFrame);
                Assert.IsTrue(screen.gameObject.active, "the result shows");

                StageRunRecord run = player.runRecord;
                Assert.Greater(run.expGained, 0u, "the goblins paid experience");
                Assert.Less(run.damageTaken, 2 * player.maxHp, "too few blows taken to lose a star");
                Assert.AreEqual(expBefore + run.expGained, GameState.GetExp(), "the experience went to the character");
                Assert.AreEqual(Gold, run.currencyGained, "no goblin dropped gold it was not given");
                Assert.AreEqual(goldBefore + Gold, GameState.GetCurrency(), "and the gold picked up");
                Assert.AreEqual(blades + 1, Blades(), "the blade went into the inventory");
                Assert.AreEqual(run.expGained.ToString(), screen.expText.Text);
                Assert.AreEqual(Gold.ToString(), screen.goldText.Text);
                Assert.AreEqual(1, screen.itemSlotParent.childCount, "the blade's slot");
                var slot = (UIButton)screen.itemSlotParent.GetChild(0).GetComponent(typeof(UIButton));
                StringAssert.Contains(GameState.GetText("item_" + Blade), slot.Text);
                Assert.AreEqual(0f, screen.starSprite.renderer.material.mainTextureOffset.x,
                                "the strip's three-star frame");
                Camera ui = GameObject.Find("UI Camera").camera;
                foreach (int stars in new[] { 0, 1, 2, 3 })
                {
                    screen.ShowStars(stars);
                    Assert.AreEqual(stars, StarsDrawn(ui, screen.starSprite),
                                    "the strip's frame of " + stars + " stars");
                }
                foreach (Component text in screen.GetComponentsInChildren(typeof(SpriteText), true))
                    if (text.gameObject.active)
                        StringAssert.DoesNotContain("NO TEXT", ((SpriteText)text).Text, text.name + " has its text");
                StringAssert.Contains(GameState.GetText("result_next"), screen.continueButton.Text);
                RXSaveData_v1.PerStageInfo record = GameState.GetStageEntry(1);
                Assert.AreEqual((Kind151)3, record.BestGrade, "the stage's best rating");
                Assert.AreEqual(2, GameState.GetUnlockedStage(), "the next stage opens");
                Assert.IsFalse(GameState.IsDirty(), "saved");
                string log = string.Join("\n", PlayerProbe.TakeLog());
                StringAssert.Contains(string.Format(StageResultScreen.ShownFormat, 3, run.expGained, Gold), log);
                StringAssert.Contains("Save file written", log);

                Vector3 next = ui.WorldToScreenPoint(screen.continueButton.transform.position);
                Tap(next.x, Camera.GetScreenHeight() - next.y);
                RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                               Flow.Current != null,
                         "the continue button brought the menu back");
                Assert.AreEqual(HomeScreen.StagePanel, Flow.Current.Name, "on the stage panel");
                CollectionAssert.AreEqual(new[] { GameFlowController.MainPanel }, HistoryNames(),
                                          "over the home panel");
                PlayerProbe.RunFrames(2, kFrame);
                Vector3 back = KitUIManagerLink.FirstUICamera.WorldToScreenPoint(Flow.BackButton.transform.position);
                Tap(back.x, Camera.GetScreenHeight() - back.y);
                Assert.IsTrue(Flow.IsMainPanelCurrent(), "the back button leads home");
                PlayerProbe.RunFrames(2, kFrame);
                Transform marker = KitUIManagerLink.FirstUICamera.transform.Find(GameFlowController.LoadingMarker);
                Assert.IsNotNull(marker, "the menu's UI camera has a loading marker");
                Assert.IsFalse(marker.gameObject.active, "which shows only while a stage loads");
                var labels = (CurrencyLabels)Flow.Current.Instance.GetComponentInChildren(typeof(CurrencyLabels));
                Assert.AreEqual((goldBefore + Gold).ToString(), labels.firstLabel.Text, "the home's gold");
                log = string.Join("\n", PlayerProbe.TakeLog());
                StringAssert.Contains(string.Format(GameFlowController.ShownFormat, GameFlowController.MainPanel), log);
            }
            finally
            {
                if (Application.loadedLevelName != GameFlowController.MenuScene)
                {
                    GameFlowController.LoadLevel(GameFlowController.MainPanel);
                    RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                                   Flow.Current != null,
                             "the menu came back");
                }
            }
        }

        // The application paused and resumed as the shell does on a focus loss, in the middle of
        // story stage 1 and again with its pause menu open, and as the next entry's loading screen
        // shows: the stage's later groups still come and fall, its result shows, and the next
        // battle has its character and its goblins, whose first group falls to advance the wave.
        [Test]
        public void AnApplicationPauseInTheMiddleOfABattleLeavesItAndTheNextBattleWhole()
        {
            ReachTheMenuWithTheWarrior();
            GameFlowController.SpawnLocalCharacter((int)GameState.GetCharacterKind());
            EnterStoryStageOne();
            try
            {
                AwaitTheStage();
                MonsterWave[] waves = BattleSceneSetup.Instance.activeStage.waves;
                for (int k = 0; k < StoryGroups.GetLength(0); k++)
                {
                    MonsterWave wave = waves[StoryGroups[k, 0]];
                    int group = StoryGroups[k, 1], count = StoryGroups[k, 2];
                    string what = "wave " + (StoryGroups[k, 0] + 1) + " group " + (group + 1);
                    RunUntil(() => LiveMonsters().Count == count, what + "'s goblins came");
                    PausePopup menu =
                        k == 1 ? (PausePopup)BattleHudController.Instance.transform.Find(PausePopup.ObjectName)
                                     .GetComponent(typeof(PausePopup))
                               : null;
                    if (k == 1)
                    {
                        Assert.IsNotNull(menu, "the battle HUD holds its pause menu");
                        menu.Open();
                        PlayerProbe.RunFrames(2, kFrame);
                    }
                    if (k < 2)
                        PauseAndResume(what);
                    if (menu != null)
                    {
                        Assert.IsTrue(menu.gameObject.active && GameDataManager.Instance.PlaySuspended,
                                      "the pause menu stays open over the resumed application");
                        menu.Close();
                        Assert.AreEqual(1f, Time.timeScale, "its close lets the battle's time run");
                    }
                    PlayerCharacterController player = StageScene.LocalPlayer;
                    Assert.IsNotNull(player, "the character stands after the pause");
                    foreach (TolvarMobAIController mob in LiveMonsters())
                        mob.ReceiveHit(player.transform, 0, 0, 0, 100000, new HitInfo(), false, false,
                                       mob.transform.position, 0f);
                    RunUntil(() => wave.currentGroup == group + 1, what + " fell");
                }
                var stageUi = (StageUiRoot)StageScene.Ui;
                for (int frame = 0; frame < 300 && !stageUi.resultPanel.active; frame++)
                    PlayerProbe.RunFrames(1, kFrame);
                Assert.IsTrue(stageUi.resultPanel.active, "the result shows after the pauses");

                GameFlowController.LoadLevel(GameFlowController.MainPanel);
                RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                               Flow.Current != null,
                         "the menu came back");
                GameFlowController.SpawnLocalCharacter((int)GameState.GetCharacterKind());
                EnterStoryStageOne();
                RunUntil(() => Object.FindObjectOfType(typeof(LoadingScreen)) != null, "the loading screen shows");
                PauseAndResume("the loading screen");
                AwaitTheStage();
                PlayerCharacterController again = StageScene.LocalPlayer;
                Assert.IsTrue(again != null && again.enabled && !again.IsDead(), "the next battle has its character");
                Assert.Contains(again.transform, MobAIManager.Instance.targets, "which the goblins may strike");
                MonsterWave first = BattleSceneSetup.Instance.activeStage.waves[0];
                RunUntil(() => LiveMonsters().Count == StoryGroups[0, 2], "the next battle's goblins came");
                foreach (TolvarMobAIController mob in LiveMonsters())
                    mob.ReceiveHit(again.transform, 0, 0, 0, 100000, new HitInfo(), false, false,
                                   mob.transform.position, 0f);
                RunUntil(() => first.currentGroup == 1, "the next battle's first group fell");
                RunUntil(() => LiveMonsters().Count == StoryGroups[1, 2], "and its second group came");
            }
            finally
            {
                Time.timeScale = 1f;
                GameFlowController.LoadLevel(GameFlowController.MainPanel);
                RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                               Flow.Current != null,
                         "the menu came back");
            }
        }

        // The shell's pause and resume, with no frame between as none runs while the window is away.
        static void PauseAndResume(string where)
        {
            PlayerProbe.TakeLog();
            PlayerProbe.SetPaused(true);
            PlayerProbe.SetPaused(false);
            PlayerProbe.RunFrames(2, kFrame);
            string log = string.Join("\n", PlayerProbe.TakeLog());
            StringAssert.Contains("QuellonManager: the game is paused", log, "the pause at " + where + " reached the game");
            StringAssert.Contains("QuellonManager: the game resumes", log, where);
            StringAssert.DoesNotContain("Exception", log, where);
        }

        [Test]
        public void TheStagePanelSelectsTheStageReachedAndItsStartButtonLoadsStoryStageOne()
        {
            ReachTheMenu();
            if (GameState.FindCharacter(1) == null)
                GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Ada");
            GameState.SelectCharacter(1);
            GameState.SetUnlockedStage(1);
            uint plays = GameState.GetStatBlock().PlayStartCount;
            Flow.SwitchPanel(HomeScreen.StagePanel, true);
            StageSelectScreen stages = null;
            RunUntil(() => (stages = Object.FindObjectOfType(typeof(StageSelectScreen)) as StageSelectScreen) != null &&
                           stages.selectedButton != null,
                     "the stage panel selected a stage");
            Assert.AreEqual(StageSelectScreen.ButtonPrefix + "1", stages.selectedButton.name, "the stage reached");
            GameDataManager data = GameDataManager.Instance;
            Assert.AreEqual(new[] { 101, 1, 0 }, new[] { data.StageId, data.StageNumber, data.PlayMode });
            Assert.IsTrue(stages.startButton.IsEnabled);
            Vector3 start = KitUIManagerLink.FirstUICamera.WorldToScreenPoint(stages.startButton.transform.position);
            Tap(start.x, Camera.GetScreenHeight() - start.y);
            Assert.AreEqual("Stage01", data.TargetSceneName, "story stage 1's scene");
            RunUntil(() => GameObject.Find(BattleSceneSetup.StageRootName) != null &&
                           Object.FindObjectOfType(typeof(LoadingScreen)) == null,
                     "the start button loaded story stage 1");
            Assert.AreEqual(plays + 1, GameState.GetStatBlock().PlayStartCount, "the play is counted");
            GameFlowController.LoadLevel(GameFlowController.MainPanel);
            RunUntil(() => Application.loadedLevelName == GameFlowController.MenuScene && Flow != null &&
                           Flow.Current != null,
                     "the menu came back");
        }

        // Prefab path, its screen, whether it wakes hidden, and the scene fields it leaves empty.
        [TestCase("UI/StageResult", typeof(StageResultScreen), true, "hiddenA hiddenB hiddenC")]
        [TestCase("UI/BattleResult", typeof(BattleResultScreen), true, "")]
        [TestCase("UI/RankRewardPopup", typeof(RankRewardPopup), false, "")]
        [TestCase("UI/Panels/Stage", typeof(StageSelectScreen), false, "infoPanel stageList selectedButton")]
        [TestCase("UI/Panels/Tower", typeof(TowerScreen), false, "")]
        [TestCase("UI/BuyTowerKeyDialog", typeof(BuyTowerKeyDialog), false, "")]
        [TestCase("UI/FloorResultPanel", typeof(FloorResultPanel), false, "")]
        public void TheProgressPrefabsComeFromTheResourcesWithTheirPartsWired(string path, Type screen, bool hidden,
                                                                              string unwired)
        {
            var prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
            Assert.IsNotNull(prefab, path);
            var copy = (GameObject)Object.Instantiate(prefab);
            try
            {
                Component component = copy.GetComponent(screen);
                Assert.IsNotNull(component);
                Assert.AreEqual(!hidden, copy.active, "woken hidden");
                foreach (System.Reflection.FieldInfo field in screen.GetFields())
                {
                    if (field.IsStatic || Array.IndexOf(unwired.Split(' '), field.Name) >= 0)
                        continue;
                    object value = field.GetValue(component);
                    if (typeof(Object).IsAssignableFrom(field.FieldType))
                        Assert.IsTrue((Object)value != null, field.Name + " is wired");
                    else if (field.FieldType.IsArray &&
                             typeof(Object).IsAssignableFrom(field.FieldType.GetElementType()))
                        foreach (Object element in (Array)value)
                            Assert.IsTrue(element != null, field.Name + " has every element wired");
                }
            }
            finally
            {
                Object.Destroy(copy);
            }
        }

        [Test]
        public void TheFloorResultShowsOnlyTheRewardItPaysBesideAnIcon()
        {
            var prefab = Resources.Load(FloorGoalZone.ResultPanelPath, typeof(GameObject)) as GameObject;
            var result = (FloorResultPanel)prefab.GetComponent(typeof(FloorResultPanel));
            Component[] prices = prefab.GetComponentsInChildren(typeof(PriceLabel), true);
            Assert.AreEqual(1, prices.Length, "one amount, the first currency the floor pays");
            PriceLabel label = result.rewardLabel;
            Assert.AreSame(label, prices[0]);
            Assert.IsNotNull(label.amountText, label.name);
            Assert.IsNotNull(TransformSearch.FindChild(label.transform, PriceLabel.IconName), label.name + "'s icon");
        }

        [Test]
        public void TheGainedItemSlotIsAButtonOfTheResources()
        {
            var slot = Resources.Load(StageResultScreen.SlotPrefabPath, typeof(GameObject)) as GameObject;
            Assert.IsNotNull(slot.GetComponent(typeof(UIButton)));
        }

        // The loading scene without the resident tips still loads the stage, with no loading screen.
        [Test]
        public void AStageLoadsWithoutTheLoadingTips()
        {
            ReachTheMenu();
            GameDataManager.Instance.StageId = 101;
            LoadingTips tips = LoadingTips.instance;
            LoadingTips.instance = null;
            try
            {
                PlayerProbe.TakeLog();
                Application.LoadLevel(GameFlowController.LoadingScene);
                RunUntil(() => GameObject.Find(BattleSceneSetup.StageRootName) != null &&
                               Object.FindObjectOfType(typeof(StageSceneLoader)) == null,
                         "the stage loaded and the loader went");
                Assert.IsNull(Object.FindObjectOfType(typeof(LoadingScreen)));
                StringAssert.DoesNotContain("NullReferenceException", string.Join("\n", PlayerProbe.TakeLog()));
            }
            finally
            {
                LoadingTips.instance = tips;
            }
            Application.LoadLevel(TitleScreen.TitleScene);
            RunUntil(() => Armed, "the title came back");
        }

        // Stage, the scene its row names (none: no row) → whether the menu starts it. An unknown stage
        // reaches the loading scene only when that scene is loaded by itself; a known one whose scene
        // the installation lacks gets there from the menu. Both end on the dialog back to the title.
        [TestCase(999, null, false,
                  TestName = "a stage the scene table does not know ends on a dialog back to the title")]
        [TestCase(998, "Stage99", true,
                  TestName = "a stage whose scene the installation lacks ends on a dialog back to the title")]
        public void AStageThatCannotLoadEndsOnADialogBackToTheTitle(int stage, string scene, bool started)
        {
            ReachTheMenu();
            SceneTable table = SceneTable.Instance;
            SceneTableRow row = scene == null ? null : new SceneTableRow { id = stage, sceneName = scene };
            if (row != null)
                table.stageRows.Add(row);
            try
            {
                GameDataManager.Instance.StageId = stage;
                PlayerProbe.TakeLog();
                Assert.AreEqual(started, Flow.EnterStage(false), "whether the menu starts the stage");
                if (!started)
                    Application.LoadLevel(GameFlowController.LoadingScene);
                RunUntil(() => Object.FindObjectOfType(typeof(StageLoadErrorDialog)) != null, "the error dialog shows");
                var dialog = (StageLoadErrorDialog)Object.FindObjectOfType(typeof(StageLoadErrorDialog));
                Assert.AreEqual(string.Format(GameState.GetText("stage_load_failed"), stage), dialog.messageLabel.Text);
                SpriteText confirm = dialog.confirmButton.Label;
                Assert.IsNotNull(confirm, "the loading scene's UI manager makes the button's label");
                Assert.AreEqual(GameState.GetText("btn_ok"), confirm.Text);
                Assert.IsNull(Object.FindObjectOfType(typeof(LoadingScreen)),
                              "no loading screen waits for a load that never began");
                string log = string.Join("\n", PlayerProbe.TakeLog());
                StringAssert.Contains("The stage load error shows for stage " + stage, log);
                StringAssert.DoesNotContain("NullReferenceException", log);
                Vector3 button =
                    KitUIManagerLink.FirstUICamera.WorldToScreenPoint(dialog.confirmButton.transform.position);
                Tap(button.x, Camera.GetScreenHeight() - button.y);
                RunUntil(() => Armed, "the title came back");
            }
            finally
            {
                if (row != null)
                    table.stageRows.Remove(row);
            }
        }

        // Panel asked for → whether the room the session is in survives the way back, and the panel
        // shown: without a login on the game server the network panels wait for the connect panel's.
        [TestCase(GameFlowController.RoomPanel, true, GameFlowController.ConnectPanel,
                  TestName = "back to the room panel keeps the connection")]
        [TestCase(GameFlowController.RoomListPanel, true, GameFlowController.ConnectPanel,
                  TestName = "back to the room list keeps the connection")]
        [TestCase(GameFlowController.MainPanel, false, GameFlowController.MainPanel,
                  TestName = "back to any other panel disconnects")]
        public void OnlyTheNetworkPanelsKeepTheServerConnection(string panel, bool kept, string shown)
        {
            ReachTheMenu();
            var o = new GameObject("Net Manager");
            var net = (NetManager)o.AddComponent(typeof(NetManager));
            try
            {
                net.LocalPlay = false;
                net.Room.RoomNumber = 12;
                GameFlowController before = Flow;
                PlayerProbe.TakeLog();
                GameFlowController.LoadLevel(panel);
                Assert.AreEqual(kept ? 12u : 0u, net.Room.RoomNumber);
                Assert.AreEqual(panel, GameDataManager.Instance.TargetPanelName);
                RunUntil(() => Flow != null && Flow != before && Flow.Current != null, "the menu came back");
                DemoPlayer.Run(2);
                Assert.AreEqual(shown, Flow.Current.Name);
                string log = string.Join("\n", PlayerProbe.TakeLog());
                StringAssert.DoesNotContain("The room closes: no game server connection", log,
                                            "no room opens without a login");
            }
            finally
            {
                while (ModalDialogController.DismissTop())
                    PlayerProbe.RunFrames(1, kFrame);
                Object.Destroy(o);
            }
        }
    }
}
