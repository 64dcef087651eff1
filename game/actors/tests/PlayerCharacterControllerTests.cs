using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The warrior on the test stage, in device combat (no network manager), driven as its skill
    // buttons and the stage's monsters would.
    [TestFixture]
    public class PlayerCharacterControllerTests
    {
        TestStage stage;
        PlayerCharacterController player;

        [SetUp]
        public void BuildTheStage()
        {
            stage = new TestStage();
            stage.Build();
            player = stage.player;
        }

        [TearDown]
        public void ClearTheStage() { stage.Clear(); }

        static int DamageOf(int percent)
        {
            return (int)(GameState.GetBaseAttack() + GameState.GetWeaponAttackMin() * percent / 100f + 0.5f);
        }

        static int MostDamageOf(int percent)
        {
            return (int)(GameState.GetBaseAttack() + GameState.GetWeaponAttackMax() * percent / 100f + 0.5f);
        }

        [Test]
        public void AFullComboStrikesTheDummyOnceAStepAndTheFirstClipWalksTheWarrior()
        {
            ActorController dummy = stage.Dummy(new Vector3(0f, 0f, 1.6f), 1000f);
            PlayerCharacterController.Roll = (a, b) => b;
            player.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            player.OnSkillButtonInput(0, PlayerCharacterController.PointerHeld);
            Assert.AreEqual(ActorState.Attack, player.state);
            stage.scene.Run(0.7f);
            Assert.AreEqual(1, player.comboStep, "a held button goes on to the second step at the first one's window");
            player.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            stage.scene.Run(2.5f);
            Assert.AreEqual(ActorState.Idle, player.state, "the combo ran out");
            Assert.AreEqual(2, stage.hud.numbers.Count, "one hit a step");
            Assert.That(stage.hud.numbers[0], Is.InRange(DamageOf(100), MostDamageOf(100)));
            Assert.That(stage.hud.numbers[1], Is.InRange(DamageOf(150), MostDamageOf(150)));
            Assert.AreEqual(1000f - stage.hud.numbers[0] - stage.hud.numbers[1], dummy.hp);
            Assert.AreEqual(2, player.comboCount, "both hits count for the combo");
            Assert.AreEqual(stage.hud.numbers[0] + stage.hud.numbers[1], player.runRecord.damageDealt);
            Vector3 walked = player.transform.position;
            Assert.AreEqual(
                0.5f / TestStage.StepLength, walked.z, 0.05f,
                "the first step's clip walks a unit over its length, and the next step starts at its window");
            Assert.AreEqual(0f, walked.x, 0.05f);
        }

        // A root motion that found no bone below the character falls back to the character itself,
        // which stays where it stands.
        [TestCase(false, TestName = "A pin of a main bone that is the character leaves it in place")]
        [TestCase(true, TestName = "A pin of a root bone that is the character leaves it in place")]
        public void ThePinningNeverMovesTheCharacterItself(bool rootBone)
        {
            player.transform.position = new Vector3(3f, 0f, 4f);
            if (rootBone)
            {
                player.motion.rootBone = player.transform;
                player.motion.useRootMotion = true;
            }
            else
                player.rootMotion.referenceBone = player.transform;
            player.pinRoot = true;
            player.SendMessage("LateUpdate");
            Assert.AreEqual(3f, player.transform.position.x, 1e-4f);
            Assert.AreEqual(4f, player.transform.position.z, 1e-4f);
        }

        static readonly SceneLighting StageLighting = new SceneLighting {
            characterColor = Color.red, pixelIntensity = 6f,    pixelRange = 10f,         pixelLight = true,
            vertexIntensity = 3f,       vertexRange = 8f,       firstColor = Color.green, firstIntensity = 1.5f,
            secondColor = Color.blue,   secondIntensity = 1.6f, lowQualityIntensity = 1f, lowQualityRange = 20f,
        };

        static Light LightUnder(Transform parent, string name, float intensity)
        {
            var holder = new GameObject(name);
            holder.transform.parent = parent;
            var light = (Light)holder.AddComponent(typeof(Light));
            light.intensity = intensity;
            light.range = 5f;
            light.color = Color.white;
            return light;
        }

        // The stage's lighting on the character's own light and the camera's, by quality; a stage
        // without lighting leaves their colours and strengths.
        [TestCase(3, true, LightRenderMode.ForcePixel, 6f, 10f, true, 1.5f, true,
                  TestName = "Best quality lights the character per pixel")]
        [TestCase(2, true, LightRenderMode.ForceVertex, 3f, 8f, true, 1.5f, true,
                  TestName = "Good quality lights it per vertex")]
        [TestCase(0, true, LightRenderMode.ForceVertex, 1f, 20f, true, 1.5f, false,
                  TestName = "Lowest quality takes the low pair, the key light off")]
        [TestCase(2, false, LightRenderMode.ForceVertex, 2f, 5f, true, 0f, true,
                  TestName = "No stage lighting keeps the lights")]
        [TestCase(0, false, LightRenderMode.ForceVertex, 2f, 5f, true, 0.5f, false,
                  TestName = "No lighting at lowest quality lifts a dark camera light")]
        public void TheCharacterLightsItselfAndTheCameraInTheStagesLighting(int quality, bool staged,
                                                                            LightRenderMode ownMode, float ownIntensity,
                                                                            float ownRange, bool ownOn,
                                                                            float fillIntensity, bool keyOn)
        {
            int before = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(quality);
            PlayerScene.Lighting = staged ? StageLighting : null;
            try
            {
                Light own = LightUnder(player.transform, "Own Light", 2f);
                Transform eye = Camera.main.transform;
                Light key = LightUnder(eye, "KeyLight", 0.3f), fill = LightUnder(eye, "Fill Light", 0f);
                using (var log = new Morvask.Testing.LogCapture())
                {
                    player.SendMessage("SetUpLights");
                    Assert.AreEqual(staged,
                                    log.Output.Contains(
                                        "The stage's lighting: the character's light on, 2 camera lights at quality " +
                                        quality),
                                    "told with the stage's lighting only");
                }
                Assert.AreEqual(new object[] { ownMode, ownIntensity, ownRange, ownOn,
                                               staged ? Color.red : Color.white },
                                new object[] { own.renderMode, own.intensity, own.range, own.enabled, own.color },
                                "the character's light");
                Assert.AreEqual(new object[] { LightRenderMode.ForceVertex, keyOn, staged ? 1.6f : 0.3f,
                                               staged ? Color.blue : Color.white },
                                new object[] { key.renderMode, key.enabled, key.intensity, key.color },
                                "the key light");
                Assert.AreEqual(new object[] { LightRenderMode.ForceVertex, fillIntensity,
                                               staged ? Color.green : Color.white },
                                new object[] { fill.renderMode, fill.intensity, fill.color }, "another camera light");
            }
            finally
            {
                PlayerScene.Lighting = null;
                QualityManager.Instance.SetLevel(before);
            }
        }

        // An after-image shown where a step began takes the pose the character has there on bones
        // of its own, so that it stays behind as the character moves on.
        [Test]
        public void AnAfterImageShownTakesTheCharactersPoseOnBonesOfItsOwn()
        {
            int before = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(2);
            try
            {
                var holder = new GameObject("Ghosts");
                holder.transform.parent = player.transform;
                var root = (GhostRoot)holder.AddComponent(typeof(GhostRoot));
                holder.active = false;
                var ghost = new GameObject("Ghost 1");
                ghost.transform.parent = holder.transform;
                Transform ownHips = new GameObject("Hips").transform, tail = new GameObject("Tail").transform;
                ownHips.parent = tail.parent = ghost.transform;
                tail.localPosition = new Vector3(0f, 0f, -0.5f);
                var skinned = (SkinnedMeshRenderer)ghost.AddComponent(typeof(SkinnedMeshRenderer));
                skinned.bones = new[] { ownHips, tail };
                ghost.SetActiveRecursively(false);
                player.ghostModels = new System.Collections.Generic.List<GameObject> { ghost };
                player.ghostRoot = root;
                player.SendMessage("SetUpGhosts");
                Assert.AreSame(player.gameObject, root.character, "the root is handed the character");
                Assert.IsTrue(holder.active, "the root stays shown");
                Assert.IsFalse(ghost.active, "the after-image hides until a combo shows it");

                Transform hips = player.rootMotion.referenceBone;
                hips.localPosition = new Vector3(0f, 1.1f, 0f);
                hips.localRotation = Quaternion.Euler(0f, 30f, 0f);
                player.afterimageClipName = "Slash1";
                player.animation["Slash1"].time = 0.1f;
                player.afterimages.Add(new AfterimageEntry { model = 0, start = 0f, peak = 0.2f, end = 0.5f });
                player.ghostsFollow = true;
                player.SendMessage("UpdateAfterimages");
                Assert.IsTrue(ghost.active, "shown in its window");
                Transform[] bones = skinned.bones;
                Assert.AreSame(ownHips, bones[0], "the model keeps its own hips");
                Assert.AreEqual(new Vector3(0f, 1.1f, 0f), ownHips.localPosition, "they stand as the character's");
                Assert.Less(Quaternion.Angle(Quaternion.Euler(0f, 30f, 0f), ownHips.localRotation), 0.01f,
                            "and turn as the character's");
                Assert.AreEqual(new Vector3(0f, 0f, -0.5f), tail.localPosition,
                                "a bone the character lacks keeps the model's pose");

                hips.localRotation = Quaternion.identity;
                Vector3 there = player.transform.position;
                player.transform.position = there + new Vector3(0f, 0f, 1f);
                player.SendMessage("UpdateAfterimages");
                Assert.Less(Quaternion.Angle(Quaternion.Euler(0f, 30f, 0f), ownHips.localRotation), 0.01f,
                            "the pose taken stays as the character's changes");
                Assert.AreEqual(there, ghost.transform.position, "the image stays where it showed");
            }
            finally
            {
                QualityManager.Instance.SetLevel(before);
            }
        }

        // What keeps the warrior's model over it after its animation moved the hips aside, by what
        // it is doing: a root bone that moves the body is pinned in place of the hips.
        [TestCase(false, false, ActorState.Idle, false, false, false, TestName = "Idle, nothing pins the hips")]
        [TestCase(false, false, ActorState.Walk, true, false, true,
                  TestName = "A walk in a combo's cancel window pins the hips")]
        [TestCase(false, false, ActorState.Walk, false, false, false,
                  TestName = "A walk outside the window leaves them")]
        [TestCase(false, true, ActorState.Walk, true, false, false, TestName = "Root motion in the window leaves them")]
        [TestCase(false, false, ActorState.Idle, false, true, true, TestName = "The pin flag pins them")]
        [TestCase(false, true, ActorState.Idle, false, true, true,
                  TestName = "The pin flag pins them under root motion too")]
        [TestCase(true, false, ActorState.Walk, true, true, false, TestName = "A moving root bone is pinned instead")]
        public void TheModelStaysOverTheWarriorAsItsStateAsks(bool rootBoneMoves, bool ghostsFollow, ActorState state,
                                                              bool cancelable, bool pinRoot, bool hipsPinned)
        {
            Transform hips = player.rootMotion.referenceBone;
            Assert.AreEqual("Hips", hips.name, "the bone whose walk the root motion measures");
            Transform bone = new GameObject("Root Bone").transform;
            bone.parent = player.transform;
            bone.localPosition = new Vector3(0.3f, 0.5f, 0.3f);
            player.motion.rootBone = bone;
            player.motion.useRootMotion = rootBoneMoves;
            hips.localPosition = new Vector3(0.4f, 1f, 0f);
            player.ghostsFollow = ghostsFollow;
            player.state = state;
            player.attackCancelable = cancelable;
            player.pinRoot = pinRoot;
            player.SendMessage("LateUpdate");
            Assert.AreEqual(hipsPinned ? 0f : 0.4f, hips.localPosition.x, 1e-5f, "the hips");
            Assert.AreEqual(1f, hips.localPosition.y, 1e-5f, "the hips keep their height");
            Assert.AreEqual(rootBoneMoves ? 0f : 0.3f, bone.localPosition.x, 1e-5f, "the root bone");
            Assert.AreEqual(0.5f, bone.localPosition.y, 1e-5f, "the root bone keeps its height");
        }

        // Balances above int.MaxValue: a gain stops at the limit, a cost past zero at zero.
        [TestCase(3999999900u, 100, 4000000000u)]
        [TestCase(3999999900u, int.MaxValue, 4000000000u)]
        [TestCase(3000000000u, -100, 2999999900u)]
        [TestCase(2147483647u, 1, 2147483648u)]
        [TestCase(10u, int.MinValue, 0u)]
        public void CurrencyGainsAndCostsSaturate(uint balance, int amount, uint result)
        {
            GameState.SetCurrency(balance);
            GameState.SetSecondCurrency(balance);
            player.AddCurrency(amount);
            player.AddSecondCurrency(amount);
            Assert.AreEqual(new[] { result, result }, new[] { GameState.GetCurrency(), GameState.GetSecondCurrency() });
        }

        // An action that lost its combo or its skill motion is refused with a line, before it
        // takes mana or starts its cool-down.
        [TestCase(0)]
        [TestCase(1)]
        public void AnActionWithoutItsMotionDataTakesNothing(int kind)
        {
            ActionData action = player.actions[0];
            action.kind = kind;
            action.combo = null;
            action.skillMotion = null;
            action.mpCost = 10f;
            action.coolDown = 5f;
            player.maxMp = player.mp = 50f;
            using (var log = new Morvask.Testing.LogCapture())
            {
                player.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
                player.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
                stage.scene.Run(0.5f);
                Assert.AreEqual(1, log.ErrorLines.Length, string.Join("\n", log.ErrorLines));
                StringAssert.Contains(kind == 0 ? "has no combo" : "has no skill motion", log.ErrorLines[0]);
            }
            Assert.AreEqual(50f, player.mp);
            Assert.AreEqual(0f, action.coolDownLeft);
            Assert.AreEqual(ActorState.Idle, player.state);
        }

        [Test]
        public void ReleasingTheButtonEndsTheComboAfterItsFirstStep()
        {
            ActorController dummy = stage.Dummy(new Vector3(0f, 0f, 1.6f), 1000f);
            PlayerCharacterController.Roll = (a, b) => b;
            player.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            player.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            stage.scene.Run(2.5f);
            Assert.AreEqual(1, stage.hud.numbers.Count);
            Assert.AreEqual(ActorState.Idle, player.state);
            Assert.Less(dummy.hp, 1000f);
        }

        // (roll of the dodge, critical) → damage of a hit of 100 with the warrior's own defence.
        [TestCase(0f, false, true, TestName = "a dodge roll at 0 always misses")]
        [TestCase(0f, true, true, TestName = "a missed critical stays 0")]
        [TestCase(101f, false, false, TestName = "a roll above every chance hits")]
        [TestCase(101f, true, false, TestName = "a critical doubles after defence")]
        public void EvasionAndCriticalsOfDeviceCombat(float roll, bool critical, bool misses)
        {
            PlayerCharacterController.Roll = (a, b) => roll;
            var hit = new HitInfo();
            int damage = 100;
            bool crit = critical;
            player.ModifyIncomingDamage(null, ref damage, ref crit, hit);
            int defended = PlayerCharacterController.Defended(100, hit, GameState.GetEffectiveDefense());
            Assert.AreEqual(misses ? 0 : (critical ? 2 * defended : defended), damage);
            Assert.AreEqual(critical && !misses, crit);
        }

        // (defence, reaction, status on) → what is left of 100.
        [TestCase(0f, HitReaction.None, true, 100, TestName = "no defence leaves the damage")]
        [TestCase(50f, HitReaction.None, true, 50, TestName = "defence 50 halves it")]
        [TestCase(50f, HitReaction.Slow, false, 100, TestName = "a slow hit is never reduced")]
        [TestCase(50f, HitReaction.None, false, 50, TestName = "a hit without a reaction takes the plain rule")]
        [TestCase(50f, HitReaction.RedDamageOverTime, false, 80,
                  TestName = "a red tick is reduced by half the defence")]
        [TestCase(50f, HitReaction.GreenDamageOverTime, true, 50,
                  TestName = "a status hit that may start takes the plain rule")]
        public void TheDefenceRule(float defence, HitReaction reaction, bool statusOn, int expected)
        {
            Assume.That(GameState.GetElementResist1() + GameState.GetElementResist2(), Is.EqualTo(0u),
                        "a fresh warrior resists nothing");
            var hit = new HitInfo { reaction = reaction, statusEnabled = statusOn };
            Assert.AreEqual(expected, PlayerCharacterController.Defended(100, hit, defence));
        }

        [Test]
        public void WithTheServerDecidingNothingIsModified()
        {
            var net = stage.scene.Add<NetManager>("Net");
            net.LocalPlay = false;
            PlayerCharacterController.Roll = (a, b) => 0f;
            int damage = 100;
            bool crit = true;
            player.ModifyIncomingDamage(null, ref damage, ref crit, new HitInfo());
            Assert.AreEqual(100, damage);
            Assert.IsTrue(crit);
        }

        [Test]
        public void ExperienceAcrossALevelBoundaryRaisesTheLevelAndRefills()
        {
            uint low = 0, high = 0;
            Assert.IsTrue(LevelTable.GetExpRange(1, ref low, ref high));
            player.hp = 1f;
            uint start = GameState.GetExp(), recorded = player.runRecord.expGained;
            player.GainExp(high - GameState.GetExp() + 1);
            Assert.AreEqual(2u, GameState.GetLevel());
            Assert.AreEqual(GameState.GetExp() - start, player.runRecord.expGained - recorded,
                            "the stage's run counts the gain");
            Assert.AreEqual("2", stage.playerHud.levelText);
            Assert.AreEqual(player.maxHp, player.hp, "a level-up refills the hit points");
            Assert.AreEqual((float)GameState.GetMaxHealth(), player.maxHp, 1f);
            uint before = GameState.GetExp();
            player.GainExp(0);
            Assert.AreEqual(before, GameState.GetExp(), "a gain of nothing adds no bonus either");
            Assert.AreEqual(before - start, player.runRecord.expGained - recorded, "nor to the run");
            Assert.AreEqual(player.ExpFill(GameState.GetExp()), stage.playerHud.expFill);
        }

        // The warrior starts with its combo stored at rank 1, whose rank 2 asks for level 7: no
        // action looks past rank 1 of a stored skill, the stored list does.
        [TestCase(6u, false, TestName = "a level that opens no rank leaves the notice off")]
        [TestCase(7u, true, TestName = "the level of a stored skill's next rank sets the notice")]
        public void ALevelThatOpensAStoredSkillsNextRankSetsTheSkillNotice(uint reached, bool notice)
        {
            uint low = 0, high = 0;
            Assert.IsTrue(LevelTable.GetExpRange((int)reached - 1, ref low, ref high));
            GameState.SetExp(low);
            GameState.SetSkillNotice(false);
            Assert.AreEqual(1u, GameState.FindSkill(0).Level);
            player.GainExp(high - GameState.GetExp() + 1);
            Assert.AreEqual(reached, GameState.GetLevel());
            Assert.AreEqual(notice, GameState.GetSkillNotice());
            Assert.AreEqual(notice, player.runRecord.skillNoticePending);
        }

        [Test]
        public void TheLevelOfASkillLearnedByItselfStoresItOnItsButton()
        {
            // Whirlwind, the warrior's skill 1: learned by itself at level 2, on the second button.
            player.actions =
                new[] { player.actions[0], new ActionData { kind = 1, skillMotion = new SkillMotionData() } };
            uint low = 0, high = 0;
            Assert.IsTrue(LevelTable.GetExpRange(1, ref low, ref high));
            player.GainExp(high - GameState.GetExp() + 1);
            qirn.Game.SkillInfo stored = GameState.FindSkill(1);
            Assert.IsNotNull(stored, "the character's record holds the skill");
            Assert.AreEqual(1u, stored.Level);
            Assert.IsTrue(stored.Field3, "on its button");
            Assert.IsTrue(player.actions[1].usable && player.actions[1].learned);
            Assert.AreEqual(0, GameState.GetRecordList().Count, "nothing was bought, so nothing waits for the server");
            Assert.IsTrue(GameState.GetSkillNotice());
        }

        // At full energy nothing else redraws the button: the end of its cool-down shows it ready.
        [Test]
        public void ASkillButtonShowsItsSecondsAndIsReadyAgainWhenTheCoolDownEnds()
        {
            player.actions =
                new[] { player.actions[0], new ActionData { kind = 1, skillMotion = new SkillMotionData() } };
            uint low = 0, high = 0;
            Assert.IsTrue(LevelTable.GetExpRange(1, ref low, ref high));
            player.GainExp(high - GameState.GetExp() + 1);
            ActionData whirlwind = player.actions[1];
            int button = ((ActiveSkillRank)whirlwind.skillRecord).Button;
            whirlwind.mpCost = 1f;
            player.mp = player.maxMp;
            whirlwind.coolDownLeft = 1.2f;
            stage.scene.Run(0.3f);
            Assert.AreEqual("1", stage.playerHud.skillTexts[button], "the seconds left, rounded");
            stage.scene.Run(0.6f);
            Assert.AreEqual("0", stage.playerHud.skillTexts[button]);
            stage.scene.Run(0.5f);
            Assert.AreEqual(0f, whirlwind.coolDownLeft);
            Assert.AreEqual(player.maxMp, player.mp, "no energy changed to redraw it");
            Assert.AreEqual("", stage.playerHud.skillTexts[button], "ready again: no seconds");
        }

        [Test]
        public void TheCounterStartsFeverAndItsTimeEndsIt()
        {
            using (var log = new Morvask.Testing.LogCapture())
            {
                player.comboCount = player.feverThreshold - 1;
                player.lastHitTime = Time.time;
                stage.scene.Run(2);
                Assert.IsFalse(player.feverActive);
                StringAssert.DoesNotContain("Fever starts", log.Output);
                player.comboCount = player.feverThreshold + 3;
                player.lastHitTime = Time.time;
                stage.scene.Run(2);
                string line = string.Format(PlayerCharacterController.FeverStartsFormat, player.feverThreshold + 3);
                Assert.AreEqual(1, System.Text.RegularExpressions.Regex.Matches(log.Output, line).Count,
                                "the log tells once when fever begins, with the count");
            }
            Assert.IsTrue(player.feverActive);
            Assert.IsTrue(stage.playerHud.fever);
            Assert.AreEqual(1.1f, player.animSpeedScale, 1e-5f);
            Assert.AreEqual(1.5f + 4 * 0.01f, player.GetFeverDamageFactor(), 1e-5f);
            stage.scene.Run(player.feverDuration + 0.2f);
            Assert.IsFalse(player.feverActive, "fever ends after its time even while the hits go on");
            Assert.AreEqual(0, player.comboCount);
            Assert.AreEqual(1f, player.animSpeedScale);
            Assert.IsFalse(stage.playerHud.fever);
            Assert.AreEqual(0f, stage.playerHud.feverFill, "the gauge empty again as the count starts over");
        }

        // An equipped weapon carrying one pending quest of each kind a battle feeds, by quest id.
        static System.Collections.Generic.Dictionary<uint, qirn.Game.ItemOption> EquipQuests(params uint[] questIds)
        {
            var options = new System.Collections.Generic.Dictionary<uint, qirn.Game.ItemOption>();
            var weapon = new qirn.Game.ItemInfo { ItemType = 101010, Count = 1, Equipped = true };
            foreach (uint id in questIds)
            {
                options[id] =
                    new qirn.Game.ItemOption { Value = 10, QuestPending = true, QuestId = id, QuestProgress = 0 };
                weapon.Options.Add(options[id]);
            }
            GameState.GetCurrentCharacter().Items.Add(weapon);
            return options;
        }

        // Quests 22 (any kill), 26 (kills of race 91 only), 24 (elites) and 25 (bosses).
        [Test]
        public void AKillAdvancesTheKillQuestsOfItsRaceAndAnEliteOrElseABoss()
        {
            var cases = new[] {
                new { race = 91, marked = false, special = false, any = 1u, listed = 1u, elite = 0u, boss = 0u },
                new { race = 40, marked = false, special = false, any = 1u, listed = 0u, elite = 0u, boss = 0u },
                new { race = 40, marked = true, special = false, any = 1u, listed = 0u, elite = 1u, boss = 0u },
                new { race = 40, marked = false, special = true, any = 1u, listed = 0u, elite = 0u, boss = 1u },
                new { race = 91, marked = true, special = true, any = 1u, listed = 1u, elite = 1u, boss = 0u },
            };
            foreach (var c in cases)
            {
                var quests = EquipQuests(22, 26, 24, 25);
                string name = "race " + c.race + (c.marked ? ", marked" : "") + (c.special ? ", special" : "");
                int before;
                player.runRecord.counts.TryGetValue(c.race, out before);
                player.RecordKill(c.race, c.marked, c.special);
                Assert.AreEqual(new[] { c.any, c.listed, c.elite, c.boss },
                                new[] { quests[22].QuestProgress, quests[26].QuestProgress, quests[24].QuestProgress,
                                        quests[25].QuestProgress },
                                name);
                Assert.AreEqual(before + 1, player.runRecord.counts[c.race], "the stage counts it: " + name);
                GameState.GetCurrentCharacter().Items.Clear();
            }
        }

        // Quest 14 asks for a best run of 10 beyond the fever's threshold.
        [Test]
        public void AFeversBestRunBeyondTheThresholdAdvancesTheComboQuestAsItEnds()
        {
            var quests = EquipQuests(14);
            player.comboCount = player.feverThreshold + 6;
            player.lastHitTime = Time.time;
            stage.scene.Run(1);
            Assert.IsTrue(player.feverActive);
            player.comboCount = player.feverThreshold + 4;
            player.lastHitTime = Time.time;
            stage.scene.Run(1);
            Assert.AreEqual(0u, quests[14].QuestProgress, "nothing counts while the fever lasts");
            stage.scene.Run(player.feverDuration);
            Assert.IsFalse(player.feverActive);
            Assert.AreEqual(6u, quests[14].QuestProgress, "the best run of the fever, not its last");
            Assert.AreEqual(0, ItemQuestTracker.conditionKind4.ReportedValue, "and the next fever starts from nothing");
            GameState.GetCurrentCharacter().Items.Clear();
        }

        [Test]
        public void TheCountDecaysTenSecondsAfterTheLastHit()
        {
            player.comboCount = 5;
            player.lastHitTime = Time.time;
            stage.scene.Run(10.1f);
            Assert.AreEqual(5, player.comboCount);
            stage.scene.Run(0.5f);
            Assert.AreEqual(4, player.comboCount, "the first decay step comes at 10.25 s");
        }

        [Test]
        public void AKillLeavesTheWarriorDeadAndItsControllerOff()
        {
            ActorController monster = stage.Dummy(new Vector3(0f, 0f, 3f), 100f);
            player.hp = 5f;
            Assert.IsTrue(player.ReceiveHit(monster.transform, 0, 0, 0, 50, new HitInfo { flinch = true }, false, false,
                                            monster.transform.position, 0f));
            stage.scene.Run(2);
            Assert.AreEqual(0f, player.hp);
            Assert.AreEqual(ActorState.Dead, player.state, "death sets the state");
            Assert.IsFalse(player.characterController.enabled);
            Assert.IsFalse(player.ReceiveHit(monster.transform, 0, 0, 0, 50, new HitInfo(), false, false, Vector3.zero,
                                             0f),
                           "the dead take no hits");
            player.InitVitals(200, 50);
            Assert.AreEqual(ActorState.Idle, player.state, "set-up vitals bring it back");
            Assert.IsTrue(player.characterController.enabled);
        }

        // A new installation's first chosen character leaves the progress counter at 1; a room's
        // match or the tower before the first story battle leaves the lesson to that battle.
        [Test]
        public void TheFirstBattleOfANewInstallationTeachesItsStepsOnceAndLaterBattlesOpenOnANotice()
        {
            string[] lesson = System.Array.ConvertAll(PlayerCharacterController.TutorialKeys, GameState.GetText);
            string[] opening = { GameState.GetText("battle_start") };
            var cases = new[] {
                new { mode = 0, counter = 1, after = 2, notices = lesson },
                new { mode = 0, counter = 2, after = 2, notices = opening },
                new { mode = 2, counter = 1, after = 1, notices = opening },
                new { mode = 1, counter = 1, after = 1, notices = opening },
            };
            foreach (var c in cases)
            {
                stage.Clear();
                KeyValueStore.SetInt("ProgressCounter", c.counter);
                stage = new TestStage();
                using (var log = new Morvask.Testing.LogCapture())
                {
                    stage.Build(c.mode);
                    stage.scene.Run(PlayerCharacterController.TutorialKeys.Length *
                                        PlayerCharacterController.TutorialStepSeconds +
                                    1f);
                    string what = "in play mode " + c.mode + " with the counter at " + c.counter;
                    Assert.AreEqual(c.notices, stage.hud.notices.ToArray(), what);
                    Assert.AreEqual(
                        c.notices == lesson ? 1 : 0,
                        System.Text.RegularExpressions.Regex.Matches(log.Output, "Tutorial step 4 of 4").Count, what);
                }
                Assert.AreEqual(c.after, GameState.GetProgressCounter());
            }
            stage.scene.PlayMode(0);
            KeyValueStore.SetInt("ProgressCounter", 0);
        }

        // In a room the fallen count down and then ask the server, once a fall, for the revival.
        [Test]
        public void AFallInARoomCountsDownAndAsksForTheRevivalOnce()
        {
            stage.scene.Add<NetManager>("Net");
            stage.scene.PlayMode(2);
            using (var log = new Morvask.Testing.LogCapture())
            {
                string asked = string.Format(PlayerCharacterController.ReviveAskedFormat, player.actorId, "");
                player.InitVitals(100, 10);
                StageScene.KillPlayer(player);
                stage.scene.Run(PlayerCharacterController.ReviveSeconds - 0.5f);
                StringAssert.DoesNotContain(asked, log.Output, "not before the countdown ends");
                stage.scene.Run(1.5f);
                Assert.AreEqual(1, System.Text.RegularExpressions.Regex.Matches(log.Output, asked).Count,
                                "asked at its end");
                var shown = stage.playerHud.reviveCountdown;
                Assert.AreEqual(PlayerCharacterController.ReviveSeconds + 1, shown.Count,
                                "a second at a time, then hidden");
                for (int left = PlayerCharacterController.ReviveSeconds; left > 0; left--)
                    StringAssert.EndsWith(" : " + left, shown[PlayerCharacterController.ReviveSeconds - left]);
                Assert.IsNull(shown[shown.Count - 1]);
                Assert.IsTrue(player.reviveRequested);
                player.StartCoroutine(player.ReviveCountdown(1));
                stage.scene.Run(1.5f);
                Assert.AreEqual(1, System.Text.RegularExpressions.Regex.Matches(log.Output, asked).Count,
                                "once a fall");
                player.InitVitals(100, 10);
                Assert.IsFalse(player.reviveRequested, "a revival makes the next fall ask again");
                StringAssert.DoesNotContain("The character falls", log.Output,
                                            "a room's fall opens no continue screen");
            }
            stage.scene.PlayMode(0);
        }

        // Play mode 4's hub counts a fall down on its own countdown and asks as a room does.
        [Test]
        public void AFallInTheHubCountsDownOnTheHubsCountdownAndAsksForTheRevival()
        {
            stage.scene.Add<NetManager>("Net");
            stage.scene.PlayMode(4);
            using (var log = new Morvask.Testing.LogCapture())
            {
                player.InitVitals(100, 10);
                player.state = ActorState.Dead;
                player.StartCoroutine("ReviveCountdownHud", 2);
                stage.scene.Run(2.5f);
                string[] seconds = stage.playerHud.hubReviveCountdown
                                       .ConvertAll(t => t == null ? null : t.Substring(t.LastIndexOf(" : ") + 3))
                                       .ToArray();
                Assert.AreEqual(new[] { "2", "1", null }, seconds, "a second at a time, then hidden");
                Assert.IsEmpty(stage.playerHud.reviveCountdown, "the room's countdown stays hidden");
                StringAssert.Contains(string.Format(PlayerCharacterController.ReviveAskedFormat, player.actorId, ""),
                                      log.Output);
            }
            stage.scene.PlayMode(0);
        }

        // The screens end a countdown with the revive panel: the play mode's countdown stops and
        // hides, the other one runs on.
        [TestCase(2, "ReviveCountdown", TestName = "A room's countdown ends with the revive panel")]
        [TestCase(4, "ReviveCountdownHud", TestName = "The hub's countdown ends with the revive panel")]
        public void TheRevivePanelEndsThePlayModesCountdown(int mode, string routine)
        {
            stage.scene.PlayMode(mode);
            player.InitVitals(100, 10);
            player.state = ActorState.Dead;
            player.StartCoroutine(routine, 5);
            stage.scene.Run(1.5f);
            var shown = mode == 4 ? stage.playerHud.hubReviveCountdown : stage.playerHud.reviveCountdown;
            int counted = shown.Count;
            player.HideReviveUi();
            Assert.IsTrue(stage.playerHud.revivePanel, "the revive panel shows");
            Assert.AreEqual(counted + 1, shown.Count, "the countdown hides");
            Assert.IsNull(shown[shown.Count - 1]);
            stage.scene.Run(2f);
            Assert.AreEqual(counted + 1, shown.Count, "and counts no more");
            Assert.IsFalse(player.reviveRequested, "nothing is asked");
            stage.scene.PlayMode(0);
        }

        static TolvarItemDef.ItemData Item(int type) { return ItemDataTable.GetItemData((TolvarItemDef.ItemType)type); }

        // The guard buff of the item table doubles the hit points and the defence, the speed buff
        // adds a fifth to the pace; one buff at a time, each for its item's duration.
        [Test]
        public void ABuffChangesTheCharacterForItsTimeAndTheNextOneEndsItFirst()
        {
            player.InitVitals(200, 10);
            player.hp = 150f;
            player.ApplyItemEffect(Item(PlayerCharacterController.GuardBuff), 0f);
            Assert.AreEqual(new[] { 400f, 300f, 2f },
                            new[] { player.maxHp, player.hp, GameState.GetDefenseMultiplier() }, "guarded");
            player.ApplyItemEffect(Item(PlayerCharacterController.SpeedBuff), 0f);
            Assert.AreEqual(new[] { 200f, 150f, 1f, 1.2f },
                            new[] { player.maxHp, player.hp, GameState.GetDefenseMultiplier(), player.moveSpeedScale },
                            "the guard undone before the speed");
            stage.scene.Run(Item(PlayerCharacterController.SpeedBuff).EffectDuration - 1f);
            Assert.AreEqual(1.2f, player.moveSpeedScale, 1e-5f, "within its time");
            stage.scene.Run(1.5f);
            Assert.AreEqual(1f, player.moveSpeedScale, "and over after it");
            player.ApplyItemEffect(Item(PlayerCharacterController.GuardBuff), 100f);
            Assert.AreEqual(400f, player.maxHp);
            stage.scene.Run(0.1f);
            Assert.AreEqual(200f, player.maxHp, "a buff begun past its duration ends on the next frame");
        }

        [Test]
        public void APotionTakesAPieceAndCoolsDownItsOwnSlot()
        {
            GameState.AddItem(new qirn.Game.ItemInfo { ItemType = PlayerCharacterController.Potion1, Count = 2 },
                              false);
            player.hp = 10f;
            int notices = stage.hud.notices.Count;
            player.UsePotion1();
            Assert.AreEqual(1u, GameState.FindItem(PlayerCharacterController.Potion1).Count);
            Assert.AreEqual(1, stage.playerHud.potionCounts[1]);
            Assert.AreEqual(20f, player.potion1CooldownLeft);
            Assert.IsTrue(stage.playerHud.potionCooling[1]);
            Assert.AreEqual(0f, player.potion2CooldownLeft, "the other slot stays ready");
            stage.scene.Keep(new GameObject("Texts")).AddComponent(typeof(LanguageManager));
            stage.scene.Run(0.5f);
            using (var log = new Morvask.Testing.LogCapture())
            {
                player.UsePotion1();
                StringAssert.Contains(
                    "Potion " + PlayerCharacterController.Potion1 + " kept: ready again in 20 s", log.Output,
                    "the log answers the refused tap as the notice does, with the time left rounded up");
            }
            Assert.AreEqual(1u, GameState.FindItem(PlayerCharacterController.Potion1).Count,
                            "nothing is used while cooling");
            Assert.AreEqual(notices + 1, stage.hud.notices.Count, "one notice of the cooling potion");
            Assert.AreEqual("The potion is not ready yet.", stage.hud.notices[notices], "in the player's language");
            stage.scene.Run(18.8f);
            Assert.AreEqual("1", stage.playerHud.potionTexts[1]);
            stage.scene.Run(1f);
            Assert.IsFalse(stage.playerHud.potionCooling[1]);
            player.UsePotion1();
            Assert.AreEqual(0, stage.playerHud.potionCounts[1]);
            Assert.AreEqual(0f, player.potion1CooldownLeft, "the last piece starts no cool-down");
        }

        // A potion for what is already full is refused with a notice: nothing is used, no cool-down.
        [TestCase(PlayerCharacterController.Potion1)]
        [TestCase(PlayerCharacterController.Potion2)]
        public void APotionIsRefusedWhileWhatItRestoresIsFull(int potion)
        {
            bool health = potion == PlayerCharacterController.Potion1;
            System.Action use = health ? (System.Action)player.UsePotion1 : player.UsePotion2;
            GameState.AddItem(new qirn.Game.ItemInfo { ItemType = (uint)potion, Count = 2 }, false);
            player.hp = player.maxHp;
            player.mp = player.maxMp;
            int notices = stage.hud.notices.Count;
            use();
            Assert.AreEqual(2u, GameState.FindItem((uint)potion).Count);
            Assert.AreEqual(0f, player.potion1CooldownLeft + player.potion2CooldownLeft);
            Assert.AreEqual(notices + 1, stage.hud.notices.Count, "the player is told why");
            if (health)
                player.hp -= 1f;
            else
                player.mp -= 1f;
            use();
            Assert.AreEqual(1u, GameState.FindItem((uint)potion).Count, "short of full it is drunk");
        }

        [Test]
        public void ABuffEndsOnceItsDurationHasRun()
        {
            player.SetBuff(new TolvarItemDef.ItemData { EffectDuration = 1f }, 0.25f);
            stage.scene.Run(0.5f);
            Assert.IsNotNull(player.activeBuff, "a quarter of its second is left");
            Assert.That(player.buffElapsed, Is.InRange(0.7f, 0.8f));
            stage.scene.Run(0.5f);
            Assert.IsNull(player.activeBuff, "its second has run");
        }
    }
}
