using System;
using System.Globalization;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Morvask.Testing;
using Ziruz.Testing;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.Battle.ContentTests
{
    // The battle HUD as packed (content/hud, written by content/make_battle_hud.py) on a player of
    // its own, saving into a home of its own: what it wires, and a picture of it in battle.
    [SetUpFixture]
    public class HudPlayer
    {
        public const float Frame = 0.02f;
        string home;

        public static string Here(string relative)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(HudPlayer).Assembly.Location), relative);
        }

        [SetUp]
        public void StartThePlayer()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-hud-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            System.Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            Assert.IsTrue(PlayerProbe.Start(Here("../../game/screens/battle/content/tests/hud-player")),
                          "the player starts on the HUD's data");
            PlayerProbe.RunFrames(1, Frame);
        }

        [TearDown]
        public void ShutThePlayerDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(home, true);
        }
    }

    [TestFixture]
    public class BattleHudPictureTests
    {
        static T Find<T>(string name)
            where T : Component
        {
            GameObject found = GameObject.Find(name);
            Assert.IsNotNull(found, name + " is in the scene");
            var component = (T)found.GetComponent(typeof(T));
            Assert.IsNotNull(component, name + " carries a " + typeof(T).Name);
            return component;
        }

        static void Run(float seconds)
        {
            PlayerProbe.RunFrames(Mathf.CeilToInt(seconds / HudPlayer.Frame), HudPlayer.Frame);
        }

        [Test]
        public void TheHudWakesWiredWithItsScreensHidden()
        {
            UIRootController root = Find<UIRootController>("UI Camera");
            BattleHudController hud = BattleHudController.Instance;
            Assert.IsNotNull(hud);
            Assert.AreSame(root, hud.uiRoot, "the HUD finds the root of the first UI camera");
            Assert.IsNotNull(root.timerLabel);
            Assert.IsNotNull(root.damageNumberPrefab);
            Assert.IsNotNull(root.hpBarPrefab.GetComponent(typeof(UIMeterBar)), "HP bars are meters");
            foreach (var screen in new MonoBehaviour[] {
                         (MonoBehaviour)Object.FindObjectsOfTypeAll(typeof(PausePopup))[0],
                         (MonoBehaviour)Object.FindObjectsOfTypeAll(typeof(ContinueScreen))[0]
                     })
                Assert.IsFalse(screen.gameObject.active, screen.name + " hides itself as it wakes");
            var pause = (PausePopup)Object.FindObjectsOfTypeAll(typeof(PausePopup))[0];
            Assert.AreEqual(PausePopup.ObjectName, pause.name, "named as the continue screen finds it");
            Assert.IsNotNull(pause.quitButton);
            Assert.IsNotNull(pause.optionButton);
        }

        [Test]
        public void ThePlayersHudWakesAsTheScenesPlayerHudWithItsPartsWired()
        {
            var panel = Find<PlayerHudPanel>("Player HUD");
            Assert.AreSame(panel, PlayerScene.Hud, "installed as the player's HUD as it wakes");
            Assert.IsNotNull(panel.hpGauge);
            Assert.IsNotNull(panel.expBar);
            Assert.IsTrue(panel.HasPotionButtons);
            Assert.AreEqual(2, panel.potionButtons.Length);
            for (int slot = 0; slot < 2; slot++)
            {
                Assert.AreSame(panel, panel.potionButtons[slot].notifyTarget, "a potion's tap reaches the HUD");
                Assert.IsFalse(panel.potionCooldowns[slot].active, "no cool-down at the start");
            }
            Assert.AreEqual(new[] { "OnFirstPotion", "OnSecondPotion" },
                            new[] { panel.potionButtons[0].notifyMethod, panel.potionButtons[1].notifyMethod });
            Assert.IsTrue(panel.HasLowHpOverlay);
            Assert.IsFalse(panel.LowHpOverlayActive);
            Assert.IsFalse(panel.comboCounter.active);
            Assert.IsFalse(panel.feverEffect.active);
            var pad = Find<TouchPadArea>("TouchPad");
            Assert.IsNotNull(pad.knob);
            Assert.IsTrue(pad.Contains(10f, 10f), "the pad takes a touch in the lower left");
            Assert.IsFalse(pad.Contains(310f, 10f), "but not one in the lower right, where the buttons are");
            Assert.Greater(pad.BaseHalfSize.x, 0f, "measured from its sprite");
        }

        [Test]
        public void ThePauseButtonOpensThePauseMenu()
        {
            var button = Find<UIButton>("Pause");
            var pause = (PausePopup)Object.FindObjectsOfTypeAll(typeof(PausePopup))[0];
            Assert.AreSame(pause, button.notifyTarget);
            Assert.IsFalse(pause.gameObject.active);
            button.notifyTarget.Invoke(button.notifyMethod, 0f);
            PlayerProbe.RunFrames(1, HudPlayer.Frame);
            Assert.IsTrue(pause.gameObject.active, "a tap opens it");
            Run(0.1f);
            // Each button draws its caption: hiding the caption changes what the button shows.
            Camera ui = UIManager.Instance.FirstUICamera;
            foreach (UIButton shown in new[] { pause.quitButton, pause.closeButton, pause.optionButton })
            {
                Assert.IsNotNull(shown.label, shown.name + " has a caption");
                Assert.IsFalse(shown.Text == "" || shown.Text.StartsWith("[NO TEXT]"),
                               shown.name + " reads " + shown.Text);
                Texture2D with = ScenePicture.Take(ui, 320, 240);
                shown.label.Hide(true);
                Texture2D without = ScenePicture.Take(ui, 320, 240);
                shown.label.Hide(false);
                Vector3 centre = ui.WorldToScreenPoint(shown.transform.position);
                int changed = 0;
                for (int x = (int)centre.x - 60; x < (int)centre.x + 60; x++)
                    for (int y = (int)centre.y - 8; y < (int)centre.y + 8; y++)
                        if (with.GetPixel(x, y) != without.GetPixel(x, y))
                            changed++;
                Object.DestroyImmediate(with);
                Object.DestroyImmediate(without);
                Assert.Greater(changed, 20, shown.name + "'s caption is drawn");
            }
            pause.Close();
            Assert.IsFalse(pause.gameObject.active);
            Assert.AreEqual(1f, Time.timeScale);
        }

        static void PressEscape()
        {
            InputProbe.Key((int)KeyCode.Escape, true);
            PlayerProbe.RunFrames(1, HudPlayer.Frame);
            InputProbe.Key((int)KeyCode.Escape, false);
            PlayerProbe.RunFrames(1, HudPlayer.Frame);
        }

        [Test]
        public void EscapeOpensAndClosesThePauseMenu()
        {
            var data = (GameDataManager) new GameObject("Game data").AddComponent(typeof(GameDataManager));
            data.PlayMode = 3;
            data.PlaySuspended = false;
            var pause = (PausePopup)Object.FindObjectsOfTypeAll(typeof(PausePopup))[0];
            Assert.IsFalse(pause.gameObject.active);
            PressEscape();
            bool opened = pause.gameObject.active;
            float stopped = Time.timeScale;
            PressEscape();
            bool closed = !pause.gameObject.active;
            pause.Close();
            Object.Destroy(data.gameObject);
            Assert.IsTrue(opened, "Escape opens it");
            Assert.AreEqual(0f, stopped, "and stops the stage");
            Assert.IsTrue(closed, "and closes it again");
            Assert.AreEqual(1f, Time.timeScale);
        }

        static string Shown(SpriteText text) { return text.gameObject.active ? text.Text : "-"; }
        static string Fill(UIMeterBar bar) { return bar.Value.ToString("0.##", CultureInfo.InvariantCulture); }

        // What the character asks of its HUD, and what the packed controls then show.
        public static readonly object[] HudCalls = {
            new object[] { "experience", (Action<IPlayerHud>)(h => h.SetExpFill(0.25f)),
                           (Func<PlayerHudPanel, string>)(p => Fill(p.expBar)), "0.25" },
            new object[] { "experience past full", (Action<IPlayerHud>)(h => h.SetExpFill(1.5f)),
                           (Func<PlayerHudPanel, string>)(p => Fill(p.expBar)), "1" },
            new object[] { "level", (Action<IPlayerHud>)(h => h.SetLevelText("7")),
                           (Func<PlayerHudPanel, string>)(p => p.levelLabel.Text), "7" },
            new object[] { "potion counts",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.SetPotionCount(1, 3);
                                                    h.SetPotionCount(2, 12);
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.potionCounts[0].Text + " " + p.potionCounts[1].Text),
                           "3 12" },
            new object[] { "second potion cooling",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.SetPotionCooldown(1, false, "");
                                                    h.SetPotionCooldown(2, true, "4");
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.potionCooldowns[0].active + " " +
                                                               p.potionCooldowns[1].active + " " +
                                                               Shown(p.potionCooldownTexts[1])),
                           "False True 4" },
            new object[] { "first potion cooled down",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.SetPotionCooldown(1, true, "5");
                                                    h.SetPotionCooldown(1, false, "");
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.potionCooldowns[0].active + " [" +
                                                               p.potionCooldownTexts[0].Text + "]"),
                           "False []" },
            new object[] { "potions hidden", (Action<IPlayerHud>)(h => h.ShowPotionButtons(false)),
                           (Func<PlayerHudPanel, string>)(p => p.potionGroup.active + " " +
                                                               p.potionButtons[0].gameObject.active),
                           "False False" },
            new object[] { "potions shown without cool-downs",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.SetPotionCooldown(1, true, "2");
                                                    h.ShowPotionButtons(true);
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.potionButtons[0].gameObject.active + " " +
                                                               p.potionCooldowns[0].active),
                           "True False" },
            new object[] { "two combo digits", (Action<IPlayerHud>)(h => h.ShowComboDigits(3, 2, 0, 2)),
                           (Func<PlayerHudPanel, string>)(p => p.comboCounter.active + " " + Shown(p.comboDigits[0]) +
                                                               Shown(p.comboDigits[1]) + Shown(p.comboDigits[2])),
                           "True 32-" },
            new object[] { "three combo digits", (Action<IPlayerHud>)(h => h.ShowComboDigits(7, 0, 1, 3)),
                           (Func<PlayerHudPanel, string>)(p => Shown(p.comboDigits[0]) + Shown(p.comboDigits[1]) +
                                                               Shown(p.comboDigits[2])),
                           "701" },
            new object[] { "no combo digits",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.ShowComboDigits(5, 0, 0, 1);
                                                    h.ShowComboDigits(0, 0, 0, 0);
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.comboCounter.active.ToString()), "False" },
            new object[] { "fever on",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.ClearFeverText();
                                                    h.ShowFever(true, 1f);
                                                    h.SetFeverBlink(0.6f);
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.feverGauge.gameObject.active + " " +
                                                               p.feverEffect.active + " " + p.feverText.Text + " " +
                                                               p.feverBlink),
                           "False True FEVER 0.6" },
            new object[] { "fever over",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.ShowFever(true, 1f);
                                                    h.ClearFeverText();
                                                    h.ShowFever(false, 0f);
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.feverGauge.gameObject.active + " " +
                                                               p.feverEffect.active + " [" + p.feverText.Text + "] " +
                                                               p.feverGauge.Value),
                           "True False [] 0" },
            new object[] { "on the way to fever", (Action<IPlayerHud>)(h => h.ShowFever(false, 0.25f)),
                           (Func<PlayerHudPanel, string>)(p => p.feverGauge.gameObject.active + " " +
                                                               p.feverGauge.Value + " " +
                                                               p.feverGauge.RemainderBar.gameObject.active),
                           "True 0.25 True" },
            new object[] {
                "hub revive countdown", (Action<IPlayerHud>)(h => h.ShowHubReviveCountdown(true, "Revive : 3")),
                (Func<PlayerHudPanel, string>)(p => Shown(p.hubReviveLabel) + " " + p.reviveLabel.gameObject.active),
                "Revive : 3 False"
            },
            new object[] { "hub revive countdown over",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.ShowHubReviveCountdown(true, "Revive : 1");
                                                    h.ShowHubReviveCountdown(false, "");
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.hubReviveLabel.gameObject.active + " [" +
                                                               p.hubReviveLabel.Text + "]"),
                           "False []" },
            new object[] { "revive panel", (Action<IPlayerHud>)(h => h.ShowRevivePanel(true)),
                           (Func<PlayerHudPanel, string>)(p => p.revivePanel.active + " " + p.revivePanel.name),
                           "True Revive Panel" },
            new object[] { "low HP", (Action<IPlayerHud>)(h => h.SetLowHpOverlay(true, 0.5f)),
                           (Func<PlayerHudPanel, string>)(p => p.LowHpOverlayActive + " " + p.lowHpOverlay.Tint.a),
                           "True 0.5" },
            new object[] { "low HP over",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.SetLowHpOverlay(true, 0.7f);
                                                    h.SetLowHpOverlay(false, 1f);
                                                }),
                           (Func<PlayerHudPanel, string>)(p => p.LowHpOverlayActive + " " +
                                                               p.lowHpOverlay.gameObject.active),
                           "False False" },
            new object[] { "revive countdown", (Action<IPlayerHud>)(h => h.ShowReviveCountdown(true, "Revive : 3")),
                           (Func<PlayerHudPanel, string>)(p => Shown(p.reviveLabel)), "Revive : 3" },
            new object[] { "revive countdown over",
                           (Action<IPlayerHud>)(h =>
                                                {
                                                    h.ShowReviveCountdown(true, "Revive : 1");
                                                    h.ShowReviveCountdown(false, "");
                                                }),
                           (Func<PlayerHudPanel, string>)(p => Shown(p.reviveLabel)), "-" },
        };

        // The cool-down shade lies over its potion: a tap on it still reaches the potion, whose
        // player then says it is cooling.
        [Test]
        public void ATapOnACoolingPotionReachesThePotion()
        {
            var panel = Find<PlayerHudPanel>("Player HUD");
            Camera ui = UIManager.Instance.FirstUICamera;
            string[] methods = { "OnFirstPotion", "OnSecondPotion" };
            for (int slot = 1; slot <= PlayerHudPanel.PotionSlots; slot++)
            {
                panel.SetPotionCooldown(slot, true, "5");
                Run(0.1f);
                Ray ray = ui.ScreenPointToRay(ui.WorldToScreenPoint(panel.potionButtons[slot - 1].transform.position));
                RaycastHit hit;
                Assert.IsTrue(Physics.Raycast(ray, out hit, ui.farClipPlane, 1 << panel.gameObject.layer),
                              "slot " + slot + " is hit");
                var button = hit.collider.GetComponent(typeof(UIButton)) as UIButton;
                Assert.IsNotNull(button, "slot " + slot + ": " + hit.collider.name);
                Assert.AreSame(panel, button.notifyTarget, "slot " + slot + ": " + button.name);
                Assert.AreEqual(methods[slot - 1], button.notifyMethod, "slot " + slot + ": " + button.name);
                panel.SetPotionCooldown(slot, false, "");
            }
        }

        // A potion button reads as its potion: a flask of the potion's colour on the key, body, neck
        // and cork, and the count beside the flask inside the key, where no part of it is drawn.
        [TestCase(1, "potion-red")]
        [TestCase(2, "potion-blue")]
        public void APotionButtonShowsAFlaskOfItsColourWithItsCountBesideIt(int slot, string body)
        {
            var panel = Find<PlayerHudPanel>("Player HUD");
            panel.ShowPotionButtons(true);
            panel.SetPotionCount(slot, 12);
            Run(0.1f);
            UIButton button = panel.potionButtons[slot - 1];
            SpriteText count = panel.potionCounts[slot - 1];
            Rect counted = Area(count.transform, count.UnclippedTopLeft, count.UnclippedBottomRight);
            Rect key = Area(button.transform, button.TopLeftVertex, button.BottomRightVertex);
            Assert.That(key.xMin <= counted.xMin && key.yMin <= counted.yMin && key.xMax >= counted.xMax &&
                            key.yMax >= counted.yMax,
                        "the count " + counted + " inside its key " + key);
            foreach (string part in new[] { "Flask", "Neck", "Cork" })
            {
                Transform found = button.transform.Find(part);
                Assert.IsNotNull(found, "the flask's " + part + " on slot " + slot);
                var sprite = (StateSprite)found.GetComponent(typeof(StateSprite));
                Rect drawn = Area(found, sprite.TopLeftVertex, sprite.BottomRightVertex);
                Assert.That(drawn.xMax <= counted.xMin || drawn.xMin >= counted.xMax || drawn.yMax <= counted.yMin ||
                                drawn.yMin >= counted.yMax,
                            part + " " + drawn + " clear of the count " + counted);
                if (part == "Flask")
                    Assert.AreEqual(body, sprite.states[0].frameTextureIds[0], "the flask's colour on slot " + slot);
            }
        }

        static Rect Area(Transform owner, Vector3 topLeft, Vector3 bottomRight)
        {
            Vector3 a = owner.TransformPoint(topLeft), b = owner.TransformPoint(bottomRight);
            return Rect.MinMaxRect(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y));
        }

        [TestCaseSource("HudCalls")]
        public void ThePlayersHudShowsWhatTheCharacterAsks(string what, Action<IPlayerHud> call,
                                                           Func<PlayerHudPanel, string> shown, string expected)
        {
            var panel = Find<PlayerHudPanel>("Player HUD");
            call(panel);
            Assert.AreEqual(expected, shown(panel), what);
        }

        static void EndPops(PlayerHudPanel panel)
        {
            foreach (SpriteText digit in panel.comboDigits)
                KitAnimationPump.Instance.EndAnimations(digit.gameObject);
        }

        [Test]
        public void EachShownComboDigitPopsInFromTheRightAtTwiceItsSizeAndSettlesAtItsPlace()
        {
            var panel = Find<PlayerHudPanel>("Player HUD");
            panel.ShowComboDigits(0, 0, 0, 0);
            EndPops(panel);
            Transform[] digits = Array.ConvertAll(panel.comboDigits, d => d.transform);
            Vector3[] homes = Array.ConvertAll(digits, d => d.localPosition);
            // A count beyond nine while the last pop still runs: both digits start over.
            using (var log = new LogCapture())
            {
                panel.ShowComboDigits(9, 0, 0, 1);
                panel.ShowComboDigits(3, 2, 0, 2);
                Assert.AreEqual(new[] { "The combo counter popped in at 23" }, Popped(log),
                                "the first pop, cut short, tells the count shown");
            }
            for (int i = 0; i < 2; i++)
            {
                Assert.AreEqual(Vector3.one * 2f, digits[i].localScale, digits[i].name + " starts at twice its size");
                Assert.AreEqual(homes[i] + Vector3.right * 40f, digits[i].localPosition,
                                digits[i].name + " starts right of its place");
            }
            Assert.IsFalse(digits[2].gameObject.active, "the hundreds stay hidden");
            Assert.AreEqual(Vector3.one, digits[2].localScale, "and do not pop");
            EndPops(panel);
            for (int i = 0; i < 3; i++)
            {
                Assert.AreEqual(Vector3.one, digits[i].localScale, digits[i].name + " settles at its size");
                Assert.AreEqual(homes[i], digits[i].localPosition, digits[i].name + " settles at its place");
            }
        }

        [Test]
        public void TheComboCounterTellsItsPopOnceEachTimeItComesUp()
        {
            var panel = Find<PlayerHudPanel>("Player HUD");
            panel.ShowComboDigits(0, 0, 0, 0);
            EndPops(panel);
            using (var log = new LogCapture())
            {
                panel.ShowComboDigits(1, 0, 0, 1);
                panel.ShowComboDigits(2, 0, 0, 1);
                EndPops(panel);
                panel.ShowComboDigits(3, 0, 0, 1);
                EndPops(panel);
                Assert.AreEqual(new[] { "The combo counter popped in at 2" }, Popped(log),
                                "told once, as the counter's first pop ends");
                panel.ShowComboDigits(0, 0, 0, 0);
                panel.ShowComboDigits(4, 1, 0, 2);
                EndPops(panel);
                Assert.AreEqual(new[] { "The combo counter popped in at 2", "The combo counter popped in at 14" },
                                Popped(log), "told again when the counter comes up again");
            }
        }

        static string[] Popped(LogCapture log)
        {
            return Array.FindAll(Array.ConvertAll(log.Entries, e => System.Text.RegularExpressions.Regex.Replace(
                                                                   e.Value, @"^\[[^\]]*\] ", "")),
                                 line => line.StartsWith("The combo counter popped"));
        }

        [Test]
        public void TheGaugesShowTheCharactersShareOfItsHpAndMp()
        {
            var panel = Find<PlayerHudPanel>("Player HUD");
            var holder = new GameObject("Gauged character");
            holder.active = false;
            var player = (PlayerCharacterController)holder.AddComponent(typeof(PlayerCharacterController));
            player.maxHp = 120f;
            player.hp = 30f;
            player.maxMp = 50f;
            player.mp = 50f;
            panel.RefreshHpGauge(player);
            panel.RefreshMpGauge(player);
            Assert.AreEqual("0.25 1", Fill(panel.hpGauge) + " " + Fill(panel.mpGauge));
            player.maxMp = 0f;
            panel.RefreshMpGauge(player);
            Assert.AreEqual("0", Fill(panel.mpGauge), "a character without mana shows an empty gauge");
            Object.Destroy(holder);
        }

        // The packed number's clip lifts it and its tint fades it; once faded it is back under the
        // root, so that a long fight keeps reusing the first batch.
        [Test]
        public void PackedDamageNumbersRiseFadeAndGoBackToThePool()
        {
            // The root looks after its labels only in a game with its data.
            var data = (GameDataManager) new GameObject("Game data").AddComponent(typeof(GameDataManager));
            UIRootController root = Find<UIRootController>("UI Camera");
            root.Initialize();
            GameObject box = GameObject.CreatePrimitive(PrimitiveType.Cube);
            box.transform.position = new Vector3(0f, 1f, 3f);
            var target = (ActorController)box.AddComponent(typeof(InertActor));
            target.faction = UIRootController.MonsterKind;
            int pooled = root.damageNumbers.Count;
            Assert.Greater(pooled, 0, "the root makes its first batch");
            root.ShowDamageNumber(target.transform, 12, Color.white, false, false, false);
            Transform label = root.damageNumbers[0].label;
            float start = label.position.y;
            Run(0.5f);
            Assert.Greater(label.position.y, start + 0.3f, "the clip lifts the number");
            Assert.AreEqual(1f, label.renderer.material.color.a, 1e-3f, "opaque before the fade starts");
            Run(1.0f);
            Assert.IsFalse(label.gameObject.active, "faded out and switched off");
            Assert.AreSame(root.transform, label.parent, "back under the root");
            Assert.IsNull(root.damageNumbers[0].target);

            // Hits a third of a second apart: the numbers on show never outgrow the first batch.
            for (int hit = 0; hit < 3 * pooled; hit++)
            {
                root.ShowDamageNumber(target.transform, hit, Color.white, false, false, false);
                Run(0.34f);
            }
            Assert.AreEqual(pooled, root.damageNumbers.Count, "the pool did not grow");
            float lowest = float.MaxValue;
            foreach (DamageNumberSlot slot in root.damageNumbers)
                if (slot.label.gameObject.active)
                    lowest = Mathf.Min(lowest, slot.label.position.y);
            Assert.Greater(lowest, start - 1.01f, "no number sank below the few still opaque");
            Object.Destroy(box);
            Run(2f);
            Object.Destroy(data.gameObject);
        }

        // The continue screen's price draws the icon of the currency it asks: a gem is not a coin.
        // An arrow is drawn unturned pointing up and turned towards the edge its actor lies beyond:
        // each is pointed, so the turn shows, and the ally's is its own beside the enemy's.
        [Test]
        public void TheArrowsPointUpAndTheAllysIsNotTheEnemys()
        {
            UIRootController root = Find<UIRootController>("UI Camera");
            var ally = (StateSprite)root.allyIndicatorPrefab.GetComponent(typeof(StateSprite));
            var enemy = (StateSprite)root.enemyIndicatorPrefab.GetComponent(typeof(StateSprite));
            Assert.IsNotNull(ally, "the ally's arrow is a sprite");
            Assert.IsNotNull(enemy, "the enemy's arrow is a sprite");
            Assert.AreNotEqual(enemy.states[0].frameTextureIds[0], ally.states[0].frameTextureIds[0],
                               "the ally's arrow has its own picture");
            foreach (StateSprite arrow in new[] { ally, enemy })
            {
                var atlas = (Texture2D)arrow.renderer.sharedMaterial.mainTexture;
                Rect cell = arrow.states[0].frames[0].texRect;
                Func<float, float, float> alpha = (u, v) =>
                    atlas
                        .GetPixel(Mathf.FloorToInt((cell.x + u * cell.width) * atlas.width),
                                  Mathf.FloorToInt((cell.y + v * cell.height) * atlas.height))
                        .a;
                Assert.Greater(alpha(0.5f, 0.92f), 0.9f, arrow.name + ": its tip at the top");
                Assert.Greater(alpha(0.5f, 0.08f), 0.9f, arrow.name + ": its shaft at the bottom");
                foreach (var corner in new[] { new Vector2(0.08f, 0.92f), new Vector2(0.92f, 0.92f),
                                               new Vector2(0.08f, 0.08f), new Vector2(0.92f, 0.08f) })
                    Assert.Less(alpha(corner.x, corner.y), 0.1f, arrow.name + ": clear at its corner " + corner);
            }
        }

        [TestCase(0, "coin")]
        [TestCase(1, "gem")]
        [TestCase(2, "crystal")]
        public void TheContinuePriceShowsTheIconOfItsCurrency(int currency, string frame)
        {
            var continues = (ContinueScreen)Object.FindObjectsOfTypeAll(typeof(ContinueScreen))[0];
            PriceLabel price = continues.priceLabel;
            Assert.IsNotNull(price, "the continue screen has its price");
            var set = new Action<uint>[] { price.SetFirstCurrency, price.SetSecondCurrency, price.SetThirdCurrency };
            set[currency](4);
            Assert.AreEqual(frame, price.icon.States[price.icon.CurrentState].frameTextureIds[0]);
        }

        [Test]
        public void TheHudInBattleLooksAsKept()
        {
            var data = (GameDataManager) new GameObject("Game data").AddComponent(typeof(GameDataManager));
            data.PlayMode = 3;
            data.PlaySuspended = false;
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Hud"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            UIRootController root = Find<UIRootController>("UI Camera");
            root.criticalCaption = "Critical";
            root.popupCaptionYellow = "Gold";
            root.Initialize();
            var targets = new ActorController[2];
            for (int i = 0; i < 2; i++)
            {
                GameObject box = GameObject.CreatePrimitive(PrimitiveType.Cube);
                box.transform.position = new Vector3(-2.5f + 5f * i, 1f, 3f);
                box.transform.localScale = new Vector3(1f, 2f, 1f);
                targets[i] = (ActorController)box.AddComponent(typeof(InertActor));
                targets[i].faction = UIRootController.MonsterKind;
                targets[i].actorId = 10 + i;
                targets[i].maxHp = 100f;
                targets[i].hp = 100f - 60f * i;
            }
            BattleHudController hud = BattleHudController.Instance;
            hud.StartTimer(120f, 29.99f);
            hud.StopTimer();
            hud.RefreshTimerText();
            Assert.AreEqual("0:30", root.timerLabel.Text);
            Assert.AreEqual(Color.red, root.timerLabel.Color, "red below 30 s");
            root.ShowDamageNumber(targets[0].transform, 37, Color.white, false, false, false);
            root.ShowDamageNumber(targets[0].transform, 120, new Color(1f, 0.8f, 0.2f, 1f), true, false, false);
            root.ShowHpBar(targets[1].transform);
            root.ShowPopupYellow(targets[1].transform, 25);
            // The player's part: gauges part full, a cooling second potion and two combo digits.
            var panel = Find<PlayerHudPanel>("Player HUD");
            panel.hpGauge.Value = 0.75f;
            panel.mpGauge.Value = 0.5f;
            panel.SetExpFill(0.4f);
            panel.SetLevelText("3");
            panel.ShowPotionButtons(true);
            panel.SetPotionCount(1, 2);
            panel.SetPotionCount(2, 1);
            panel.SetPotionCooldown(2, true, "4");
            panel.ShowFever(false, 0.5f);
            panel.ShowComboDigits(5, 1, 0, 2);
            EndPops(panel);
            panel.SetLowHpOverlay(false, 1f);
            panel.ShowReviveCountdown(false, "");
            Run(0.2f);

            Texture2D shot = ScenePicture.Take(320, 240, Camera.main, UIManager.Instance.FirstUICamera);
            string differs =
                ScenePicture.Differences(shot, System.Environment.GetEnvironmentVariable("BATTLE_HUD_REFERENCE"),
                                         System.Environment.GetEnvironmentVariable("BATTLE_HUD_SHOT"));
            Object.DestroyImmediate(shot);
            foreach (ActorController target in targets)
                Object.Destroy(target.gameObject);
            Object.Destroy(data.gameObject);
            Assert.IsNull(differs, "the HUD in battle as kept");
        }
    }
}
