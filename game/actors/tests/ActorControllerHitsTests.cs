using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tests.Actors
{
    // The hit-point bookkeeping, both hit paths, the reaction choice, the status effects and the
    // pushes, on figures of boxes in local combat (no network manager in the scene).
    [TestFixture]
    public class ActorControllerHitsTests
    {
        readonly SceneMaker scene = new SceneMaker();
        RecordingHud hud;

        [SetUp]
        public void InstallTheHud()
        {
            hud = new RecordingHud();
            ActorScene.Hud = hud;
        }

        [TearDown]
        public void ClearTheScene()
        {
            ActorScene.Hud = null;
            scene.Clear();
        }

        ActorController Target(float hp)
        {
            var actor = scene.Figure<ActorController>("Target", 1);
            actor.gameObject.active = true;
            actor.hud = hud;
            actor.hp = hp;
            actor.CacheRenderers();
            return actor;
        }

        [Test]
        public void HitPointsAndTheDamageNumber()
        {
            ActorController actor = Target(20f);
            var attacker = scene.Figure<PlayerCharacterController>("Attacker", 0);
            actor.ApplyHpChange(attacker, -30, false, -1);
            Assert.AreEqual(0f, actor.hp);
            Assert.That(hud.numbers, Is.EqualTo(new[] { 30 }));
            Assert.AreEqual(20, attacker.runRecord.damageDealt, "the attacker counts only what it took");

            actor.hp = 10f;
            actor.ApplyHpChange(null, -5, false, 250);
            Assert.AreEqual(250f, actor.hp, "the server's hit points win");
            actor.ApplyHpChange(null, 40, false, -1);
            Assert.AreEqual(290f, actor.hp);
            Assert.AreEqual(2, hud.numbers.Count, "a heal shows no number");

            actor.hp = 0f;
            actor.ApplyHpChange(null, -5, false, -1);
            Assert.AreEqual(0f, actor.hp, "an actor without hit points takes no change");
        }

        [Test]
        public void AHitOfAnotherPlayersCharacterOnlyNotesTheAttacker()
        {
            ActorController actor = Target(50f);
            var remote = scene.Figure<RemoteCharacterController>("Remote", 0);
            Assert.IsTrue(
                actor.ReceiveHit(remote.transform, 0, 0, 0, 30, new HitInfo(), false, false, Vector3.zero, 0f));
            Assert.AreEqual(50f, actor.hp);
            Assert.AreEqual(remote.transform, actor.lastAttacker);
            Assert.IsEmpty(hud.numbers);
        }

        [Test]
        public void EffectIndicesAreClampedToTheEffectsThereAre()
        {
            ActorController actor = Target(50f);
            actor.hitEffects = new[] { scene.Make("spark").transform, scene.Make("flash").transform };
            var hit = new HitInfo { effectIndexA = 5, effectIndexB = 0 };
            Assert.IsTrue(actor.ReceiveHit(null, 0, 0, 0, 10, hit, false, false, Vector3.zero, 0f));
            Assert.AreEqual(1, actor.hitEffectIndexA);
            Assert.AreEqual(0, actor.hitEffectIndexB);
            Assert.AreEqual(40f, actor.hp, "local combat applies the damage");
            actor.hitEffects = new Transform[0];
            actor.ReceiveHit(null, 0, 0, 0, 10, hit, false, false, Vector3.zero, 0f);
            Assert.AreEqual(-1, actor.hitEffectIndexA);
            actor.invulnerable = true;
            Assert.IsFalse(actor.ReceiveHit(null, 0, 0, 0, 10, hit, false, false, Vector3.zero, 0f));
        }

        [TestCase(0, false, false, true, true)]
        [TestCase(2, false, false, true, true)]
        [TestCase(2, true, false, false, false)]
        [TestCase(2, true, true, true, false)]
        public void TheReactionChoiceInPlayModes(int mode, bool attacking, bool force, bool flinch, bool knock)
        {
            scene.PlayMode(mode);
            ActorController actor = Target(50f);
            actor.state = attacking ? ActorState.Attack : ActorState.Idle;
            var hit = new HitInfo { flinch = true, forceFlinch = force, knockback = 2f, knockdown = 0.5f };
            bool flinches = false, knocks = false;
            actor.DecideHitReaction(null, 0, hit, ref flinches, ref knocks);
            Assert.AreEqual(flinch, flinches);
            Assert.AreEqual(knock, knocks);
            scene.PlayMode(0);
        }

        [TestCase(1, 1, true, true)]
        [TestCase(0, 2, false, true)]
        [TestCase(3, 0, true, false)]
        public void HitPowerLevelsDecideOutsidePlayMode2(int theirFlinch, int theirKnockdown, bool flinch, bool knock)
        {
            scene.PlayMode(0);
            ActorController actor = Target(50f);
            actor.basePower = new HitPower(1, 1);
            var attacker = scene.Figure<ActorController>("Attacker", 0);
            attacker.basePower = new HitPower(theirFlinch, theirKnockdown);
            var hit = new HitInfo { flinch = true, knockback = 2f, knockdown = 0.5f };
            bool flinches = false, knocks = false;
            actor.DecideHitReaction(attacker, 0, hit, ref flinches, ref knocks);
            Assert.AreEqual(flinch, flinches);
            Assert.AreEqual(knock, knocks);
        }

        [Test]
        public void APlayMode2SlowNeverGoesBelowSevenTenths()
        {
            scene.PlayMode(2);
            ActorController actor = Target(50f);
            actor.SetAnimSpeedScale(0.5f);
            Assert.AreEqual(0.7f, actor.animSpeedScale);
            scene.PlayMode(0);
            actor.SetAnimSpeedScale(0.5f);
            Assert.AreEqual(0.5f, actor.animSpeedScale);
        }

        [Test]
        public void ASecondSlowRenewsTheTimerOfTheFirst()
        {
            ActorController actor = Target(50f);
            actor.slowMarker = scene.Make("slow marker").transform;
            var slow = new HitInfo { reaction = HitReaction.Slow };
            slow.statusParams = new StatusParams { duration = 1f, magnitude = 0.5f };
            Assert.IsTrue(actor.PlayHitReaction(null, slow));
            scene.Run(0.5f);
            Assert.AreEqual(0.5f, actor.animSpeedScale);
            Assert.IsTrue(actor.statusTintActive);
            slow.statusParams.duration = 2f;
            actor.PlayHitReaction(null, slow);
            Assert.AreEqual(2f, actor.slowTimer, 1e-4f);
            scene.Run(1.5f);
            Assert.IsTrue(actor.slowMarker.gameObject.active, "the renewed slow still runs");
            scene.Run(0.6f);
            Assert.IsFalse(actor.slowMarker.gameObject.active);
            Assert.AreEqual(1f, actor.animSpeedScale);
            Assert.IsFalse(actor.statusTintActive);
        }

        // However late in the game it is set, whose clock rounds the intervals a hair short.
        [TestCase(0f)]
        [TestCase(3.3f)]
        [TestCase(12.7f)]
        [TestCase(40.1f)]
        public void ADamageOverTimeTicksOncePerIntervalAfterTheFirstInterval(float late)
        {
            scene.Run(late);
            ActorController actor = Target(100f);
            actor.dotStatus.tickDamage = 3;
            actor.dotStatus.template = new HitInfo { reaction = HitReaction.RedDamageOverTime };
            actor.dotStatus.template.statusParams = new StatusParams { duration = 5f, interval = 1f };
            Assert.IsTrue(actor.PlayHitReaction(null, actor.dotStatus.template));
            scene.Run(0.9f);
            Assert.AreEqual(100f, actor.hp, "nothing before the first interval");
            scene.Run(0.2f);
            Assert.AreEqual(97f, actor.hp);
            scene.Run(5f);
            Assert.AreEqual(85f, actor.hp, "five ticks in all");
            Assert.IsFalse(actor.statusTintActive);
            Assert.IsFalse(actor.PlayHitReaction(null, new HitInfo { reaction = (HitReaction)7 }));
        }

        // A burn is told when it is set: one whose actor falls, or is burned again, before the
        // first tick is still in the log, once a setting.
        [TestCase(false)]
        [TestCase(true)]
        public void ABurnIsToldAsItIsSetThoughNoTickComes(bool setAgain)
        {
            ActorController actor = Target(100f);
            actor.dotStatus.tickDamage = 3;
            actor.dotStatus.template = new HitInfo { reaction = HitReaction.RedDamageOverTime };
            actor.dotStatus.template.statusParams = new StatusParams { duration = 5f, interval = 1f };
            PlayerProbe.TakeLog();
            Assert.IsTrue(actor.PlayHitReaction(null, actor.dotStatus.template));
            scene.Run(0.5f);
            if (setAgain)
            {
                Assert.IsTrue(actor.PlayHitReaction(null, actor.dotStatus.template));
                scene.Run(0.5f);
            }
            // As a fall does.
            actor.StopStatusEffects();
            scene.Run(2f);
            Assert.AreEqual(100f, actor.hp, "no tick came");
            string told = string.Format(ActorController.DamageOverTimeFormat, actor.actorId, 3, 1f);
            Assert.AreEqual(setAgain ? 2 : 1,
                            System.Array.FindAll(PlayerProbe.TakeLog(), line => line.Contains(told)).Length, told);
        }

        [Test]
        public void APushEasesOutAlongItsYawAndAnObstacleStopsIt()
        {
            scene.Box("Ground", new Vector3(0f, -0.5f, 0f), new Vector3(40f, 1f, 40f), 10);
            ActorController actor = Target(50f);
            var push = new PushMotion();
            push.Init(7, 90f, 2f, 0.5f, null);
            actor.pushes[7] = push;
            actor.StartCoroutine("RunPushes", 7);
            Assert.IsTrue(actor.knockbackActive);
            scene.Run(5);
            // The runner takes its first step when it starts, then one a frame.
            float expected = 2f * (1f - Mathf.Pow(1f - 6 * SceneMaker.Frame / 0.5f, 2f));
            Assert.AreEqual(expected, actor.transform.position.x, 0.01f, "a quadratic ease-out, fast at first");
            scene.Run(30);
            Assert.AreEqual(2f, actor.transform.position.x, 0.01f);
            Assert.AreEqual(0f, actor.transform.position.z, 0.01f);
            Assert.IsFalse(actor.knockbackActive);
            Assert.AreEqual(0, actor.pushes.Count);

            scene.Box("Wall", new Vector3(3f, 1f, 0f), new Vector3(0.2f, 3f, 6f), 16);
            push = new PushMotion();
            push.Init(7, 90f, 4f, 0.5f, null);
            actor.pushes[7] = push;
            actor.StartCoroutine("RunPushes", 7);
            scene.Run(30);
            Assert.Less(actor.transform.position.x, 3f, "the wall stops the push");
            Assert.AreEqual(0, actor.pushes.Count);
            Assert.IsFalse(actor.knockbackActive);
        }

        // The largest damages a server may send: the target falls, the numbers stay positive.
        [TestCase(int.MinValue)]
        [TestCase(-int.MaxValue)]
        public void TheLargestServerDamageFellsWithoutTurningNegative(int damage)
        {
            ActorController actor = Target(100f);
            var attacker = scene.Figure<PlayerCharacterController>("Attacker", 0);
            actor.ApplyHpChange(attacker, damage, false, -1);
            Assert.AreEqual(0f, actor.hp);
            Assert.AreEqual(100, attacker.runRecord.damageDealt);
            Assert.That(hud.numbers, Is.EqualTo(new[] { int.MaxValue }));
        }

        [Test]
        public void AServerHitNamingNoStepOrHitIsRefused()
        {
            scene.PlayMode(2);
            var manager = scene.Add<ActionDataManager>("Actions");
            var step = new ComboStep { hits = new[] { new HitData() } };
            manager.raceActions = new[] {
                new RaceActions {
                    race = TolvarRaceContext.eRaceID.R_Warrior,
                    actions = new[] { new ActionData { kind = 0, combo = new ComboData { steps = new[] { step } } } }
                },
            };
            ActorController actor = Target(100f);
            var attacker = scene.Figure<ActorController>("Warrior", 0);
            attacker.hasActionData = true;
            attacker.raceId = 1;
            var record = new MobState { Damage = -10, RemainHp = 90 };
            Assert.IsFalse(actor.ReceiveServerHit(attacker, Vector3.zero, 0, 1, 0, record));
            Assert.IsFalse(actor.ReceiveServerHit(attacker, Vector3.zero, 0, 0, 1, record));
            Assert.IsFalse(actor.ReceiveServerHit(attacker, Vector3.zero, 3, 0, 0, record));
            Assert.IsFalse(actor.ReceiveServerHit(attacker, Vector3.zero, -1, 0, 0, record));
            Assert.AreEqual(100f, actor.hp);
            Assert.IsTrue(actor.ReceiveServerHit(attacker, Vector3.zero, 0, 0, 0, record));
            Assert.AreEqual(90f, actor.hp);
            actor.Die();
            Assert.IsFalse(actor.ReceiveServerHit(attacker, Vector3.zero, 0, 0, 0, record), "a dead actor refuses");
            scene.PlayMode(0);
        }
    }
}
