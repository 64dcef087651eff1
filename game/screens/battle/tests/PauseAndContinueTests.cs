using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.Battle.Tests
{
    [TestFixture]
    public class PauseAndContinueTests : BattleScreenFixture
    {
        PausePopup pause;
        ContinueScreen continues;

        [SetUp]
        public void MakeTheScreens()
        {
            pause = Asleep<PausePopup>(PausePopup.ObjectName);
            pause.quitButton = MakeButton("Quit", Vector3.zero);
            pause.closeButton = MakeButton("Close", Vector3.zero);
            pause.optionButton = MakeButton("Option", Vector3.zero);
            pause.gameObject.active = true;
            continues = Asleep<ContinueScreen>("Continue screen");
            continues.priceLabel = MakePrice("Price");
            continues.continueButton = MakeButton("Continue", Vector3.zero);
            continues.gameObject.active = true;
            Assert.IsFalse(continues.gameObject.active, "the screens start hidden");
            Assert.IsFalse(pause.gameObject.active);
            Assert.IsFalse(Data.PlaySuspended, "and waking them holds no input");
            GameState.SetCurrency(0);
            GameState.SetSecondCurrency(0);
        }

        NetManager Online()
        {
            var net = (NetManager)Keep(new GameObject("Net")).AddComponent(typeof(NetManager));
            net.LocalPlay = false;
            return net;
        }

        [Test]
        public void PauseStopsTimeOnlyOfflineAndASecondPressClosesInEveryMode()
        {
            var modes = new[] {
                new { mode = 0, online = false, scale = 0f, shown = true },
                new { mode = 1, online = false, scale = 0f, shown = true },
                new { mode = 3, online = false, scale = 0f, shown = true },
                new { mode = 4, online = false, scale = 0f, shown = true },
                new { mode = 2, online = true, scale = 1f, shown = false },
            };
            hud.StartTimer(120f, 60f);
            foreach (var m in modes)
            {
                Data.PlayMode = m.mode;
                NetManager net = m.online ? Online() : null;
                Assert.IsFalse(pause.gameObject.active, "closed before mode " + m.mode);
                pause.Open();
                Assert.AreEqual(m.scale, Time.timeScale, "time scale while open in mode " + m.mode);
                Assert.AreEqual(m.shown, pause.gameObject.active, "the menu's own object in mode " + m.mode);
                Assert.IsTrue(Data.PlaySuspended, "the player's input is held in mode " + m.mode);
                float left = hud.TimeLeft;
                Run(0.3f);
                if (m.scale == 0f)
                    Assert.AreEqual(left, hud.TimeLeft, "the stage timer stands in mode " + m.mode);
                else
                    Assert.Less(hud.TimeLeft, left, "the stage timer runs on in mode " + m.mode);
                pause.Open();
                Assert.AreEqual(1f, Time.timeScale, "closing restores the time in mode " + m.mode);
                Assert.IsFalse(Data.PlaySuspended);
                Assert.IsFalse(pause.gameObject.active);
                if (net != null)
                    Object.Destroy(net.gameObject);
                Run(0.02f);
            }
        }

        [Test]
        public void ANoticeOnShowIsHiddenWhilePausedAndOnlyThenRestored()
        {
            pause.Open();
            Assert.IsFalse(pause.noticeHidden, "no notice on show, nothing hidden");
            pause.Close();
            NoticeManager notices = NoticeManager.Instance;
            Keep(notices.gameObject);
            notices.AddNotice("Wave 2", 0, 2.0f, false);
            Run(0.04f);
            Assert.IsTrue(notices.IsShowing);
            pause.Open();
            Assert.IsTrue(pause.noticeHidden, "the notice on show is hidden");
            pause.Close();
            Assert.IsFalse(pause.noticeHidden, "and shown again on closing");
        }

        // A notice that comes while the menu is open waits for it to close: shown over it, the notice
        // stood in front of its Quit and took the taps meant for it.
        [Test]
        public void ANoticeThatComesWhilePausedWaitsForTheMenuToClose()
        {
            NoticeManager notices = NoticeManager.Instance;
            Keep(notices.gameObject);
            pause.Open();
            notices.AddNotice("Floor 1", 0, 2.0f, false);
            Run(0.1f);
            Assert.IsFalse(notices.IsShowing, "held while the menu is open, nothing over it");
            pause.Close();
            Run(0.04f);
            Assert.IsTrue(notices.IsShowing, "shown once it closes");
        }

        [Test]
        public void TheOptionCaptionFollowsTheSavedCameraView()
        {
            bool start = GameState.GetOptionToggle();
            pause.Open();
            string first = pause.optionButton.Text;
            pause.OnOptionButton();
            Assert.AreEqual(!start, GameState.GetOptionToggle());
            Assert.AreNotEqual(first, pause.optionButton.Text);
            Assert.AreEqual(start ? stage.cameraFollow.nearPitch : 57f, stage.cameraFollow.pitch,
                            "the camera takes the view");
            pause.OnOptionButton();
            Assert.AreEqual(first, pause.optionButton.Text);
            Assert.AreEqual(start, GameState.GetOptionToggle());
            pause.Close();
        }

        [Test]
        public void ContinueScreenClosesThePauseMenuAndStopsTheTimerInTheTimedModes()
        {
            Data.PlayMode = 3;
            hud.StartTimer(120f, 60f);
            pause.Open();
            continues.gameObject.SetActiveRecursively(true);
            Assert.IsFalse(pause.gameObject.active, "the pause menu is closed");
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsTrue(Data.PlaySuspended, "the continue screen holds the input itself");
            Assert.IsTrue(hud.paused);
        }

        // A finger already down when the screen comes up, in the very frame it shows, is no press on
        // its buttons; a press after it showed is, as the kit tells them to the buttons.
        [Test]
        public void TheScreensButtonsTakeNoPressThatBeganBeforeItShowed()
        {
            continues.gameObject.SetActiveRecursively(true);
            var cases = new[] { new { late = 0f, kind = PointerEventKind.Click, taken = false },
                                new { late = 0f, kind = PointerEventKind.Up, taken = false },
                                new { late = 0.02f, kind = PointerEventKind.Click, taken = true } };
            int serial = 900;
            foreach (var press in cases)
            {
                var pointer = new POINTER_INFO { eventKind = (int)PointerEventKind.Down,
                                                 downTime = Time.time + press.late, gestureSerial = ++serial };
                continues.TakeOnlyNewPresses(ref pointer);
                pointer.EventKind = press.kind;
                continues.TakeOnlyNewPresses(ref pointer);
                Assert.AreEqual(press.taken ? press.kind : PointerEventKind.UpOff, pointer.EventKind,
                                press.kind + " of a press " + press.late + " s after");
            }
            var unseen = new POINTER_INFO { eventKind = (int)PointerEventKind.Click, gestureSerial = ++serial };
            continues.TakeOnlyNewPresses(ref unseen);
            Assert.AreEqual(PointerEventKind.UpOff, unseen.EventKind, "a release whose press the buttons never took");
        }

        // Only a battle of one's own that has not ended asks.
        [Test]
        public void AFallOpensTheContinueScreenUnlessTheStageHasEndedOrTheRoomRevives()
        {
            hud.continueScreen = continues;
            BattleLinks.Install();
            var cases = new[] {
                new { mode = 0, ended = false, opens = true },  new { mode = 1, ended = false, opens = true },
                new { mode = 4, ended = false, opens = true },  new { mode = 3, ended = true, opens = false },
                new { mode = 2, ended = false, opens = false },
            };
            foreach (var c in cases)
            {
                Data.PlayMode = c.mode;
                StageEndHandler end = null;
                if (c.ended)
                {
                    end = (StageEndHandler)Keep(new GameObject("101")).AddComponent(typeof(StageEndHandler));
                    end.finished = true;
                }
                stage.player.InitVitals(100, 10);
                StageScene.KillPlayer(stage.player);
                Assert.IsTrue(stage.player.IsDead(), "mode " + c.mode);
                Run(3.0f);
                Assert.AreEqual(c.opens, continues.gameObject.active,
                                "the continue screen after a fall in mode " + c.mode);
                continues.gameObject.SetActiveRecursively(false);
                if (end != null)
                    Object.Destroy(end.gameObject);
                Run(0.02f);
            }
        }

        // The two falls of a story stage: the first continue paid, the second one short of it.
        [Test]
        public void AContinueRevivesAndCountsAndTheNextFallAsksAgain()
        {
            hud.continueScreen = continues;
            BattleLinks.Install();
            Data.PlayMode = 0;
            uint price = (uint)GameDataManager.BattleOfferPrice;
            GameState.SetSecondCurrency(price + 1);
            var labels = (CurrencyLabels)Keep(new GameObject("Currencies")).AddComponent(typeof(CurrencyLabels));
            labels.firstLabel = MakeText("First", labels.transform);
            labels.secondLabel = MakeText("Second", labels.transform);
            labels.thirdLabel = MakeText("Third", labels.transform);
            stage.player.InitVitals(100, 10);
            StageScene.KillPlayer(stage.player);
            Run(3.0f);
            Assert.IsTrue(continues.gameObject.active);
            Assert.AreEqual((price + 1).ToString(), labels.secondLabel.Text);
            continues.OnContinueButton();
            Assert.AreEqual("1", labels.secondLabel.Text, "the labels show what the continue left");
            Assert.IsFalse(stage.player.IsDead(), "the continue revives");
            Assert.AreEqual(stage.player.maxHp, stage.player.hp);
            Assert.AreEqual(1, hud.ContinueCount);
            Assert.AreEqual(1u, GameState.GetSecondCurrency());
            StageScene.KillPlayer(stage.player);
            Run(3.0f);
            Assert.IsTrue(continues.gameObject.active, "the second fall asks again");
            continues.OnContinueButton();
            Assert.IsTrue(continues.gameObject.active, "one short of the price: the screen stays");
            Assert.IsTrue(stage.player.IsDead());
            Assert.AreEqual(1, hud.ContinueCount, "and nothing is counted");
            Assert.AreEqual(1u, GameState.GetSecondCurrency());
        }

        // A paused application may be ended without another frame: the potion drunk and the
        // experience won in the fight are on the disk by then, also with the pause menu open, the
        // finger on the pad is let go, and the sound stays off until the application resumes.
        [TestCase(false)]
        [TestCase(true)]
        public void AnApplicationPauseInBattleSavesWhatTheFightChangedAndMutesTheSound(bool menuOpen)
        {
            BattleLinks.Install();
            GameObject services = Keep(new GameObject("Resident"));
            services.AddComponent(typeof(QuellonManager));
            SoundObjectManager sound = SoundObjectManager.Instance;
            GameState.SetMusicOn(true);
            GameState.SetSoundOn(true);
            sound.LoadSoundOptions();
            GameState.AddItem(new ItemInfo { ItemType = PlayerCharacterController.Potion1, Count = 3 }, false);
            GameState.SaveGame();
            stage.player.hp = 1f;
            stage.player.UsePotion1();
            stage.player.GainExp(7);
            uint exp = GameState.GetExp();
            stage.player.joystickActive = true;
            stage.player.joystickFingerId = 2;
            if (menuOpen)
                pause.Open();
            Assert.IsTrue(GameState.IsDirty(), "the fight's changes wait for a save");

            services.SendMessage("OnApplicationPause", true);
            Assert.IsFalse(GameState.IsDirty(), "the pause saved them");
            Assert.IsTrue(sound.musicMuted && sound.soundEffectsOff, "nothing sounds while paused");
            if (!menuOpen)
                Assert.IsFalse(stage.player.joystickActive || stage.player.joystickFingerId >= 0, "the pad is let go");
            services.SendMessage("OnApplicationPause", false);
            Assert.IsFalse(sound.musicMuted || sound.soundEffectsOff, "the resume brings the sound options back");
            if (menuOpen)
                pause.Close();

            KeyValueStore.Load();
            GameState.Begin();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile(), "the next run reads the pause's save");
            Assert.AreEqual(2u, GameState.FindItem(PlayerCharacterController.Potion1).Count,
                            "the drunk potion stays drunk");
            Assert.AreEqual(exp, GameState.GetExp(), "the experience stays won");
        }

        [Test]
        public void GivingUpLeavesForHomeOrTheShopAndQuittingForHomeOrTheStageSelect()
        {
            var cases = new[] { new { mode = 0, giveUp = ShopScreen.ShopTarget, quit = "StagePanel" },
                                new { mode = 1, giveUp = "HomePanel", quit = "HomePanel" },
                                new { mode = 3, giveUp = ShopScreen.ShopTarget, quit = "StagePanel" },
                                new { mode = 4, giveUp = ShopScreen.ShopTarget, quit = "StagePanel" } };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.giveUp, ContinueScreen.GiveUpPanel(c.mode), "give up, mode " + c.mode);
                Assert.AreEqual(c.quit, PausePopup.QuitPanel(c.mode), "quit, mode " + c.mode);
            }
        }

        [Test]
        public void TheEquipmentGainedInTheStageIsLaidOutCentredAndOnlyItIsAtRisk()
        {
            UIButton template = MakeButton("Row", Vector3.zero);
            template.transform.parent = continues.transform;
            template.transform.localPosition = new Vector3(0, 30, 0);
            template.width = 60;
            continues.itemRowTemplate = template;
            continues.itemsCaption = MakeText("Items", continues.transform);
            var loot = stage.player.runRecord.loot;
            var cases = new[] {
                new { types = new uint[] { 950010, 900901, 950020, 950030 }, rows = new[] { -80f, 0f, 80f } },
                new { types = new uint[] { 900901 }, rows = new float[0] },
            };
            foreach (var c in cases)
            {
                loot.Clear();
                foreach (uint type in c.types)
                    loot.Add(new qirn.Game.ItemInfo { ItemType = type, Count = 1 });
                continues.gameObject.SetActiveRecursively(true);
                Assert.AreEqual(c.rows.Length, continues.itemRows.Count, c.types.Length + " items gained");
                for (int i = 0; i < c.rows.Length; i++)
                    Assert.AreEqual(new Vector3(c.rows[i], 30, -0.1f), continues.itemRows[i].transform.localPosition,
                                    "row " + i);
                Assert.AreEqual(c.rows.Length > 0, continues.hasRiskedItems,
                                "giving up asks first only with equipment at risk");
                Assert.AreEqual(c.rows.Length > 0, continues.itemsCaption.gameObject.active);
                Assert.IsFalse(template.gameObject.active, "the template stays hidden");
                continues.gameObject.SetActiveRecursively(false);
                Assert.AreEqual(0, continues.itemRows.Count, "closing takes the rows away");
            }
            loot.Clear();
        }

        // Play mode 4 pays 100 × c² of the first currency, c the continues already made.
        [Test]
        public void ContinuesInModeFourCostTheFirstCurrencyAndGrowWithEachContinue()
        {
            Data.PlayMode = 4;
            GameState.SetCurrency(1000);
            var steps = new[] { new { price = 0u, left = 1000u }, new { price = 100u, left = 900u },
                                new { price = 400u, left = 500u } };
            for (int i = 0; i < steps.Length; i++)
            {
                continues.gameObject.SetActiveRecursively(true);
                Assert.AreEqual(steps[i].price, continues.priceLabel.GetAmount(),
                                "price shown before continue " + (i + 1));
                Assert.AreEqual(0, continues.priceLabel.GetKind(), "first currency");
                continues.OnContinueButton();
                Assert.IsFalse(continues.gameObject.active, "continue " + (i + 1) + " closes the screen");
                Assert.AreEqual(steps[i].left, GameState.GetCurrency(), "after continue " + (i + 1));
                Assert.AreEqual(i + 1, hud.ContinueCount);
            }
            continues.gameObject.SetActiveRecursively(true);
            Assert.AreEqual(900u, continues.priceLabel.GetAmount());
            continues.OnContinueButton();
            Assert.IsTrue(continues.gameObject.active, "not enough for 900: the screen stays");
            Assert.AreEqual(500u, GameState.GetCurrency(), "and nothing is paid");
            Assert.AreEqual(3, hud.ContinueCount);
        }

        [Test]
        public void ContinuesElsewhereCostTheConfiguredSecondCurrency()
        {
            uint price = (uint)GameDataManager.BattleOfferPrice;
            var modes =
                new[] { new { mode = 0, added = 0f }, new { mode = 1, added = 30f }, new { mode = 3, added = 0f } };
            foreach (var m in modes)
            {
                Data.PlayMode = m.mode;
                hud.StartTimer(120f, 20f);
                GameState.SetSecondCurrency(price - 1);
                continues.gameObject.SetActiveRecursively(true);
                Assert.AreEqual(price, continues.priceLabel.GetAmount(), "mode " + m.mode);
                Assert.AreEqual(1, continues.priceLabel.GetKind(), "second currency in mode " + m.mode);
                continues.OnContinueButton();
                Assert.IsTrue(continues.gameObject.active, "one short: the screen stays in mode " + m.mode);
                Assert.AreEqual(price - 1, GameState.GetSecondCurrency());

                GameState.SetSecondCurrency(price);
                int records = GameState.GetRecordList().Count;
                int continuesBefore = hud.ContinueCount;
                float left = hud.TimeLeft;
                stage.player.hp = 1f;
                continues.OnContinueButton();
                Assert.IsFalse(continues.gameObject.active, "mode " + m.mode);
                Assert.AreEqual(0u, GameState.GetSecondCurrency(), "exactly the price reaches 0 in mode " + m.mode);
                Assert.AreEqual(records + 1, GameState.GetRecordList().Count, "a usage record in mode " + m.mode);
                Assert.AreEqual(continuesBefore + 1, hud.ContinueCount, "the continue counts in mode " + m.mode);
                if (m.mode != 0)
                    Assert.AreEqual(left + m.added, hud.TimeLeft, 0.05f, "the timer goes on in mode " + m.mode);
                Assert.AreEqual(stage.player.maxHp, stage.player.hp, "revived in mode " + m.mode);
            }
        }
    }
}
