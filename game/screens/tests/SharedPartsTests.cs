using System;
using System.Collections.Generic;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Flow.Tests
{
    // The screens' shared parts on the demo player's scene, each test with objects of its own.
    [TestFixture]
    public class SharedPartsTests
    {
        readonly List<Object> made = new List<Object>();

        [TestFixtureSetUp]
        public void AUICamera()
        {
            DemoPlayer.RunUntil(() => KitUIManagerLink.FirstUICamera != null, "a scene with a UI camera");
        }

        [TearDown]
        public void CleanUp()
        {
            foreach (Object o in made)
                if (o != null)
                    Object.Destroy(o);
            made.Clear();
            DemoPlayer.Run(1);
        }

        T Make<T>(string name)
            where T : Component
        {
            var o = new GameObject(name);
            made.Add(o);
            return (T)o.AddComponent(typeof(T));
        }

        static string Shown()
        {
            GameObject display = NoticeManager.Display;
            return display == null || !display.active ? null : ((UIButton)display.GetComponent(typeof(UIButton))).Text;
        }

        // The packed message dialog, loaded by its resource path, over the packed blocker; a press
        // and a release on its first button, through the shell's touches, answer it.
        [Test]
        public void ThePackedMessageDialogShowsOverTheBlockerAndAnswersATapOnItsFirstButton()
        {
            ModalDialogController dialog = UIRootController.ShowOverlay(null, 2.0f);
            Assert.IsNotNull(dialog, "the dialog is packed under its resource path");
            made.Add(dialog.gameObject);
            Assert.IsFalse(dialog.gameObject.active, "hidden until shown");
            Assert.AreEqual(3, dialog.buttonFlags, "two buttons unless told otherwise");
            ModalDialogController answered = null;
            dialog.SetTexts("Notice", "Ready?", "Yes", "No");
            dialog.onFirstButton = d => answered = d;
            dialog.SetModal(true);
            DemoPlayer.Run(2);
            Assert.IsTrue(dialog.IsShown && dialog.gameObject.active);
            Assert.AreEqual(new[] { "Notice", "Ready?", "Yes", "No" },
                            new[] { dialog.titleControl.Text, dialog.messageText.Text, dialog.firstButton.Text,
                                    dialog.secondButton.Text });
            Assert.IsTrue(UIRootController.blocker != null && UIRootController.blocker.active,
                          "the blocker is raised under it");
            Assert.AreSame(dialog.transform, UIRootController.blocker.transform.parent);

            Camera camera = KitUIManagerLink.FirstUICamera;
            Vector3 point = camera.WorldToScreenPoint(dialog.firstButton.transform.position);
            float x = point.x, y = Camera.GetScreenHeight() - point.y;
            InputProbe.Touch(41, 0, x, y, x, y, new long[] { 41 });
            DemoPlayer.Run(1);
            InputProbe.Touch(41, 3, x, y, x, y, new long[0]);
            DemoPlayer.Run(2);
            Assert.AreSame(dialog, answered, "the first button answers through the dialog");
            Assert.IsTrue(dialog == null, "and the dialog goes");
        }

        [Test]
        public void NoticesShowOneAfterAnotherInTheirOrder()
        {
            NoticeManager notices = NoticeManager.Instance;
            notices.AddNotice("first", 0, 1.0f, false);
            notices.AddNotice("second", 2, 1.0f, true);
            notices.AddNotice("third", 0, 1.0f, false);
            DemoPlayer.RunUntil(() => Shown() == "first", "the first notice shows");
            Assert.IsTrue(notices.IsShowing);
            Assert.AreEqual(2, notices.Waiting, "the others wait their turn");
            var seen = new List<string> { "first" };
            DemoPlayer.RunUntil(
                () =>
                {
                    string now = Shown();
                    if (now != null && now != seen[seen.Count - 1])
                        seen.Add(now);
                    return seen.Count == 3 && !notices.IsShowing;
                },
                "the three notices were shown");
            CollectionAssert.AreEqual(new[] { "first", "second", "third" }, seen);
        }

        // The manager, once no notice runs.
        static NoticeManager Quiet()
        {
            NoticeManager notices = NoticeManager.Instance;
            DemoPlayer.RunUntil(() => !notices.IsShowing, "no notice running");
            return notices;
        }

        // The packed panel's icon shows with the notices that ask for it and with no other: shown on
        // a notice of its own, it stood over the text's start.
        [Test]
        public void OnlyANoticeWithItsIconShowsTheIcon()
        {
            NoticeManager notices = Quiet();
            notices.AddNotice("plain", 0, 0.5f, false);
            notices.AddNotice("marked", 2, 0.5f, true);
            notices.AddNotice("plain again", 0, 0.5f, false);
            foreach (string text in new[] { "plain", "marked", "plain again" })
            {
                DemoPlayer.RunUntil(() => Shown() == text, "the notice \"" + text + "\" shows");
                Transform icon = NoticeManager.Display.transform.Find("Icon");
                Assert.IsNotNull(icon, "the packed panel has its icon");
                Assert.AreEqual(text == "marked", icon.gameObject.active, "the icon with \"" + text + "\"");
                notices.SetVisible(false);
                notices.SetVisible(true);
                Assert.AreEqual(text == "marked", icon.gameObject.active, "the icon with \"" + text + "\" shown again");
            }
        }

        // The notices that show the icon, in their own words: their text stands right of the icon and
        // within the panel; the save failure's ran past both sides, under the icon.
        [TestCase("save_failed_notice")]
        [TestCase("notice_inventory_full")]
        public void ANoticeWithItsIconKeepsItsTextClearOfTheIcon(string key)
        {
            NoticeManager notices = Quiet();
            // A fresh panel, whose label the notice makes.
            if (NoticeManager.Display != null)
                Object.Destroy(NoticeManager.Display);
            DemoPlayer.Run(1);
            string text = GameState.GetText(key);
            notices.AddNotice(text, 2, 0.5f, true);
            DemoPlayer.RunUntil(() => Shown() == text, "the notice \"" + key + "\" shows");
            DemoPlayer.Run(6);
            Transform panel = NoticeManager.Display.transform;
            var icon = (SpriteRoot)panel.Find("Icon").GetComponent(typeof(SpriteRoot));
            float iconRight = icon.transform.localPosition.x + icon.width / 2;
            SpriteText label = ((UIButton)panel.GetComponent(typeof(UIButton))).Label;
            float left = panel.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedTopLeft)).x;
            float right = panel.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedBottomRight)).x;
            float top = panel.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedTopLeft)).y;
            float bottom = panel.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedBottomRight)).y;
            var back = (SpriteRoot)panel.GetComponent(typeof(SpriteRoot));
            Assert.Greater(left, iconRight, "the text starts right of the icon");
            Assert.LessOrEqual(right, back.width / 2, "the text ends within the panel");
            Assert.LessOrEqual(top, back.height / 2, "the text's lines stay within the panel's top");
            Assert.GreaterOrEqual(bottom, -back.height / 2, "and its bottom");
            DemoPlayer.RunUntil(() => !notices.IsShowing, "the notice ends");
        }

        // A notice shows after the last has scaled out to a speck: its label is measured at the
        // panel's shown size, so that it is drawn as large as the first, not a thousand times over.
        [Test]
        public void EachNoticeIsDrawnAsLargeAsTheFirst()
        {
            NoticeManager notices = Quiet();
            notices.AddNotice("Floor 2", 0, 0.5f, false);
            notices.AddNotice("Floor 2", 0, 0.5f, false);
            DemoPlayer.RunUntil(() => Shown() == "Floor 2", "the first notice shows");
            DemoPlayer.Run(6);
            float first = ShownLabelHeight();
            DemoPlayer.RunUntil(() => Shown() == null, "the first notice goes");
            DemoPlayer.RunUntil(() => Shown() == "Floor 2", "the second notice shows");
            DemoPlayer.Run(6);
            float second = ShownLabelHeight();
            Assert.Greater(first, 4f, "the first notice's text is seen");
            Assert.AreEqual(first, second, first * 0.05f, "the second notice's text is the size of the first's");
        }

        // The label's height on the screen, in pixels.
        static float ShownLabelHeight()
        {
            SpriteText label = ((UIButton)NoticeManager.Display.GetComponent(typeof(UIButton))).Label;
            Camera camera = KitUIManagerLink.FirstUICamera;
            Vector3 top = camera.WorldToScreenPoint(label.transform.TransformPoint(label.UnclippedTopLeft));
            Vector3 bottom = camera.WorldToScreenPoint(label.transform.TransformPoint(label.UnclippedBottomRight));
            return Mathf.Abs(top.y - bottom.y);
        }

        // Queued while the scene has no UI camera yet, a notice waits for one and then shows in its
        // place under it, not at the world's origin.
        [Test]
        public void ANoticeQueuedBeforeAnyUICameraShowsUnderTheOneThatComes()
        {
            NoticeManager notices = Quiet();
            if (NoticeManager.Display != null)
                Object.Destroy(NoticeManager.Display);
            UIManager manager = UIManager.Instance;
            UICameraSlot slot = manager.cameraSlots[0];
            manager.RemoveCamera(0);
            try
            {
                Assert.IsNull(KitUIManagerLink.FirstUICamera);
                notices.AddNotice("early", 0, 1.0f, false);
                DemoPlayer.Run(10);
                Assert.IsNull(Shown(), "nothing to show it under yet");
            }
            finally
            {
                manager.AddCamera(slot.slotCamera, slot.slotPickLayers, slot.slotPickDistance, 0);
            }
            DemoPlayer.RunUntil(() => Shown() == "early", "the notice shows once the camera is there");
            Transform display = NoticeManager.Display.transform;
            Assert.AreSame(slot.slotCamera.transform, display.parent);
            Assert.AreEqual(new Vector3(0, 160, 2), display.localPosition);
            DemoPlayer.RunUntil(() => !notices.IsShowing, "the notice ends");
        }

        [Test]
        public void ClearHidesTheNoticeAndTheNextOneStillShows()
        {
            NoticeManager notices = NoticeManager.Instance;
            notices.AddNotice("cleared", 0, 2.0f, false);
            notices.AddNotice("dropped", 0, 2.0f, false);
            DemoPlayer.RunUntil(() => Shown() == "cleared", "the notice shows");
            notices.Clear();
            Assert.IsNull(Shown());
            Assert.AreEqual(0, notices.Waiting);
            notices.SetVisible(true);
            Assert.IsNull(Shown(), "without a notice nothing is shown again");
            notices.AddNotice("after", 0, 1.0f, false);
            DemoPlayer.RunUntil(() => Shown() == "after", "the next notice shows after the cleared one's waits");
        }

        [Test]
        public void TipsFollowTheLanguageAndTheScreenShowsOnce()
        {
            LoadingTips tips = LoadingTips.instance;
            int language = LanguageManager.GetLanguage();
            try
            {
                LanguageManager.SetLanguage(2);
                tips.LoadTips();
                Assert.AreEqual(4, tips.loadingTips.Count);
                // The other tips are the continue screen's: they speak to a player who has just fallen.
                CollectionAssert.AreEquivalent(new[] { "Take potions along to heal before you fall.",
                                                       "Step back and fight one group at a time." },
                                               tips.otherTips);
                CollectionAssert.Contains(tips.otherTips, tips.GetRandomOtherTip());
                LanguageManager.SetLanguage(3);
                tips.LoadTips();
                StringAssert.Contains("装備", tips.loadingTips[0]);
                tips.ShowLoadingScreen();
                GameObject shown = tips.screenObject;
                tips.ShowLoadingScreen();
                Assert.AreSame(shown, tips.screenObject, "a shown screen is not made again");
                made.Add(shown);
            }
            finally
            {
                LanguageManager.SetLanguage(language);
                tips.LoadTips();
            }
            tips.otherTips.Clear();
            Assert.AreEqual("", tips.GetRandomOtherTip());
            tips.LoadTips();
        }

        [Test]
        public void TheWaitingPanelIsMadeOnceAndFollowsTheCamera()
        {
            UIPrefabFactory factory = UIPrefabFactory.Instance;
            factory.CreatePanel(false);
            GameObject panel = UIPrefabFactory.Panel;
            Assert.IsNotNull(panel);
            Assert.IsFalse(panel.active);
            factory.CreatePanel(true);
            factory.CreatePanel(true);
            Assert.AreSame(panel, UIPrefabFactory.Panel);
            Assert.IsTrue(panel.active);
            Assert.AreEqual(KitUIManagerLink.FirstUICamera.transform, panel.transform.parent);
            factory.CreatePanel(false);
            Assert.IsFalse(panel.active);
        }

        class Shop : IFeeShop
        {
            public bool Succeeds = true;
            public int Operations, Shortages;
            public bool RunItemOperation(TolvarItemDef.ItemData item, uint count)
            {
                Operations++;
                return Succeeds;
            }
            public void HandleCurrencyShortage(int kind) { Shortages++; }
        }

        // First currency, the operation's answer → currency after, operations, shortages.
        [TestCase(100u, true, 0u, 1, 0, TestName = "exactly the fee")]
        [TestCase(99u, true, 99u, 0, 1, TestName = "one short of the fee")]
        [TestCase(500u, false, 500u, 1, 0, TestName = "a failed operation charges nothing")]
        public void TheFeeIsChargedOnlyForADoneOperation(uint currency, bool succeeds, uint after, int operations,
                                                         int shortages)
        {
            GameState.SetCurrency(currency);
            var shop = new Shop { Succeeds = succeeds };
            ItemFeeDialog dialog = Make<ItemFeeDialog>("Fee Dialog");
            dialog.Shop = shop;
            dialog.Show(ItemDataTable.GetItemData((TolvarItemDef.ItemType)101010));
            Assert.AreEqual(1u, dialog.Count, "a grade-1 item yields one stone");
            Assert.IsNotNull(dialog.ItemData);
            dialog.Confirm();
            Assert.AreEqual(after, GameState.GetCurrency());
            Assert.AreEqual(operations, shop.Operations);
            Assert.AreEqual(shortages, shop.Shortages);
        }

        // The boot installs the shop's icon builder, so the packed game shows the material's model.
        [Test]
        public void TheFeeDialogShowsTheMaterialsModelOnItsItemButton()
        {
            ItemFeeDialog dialog = Make<ItemFeeDialog>("Fee Dialog");
            dialog.Shop = new Shop();
            dialog.ItemButton = UIButton.Create("Fee Item", Vector3.zero);
            made.Add(dialog.ItemButton.gameObject);
            dialog.Show(ItemDataTable.GetItemData((TolvarItemDef.ItemType)101010));
            Assert.IsNotNull(dialog.ItemModel, "a model of " + ShopScreen.ItemIconPath(dialog.ItemData));
            Assert.AreSame(dialog.ItemButton.transform, dialog.ItemModel.transform.parent);
            Assert.AreEqual(-0.1f, dialog.ItemModel.transform.localPosition.z, 1e-5f, "in front of the button");
            GameObject model = dialog.ItemModel;
            Object.Destroy(dialog.gameObject);
            DemoPlayer.Run(2);
            Assert.IsTrue(model == null, "the model goes with the dialog");
        }

        [Test]
        public void TheTowerKeyDialogTellsTheDailyKeysAndAnswersOnce()
        {
            int before = GameDataManager.TowerKeyPrice;
            GameDataManager.TowerKeyPrice = 9;
            try
            {
                BuyTowerKeyDialog dialog = Make<BuyTowerKeyDialog>("Tower Key Dialog");
                dialog.MessageLabel = Make<SpriteText>("Message");
                dialog.ConfirmButton = UIButton.Create("Confirm", Vector3.zero);
                made.Add(dialog.ConfirmButton.gameObject);
                int confirmed = 0;
                dialog.OnConfirm = d => confirmed++;
                DemoPlayer.Run(2);
                StringAssert.Contains("5", dialog.MessageLabel.Text);
                dialog.Confirm();
                dialog.Confirm();
                Assert.AreEqual(1, confirmed, "the disabled button answers no second press");
            }
            finally
            {
                GameDataManager.TowerKeyPrice = before;
            }
        }

        // The scene's chat list: a channel named as the chat's list, its lines kept.
        // The scene's chat list where the menu holds one, else one of the test's own.
        TextChannel ChatList()
        {
            var scene = Object.FindObjectOfType(typeof(NamedSpawnManager)) as NamedSpawnManager;
            if (scene != null)
                foreach (TextChannel entry in scene.entries)
                    if (entry.name == ChatPanel.ListEntry)
                        return entry;
            var o = new GameObject("Lines");
            made.Add(o);
            o.active = false;
            SpriteText template = Make<SpriteText>("Line Template");
            var channel = new TextChannel { name = ChatPanel.ListEntry, template = template };
            var spawner = (NamedSpawnManager)o.AddComponent(typeof(NamedSpawnManager));
            spawner.entries = new[] { channel, new TextChannel { name = ChatPanel.ErrorEntry, template = template } };
            o.active = true;
            return channel;
        }

        static string LastLine(TextChannel channel)
        {
            return channel.lines == null || channel.lines.Count == 0 ? null
                                                                     : channel.lines[channel.lines.Count - 1].text;
        }

        [Test]
        public void ChatSendsAtMostOneLineEveryFewSecondsAndCutsItsListing()
        {
            TextChannel list = ChatList();
            ChatPanel chat = Make<ChatPanel>("Chat");
            UITextField field = UITextField.Spawn("Chat Field", Vector3.zero);
            made.Add(field.gameObject);
            chat.inputField = field;
            DemoPlayer.Run(2);
            string longLine = new string('x', 100);
            field.Text = longLine;
            chat.OnCommit(field);
            Assert.AreEqual((GameState.GetName() + ": " + longLine).Substring(0, 80), LastLine(list),
                            "the listing is cut to 80 characters");
            Assert.AreEqual("", field.Text, "a sent line leaves the field");
            DemoPlayer.Run(40);
            field.Text = "again";
            chat.OnCommit(field);
            Assert.AreEqual(GameState.GetText("chat_too_fast"), LastLine(list),
                            "two seconds later the line is refused");
            Assert.AreEqual("", field.Text, "a refused line leaves the field");
            DemoPlayer.Run(80);
            field.Text = "three";
            chat.OnCommit(field);
            Assert.AreEqual(GameState.GetName() + ": three", LastLine(list), "the next line is sent alone");
        }

        [TestCase("[#FF0000]red", "[ #FF0000]red")]
        [TestCase("RGBA(1, 0, 0, 1)x", "RGBA (1, 0, 0, 1)x")]
        [TestCase("plain [text]", "plain [text]")]
        public void OtherPlayersColourTagsAreTakenApart(string text, string shown)
        {
            Assert.AreEqual(shown, ChatPanel.EscapeColourTags(text));
        }

        [TestCase("a line of twenty ch.", 12, "a line of tw...")]
        [TestCase("short", 12, "short")]
        [TestCase("exactly twel", 12, "exactly twel")]
        public void TheBalloonShortensLongLines(string text, int maxChars, string shown)
        {
            Assert.AreEqual(shown, ChatBalloon.Shorten(text, maxChars));
        }

        [Test]
        public void ALineWhileTheChatIsClosedMarksItUnread()
        {
            TextChannel list = ChatList();
            ChatPanel chat = Make<ChatPanel>("Chat");
            chat.AddLine("Bo", "[#FF0000]hello", false);
            Assert.AreEqual("Bo: [ #FF0000]hello", LastLine(list));
            Assert.IsFalse(chat.HasUnread, "an open chat only lists the line");
            chat.Close();
            chat.AddLine("Bo", "hello", false);
            Assert.IsTrue(chat.HasUnread);
        }

        [Test]
        public void TheBattlePanelDrawsOnItsViewAndReportsTheBattleQuests()
        {
            var o = new GameObject("Battle Status");
            made.Add(o);
            var panel = (BattleStatusController)o.AddComponent(typeof(BattleStatusController));
            var view = (BattleStatusView)o.AddComponent(typeof(BattleStatusView));
            Assert.AreSame(view, panel.View, "the view hands itself to the panel");
            view.firstScoreLabel = Make<SpriteText>("First Score");
            view.secondScoreLabel = Make<SpriteText>("Second Score");
            view.statusLabel = Make<SpriteText>("Status");
            DemoPlayer.Run(1);
            panel.SetStatus(new BattleStatus { FirstTeam = new BattleTeam { Score = 3 },
                                               SecondTeam = new BattleTeam { Score = 5 }, StatusNumber = 7 });
            Assert.AreEqual("3", view.firstScoreLabel.Text);
            Assert.AreEqual("5", view.secondScoreLabel.Text);
            Assert.AreEqual("7", view.statusLabel.Text);

            GameState.AddCharacter(2, eRaceID.R_Ranger, "Bo");
            GameState.SelectCharacter(2);
            var fought = new ItemOption { QuestPending = true, QuestId = 6 };
            var won = new ItemOption { QuestPending = true, QuestId = 11 };
            var weapon = new ItemInfo { ItemType = 101010, Count = 1, Equipped = true };
            weapon.Options.Add(fought);
            weapon.Options.Add(won);
            GameState.GetCurrentCharacter().Items.Add(weapon);
            view.AdvanceQuest(false);
            Assert.AreEqual(new uint[] { 1, 0 }, new[] { fought.QuestProgress, won.QuestProgress },
                            "the outcome kind 3 reports kind 2");
            view.AdvanceQuest(true);
            Assert.AreEqual(new uint[] { 1, 1 }, new[] { fought.QuestProgress, won.QuestProgress },
                            "a won battle reports kind 3");
        }

        // The result screen is laid out for the menu's camera; before a stage's, which sees 240
        // units from top to bottom, it stays whole without shrinking past what it needs.
        [TestCase(320f, TestName = "the menu's camera")]
        [TestCase(120f, TestName = "a stage's camera")]
        public void TheBattleResultStaysWholeBeforeAUiCamera(float size)
        {
            var eye = new GameObject("UI Camera");
            made.Add(eye);
            var camera = (Camera)eye.AddComponent(typeof(Camera));
            camera.orthographic = true;
            camera.orthographicSize = size;
            var copy = (GameObject)Object.Instantiate(Resources.Load("UI/BattleResult", typeof(GameObject)));
            made.Add(copy);
            BattleStatusView.PlaceBefore(copy.transform, camera);
            var backdrop = (StateSprite)copy.GetComponent(typeof(StateSprite));
            float scale = copy.transform.lossyScale.y;
            Assert.LessOrEqual(backdrop.height * scale, 2f * size, "its height in the camera's view");
            Assert.LessOrEqual(backdrop.width * scale, 2f * size * 1.5f, "its width in a phone's view");
            Assert.Greater(backdrop.width * scale, size, "drawn no smaller than it needs");
            Assert.AreEqual(new Vector3(0f, 0f, 20f), copy.transform.localPosition, "centred in front of the camera");
        }

        // The components of one kind in a copy of a packed screen; it has some.
        Component[] PackedParts(string path, Type kind)
        {
            var copy = (GameObject)Object.Instantiate(Resources.Load(path, typeof(GameObject)));
            made.Add(copy);
            Component[] parts = copy.GetComponentsInChildren(kind, true);
            Assert.IsNotEmpty(parts);
            return parts;
        }

        // Each sprite of the packed screens takes its frames from the atlas, not the whole texture.
        [TestCase("UI/BattleResult")]
        [TestCase("UI/RankRewardPopup")]
        public void EverySpriteOfAPackedScreenHasItsAtlasFrame(string path)
        {
            Component[] sprites = PackedParts(path, typeof(StateSpriteBase));
            foreach (Component sprite in sprites)
                Assert.IsNotNull(((StateSpriteBase)sprite).DefaultFrame, sprite.name + " of " + path);
        }

        // The last counted column holds the points each member earned (the damage it dealt): drawn as
        // the other counts are, not in gold, as nothing pays it.
        [Test]
        public void TheBattleResultDrawsItsBonusPointsAsACount()
        {
            var copy = (GameObject)Object.Instantiate(Resources.Load("UI/BattleResult", typeof(GameObject)));
            made.Add(copy);
            var screen = (BattleResultScreen)copy.GetComponent(typeof(BattleResultScreen));
            Assert.AreEqual(GameState.GetText("result_bonus"), screen.headerRow.value8Text.Text);
            Assert.IsNotEmpty(screen.firstTeamRows);
            var rows = new List<BattleScoreRow>(screen.firstTeamRows);
            rows.AddRange(screen.secondTeamRows);
            foreach (BattleScoreRow row in rows)
                Assert.AreEqual(row.value1Text.color, row.value8Text.color, row.name);
        }

        // A price label's icon tells the currency by its first three states; one frame for all of
        // them draws every amount beside the same empty square.
        [TestCase("UI/RankRewardPopup")]
        [TestCase("UI/Panels/Character")]
        public void EveryPackedPriceLabelDrawsThreeCurrencies(string path)
        {
            foreach (Component label in PackedParts(path, typeof(PriceLabel)))
            {
                // The label finds an icon left unwired among its children when it first draws.
                Transform child = TransformSearch.FindChild(label.transform, PriceLabel.IconName);
                UIButton icon = ((PriceLabel)label).icon ??
                                (child == null ? null : child.GetComponent(typeof(UIButton)) as UIButton);
                Assert.IsNotNull(icon, label.name + " of " + path);
                var frames = new HashSet<string>();
                for (int state = 0; state < 3; state++)
                    frames.Add(string.Join(",", icon.States[state].frameTextureIds));
                Assert.AreEqual(3, frames.Count,
                                label.name + " of " + path + " draws " +
                                    string.Join(" ", new List<string>(frames).ToArray()));
            }
        }

        ChatPanel PackedChat()
        {
            var copy = (GameObject)Object.Instantiate(Resources.Load("UI/ChatPanel", typeof(GameObject)));
            made.Add(copy);
            return (ChatPanel)copy.GetComponent(typeof(ChatPanel));
        }

        [Test]
        public void TheChatPrefabMarksALineWhileClosedOnItsOpenButton()
        {
            TextChannel list = ChatList();
            ChatPanel chat = PackedChat();
            Assert.IsNotNull(chat.inputField);
            // The screen's chat button, with its mark, opens the window.
            chat.openButton = Make<UIButton>("Chat Button");
            Transform mark = Make<StateSprite>("UnreadMark").transform;
            mark.parent = chat.openButton.transform;
            DemoPlayer.Run(2);
            chat.OnShow();
            Assert.AreEqual(GameState.GetText("chat_title"), chat.titleText.Text);
            chat.Close();
            chat.openButton.gameObject.SetActiveRecursively(true);
            mark.gameObject.SetActiveRecursively(false);
            chat.AddLine("", "system line", true);
            Assert.AreEqual("system line", LastLine(list));
            Assert.IsTrue(chat.HasUnread);
            Assert.IsTrue(mark.gameObject.active, "the open button shows the unread mark");
        }

        // The packed window's send button says so in the player's language and sends the field's
        // line, as the keyboard's Return does.
        [Test]
        public void TheChatPrefabsSendButtonIsCaptionedAndSendsTheLine()
        {
            TextChannel list = ChatList();
            ChatPanel chat = PackedChat();
            Assert.IsNotNull(chat.sendButton, "the window has a send button");
            DemoPlayer.Run(2);
            Assert.AreEqual(GameState.GetText("chat_send"), chat.sendButton.Text);
            StringAssert.DoesNotContain("[NO TEXT]", chat.sendButton.Text);
            chat.inputField.Text = "hello";
            chat.sendButton.Fire(false);
            DemoPlayer.Run(2);
            Assert.AreEqual(GameState.GetName() + ": hello", LastLine(list), "the line is listed as it goes");
            Assert.AreEqual("", chat.inputField.Text, "and leaves the field");
        }

        [Test]
        public void AScreensChatButtonOpensItsOwnWindowThatTheScreenClosesAndTakesAlong()
        {
            var screens = new GameObject("Screens");
            made.Add(screens);
            Transform stand = screens.transform;
            var screen = new GameObject("Screen");
            screen.transform.parent = stand;
            var button = (UIButton) new GameObject("Chat Button").AddComponent(typeof(UIButton));
            button.transform.parent = screen.transform;
            var opener = (ChatOpener)screen.AddComponent(typeof(ChatOpener));
            opener.chatButton = button;
            DemoPlayer.Run(2);
            ChatPanel chat = opener.Chat;
            Assert.IsNotNull(chat, "made from " + ChatOpener.PanelPath);
            Assert.AreSame(stand, chat.transform.parent, "beside the screen, which shows again without opening it");
            Assert.IsFalse(chat.IsOpen, "closed until the button opens it");
            Assert.AreSame(button, chat.openButton);
            Assert.AreEqual(GameState.GetText("chat_title"), button.Text);

            opener.OnChatButton();
            Assert.IsTrue(chat.IsOpen);
            screen.SetActiveRecursively(false);
            Assert.IsFalse(chat.IsOpen, "a screen that goes closes its chat");
            Object.Destroy(screen);
            DemoPlayer.Run(1);
            Assert.IsTrue(chat == null, "and takes it along when destroyed");
        }

        // A screen beside its chat window, with a chat button, started.
        ChatOpener StartedChatScreen()
        {
            var screens = new GameObject("Screens");
            made.Add(screens);
            var screen = new GameObject("Screen");
            screen.transform.parent = screens.transform;
            var button = (UIButton) new GameObject("Chat Button").AddComponent(typeof(UIButton));
            button.transform.parent = screen.transform;
            var opener = (ChatOpener)screen.AddComponent(typeof(ChatOpener));
            opener.chatButton = button;
            DemoPlayer.Run(2);
            return opener;
        }

        // The language chosen on a screen over the chat's screen (the options over home) reaches the
        // chat button as its screen shows again, and the window's buttons as it opens.
        [Test]
        public void TheChatSpeaksTheLanguageChosenWhileItsScreenWasCovered()
        {
            ChatOpener opener = StartedChatScreen();
            GameObject screen = opener.gameObject;
            SpriteControlBase button = opener.chatButton;
            ChatPanel chat = opener.Chat;
            opener.OnChatButton();
            chat.Close();
            int before = LanguageManager.GetLanguage();
            try
            {
                foreach (int language in new[] { LanguageManager.Japanese, LanguageManager.English })
                {
                    screen.SetActiveRecursively(false);
                    LanguageManager.SetLanguage(language);
                    screen.SetActiveRecursively(true);
                    Assert.AreEqual(GameState.GetText("chat_title"), button.Text, "the button in language " + language);
                    opener.OnChatButton();
                    Assert.AreEqual(GameState.GetText("btn_close"), chat.closeButton.Text,
                                    "close in language " + language);
                    Assert.AreEqual(GameState.GetText("chat_send"), chat.sendButton.Text,
                                    "send in language " + language);
                    chat.Close();
                }
            }
            finally
            {
                LanguageManager.SetLanguage(before);
            }
        }

        // The scene's chat list stands inside the window: once it closes, or its screen goes, the
        // lines held for their minute stay off the next screen, and show again with the window.
        [Test]
        public void TheChatListShowsOnlyWhileItsWindowIsOpen()
        {
            TextChannel list = ChatList();
            ChatOpener opener = StartedChatScreen();
            GameObject screen = opener.gameObject;
            ChatPanel chat = opener.Chat;
            Assert.IsTrue(list.template.IsHidden, "no window open, no list");

            opener.OnChatButton();
            DemoPlayer.Run(4);
            Assert.IsFalse(list.template.IsHidden, "the open window shows the list");
            chat.Close();
            chat.AddLine("Harlen", "Hello", false);
            Assert.IsTrue(list.template.IsHidden, "the closed window takes it along");
            Assert.AreEqual("Harlen: Hello", LastLine(list), "with its lines kept");
            if (list.shadow != null)
                Assert.IsTrue(list.shadow.IsHidden, "and their shadow");

            opener.OnChatButton();
            Assert.IsFalse(list.template.IsHidden, "open again, the lines show again");
            screen.SetActiveRecursively(false);
            Assert.IsTrue(list.template.IsHidden, "a screen that goes takes the list from view");
        }

        // A line while the window is closed pops the packed balloon up at the screen's spot for five
        // seconds, shortened; a second line restarts the time; the screen going hides and takes it.
        [Test]
        public void ALineWhileTheChatIsClosedShowsTheBalloonAtTheScreensSpot()
        {
            TextChannel list = ChatList();
            var screens = new GameObject("Screens");
            made.Add(screens);
            var screen = new GameObject("Screen");
            screen.transform.parent = screens.transform;
            screen.transform.localPosition = new Vector3(10, 0, 0);
            var button = (UIButton) new GameObject("Chat Button").AddComponent(typeof(UIButton));
            button.transform.parent = screen.transform;
            var spot = new GameObject("Balloon Spot").transform;
            spot.parent = screen.transform;
            spot.localPosition = new Vector3(-350, -195, -1);
            var opener = (ChatOpener)screen.AddComponent(typeof(ChatOpener));
            opener.chatButton = button;
            opener.balloonSpot = spot;
            DemoPlayer.Run(2);
            ChatPanel chat = opener.Chat;
            ChatBalloon balloon = chat.balloon;
            Assert.IsNotNull(balloon, "made from " + ChatOpener.BalloonPath);
            Assert.AreSame(screens.transform, balloon.transform.parent,
                           "beside the screen, which shows again without it");
            Assert.AreEqual(new Vector3(-340, -195, -1), balloon.transform.position, "at the spot");
            Assert.IsFalse(balloon.gameObject.active, "hidden until a line comes");
            var text = (SpriteControlBase)balloon.GetComponent(typeof(SpriteControlBase));

            opener.OnChatButton();
            chat.AddLine("Harlen", "Hello", false);
            Assert.IsFalse(balloon.gameObject.active, "an open window only lists the line");
            chat.Close();
            chat.AddLine("Harlen", "Ready when you are", false);
            Assert.AreEqual("Harlen: Ready when you are", LastLine(list));
            Assert.IsTrue(balloon.gameObject.active, "a closed window's line pops the balloon up");
            DemoPlayer.Run(1);
            Assert.AreEqual("Harlen: Read...", text.Text);
            DemoPlayer.Run(80);
            chat.AddLine("Bo", "Go", false);
            DemoPlayer.Run(80);
            Assert.IsTrue(balloon.gameObject.active, "a second line restarts the five seconds");
            Assert.AreEqual("Bo: Go", text.Text);
            DemoPlayer.RunUntil(() => !balloon.gameObject.active, "the balloon goes five seconds after the last line");

            chat.AddLine("Bo", "again", false);
            Assert.IsTrue(balloon.gameObject.active);
            screen.SetActiveRecursively(false);
            Assert.IsFalse(balloon.gameObject.active, "a screen that goes hides its balloon");
            Object.Destroy(screen);
            DemoPlayer.Run(1);
            Assert.IsTrue(balloon == null, "and takes it along when destroyed");
        }

        [Test]
        public void GoldDropsFromItsModelResourceFallsLandsAndIsCollectedOnce()
        {
            var landing = new Vector3(10, 5, 0);
            DroppedItem drop =
                ItemManager.Instance.SpawnPickup(TolvarItemDef.ItemCategory.Gold, (TolvarItemDef.ItemType)900003,
                                                 landing + Vector3.up, Quaternion.identity, 0);
            Assert.IsInstanceOf<GoldDrop>(drop, "the model resource carries the gold drop");
            made.Add(drop.gameObject);
            drop.landingPoint = landing;
            DemoPlayer.Run(1);
            Assert.IsTrue(drop.spinning, "it tumbles while it falls");
            Assert.IsFalse(drop.collider.enabled);
            DemoPlayer.RunUntil(() => drop.collider.enabled, "it landed and can be touched");
            Assert.IsFalse(drop.spinning);
            Assert.AreEqual(landing.y + 0.1f, drop.transform.position.y, 1e-4,
                            "without ground below it lands over its landing point");
            var gold = (GoldDrop)drop;
            Assert.That(gold.Amount, Is.InRange(5, 11));
            Transform collector = new GameObject("Collector").transform;
            made.Add(collector.gameObject);
            Assert.IsTrue(drop.Collect(collector));
            Assert.IsFalse(drop.Collect(collector));
            DemoPlayer.Run(1);
            Assert.IsTrue(drop == null, "without a pool the collected drop is destroyed");
        }

        // The sounds a drop asks the world to play, with their volumes.
        class SoundRecorder : IDropWorld
        {
            public readonly List<KeyValuePair<AudioClip, float>> Played = new List<KeyValuePair<AudioClip, float>>();
            public IDropCollector LocalPlayer
            {
                get {
                    return null;
                }
            }
            public bool Offline
            {
                get {
                    return true;
                }
            }
            public void SendPickUp(int dropId, uint itemType) {}
            public void SendUseItem(int category, uint itemType) {}
            public void PlayClip(AudioClip clip, Vector3 position, float volume, float pitch)
            {
                Assert.That(pitch, Is.InRange(0.98f, 1.02f));
                Played.Add(new KeyValuePair<AudioClip, float>(clip, volume));
            }
            public int GroundLayers
            {
                get {
                    return 0;
                }
            }
            public float StageGoldFactor
            {
                get {
                    return 1;
                }
            }
            public IDropPool GetPool(TolvarItemDef.ItemType type) { return null; }
            public bool ShowArmour(Transform collector, TolvarItemDef.ItemData item) { return false; }
        }

        [Test]
        public void TheGoldDropSoundsItsFallAndItsLandingFromItsPackedClips()
        {
            var world = new SoundRecorder();
            IDropWorld before = DataLinks.Drops;
            DataLinks.Drops = world;
            try
            {
                DroppedItem drop =
                    ItemManager.Instance.SpawnPickup(TolvarItemDef.ItemCategory.Gold, (TolvarItemDef.ItemType)900003,
                                                     Vector3.up, Quaternion.identity, 0);
                made.Add(drop.gameObject);
                AudioClip fall = drop.settings.DropSound, land = drop.settings.LandSound;
                Assert.IsNotNull(fall, "the prefab names its fall");
                Assert.IsNotNull(land, "the prefab names its landing");
                Assert.AreEqual(0.35f, fall.length, 0.01f, "the packer made the fall's sound as described");
                Assert.AreEqual(0.25f, land.length, 0.01f);
                Assert.AreEqual(22050, fall.frequency);
                DemoPlayer.Run(1);
                Assert.AreEqual(1, world.Played.Count, "the fall sounds as it starts");
                Assert.AreSame(fall, world.Played[0].Key);
                Assert.AreEqual(1.5f, world.Played[0].Value);
                DemoPlayer.RunUntil(() => drop.collider.enabled, "it landed");
                Assert.AreEqual(2, world.Played.Count);
                Assert.AreSame(land, world.Played[1].Key, "the landing sounds as it lands");
                Assert.AreEqual(1.0f, world.Played[1].Value);
            }
            finally
            {
                DataLinks.Drops = before;
            }
        }
    }
}