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
        public void ClearTheStage()
        {
            stage.Clear();
        }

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
            Assert.AreEqual(0.5f / TestStage.StepLength, walked.z, 0.05f,
                            "the first step's clip walks a unit over its length, and the next step starts at its window");
            Assert.AreEqual(0f, walked.x, 0.05f);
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
        [TestCase(50f, HitReaction.RedDamageOverTime, false, 80, TestName = "a red tick is reduced by half the defence")]
        [TestCase(50f, HitReaction.GreenDamageOverTime, true, 50, TestName = "a status hit that may start takes the plain rule")]
        public void TheDefenceRule(float defence, HitReaction reaction, bool statusOn, int expected)
        {
            Assume.That(GameState.GetElementResist1() + GameState.GetElementResist2(), Is.EqualTo(0u), "a fresh warrior resists nothing");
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
            Assert.AreEqual(GameState.GetExp() - start, player.runRecord.expGained - recorded, "the stage's run counts the gain");
            Assert.AreEqual("2", stage.playerHud.levelText);
            Assert.AreEqual(player.maxHp, player.hp, "a level-up refills the hit points");
            Assert.AreEqual((float)GameState.GetMaxHealth(), player.maxHp, 1f);
            uint before = GameState.GetExp();
            player.GainExp(0);
            Assert.AreEqual(before, GameState.GetExp(), "a gain of nothing adds no bonus either");
            Assert.AreEqual(before - start, player.runRecord.expGained - recorded, "nor to the run");
            Assert.AreEqual(player.ExpFill(GameState.GetExp()), stage.playerHud.expFill);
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
            Assert.IsFalse(player.ReceiveHit(monster.transform, 0, 0, 0, 50, new HitInfo(), false, false, Vector3.zero, 0f),
                           "the dead take no hits");
            player.InitVitals(200, 50);
            Assert.AreEqual(ActorState.Idle, player.state, "set-up vitals bring it back");
            Assert.IsTrue(player.characterController.enabled);
        }

        [Test]
        public void APotionTakesAPieceAndCoolsDownItsOwnSlot()
        {
            GameState.AddItem(new qirn.Game.ItemInfo { ItemType = PlayerCharacterController.Potion1, Count = 2 }, false);
            player.hp = 10f;
            player.UsePotion1();
            Assert.AreEqual(1u, GameState.FindItem(PlayerCharacterController.Potion1).Count);
            Assert.AreEqual(1, stage.playerHud.potionCounts[1]);
            Assert.AreEqual(20f, player.potion1CooldownLeft);
            Assert.IsTrue(stage.playerHud.potionCooling[1]);
            Assert.AreEqual(0f, player.potion2CooldownLeft, "the other slot stays ready");
            player.UsePotion1();
            Assert.AreEqual(1u, GameState.FindItem(PlayerCharacterController.Potion1).Count, "nothing is used while cooling");
            Assert.AreEqual(1, stage.hud.notices.Count);
            stage.scene.Run(19.3f);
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
            use();
            Assert.AreEqual(2u, GameState.FindItem((uint)potion).Count);
            Assert.AreEqual(0f, player.potion1CooldownLeft + player.potion2CooldownLeft);
            Assert.AreEqual(1, stage.hud.notices.Count, "the player is told why");
            if (health)
                player.hp -= 1f;
            else
                player.mp -= 1f;
            use();
            Assert.AreEqual(1u, GameState.FindItem((uint)potion).Count, "short of full it is drunk");
        }
    }
}
