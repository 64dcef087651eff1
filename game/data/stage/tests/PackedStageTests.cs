using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text.RegularExpressions;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.Testing;
using Ziruz.Testing;
using Object = VarurIzorov.Object;
using Morvask.Tests.Actors;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.StageTests
{
    // The packed stages on a player whose main data holds the battle's residents; each test loads
    // its stage as the loading scene would, with the stage and play mode the game data names, and
    // the local warrior at the player's spawn.
    // A battle HUD whose timer runs out when told.
    public class TimedHud : IStageHud
    {
        public bool started, stopped;
        public bool TimeIsUp { get; set; }
        public int FloorNumber
        {
            get {
                return 1;
            }
        }
        public int TotalMonsters { get; set; }
        public int ClearedGroups { get; set; }
        public void StartBattleTimer(float limit, float warning) { started = true; }
        public void StopBattleTimer() { stopped = true; }
    }

    [TestFixture]
    public class PackedStageTests
    {
        const float Frame = 0.02f;
        const int GoblinRace = 40, ArcherRace = 90, ShamanRace = 91, LeaperRace = 30;
        int finger;

        static string Here(string relative)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(PackedStageTests).Assembly.Location), relative);
        }

        [TestFixtureSetUp]
        public void StartThePlayer()
        {
            Assert.IsTrue(PlayerProbe.Start(Here("../../game/data/stage/tests/stage-player")),
                          "the player starts on the stages' data");
            PlayerProbe.RunFrames(1, Frame);
            Assert.IsNotNull(GameDataManager.Instance, "the main data holds the game's data");
            ActorScene.Hud = new RecordingHud();
            PlayerScene.Hud = new RecordingPlayerHud();
        }

        [TestFixtureTearDown]
        public void ShutThePlayerDown()
        {
            ActorScene.Hud = null;
            PlayerScene.Hud = null;
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        [TearDown]
        public void RemoveTheWarrior()
        {
            StageScene.Hud = null;
            CharacterRegistry.Instance.DestroyLocalCharacter();
            PlayerProbe.RunFrames(1, Frame);
            PlayerProbe.TakeLog();
        }

        // The stage's level, then the local warrior placed by the set-up; the chosen variant.
        PlayerCharacterController LoadStage(int level, int stageId, int playMode)
        {
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Stage"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            GameDataManager data = GameDataManager.Instance;
            data.StageId = stageId;
            data.PlayMode = playMode;
            // The monsters' places and turns are drawn from one seeded generator, so a run keeps.
            MobRandom.Seed(5);
            Application.LoadLevel(level);
            PlayerProbe.RunFrames(2, Frame);
            BattleSceneSetup setup = BattleSceneSetup.Instance;
            Assert.IsNotNull(setup, "the stage is loaded");
            // The set-up seeded the engine's generator from the clock: the warrior's blows and
            // dodges and the drops' places would differ from run to run, and with them the fight.
            VarurIzorov.Random.seed = 5;
            Assert.IsNotNull(setup.activeStage, "variant " + stageId + " is chosen");
            Assert.AreEqual(stageId.ToString(), setup.activeStage.name);
            Assert.IsTrue(RenderSettings.fog);

            Transform spawned = CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Vector3.zero,
                                                                                Quaternion.identity);
            Assert.IsNotNull(spawned);
            var warrior = spawned.GetComponent<PlayerCharacterController>();
            warrior.useJoystick = false;
            setup.PlaceLocalPlayer();
            Assert.AreEqual(GameObject.Find(BattleSceneSetup.PlayerSpawnName).transform.position, spawned.position,
                            "the warrior starts at the player's spawn");
            Camera.main.GetComponent<CameraFollow>().SetTarget(spawned);
            return warrior;
        }

        // The yard's goblin kinds that come with the goblins, by race, and the effect component each
        // carries; the leaper comes alone after them.
        static readonly int[] YardRaces = { 120, 100, 80 };
        static readonly System.Type[] YardKinds = { typeof(WindupSpeedEffect), typeof(AttackTrackingEffect),
                                                    typeof(WindupParticleEffect) };

        static List<TolvarMobAIController> Monsters(int race)
        {
            var found = new List<TolvarMobAIController>();
            foreach (object value in CharacterRegistry.Instance.GetCharacters().Values)
            {
                var character = value as Transform;
                var mob = character == null ? null : character.GetComponent<TolvarMobAIController>();
                if (mob != null && !mob.IsDead() && (race == 0 || mob.raceId == race))
                    found.Add(mob);
            }
            return found;
        }

        static void RunUntil(System.Func<bool> done, float seconds, string what)
        {
            for (float t = 0f; t < seconds && !done(); t += Frame)
                PlayerProbe.RunFrames(1, Frame);
            Assert.IsTrue(done(), what + " within " + seconds + " s");
        }

        // A finger as the shell hears it on what the camera shows at a point: down (phase 0) or
        // lifted (phase 3).
        void Touch(Camera camera, Vector3 world, int phase)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            float y = camera.pixelHeight - screen.y;
            if (phase == 0)
                ++finger;
            InputProbe.Touch(finger, phase, screen.x, y, screen.x, y, phase == 0 ? new long[] { finger } : new long[0]);
            PlayerProbe.RunFrames(1, Frame);
        }

        const float Reach = 1.2f;

        static TolvarMobAIController Nearest(Vector3 from)
        {
            TolvarMobAIController nearest = null;
            foreach (TolvarMobAIController monster in Monsters(0))
                if (nearest == null || Vector3.Distance(monster.transform.position, from) <
                                           Vector3.Distance(nearest.transform.position, from))
                    nearest = monster;
            return nearest;
        }

        // The player's way to fight: a tap on the ground walks the warrior up to the nearest
        // monster out of reach, a finger held on the first skill button runs the combo, lifted when
        // it ends, and pressed again while monsters stand.
        void Fight(PlayerCharacterController warrior, System.Func<bool> done, float seconds, string what)
        {
            Camera ui = GameObject.Find("UI Camera").camera;
            Vector3 button = GameObject.Find("SkillButton1").transform.position;
            float t = 0f;
            while (t < seconds && !done())
            {
                TolvarMobAIController nearest = Nearest(warrior.transform.position);
                if (nearest != null && Vector3.Distance(nearest.transform.position, warrior.transform.position) > Reach)
                {
                    Touch(Camera.main, nearest.transform.position, 0);
                    Touch(Camera.main, nearest.transform.position, 3);
                    for (float walk = 0f;
                         walk < 2f && nearest.hp > 0f &&
                         Vector3.Distance(nearest.transform.position, warrior.transform.position) > Reach;
                         walk += Frame, t += Frame)
                        PlayerProbe.RunFrames(1, Frame);
                }
                Touch(ui, button, 0);
                for (float held = 0f; held < 1.5f && !done(); held += Frame, t += Frame)
                    PlayerProbe.RunFrames(1, Frame);
                Touch(ui, button, 3);
                for (float rest = 0f; rest < 2f && warrior.state == ActorState.Attack; rest += Frame, t += Frame)
                    PlayerProbe.RunFrames(1, Frame);
            }
            Assert.IsTrue(done(), what + " within " + seconds + " s");
        }

        // Story stage 1: the first group's goblins come at the start, the warrior's combos clear
        // them, the second group follows, and its clearing ends the stage as cleared and opens the
        // result panel of the UI root.
        // A team battle on story stage 1 shows the packed status panel in front of the UI camera,
        // its labels wired, and the UI root hides the battle's HUD groups at its end.
        [Test]
        public void ANetworkBattleShowsTheStatusPanelOverTheUiRoot()
        {
            LoadStage(1, 101, 2);
            Assert.IsNull(BattleStatusController.Instance, "no panel before the network battle starts");
            BattleSceneSetup.Instance.StartNetworkBattle();
            BattleStatusController panel = BattleStatusController.Instance;
            Assert.IsNotNull(panel, "the panel from " + BattleSceneSetup.BattlePanelPath);
            Assert.AreSame(KitUIManagerLink.FirstUICamera.transform, panel.transform.parent);
            var view = (BattleStatusView)panel.View;
            Assert.IsNotNull(view.feedLabel);
            var first = new BattleTeam { Score = 3 };
            var second = new BattleTeam { Score = 5 };
            // The local player is in neither team's list, so outside the first team.
            panel.SetStatus(new BattleStatus { FirstTeam = first, SecondTeam = second, StatusNumber = 7 });
            CollectionAssert.AreEqual(new[] { "3", "5", "7" },
                                      new[] { view.firstScoreLabel.Text, view.secondScoreLabel.Text,
                                              view.statusLabel.Text });
            Assert.AreEqual(new Vector2(0.5f, 0), view.sideBanner.material.mainTextureOffset,
                            "the second team's half of the banner");
            Assert.AreEqual(0.5f, view.sideBanner.material.mainTextureScale.x, "the banner shows one half at a time");

            var root = (UIRootController)FlowLinks.BattleRoot;
            Assert.IsNotNull(root, "the stage's UI root is the battle's");
            CollectionAssert.AreEqual(new[] { "Battle HUD", "Player HUD" },
                                      new[] { root.HudGroup(0).name, root.HudGroup(1).name });
            view.HideHudGroup(0);
            Assert.IsFalse(root.HudGroup(0).active);
            Assert.IsTrue(root.HudGroup(1).active, "the second group waits for the result screen");
            // The skill buttons are the player's: they go with the second group, not over the result.
            var strip = (SkillButtonStrip)Object.FindObjectOfType(typeof(SkillButtonStrip));
            UIButton skill = strip.GetButton(1);
            Assert.IsTrue(skill.gameObject.active, "the skill buttons wait with the second group");
            view.HideHudGroup(1);
            Assert.IsFalse(skill.gameObject.active, "the skill buttons go with the second group");
            Object.Destroy(panel.gameObject);
        }

        // The team battle's status panel stands over the battle, but behind a dialog shown there.
        [Test]
        public void ADialogOverANetworkBattleStandsInFrontOfTheStatusPanel()
        {
            LoadStage(1, 101, 2);
            BattleSceneSetup.Instance.StartNetworkBattle();
            ModalDialogController dialog = UIRootController.ShowOverlay(KitUIManagerLink.FirstUICamera.transform, 2.0f);
            dialog.messageText.Text = "Return to the lobby?";
            dialog.firstButton.Text = "OK";
            dialog.secondButton.Text = "Cancel";
            dialog.SetModal(true);
            PlayerProbe.RunFrames(2, Frame);
            PlayerProbe.TakeLog();
            ShownLayoutCheck.Check("battle-dialog");
            string[] faults = PlayerProbe.TakeLog()
                                  .Select(entry => entry.Split('|'))
                                  .Where(entry => entry[0] != ((int)LogType.Log).ToString())
                                  .Select(entry => entry[1])
                                  .ToArray();
            Object.Destroy(dialog.gameObject);
            Object.Destroy(BattleStatusController.Instance.gameObject);
            CollectionAssert.IsEmpty(faults);
        }

        [Test]
        public void ABattleStartedWithoutThePlayersCharacterSaysSo()
        {
            GameDataManager.Instance.StageId = 101;
            GameDataManager.Instance.PlayMode = 0;
            Application.LoadLevel(1);
            PlayerProbe.RunFrames(2, Frame);
            StringAssert.Contains("The battle of stage 101 starts without the player's character",
                                  string.Join("\n", PlayerProbe.TakeLog()));
        }

        [Test]
        public void TheWarriorClearsStoryStageOneToItsResult()
        {
            PlayerCharacterController warrior = LoadStage(1, 101, 0);
            var recording = (RecordingHud)ActorScene.Hud;
            recording.timeBonuses.Clear();
            StageWaveController stage = BattleSceneSetup.Instance.activeStage;
            Assert.AreEqual(900003, stage.itemDropLists[0].itemTypes[0], "the stage's gold drop");
            Assert.AreEqual(2, stage.waves.Length);
            StageEndHandler end = stage.waves[1].endHandler;
            // Wave, group and goblins: the first wave's two groups, then the second wave's horde.
            int[,] expected = { { 0, 0, 2 }, { 0, 1, 3 }, { 1, 0, 14 } };
            for (int k = 0; k < expected.GetLength(0); k++)
            {
                MonsterWave wave = stage.waves[expected[k, 0]];
                int group = expected[k, 1], count = expected[k, 2];
                string what = "wave " + (expected[k, 0] + 1) + " group " + (group + 1);
                RunUntil(() => Monsters(GoblinRace).Count == count, 5f, what + "'s goblins");
                Assert.AreEqual(group, wave.currentGroup);
                Assert.IsFalse(end.finished);
                if (k == 0)
                {
                    // The camera settles on the warrior as the goblins come on.
                    PlayerProbe.RunFrames(75, Frame);
                    Texture2D shot = ScenePicture.Take(Camera.main, 320, 240);
                    string differs =
                        ScenePicture.Differences(shot,
                                                 System.Environment.GetEnvironmentVariable("STORY_STAGE_REFERENCE"),
                                                 System.Environment.GetEnvironmentVariable("STORY_STAGE_SHOT"));
                    Object.DestroyImmediate(shot);
                    Assert.IsNull(differs, "the first wave's picture");
                }
                Fight(warrior, () => wave.currentGroup == group + 1, Mathf.Max(40f, count * 10f),
                      what + " cleared by the warrior's combos");
            }
            Assert.IsTrue(stage.waves[1].done);
            Assert.IsTrue(end.finished && end.success, "the stage ends as cleared");
            Assert.AreEqual(0, recording.timeBonuses.Count, "a story stage's kills send no time bonus");
            Assert.IsTrue(warrior.runRecord.paused, "the run's record ends with it");
            var stageUi = (StageUiRoot)StageScene.Ui;
            Assert.IsNotNull(stageUi, "the end handler found the UI root under the UI camera");
            Assert.IsFalse(stageUi.resultPanel.active);
            // The cleared stage waits ten seconds before its result.
            PlayerProbe.RunFrames(90, 0.1f);
            Assert.IsFalse(stageUi.resultPanel.active);
            RunUntil(() => stageUi.resultPanel.active, 1.5f, "the stage's result panel");
        }

        // Every battle camera carries the glow, which the warrior's start switches on at the top
        // quality tier only. On, it adds light round what is near white and nowhere takes any away,
        // and the bulk of the frame (the ground, the sky) stays as it was.
        // Every wall and pillar of a stage (a drawn, standing box of the walls' or the pillars'
        // layer at least as high as a figure, not a gate's moving bars) holds an occluder, which
        // the actors' view check meets and no actor collides with: a solid one by the second
        // stage's turned gate walls stopped the warrior on its way through the gate.
        [TestCase(1, 101, 0)]
        [TestCase(2, 102, 0)]
        [TestCase(3, 901, 1)]
        [TestCase(4, 301, 2)]
        public void EveryWallAndPillarHoldsAnOccluderNoActorCollidesWith(int level, int stageId, int playMode)
        {
            LoadStage(level, stageId, playMode);
            var unmarked = new List<string>();
            int walls = 0;
            foreach (Collider found in Object.FindObjectsOfType(typeof(Collider)))
            {
                int layer = found.gameObject.layer;
                if ((layer != 16 && layer != 17) || found.isTrigger || found.renderer == null ||
                    found.bounds.size.y < 1.8f || MovedByAGate(found.transform))
                    continue;
                walls++;
                bool marked = false;
                for (int i = 0; i < found.transform.childCount; i++)
                {
                    Transform child = found.transform.GetChild(i);
                    marked |= child.gameObject.layer == 23 && child.collider != null && child.collider.isTrigger;
                }
                if (!marked)
                    unmarked.Add(found.name);
            }
            Assert.Greater(walls, 0, "the stage's walls");
            CollectionAssert.IsEmpty(unmarked, "walls and pillars without an occluder no actor collides with");
            CharacterRegistry.Instance.DestroyLocalCharacter();
        }

        static bool MovedByAGate(Transform part)
        {
            for (Transform at = part; at != null; at = at.parent)
                if (at.GetComponent<Gate>() != null)
                    return true;
            return false;
        }

        [TestCase(1, 101, 0)]
        [TestCase(2, 102, 0)]
        [TestCase(3, 901, 1)]
        [TestCase(4, 301, 2)]
        public void TheBattleCameraGlowsOnTheTopQualityTierOnly(int level, int stageId, int playMode)
        {
            // Kept as the options keep it: a level's load may make the quality manager anew.
            int kept = GameState.GetQualityLevel(), width = Screen.width, height = Screen.height;
            // The glow's targets are the screen's size over its divisor: a phone's screen, as the shots'.
            PlayerProbe.SetScreenSize(320, 240);
            try
            {
                GameState.SetQualityLevel(2);
                LoadStage(level, stageId, playMode);
                PlayerProbe.RunFrames(1, Frame);
                var glow = Camera.main.GetComponent<ScreenSizedImageEffect>();
                Assert.IsNotNull(glow, "the battle camera's glow");
                Assert.AreEqual(3, glow.glowMaterial.passCount, "the glow's three passes");
                Assert.IsFalse(glow.enabled, "off below the top tier");
                CharacterRegistry.Instance.DestroyLocalCharacter();

                GameState.SetQualityLevel(3);
                LoadStage(level, stageId, playMode);
                PlayerProbe.RunFrames(1, Frame);
                glow = Camera.main.GetComponent<ScreenSizedImageEffect>();
                Assert.IsTrue(glow.enabled && glow.isActiveSupported,
                              "on at the top tier, on a " + Screen.width + " x " + Screen.height + " screen");
                PlayerProbe.RunFrames(60, Frame);
                Texture2D lit = ScenePicture.Take(Camera.main, 320, 240);
                glow.isActiveSupported = false;
                Texture2D plain = ScenePicture.Take(Camera.main, 320, 240);
                Color[] with = lit.GetPixels(), without = plain.GetPixels();
                Object.DestroyImmediate(lit);
                Object.DestroyImmediate(plain);
                float most = 0, total = 0;
                for (int i = 0; i < with.Length; i++)
                {
                    float[] added = { with[i].r - without[i].r, with[i].g - without[i].g, with[i].b - without[i].b };
                    foreach (float step in added)
                    {
                        Assert.GreaterOrEqual(step, -1.5f / 255, "pixel " + i + " darkened");
                        most = Mathf.Max(most, step);
                        total += step;
                    }
                }
                Assert.Greater(most, 3f / 255,
                               "something glows (a mean lift of " + total / (3 * with.Length) * 255 + " steps)");
                Assert.Less(total / (3 * with.Length), 3f / 255,
                            "a mean lift over the frame (at most " + most * 255 + " steps)");
            }
            finally
            {
                GameState.SetQualityLevel(kept);
                PlayerProbe.SetScreenSize(width, height);
            }
        }

        // The battle camera's timed flash stays dormant until the combo's finisher winds up: then,
        // on the top two quality tiers only, it flares round the warrior from the step's strength
        // and is gone by the time the blow lands.
        [TestCase(3, true)]
        [TestCase(2, true)]
        [TestCase(1, false)]
        public void TheCombosFinisherFlaresRoundTheWarriorOnTheTopTiersOnly(int quality, bool flares)
        {
            int kept = GameState.GetQualityLevel();
            try
            {
                GameState.SetQualityLevel(quality);
                PlayerCharacterController warrior = LoadStage(1, 101, 0);
                PlayerProbe.RunFrames(1, Frame);
                var flash = Camera.main.GetComponent<TimedScreenEffect>();
                Assert.IsNotNull(flash, "the battle camera's timed flash");
                Assert.IsFalse(flash.enabled, "dormant from its start");
                Camera ui = GameObject.Find("UI Camera").camera;
                Touch(ui, GameObject.Find("SkillButton1").transform.position, 0);
                int flaredAt = -1, lastStep = -1;
                float flaredFor = 0f, sinceFinisher = 0f;
                // Past the finisher's blow, which lands 0.3 s into its step.
                for (float t = 0f; t < 4f && (lastStep < 2 || sinceFinisher < 0.5f); t += Frame)
                {
                    if (lastStep == 2)
                        sinceFinisher += Frame;
                    if (flash.enabled && flaredAt < 0)
                    {
                        flaredAt = warrior.comboStep;
                        Assert.AreSame(warrior.transform, flash.target, "round the warrior");
                        Assert.AreEqual(new Vector3(0, 1, 0), flash.offset, "above its feet");
                        Assert.LessOrEqual(flash.amount, 8f, "from the mark's strength");
                        Assert.Greater(flash.amount, 0f);
                    }
                    if (flash.enabled)
                        flaredFor += Frame;
                    lastStep = Mathf.Max(lastStep, warrior.comboStep);
                    PlayerProbe.RunFrames(1, Frame);
                }
                Touch(ui, GameObject.Find("SkillButton1").transform.position, 3);
                Assert.AreEqual(2, lastStep, "the combo reached its finisher");
                if (!flares)
                {
                    Assert.AreEqual(-1, flaredAt, "no flash below the top two tiers");
                    return;
                }
                Assert.AreEqual(2, flaredAt, "the finisher flares, the first two steps do not");
                Assert.LessOrEqual(flaredFor, 0.15f + 2 * Frame, "gone within the mark's time");
                Assert.IsFalse(flash.enabled, "dormant again");
            }
            finally
            {
                GameState.SetQualityLevel(kept);
            }
        }

        // The finisher's flash as drawn: a known time into its fade, each pixel is the frame without it
        // lifted toward the flash's warm colour by the strength left and by how near the pixel lies to
        // the point above the warrior, falling to nothing a quarter of the screen away; once the fade
        // is over the camera draws its frame untouched, though the last strength is not quite zero.
        [Test]
        public void TheWarriorsFinisherFlashLiftsThePixelsRoundItAsItFades()
        {
            int kept = GameState.GetQualityLevel(), width = Screen.width, height = Screen.height;
            const int W = 320, H = 240;
            PlayerProbe.SetScreenSize(W, H);
            try
            {
                // The second tier flares but does not glow: the flash is the camera's only effect.
                GameState.SetQualityLevel(2);
                PlayerCharacterController warrior = LoadStage(1, 101, 0);
                PlayerProbe.RunFrames(60, Frame);
                var flash = Camera.main.GetComponent<TimedScreenEffect>();
                Camera ui = GameObject.Find("UI Camera").camera;
                Vector3 button = GameObject.Find("SkillButton1").transform.position;
                Touch(ui, button, 0);
                RunUntil(() => flash.enabled, 4f, "the finisher's flash");
                Touch(ui, button, 3);
                ScreenMark mark = warrior.actions[warrior.currentAction].combo.steps[warrior.comboStep].marks[0];
                // The frame that played the mark drew at full strength; two more frames into the fade
                // (Touch ran one), the strength left is a known share of it.
                PlayerProbe.RunFrames(1, Frame);
                float into = 2 * Frame;
                Assert.Less(into, mark.time, "still flaring");
                float strength = mark.strength * (1 - into / mark.time);

                Vector3 point = warrior.transform.position + warrior.transform.rotation * mark.values;
                Vector3 centre = Camera.main.WorldToViewportPoint(point);
                Texture2D flared = ScenePicture.Take(Camera.main, W, H);
                flash.enabled = false;
                Texture2D plain = ScenePicture.Take(Camera.main, W, H);
                flash.enabled = true;
                Color[] with = flared.GetPixels(), without = plain.GetPixels();
                Object.DestroyImmediate(flared);
                Object.DestroyImmediate(plain);
                var warm = new Color(1f, 0.5f, 0.25f);
                const float tolerance = 2.5f / 255;
                int near = 0, far = 0;
                float brightest = 0;
                for (int y = 0; y < H; y++)
                    for (int x = 0; x < W; x++)
                    {
                        int i = y * W + x;
                        float d = Vector2.Distance(new Vector2((x + 0.5f) / W, (y + 0.5f) / H),
                                                   new Vector2(centre.x, centre.y));
                        float nearness = Mathf.Max(0, 1 - 4 * d);
                        float[] lit = { with[i].r, with[i].g, with[i].b },
                                under = { without[i].r, without[i].g, without[i].b };
                        for (int c = 0; c < 3; c++)
                        {
                            float expected = Mathf.Min(1, under[c] + warm[c] * strength / 20 * nearness);
                            if (Mathf.Abs(lit[c] - expected) > tolerance)
                                Assert.Fail("pixel ({0}, {1}) channel {2}: {3} where the flash gives {4} over {5}", x,
                                            y, c, lit[c] * 255, expected * 255, under[c] * 255);
                        }
                        brightest = Mathf.Max(brightest, under[0] + under[1] + under[2]);
                        if (nearness > 0.75f && under[0] < 0.8f)
                            near++;
                        else if (nearness == 0)
                            far++;
                    }
                Assert.Greater(brightest, 0.6f, "the stage is lit under the flash");
                Assert.Greater(near, 100,
                               "pixels close round the point, where the flash lifts red by over " +
                                   0.75f * strength / 20 * 255 + " steps");
                Assert.Greater(far, W * H / 4, "pixels beyond the flash's reach");

                RunUntil(() => !flash.enabled, mark.time, "the end of the fade");
                Assert.Greater(flash.amount, 0f, "the last strength stays");
                Texture2D ended = ScenePicture.Take(Camera.main, W, H);
                // Without a target the effect only copies the frame, were it still drawn.
                flash.target = null;
                Texture2D untouched = ScenePicture.Take(Camera.main, W, H);
                Color[] after = ended.GetPixels(), unchanged = untouched.GetPixels();
                Object.DestroyImmediate(ended);
                Object.DestroyImmediate(untouched);
                for (int i = 0; i < after.Length; i++)
                    if (after[i] != unchanged[i])
                        Assert.Fail("pixel ({0}, {1}) is {2} after the fade, {3} without it", i % W, i / W, after[i],
                                    unchanged[i]);
            }
            finally
            {
                GameState.SetQualityLevel(kept);
                PlayerProbe.SetScreenSize(width, height);
            }
        }

        // The goblins the warrior fells on story stage 1 each drop the stage's gold coin, which
        // falls onto the ground and only then can be taken; walked onto, each goes into the first
        // currency and the run's record, as the game log tells.
        [Test]
        public void FelledGoblinsDropGoldThatLandsAndTheWarriorCollects()
        {
            PlayerCharacterController warrior = LoadStage(1, 101, 0);
            StageWaveController stage = BattleSceneSetup.Instance.activeStage;
            var drops = stage.GetComponent<BattleDrops>();
            Assert.IsNotNull(drops, "the variant carries its drops");
            Assert.AreSame(drops, DataLinks.Drops, "the chosen variant's drops are the scene's");
            Assert.AreEqual(stage.goldFactor, DataLinks.Drops.StageGoldFactor);
            RunUntil(() => Monsters(GoblinRace).Count == 2, 3f, "the first group's goblins");
            Assert.AreEqual(0, Object.FindObjectsOfType(typeof(GoldDrop)).Length, "no coin before a kill");
            PlayerProbe.TakeLog();

            foreach (TolvarMobAIController goblin in Monsters(GoblinRace))
                goblin.ReceiveHit(warrior.transform, 0, 0, 0, 100000, new HitInfo(), false, false,
                                  goblin.transform.position, 0f);
            var coins = new List<GoldDrop>();
            foreach (Object found in Object.FindObjectsOfType(typeof(GoldDrop)))
                coins.Add((GoldDrop)found);
            Assert.AreEqual(2, coins.Count, "a coin from each kill");
            Assert.IsFalse(coins.Exists(coin => coin.collider.enabled), "a falling coin cannot be taken");
            RunUntil(() => coins.TrueForAll(coin => coin.collider.enabled), 3f, "the coins landed");

            uint currency = GameState.GetCurrency();
            int gained = warrior.runRecord.currencyGained;
            int total = 0;
            var lines = new List<string>();
            foreach (GoldDrop coin in coins)
            {
                Assert.AreEqual(0.1f, coin.transform.position.y, 0.02f, "on the ground");
                TolvarItemDef.ItemData gold = coin.definition;
                Assert.That(coin.amount >= gold.ValueRange.Min * stage.goldFactor &&
                                coin.amount <= gold.ValueRange.Max * stage.goldFactor,
                            "the amount " + coin.amount + " is the gold's range at the stage's factor");
                Assert.Greater(coin.Amount, 0);
                total += coin.Amount;
                lines.Add(string.Format(GoldDrop.CollectedFormat, coin.Amount));
            }
            Assert.AreEqual(currency, GameState.GetCurrency(), "a coin on the ground is nobody's yet");
            foreach (GoldDrop coin in coins)
            {
                // The way to one coin can lead over the other.
                GoldDrop target = coin;
                if (target == null || target.IsCollected)
                    continue;
                Vector3 at = target.transform.position;
                // A tap can land on a felled goblin that has not gone yet: the player taps again.
                for (int tap = 0; tap < 8 && !(target == null || target.IsCollected); tap++)
                {
                    Touch(Camera.main, at, 0);
                    Touch(Camera.main, at, 3);
                    for (float t = 0f; t < 3f && !(target == null || target.IsCollected); t += Frame)
                        PlayerProbe.RunFrames(1, Frame);
                }
                Assert.IsTrue(target == null || target.IsCollected, "the warrior at a coin after eight taps");
            }
            Assert.AreEqual(currency + (uint)total, GameState.GetCurrency(), "the coins' gold is the first currency's");
            Assert.AreEqual(gained + total, warrior.runRecord.currencyGained, "and the run's");
            string[] log = PlayerProbe.TakeLog();
            foreach (string line in lines)
                Assert.That(System.Array.Exists(log, entry => entry.Contains(line)),
                            "the log's \"" + line + "\" in:\n" + string.Join("\n", log));
        }

        // Story stage 1 as a challenge (play mode 3) lost when its time runs out: the warrior falls,
        // the countdown's notices queue on the UI root, its children go dark and the retry dialog
        // of the shared dialog prefab shows over the blocker.
        [Test]
        public void AChallengeLostOnStoryStageOneOffersARetryOverTheUiRoot()
        {
            var hud = new TimedHud();
            StageScene.Hud = hud;
            PlayerCharacterController warrior = LoadStage(1, 101, 3);
            Assert.IsTrue(hud.started, "the challenge's timer starts with the stage");
            MonsterWave wave = BattleSceneSetup.Instance.activeStage.waves[0];
            RunUntil(() => Monsters(GoblinRace).Count == 2, 3f, "the first group's goblins");
            var stageUi = (StageUiRoot)StageScene.Ui;
            var root = stageUi.GetComponent<UIRootController>();
            hud.TimeIsUp = true;
            RunUntil(() => wave.endHandler.finished, 1f, "the stage's end");
            Assert.IsFalse(wave.endHandler.success);
            Assert.IsTrue(hud.stopped);
            Assert.IsTrue(warrior.IsDead(), "a lost challenge fells the player");
            RunUntil(() => root.IsNoticeShowing(), 3f, "the countdown's first notice on the UI root");
            RunUntil(() => Object.FindObjectOfType(typeof(ModalDialogController)) != null, 6f, "the retry dialog");
            var dialog = (ModalDialogController)Object.FindObjectOfType(typeof(ModalDialogController));
            Assert.IsTrue(dialog.IsShown, "shown modal");
            Assert.AreEqual(ModalDialogController.FirstButtonFlag | ModalDialogController.SecondButtonFlag,
                            dialog.buttonFlags, "retry and cancel");
            Assert.IsTrue(UIRootController.blocker != null && UIRootController.blocker.active, "over the blocker");
            Assert.IsNotNull(dialog.onFirstButton);
            Assert.IsNotNull(dialog.onSecondButton);
            Assert.IsFalse(stageUi.resultPanel.active, "a lost challenge shows no result panel");
        }

        // The stage's dialogs are laid out for the menu's UI camera, which shows 640 units from top
        // to bottom where the stage's shows 240: a dialog shown there (after one of an earlier scene,
        // as the menu's, whose prefab the stage's reuses) keeps the part of the screen it has in the
        // menu, its title and captions one font texel a pixel of the camera that draws them, both
        // buttons on the screen, and its cancel answers a finger at its drawn centre.
        [Test]
        public void AStageDialogFitsTheStagesCameraWithItsCaptionsAtTheirSize()
        {
            ModalDialogController earlier = UIRootController.ShowOverlay(null, 2.0f);
            Assert.IsNotNull(earlier, "the packed dialog");
            PlayerProbe.RunFrames(1, Frame);
            LoadStage(1, 101, 0);
            bool cancelled = false;
            StageScene.Ui.ShowOverlayDialog("Notice", "Rate Us", "OK", null, "Cancel", () => cancelled = true);
            PlayerProbe.RunFrames(2, Frame);
            var dialog = (ModalDialogController)Object.FindObjectOfType(typeof(ModalDialogController));
            Camera ui = GameObject.Find("UI Camera").camera;
            Assert.AreEqual(ui.orthographicSize / UIRootController.DialogCameraSize, dialog.transform.lossyScale.y,
                            1e-4f);
            float unitsPerPixel = 2 * ui.orthographicSize / ui.pixelHeight;
            foreach (UIButton control in new[] { dialog.titleControl, dialog.firstButton, dialog.secondButton })
            {
                SpriteText label = control.label;
                Assert.AreSame(ui, label.RenderCamera,
                               control.name + "'s caption is measured against the camera that draws it");
                float texelPixels = label.WorldUnitsPerTexel * label.transform.lossyScale.y / unitsPerPixel;
                Assert.AreEqual(1f, texelPixels, 0.01f, control.name + "'s caption: one font texel a pixel");
            }
            foreach (UIButton button in new[] { dialog.firstButton, dialog.secondButton })
            {
                Vector3 place = ui.WorldToViewportPoint(button.transform.position);
                Assert.That(place.x > 0.05f && place.x < 0.95f && place.y > 0.05f && place.y < 0.95f,
                            button.name + " shows on the screen, at " + place);
            }
            Touch(ui, dialog.secondButton.transform.position, 0);
            Touch(ui, dialog.secondButton.transform.position, 3);
            PlayerProbe.RunFrames(2, Frame);
            Assert.IsTrue(cancelled, "the finger on the cancel's drawn centre answers it");
            Assert.IsTrue(dialog == null, "and closes the dialog");
        }

        // The HUD's keys read as what they are without a caption: the pause button shows two light
        // bars on a dark key, and every state of the skill buttons is a round key, see-through at
        // its corners and solid at its middle, not a square.
        [Test]
        public void TheHudsPauseButtonShowsItsBarsAndTheSkillButtonsAreRound()
        {
            LoadStage(1, 101, 0);
            PlayerProbe.RunFrames(1, Frame);
            var pause = (UIButton)GameObject.Find("Pause").GetComponent(typeof(UIButton));
            var atlas = (Texture2D)pause.renderer.sharedMaterial.mainTexture;
            Rect uv = pause.CurrentFrame.texRect;
            string row = "";
            for (int i = 0; i < 10; i++)
                row += Brightness(atlas.GetPixelBilinear(uv.xMin + uv.width * (i + 0.5f) / 10, uv.center.y)) > 0.5f
                           ? "|"
                           : ".";
            Assert.That(Regex.IsMatch(row, @"^\.+\|+\.+\|+\.+$"),
                        "the pause button's row across its middle, light '|' and dark '.': " + row);

            var strip = (SkillButtonStrip)Object.FindObjectOfType(typeof(SkillButtonStrip));
            var skills = (Texture2D)strip.atlasMaterial.mainTexture;
            for (int n = 0; n < SkillButtonStrip.ButtonCount; n++)
            {
                UIButton skill = strip.GetButton(n);
                foreach (StateAnimation state in skill.States)
                {
                    Rect cell = state.frames[0].texRect;
                    string what = skill.name + "'s " + state.name;
                    Assert.Less(
                        skills.GetPixelBilinear(cell.xMin + cell.width * 0.05f, cell.yMin + cell.height * 0.05f).a,
                        0.1f, what + " at its corner");
                    Assert.Greater(skills.GetPixelBilinear(cell.center.x, cell.center.y).a, 0.9f,
                                   what + " at its middle");
                }
            }
        }

        static float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

        // A learned skill's button draws the whole of its icon, ready or not, pressed or not: a
        // round key of its own texture, see-through at its corners and solid at its middle. The
        // strip's atlas coordinates, kept, picked a texel of the icon out and drew a flat square.
        [TestCase("Skill 1 Ready")]
        [TestCase("Skill Unready")]
        public void ALearnedSkillsButtonDrawsItsWholeIcon(string iconName)
        {
            LoadStage(1, 101, 0);
            PlayerProbe.RunFrames(1, Frame);
            Material icon = null;
            foreach (Material material in Resources.FindObjectsOfTypeAll(typeof(Material)))
                if (material.name == iconName)
                    icon = material;
            Assert.IsNotNull(icon, "the packed icon " + iconName);
            var strip = (SkillButtonStrip)Object.FindObjectOfType(typeof(SkillButtonStrip));
            UIButton skill = strip.GetButton(1);
            PlayerScene.Hud.SetSkillButton(2, icon, "");
            var texture = (Texture2D)icon.mainTexture;
            foreach (int state in new[] { 0, 2 })
            {
                skill.SetButtonState(state, true);
                PlayerProbe.RunFrames(1, Frame);
                Rect uv = skill.ShownUV;
                string what = iconName + " in state " + state + ", drawn from " + uv;
                Assert.AreSame(icon, skill.renderer.sharedMaterial, what);
                Assert.Less(texture.GetPixelBilinear(uv.xMin + uv.width * 0.05f, uv.yMin + uv.height * 0.05f).a, 0.1f,
                            what + " at its corner");
                Assert.Greater(texture.GetPixelBilinear(uv.center.x, uv.center.y).a, 0.9f, what + " at its middle");
                Assert.Greater(uv.width * texture.width, 30f, what + ": the icon's texels across");
            }
        }

        // A notice reads over the fight's damage numbers and names: it stands on a dark band behind
        // the whole of its text, which shows and hides with it.
        [Test]
        public void ANoticeStandsOnADarkBandBehindItsWholeText()
        {
            LoadStage(1, 101, 0);
            var root = (UIRootController)FlowLinks.BattleRoot;
            root.ClearNotices();
            root.QueueNotice("The potions above the attack button restore your health", 3f, false);
            root.ShowNextNotice();
            PlayerProbe.RunFrames(1, Frame);
            var notice = (SpriteText)root.noticeDisplay;
            StateSprite band = null;
            foreach (StateSprite sprite in Object.FindObjectsOfType(typeof(StateSprite)))
                if (sprite.transform.parent == notice.transform)
                    band = sprite;
            Assert.IsNotNull(band, "a band under the notice");
            Assert.IsTrue(band.gameObject.active && band.renderer.enabled, "the band shows with the notice");
            // In the notice's own units, where the band stands centred on it.
            Vector3 topLeft = notice.UnclippedTopLeft, bottomRight = notice.UnclippedBottomRight,
                    at = band.transform.localPosition;
            Assert.That(at.x - band.width / 2 <= topLeft.x && at.x + band.width / 2 >= bottomRight.x &&
                            at.y - band.height / 2 <= bottomRight.y && at.y + band.height / 2 >= topLeft.y,
                        "the band " + band.width + " x " + band.height + " at " + at + " holds the text from " +
                            topLeft + " to " + bottomRight);
            Assert.Greater(at.z, notice.offsetZ, "the band behind the text");
            root.ClearNotices();
            Assert.IsFalse(band.gameObject.active, "the band goes with the notice");
        }

        // Taps on the ground walk the warrior there, again each second while it stands short of it:
        // a tap during a combo's end or a hit's reaction is not taken, and a wall or a barrel may
        // stand in the way, so a tap that moved it too little aims half way and a little aside.
        void WalkTo(PlayerCharacterController warrior, Vector3 to, float within, float seconds,
                    System.Action everyFrame = null)
        {
            Vector3[] aside = { new Vector3(0.4f, 0f, -0.4f), new Vector3(-0.4f, 0f, 0.4f) };
            Vector3 aim = to;
            for (int tap = 0; tap < seconds && Flat(warrior.transform.position - to).magnitude >= within; tap++)
            {
                float before = Flat(warrior.transform.position - to).magnitude;
                Touch(Camera.main, aim, 0);
                Touch(Camera.main, aim, 3);
                for (int frame = 0; frame < 50 && Flat(warrior.transform.position - to).magnitude >= within; frame++)
                {
                    PlayerProbe.RunFrames(1, Frame);
                    if (everyFrame != null)
                        everyFrame();
                }
                bool stuck = before - Flat(warrior.transform.position - to).magnitude < 0.2f;
                aim = stuck ? Vector3.Lerp(warrior.transform.position, to, 0.5f) + aside[tap % aside.Length] : to;
            }
            Assert.Less(Flat(warrior.transform.position - to).magnitude, within,
                        "the warrior's walk to " + to + " from " + warrior.transform.position + " (state " +
                            warrior.state + ")");
        }

        static Vector3 Flat(Vector3 v) { return new Vector3(v.x, 0f, v.z); }

        static Vector3 At(string name) { return GameObject.Find(name).transform.position; }

        // The attack button held until the thing is done.
        void Attack(System.Func<bool> done, float seconds, string what)
        {
            Camera ui = GameObject.Find("UI Camera").camera;
            Vector3 button = GameObject.Find("SkillButton1").transform.position;
            Touch(ui, button, 0);
            RunUntil(done, seconds, what);
            Touch(ui, button, 3);
        }

        // The log since the stage's start: what a step set off may be told before the step ends.
        readonly List<string> stageLog = new List<string>();

        string[] Logged()
        {
            stageLog.AddRange(PlayerProbe.TakeLog());
            return stageLog.ToArray();
        }

        static void AssertLogged(string[] log, params string[] lines)
        {
            foreach (string line in lines)
                Assert.That(System.Array.Exists(log, entry => entry.Contains(line)),
                            "the log's \"" + line + "\" in:\n" + string.Join("\n", log));
        }

        // The second stage walked and fought through as a player does, along the way its play
        // script takes: the archers' labels as a picture keeps them; the chest by the spawn, one
        // of whose potions goes into the bag; the bone totem broken down its gauge; the notice's
        // zone it crosses, the shrine it passes, the barrel it breaks; the archers, then the
        // goblins, whose fall opens the gate; the yard's leaper, which leaps at the warrior standing
        // and falls to its combo; the fixed notice before it; the shaman in its yard
        // with its goblins, the stage's end; then the yard's far end, whose zone switches the
        // stage's events off.
        [Test]
        public void TheWarriorFightsTheSecondStageThroughItsYard()
        {
            // The actors' labels on the stage's UI root, as the game shows them.
            IActorHud recording = ActorScene.Hud;
            ActorScene.Hud = new RootActorHud();
            try
            {
                FightTheSecondStage();
            }
            finally
            {
                ActorScene.Hud = recording;
            }
        }

        void FightTheSecondStage()
        {
            PlayerCharacterController warrior = LoadStage(2, 102, 0);
            // This player has no language chosen: the captions the picture shows are set as the game's English ones.
            UIRootController root = UIRootController.FindForGameData();
            root.popupCaptionWhite = "EXP";
            root.popupCaptionYellow = "Gold";
            root.criticalCaption = "Critical";
            StageWaveController stage = BattleSceneSetup.Instance.activeStage;
            MonsterWave wave = stage.waves[0];
            // The end gate's banner: its cloth and its coin drawn by one batcher.
            var banner = GameObject.Find("Gate Banner").GetComponent<SpriteBatcher>();
            foreach (string part in new[] { "Banner Cloth", "Banner Coin" })
                Assert.IsTrue(banner.HasSprite(GameObject.Find(part).GetComponent<StateSprite>()),
                              part + " in the banner's batch");
            CollectionAssert.AreEquivalent(new[] { 900001, 900002, 900003, 110000 }, stage.itemDropLists[0].itemTypes,
                                           "the potions, the helmet and the gold the kills drop");
            Assert.AreEqual(4, wave.groups.Length);
            uint potions = GameState.FindItem(900001) == null ? 0u : GameState.FindItem(900001).Count;
            RunUntil(() => Monsters(ArcherRace).Count == 2, 3f, "the archers");
            stageLog.Clear();
            Assert.IsFalse(System.Array.Exists(Logged(), entry => entry.Contains("Road Notice entered")),
                           "the warrior starts outside the notice's zone");

            // An archer hit as the wave comes: its number over it and its bar, as a picture of the
            // wave from a camera of its own keeps them (the battle camera stays on the warrior).
            TolvarMobAIController first = Monsters(ArcherRace)[0];
            first.ReceiveHit(warrior.transform, 0, 0, 0, 40, new HitInfo(), false, false, first.transform.position, 0f);
            PlayerProbe.RunFrames(30, Frame);
            Assert.IsTrue(root.damageNumbers.Exists(n => n.target == first.transform && n.label.gameObject.active),
                          "the hit's number");
            Assert.IsTrue(root.hpBarIndexById.ContainsKey((uint)first.actorId), "the archer's bar");
            var view = (Camera) new GameObject("Wave Camera").AddComponent(typeof(Camera));
            view.transform.position = At("Archer Spawn") + new Vector3(4f, 5f, 4f);
            view.transform.LookAt(At("Archer Spawn") + Vector3.up);
            view.cullingMask = Camera.main.cullingMask;
            Texture2D shot = ScenePicture.Take(view, 320, 240);
            Object.Destroy(view.gameObject);
            string differs =
                ScenePicture.Differences(shot, System.Environment.GetEnvironmentVariable("SECOND_STAGE_REFERENCE"),
                                         System.Environment.GetEnvironmentVariable("SECOND_STAGE_SHOT"));
            Object.DestroyImmediate(shot);
            Assert.IsNull(differs, "the archers' wave with its labels");

            // The chest beside the spawn opens and drops its potions round the warrior; a step towards
            // it and back picks one up into the bag.
            // With them an item of each kind the device lays down itself.
            var chest = GameObject.Find("Chest").GetComponent<TreasureChest>();
            var kinds = new List<System.Type>();
            System.Func<bool> opened = () =>
            {
                foreach (DroppedItem drop in Object.FindObjectsOfType(typeof(DroppedItem)))
                    if (!kinds.Contains(drop.GetType()))
                        kinds.Add(drop.GetType());
                return chest.IsOpened();
            };
            RunUntil(opened, 6f, "the chest opened beside the warrior at its spawn");
            Vector3 spawnAt = warrior.transform.position;
            for (int frame = 0; frame < 50; frame++)
            {
                PlayerProbe.RunFrames(1, Frame);
                opened();
            }
            CollectionAssert.IsSubsetOf(new[] { typeof(PotionDrop), typeof(ArmorDrop), typeof(WeaponDrop),
                                                typeof(AccessoryDrop), typeof(PlainDrop) },
                                        kinds, "the chest's drops");
            // The archers shoot from the stage's start: their arrows may stop a walk, which takes
            // another tap then.
            WalkTo(warrior, Vector3.Lerp(spawnAt, At("Chest"), 0.5f), 0.4f, 8f);
            WalkTo(warrior, spawnAt, 0.4f, 8f);
            RunUntil(() => GameState.FindItem(900001) != null && GameState.FindItem(900001).Count > potions, 4f,
                     "a potion of the chest's picked up into the bag");
            AssertLogged(Logged(), "Chest opens", "Item 900001 collected");

            // The totem, on the camera's side of it, where a tap finds the ground and not the totem.
            var totem = GameObject.Find("Totem").GetComponent<GaugedActorController>();
            Assert.IsNotNull(totem.gauge, "the totem's gauge is up");
            var meter = (UIMeterBar)totem.gauge.GetComponent(typeof(UIMeterBar));
            Assert.AreEqual(1f, meter.Value, 1e-4f);
            WalkTo(warrior, At("Totem") + new Vector3(0.75f, 0f, 0.75f), 0.6f, 6f);
            Attack(() => meter.Value < 1f, 6f, "a first blow on the totem's gauge");
            Attack(() => totem.state == ActorState.Dead, 20f, "the totem broken");
            Assert.IsNull(totem.gauge, "its gauge goes with it");
            AssertLogged(Logged(), "Totem breaks");
            RunUntil(() => totem == null, 7f, "the broken totem sunk and gone");

            warrior.hp = warrior.maxHp * 0.5f;
            var shrine = GameObject.Find("Shrine").GetComponent<RestoreShrine>();
            var barrel = GameObject.Find("Barrel").GetComponent<BreakableObject>();
            // Back by the spawn, then along the way to short of the barrel: the way the play script walks.
            // The ring under the warrior keeps to it, dim as it stands and bright as it runs.
            WalkTo(warrior, At(BattleSceneSetup.PlayerSpawnName) + new Vector3(-0.35f, 0f, 0.35f), 0.5f, 10f);
            // The archers' arrows may knock the warrior about as it stops: the ring dims once it stands.
            Renderer ring = GameObject.Find("Speed Ring").renderer;
            RunUntil(() => Mathf.Abs(ring.material.color.r - 0.3f) < 0.02f, 3f,
                     "the ring dim under the warrior standing");
            float brightest = 0f;
            WalkTo(warrior, barrel.transform.position + new Vector3(1.06f, 0f, -1.06f), 0.4f, 8f,
                   () => brightest = Mathf.Max(brightest, ring.material.color.r));
            Assert.AreEqual(1f, brightest, 0.02f, "bright as it runs");
            Assert.Less(Flat(ring.transform.position - warrior.transform.position).magnitude, 0.01f,
                        "under the warrior");
            RunUntil(() => shrine.IsOpened(), 5f, "the shrine opened as the warrior stands by");
            Assert.AreEqual(warrior.maxHp, warrior.hp, 1e-3f, "the shrine filled the warrior's hit points");
            Attack(() => barrel.state == ActorState.Dead, 8f, "the barrel broken by the combo");
            AssertLogged(Logged(), "Road Notice entered: " + warrior.name, "Shrine opens", "Barrel breaks");

            Fight(warrior, () => wave.currentGroup == 1, 40f, "the archers cleared");
            RunUntil(() => Monsters(GoblinRace).Count == 3, 3f, "the goblins after the archers");
            // With them the yard's other goblin kinds, each the first effect component on its
            // monster, as the monster asks only that one.
            for (int k = 0; k < YardKinds.Length; k++)
            {
                List<TolvarMobAIController> kind = Monsters(YardRaces[k]);
                Assert.AreEqual(1, kind.Count, "one of race " + YardRaces[k]);
                Assert.IsInstanceOf(YardKinds[k], kind[0].effectComponent, "race " + YardRaces[k] + "'s effect");
            }
            var gate = GameObject.Find("Yard Gate").GetComponent<Gate>();
            Assert.IsFalse(gate.isOpen, "the gate stays shut while goblins stand");
            Fight(warrior, () => wave.currentGroup == 2, 40f, "the goblins cleared");

            // The leaper comes alone after them as the warrior crosses its zone on the way to the
            // gate, and leaps at the warrior, which strikes no blow now, the tween engine moving it;
            // the combo then fells it.
            WalkTo(warrior, At("Leaper Zone"), 1.0f, 12f);
            RunUntil(() => Monsters(LeaperRace).Count == 1, 3f, "the leaper once the warrior walks into its zone");
            TolvarMobAIController leaper = Monsters(LeaperRace)[0];
            Assert.IsInstanceOf(typeof(LungeAttackEffect), leaper.effectComponent, "the leaper's effect");
            string leap = string.Format(LungeAttackEffect.LeapFormat, leaper.name, warrior.name);
            RunUntil(() => System.Array.Exists(Logged(), entry => entry.Contains(leap)), 20f,
                     "the leaper's leap at the warrior");
            Assert.IsNotNull(leaper.GetComponent<TweenEngine>(), "the tween that moves the leaper through its leap");
            Fight(warrior, () => wave.currentGroup == 3, 30f, "the leaper felled");

            // The strip across the yard's way shows the marker over the shaman's place, which turns to
            // the warrior, grows and goes.
            var marker = (TargetMarker)Resources.FindObjectsOfTypeAll(typeof(TargetMarker))[0];
            // The combo that fells the leaper may carry the warrior into the strip, which has then
            // shown the marker already.
            string watchEntered = "Yard Watch entered: " + warrior.name;
            if (!System.Array.Exists(Logged(), entry => entry.Contains(watchEntered)))
            {
                Assert.IsFalse(marker.gameObject.active, "the marker waits hidden");
                WalkTo(warrior, At("Yard Watch"), 0.3f, 12f);
                AssertLogged(Logged(), watchEntered);
            }
            Assert.IsTrue(marker.gameObject.active, "shown by the strip");
            Assert.AreSame(warrior.transform, marker.target, "marking the warrior");
            PlayerProbe.RunFrames(25, Frame);
            Vector3 toWarrior = Flat(warrior.transform.position - marker.transform.position).normalized;
            Assert.Greater(Vector3.Dot(marker.transform.forward, toWarrior), 0.95f, "turned to the warrior");
            Assert.Greater(marker.transform.localScale.x, 1.1f, "growing");
            RunUntil(() => !marker.gameObject.active, 3f, "the marker's end");

            WalkTo(warrior, At("Shaman Zone"), 1.0f, 12f);
            Assert.IsTrue(gate.isOpen, "the gate opened before the warrior");
            RunUntil(() => Monsters(ShamanRace).Count == 1, 6f, "the shaman once the warrior walks into its zone");
            AssertLogged(Logged(), "Yard Gate opens", "Gate Notice entered: " + warrior.name);
            // The shaman about, the yard's alarm goes and starts the yard's clock, counting down on the timer.
            RunUntil(() => Logged().Length > 0 &&
                           System.Array.Exists(Logged(), entry => entry.Contains("Monsters found by Yard Alarm")),
                     2f, "the yard's alarm");
            PlayerProbe.RunFrames(5, Frame);
            Assert.IsTrue(root.timerLabel.gameObject.active, "the yard's clock on the timer");
            StringAssert.IsMatch(" 2:5[0-9]$", root.timerLabel.Text, "three minutes, the seconds since the alarm gone");
            GameObject lamp = GameObject.Find("Yard Clock Lamp");
            var clock = (CountdownTrigger)Object.FindObjectOfType(typeof(CountdownTrigger));
            TolvarMobAIController shaman = Monsters(ShamanRace)[0];
            var call = shaman.GetComponentInChildren<MonsterSpawnPoint>();
            // Its summons come from the same call: the ones its fall called took ids after the last
            // one seen while it stood (a monster's id is new at each spawn, taken from a pool or not).
            int lastId = 0;
            var called = new List<TolvarMobAIController>();
            System.Func<bool> done = () =>
            {
                foreach (TolvarMobAIController monster in Monsters(0))
                    if (!shaman.IsDead())
                        lastId = System.Math.Max(lastId, monster.actorId);
                    else if (monster.actorId > lastId && ReferenceEquals(monster.spawner, call) &&
                             !called.Contains(monster))
                        called.Add(monster);
                return wave.done;
            };
            Fight(warrior, done, 60f, "the shaman, its goblins and its last call's felled");
            Assert.IsTrue(wave.endHandler.finished && wave.endHandler.success, "the stage ends as cleared");
            // The shaman's fall fires the death trigger it carries, whose message sends its call's
            // goblins once more; the stage waits for them.
            string[] log = Logged();
            int fell = System.Array.FindIndex(log, entry => entry.Contains(
                                                       string.Format(MonsterDeathTrigger.FiredFormat, shaman.name)));
            int cleared =
                System.Array.FindIndex(log, entry => entry.Contains("Stage 102: wave 1 cleared group 4 of 4"));
            Assert.That(fell >= 0 && fell < cleared,
                        "the shaman's fall logged before its group is cleared, in:\n" + string.Join("\n", log));
            Assert.GreaterOrEqual(called.Count, call.settings.count, "the goblins its fall called, felled with it");

            // On the way to the end gate (or in the fight) the clock's stop puts the countdown and
            // the clock's lamp away.
            WalkTo(warrior, At("Yard End"), 1.0f, 10f);
            AssertLogged(Logged(), "Yard End entered: " + warrior.name, "Clock Stop entered: " + warrior.name);
            Assert.IsFalse(lamp.active, "the lamp out");
            Assert.IsFalse(clock.gameObject.active, "the clock stopped");
            // The stage's own timer may take the label again, but not the countdown.
            Assert.IsFalse(root.timerLabel.gameObject.active &&
                               Regex.IsMatch(root.timerLabel.Text, " [0-9]+:[0-9]{2}$"),
                           "the countdown put away, not " + root.timerLabel.Text);
            // The brazier's flame flips through the four cells of its sheet, one at a time, as it loops.
            Renderer flame = GameObject.Find("Brazier Flame").renderer;
            Assert.AreEqual(new Vector2(0.25f, 1f), flame.material.mainTextureScale, "a cell of the sheet");
            var cells = new List<float>();
            for (int frame = 0; frame < 60; frame++)
            {
                PlayerProbe.RunFrames(1, Frame);
                float cell = flame.material.mainTextureOffset.x;
                if (!cells.Contains(cell))
                    cells.Add(cell);
            }
            CollectionAssert.AreEquivalent(new[] { 0f, 0.25f, 0.5f, 0.75f }, cells,
                                           "the flame's cells over a cycle and a half");
        }

        // The tower's floors: in play mode 1 each floor is a wave that takes its turn by key, its
        // monsters first, then its goal zone across the end it did not start at; the way on from the
        // floor's result signals the goal, and the next floor starts at that end, its start zone
        // there. Each floor's monsters outweigh the last's, counted by their levels.
        [Test]
        public void TheTowerFloorsTakeTurnsFromGoalToGoal()
        {
            var hud = new TimedHud();
            StageScene.Hud = hud;
            PlayerCharacterController warrior = LoadStage(3, 901, 1);
            Assert.IsTrue(hud.started, "the first floor is timed from the start");
            StageWaveController stage = BattleSceneSetup.Instance.activeStage;
            Assert.IsTrue(stage.useWaveKeys);
            Assert.GreaterOrEqual(stage.waves.Length, 3, "at least three floors");
            int last = 0;
            for (int floor = 0; floor < stage.waves.Length; floor++)
            {
                int weight = 0;
                foreach (Component point in stage.waves[floor].groups[0].spawnPoints)
                    foreach (Component found in point.GetComponentsInChildren(typeof(MonsterSpawnPoint), true))
                        weight += ((MonsterSpawnPoint)found).settings.count * ((MonsterSpawnPoint)found).settings.level;
                Assert.Greater(weight, last, "floor " + (floor + 1) + " is harder than the last");
                last = weight;
            }
            Assert.Less(warrior.transform.position.z, 0f, "the warrior starts at the south end");
            var recording = (RecordingHud)ActorScene.Hud;
            recording.timeBonuses.Clear();
            int[] goblins = { 3, 5 };
            for (int key = 0; key < goblins.Length; key++)
            {
                string floor = "floor " + (key + 1);
                RunUntil(() => Monsters(GoblinRace).Count == goblins[key], 3f, floor + "'s goblins");
                Assert.AreEqual(key, stage.currentKey);
                MonsterWave wave = stage.waves[key];
                Component goal = wave.groups[1].spawnPoints[0];
                Assert.IsFalse(goal.gameObject.active, floor + "'s goal waits for its monsters");
                Assert.IsTrue(goal.collider.isTrigger, "the goal zone is a trigger volume");
                Assert.IsNotNull(goal.GetComponent(typeof(FloorGoalZone)), "which ends the floor on its result");
                var start =
                    (FloorStartZone)wave.groups[0].spawnPoints[0].GetComponentInChildren(typeof(FloorStartZone));
                Assert.IsTrue(start != null && start.gameObject.active, floor + "'s start zone");
                bool fromSouth = key % 2 == 0;
                Assert.AreEqual(fromSouth, start.transform.position.z < 0f, floor + " starts where the last ended");
                Assert.AreEqual(fromSouth, goal.transform.position.z > 0f, floor + " ends at the other end");
                foreach (TolvarMobAIController goblin in Monsters(GoblinRace))
                    goblin.ReceiveHit(warrior.transform, 0, 0, 0, 100000, new HitInfo(), false, false,
                                      goblin.transform.position, 0f);
                RunUntil(() => goal.gameObject.active, 3f, floor + "'s goal once its monsters fall");
                Assert.IsFalse(start.gameObject.active, "the start zone goes with the floor's monsters");
                PlayerProbe.RunFrames(20, Frame);
                Assert.AreEqual(key, stage.currentKey, floor + " waits at its goal");
                Assert.IsTrue(stage.SignalCurrentGroup(), "the result panel's way on");
                RunUntil(() => stage.currentKey == key + 1, 3f, "the turn to floor " + (key + 2));
                Assert.IsFalse(goal.gameObject.active, floor + "'s goal goes");
            }
            Assert.IsFalse(stage.waves[0].endHandler.finished, "a tower floor ends at its goal, not with its waves");
            Assert.AreEqual(goblins[0] + goblins[1], recording.timeBonuses.Count,
                            "each kill on a timed floor sends the timer its bonus");
        }
    }
}
