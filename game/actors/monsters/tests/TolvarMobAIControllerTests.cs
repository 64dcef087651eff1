using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Monsters
{
    // The monster's decisions, statistics, damage rules, rewards and its count in its trigger's
    // attack limiter, on box monsters in local combat with chance rolls fixed by the test.
    [TestFixture]
    public class TolvarMobAIControllerTests
    {
        MonsterMaker maker;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(false);
        }

        [TearDown]
        public void ClearTheStage() { maker.Clear(); }

        // A started monster with a target standing straight ahead at the distance.
        TolvarMobAIController Facing(float distance, out Transform target)
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            target = maker.scene.Make("Target").transform;
            target.position = new Vector3(0f, 0f, distance);
            maker.scene.Run(2);
            mob.chaseTarget = target;
            mob.moveDir = new Vector3(0f, 0f, distance);
            mob.attackRange = 2f;
            return mob;
        }

        public class RollCase
        {
            public string Name;
            public int[] Rolls;
            public bool Attacks;
            public bool Special;
            public override string ToString() { return Name; }
        }

        public static readonly RollCase[] RollCases = {
            new RollCase { Name = "a special roll below its chance", Rolls = new[] { 9 }, Attacks = true,
                           Special = true },
            new RollCase { Name = "a special roll at its chance fails, a normal one at its chance passes",
                           Rolls = new[] { 10, 80 }, Attacks = true },
            new RollCase { Name = "both rolls too high", Rolls = new[] { 10, 81 }, Attacks = false },
            new RollCase { Name = "a normal roll of nought", Rolls = new[] { 99, 0 }, Attacks = true },
        };

        [TestCaseSource("RollCases")]
        public void ChanceRollsChooseTheAttack(RollCase c)
        {
            Transform target;
            TolvarMobAIController mob = Facing(1.5f, out target);
            MobAttack normal = mob.settings.normalAttacks[0];
            var special = MonsterMaker.Swing(normal.clip, 1f);
            mob.settings.specialAttacks = new[] { special };
            mob.settings.specialChance = 0.1f;
            mob.settings.normalChance = 0.8f;
            maker.Rolls(c.Rolls);
            Assert.AreEqual(c.Attacks, mob.TryAttack());
            if (!c.Attacks)
            {
                Assert.AreNotEqual(MobAIState.Attack, mob.AIState);
                return;
            }
            Assert.AreEqual(MobAIState.Attack, mob.AIState);
            Assert.AreSame(c.Special ? special : normal, mob.currentAttack);
            Assert.AreEqual(ActorState.Attack, mob.state);
        }

        [Test]
        public void ASpecialChanceOfATenthPassesTenRollsInAHundred()
        {
            Transform target;
            TolvarMobAIController mob = Facing(1.5f, out target);
            mob.settings.specialChance = 0.1f;
            int passed = 0;
            for (int roll = 0; roll < 100; roll++)
            {
                maker.Rolls(roll, 99);
                if (mob.PickByChance(1f) != null)
                    passed++;
            }
            Assert.AreEqual(0, passed, "no special entries and a normal roll of 0.99 pass nothing");
            mob.settings.specialAttacks = new[] { new MobAttack { kind = MobAttackKind.Projectile } };
            for (int roll = 0; roll < 100; roll++)
            {
                maker.Rolls(roll, 99);
                if (mob.PickByChance(1f) != null)
                    passed++;
            }
            Assert.AreEqual(10, passed);
        }

        [TestCase(new[] { 0, 0 }, 2, TestName = "both later entries replace the first")]
        [TestCase(new[] { 49, 50 }, 1, TestName = "the second replaces, the third does not")]
        [TestCase(new[] { 50, 50 }, 0, TestName = "the first stays")]
        [TestCase(new[] { 50, 49 }, 2, TestName = "the third replaces the first")]
        public void LaterUsableEntriesReplaceTheTakenOneOnAHalfRoll(int[] rolls, int picked)
        {
            Transform target;
            TolvarMobAIController mob = Facing(1.5f, out target);
            var entries = new[] { new MobAttack(), new MobAttack(), new MobAttack() };
            maker.Rolls(rolls);
            Assert.AreSame(entries[picked], mob.PickUsable(entries, 1f));
        }

        [TestCase(0f, 0f, 1.9f, true, TestName = "no limit of its own: the attack range")]
        [TestCase(0f, 0f, 2.1f, false, TestName = "past the attack range")]
        [TestCase(3f, 5f, 2.9f, false, TestName = "inside the least range")]
        [TestCase(3f, 5f, 3f, true, TestName = "at the least range")]
        [TestCase(0f, 5f, 5f, true, TestName = "at its own limit")]
        public void AnEntryIsUsableBetweenItsRanges(float min, float max, float distance, bool usable)
        {
            Transform target;
            TolvarMobAIController mob = Facing(1.5f, out target);
            var entry = new MobAttack { minRange = min, maxRange = max };
            Assert.AreEqual(usable, mob.InRange(entry, distance * distance));
        }

        [Test]
        public void StatisticsComeFromTheTableAndReuseRestoresThePrototype()
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            mob.motion.moveSpeed = 7f;
            mob.motion.runAnimSpeed = 1f;
            mob.settings.normalAttacks[0].animSpeed = 2f;
            maker.scene.Run(2);
            mob.InitLevel(1);
            Assert.AreEqual(80, mob.attackPower);
            Assert.AreEqual(4000f, mob.maxHp);
            Assert.AreEqual(4000f, mob.hp);
            Assert.AreEqual(397, mob.expReward);
            Assert.AreEqual(3.5f, mob.motion.moveSpeed, 1e-5f);
            Assert.AreEqual(0.5f, mob.motion.runAnimSpeed, 1e-5f, "the run clip slows with the speed");
            Assert.AreEqual(0.01f, mob.criticalChance, 1e-6f);
            Assert.AreEqual(0.8f, mob.settings.normalChance, 1e-6f);
            Assert.AreEqual(1f, mob.defence);
            Assert.That(mob.settings.decisionInterval, Is.InRange(1.8f * 0.8f, 1.8f * 1.2f));
            mob.InitLevel(30);
            Assert.AreEqual(1, mob.Level, "a loaded monster keeps its level");

            // Retired and reused: the prototype of the race holds the values from before the first load.
            mob.HideEffects(null);
            mob.ResetActor();
            Assert.AreEqual(0, mob.Level);
            mob.InitLevel(1);
            Assert.AreEqual(3.5f, mob.motion.moveSpeed, 1e-5f);
            Assert.AreEqual(0.5f, mob.motion.runAnimSpeed, 1e-5f, "the scale is not compounded on reuse");
            Assert.AreEqual(2f, mob.settings.normalAttacks[0].animSpeed, 1e-5f);

            TolvarMobAIController other = maker.Monster("Goblin two", Vector3.right * 3f);
            maker.scene.Run(2);
            other.InitLevel(1);
            var proto = TolvarMobAIController.protoContexts[(eRaceID)MonsterMaker.Race];
            Assert.AreNotSame(other.settings.normalAttacks[0], proto.settings.normalAttacks[0],
                              "the prototype shares no entry");
            other.settings.normalAttacks[0].animSpeed = 99f;
            mob.HideEffects(null);
            mob.ResetActor();
            Assert.AreEqual(2f, mob.settings.normalAttacks[0].animSpeed, 1e-5f,
                            "another monster's entries never reach the prototype");
        }

        [Test]
        public void ALevelWithoutStatisticsThrowsAndChangesNothing()
        {
            TolvarMobAIController mob = maker.Monster("Stranger", Vector3.zero);
            mob.raceId = 99;
            maker.scene.Run(2);
            using (var log = new Morvask.Testing.LogCapture())
            {
                Assert.Throws<System.InvalidOperationException>(() => mob.InitLevel(1));
                StringAssert.Contains("No monster statistics for 99 at level 1", log.Errors);
            }
            Assert.AreEqual(100f, mob.maxHp);
            Assert.AreEqual(3.5f, mob.motion.moveSpeed);
        }

        [TestCase(40, 1, 397, 0)]
        [TestCase(6, 1, 397, 20)]
        [TestCase(1, 4, 50, 60)]
        [TestCase(2, 4, 50, 55)]
        [TestCase(3, 4, 50, 50)]
        [TestCase(4, 4, 397, 397)]
        [TestCase(5, 4, 397, 357)]
        [TestCase(6, 4, 397, 318)]
        [TestCase(7, 4, 397, 278)]
        [TestCase(8, 4, 397, 199)]
        [TestCase(10, 4, 397, 0)]
        public void ExperienceFallsWithThePlayersLead(int playerLevel, int level, int reward, int expected)
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            mob.level = level;
            mob.expReward = reward;
            Assert.AreEqual(expected, mob.ExperienceReward(playerLevel));
        }

        [Test]
        public void DefenceEvasionAndCriticalsShapeIncomingDamage()
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            var other = maker.Monster("Other", Vector3.right * 5f);
            maker.scene.Run(2);
            mob.settings.evadeChance = 0.05f;
            int damage;
            bool critical = false;
            var cases = new[] { new { Defence = 0f, Roll = 50, In = 100, Critical = false, Out = 100 },
                                new { Defence = 50f, Roll = 50, In = 100, Critical = false, Out = 50 },
                                new { Defence = 50f, Roll = 50, In = 100, Critical = true, Out = 100 },
                                new { Defence = 0f, Roll = 4, In = 100, Critical = false, Out = 0 } };
            foreach (var c in cases)
            {
                mob.evading = false;
                mob.defence = c.Defence;
                maker.Rolls(c.Roll);
                damage = c.In;
                critical = c.Critical;
                mob.ModifyIncomingDamage(other, ref damage, ref critical, new HitInfo());
                Assert.AreEqual(c.Out, damage,
                                "defence " + c.Defence + ", roll " + c.Roll + ", critical " + c.Critical);
            }
            Assert.IsTrue(mob.evading, "the last roll evaded");
            mob.evadeTimer = 0.29f;
            maker.Rolls(99);
            damage = 100;
            mob.ModifyIncomingDamage(other, ref damage, ref critical, new HitInfo());
            Assert.AreEqual(0, damage, "within the evade window without a roll");
            mob.evadeTimer = 0.3f;
            damage = 100;
            mob.ModifyIncomingDamage(other, ref damage, ref critical, new HitInfo());
            Assert.AreEqual(100, damage, "the window is over");
            mob.attackPower = 80;
            Assert.AreEqual(120, mob.ComputeOutgoingDamage(150));
        }

        [Test]
        public void OnTheServersWordTheMonsterComputesNoDamage()
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            maker.scene.Run(2);
            var net = maker.scene.Add<NetManager>("Net");
            net.LocalPlay = false;
            mob.attackPower = 80;
            mob.defence = 50f;
            int damage = 100;
            bool critical = true;
            mob.ModifyIncomingDamage(null, ref damage, ref critical, new HitInfo());
            Assert.AreEqual(100, damage);
            Assert.AreEqual(0, mob.ComputeOutgoingDamage(100));
        }

        [Test]
        public void TheServersAttackIndexAndWindupAreChecked()
        {
            Transform target;
            TolvarMobAIController mob = Facing(1.5f, out target);
            var net = maker.scene.Add<NetManager>("Net");
            net.LocalPlay = false;
            mob.ApplyRemoteAttack(7, false, 0.05f);
            Assert.AreNotEqual(MobAIState.Attack, mob.AIState, "an index past both lists starts nothing");
            Assert.AreEqual(0.15f, mob.attackWindup, "a short wind-up is raised");
            foreach (float endless in new[] { 4294967.295f, float.PositiveInfinity })
            {
                mob.ApplyRemoteAttack(7, false, endless);
                Assert.AreEqual(TolvarMobAIController.MaxAttackWindup, mob.attackWindup,
                                "a wind-up past the longest is cut to it");
            }
            mob.ApplyRemoteAttack(7, false, float.NaN);
            Assert.AreEqual(0.15f, mob.attackWindup);
            mob.ApplyRemoteAttack(0, true, 0.4f);
            Assert.AreEqual(0.4f, mob.attackWindup);
            Assert.IsTrue(mob.criticalAttack);
            maker.RunUntil(() => mob.AIState == MobAIState.Attack, 1f, "the ordered attack");
            Ziruz.Testing.PlayerProbe.TakeLog();
        }

        [Test]
        public void AFlankingMonsterAimsBesideItsTarget()
        {
            Vector3 side = TolvarMobAIController.FlankOffset(new Vector3(0f, 0f, 10f), 1) * (0.7f * 10f);
            Assert.AreEqual(7f, side.magnitude, 1e-4f);
            Assert.AreEqual(0f, side.z, 1e-5f);
            Assert.AreEqual(-side, TolvarMobAIController.FlankOffset(new Vector3(0f, 0f, 10f), 2) * 7f);
            Assert.AreEqual(Vector3.zero, TolvarMobAIController.FlankOffset(new Vector3(0f, 0f, 10f), 0));
        }

        // Engaged within reach of its target but beyond it by the aim beside the target (0.9 of a
        // reach of 1 is 1.1 with a side's offset), a flanking monster used to stand there in its
        // chase for good, neither running nor striking.
        [TestCase(0, TestName = "straight at the target")]
        [TestCase(1, TestName = "beside it on one side")]
        [TestCase(2, TestName = "beside it on the other")]
        public void AMonsterEngagedWithinReachStrikesFromAnySide(int slot)
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            mob.settings.normalChance = 1f;
            mob.settings.decisionInterval = 0.2f;
            GameObject target = maker.scene.Make("Target");
            var body = (BoxCollider)target.AddComponent(typeof(BoxCollider));
            body.size = new Vector3(1f, 2f, 1f);
            target.transform.position = new Vector3(0f, 0f, 0.9f);
            maker.RunUntil(() => mob.AIState == MobAIState.Idle, 1f, "the monster's idling");
            mob.Engage(target.transform, slot);
            Assert.AreEqual(1f, mob.attackRange, 1e-4f, "both bodies' depths and a tenth");
            Assert.AreEqual(slot, mob.flankSide);
            maker.RunUntil(() => mob.AIState == MobAIState.Attack, 5f, "a strike from side " + slot);
        }

        // The server that ran the battle is lost and local combat takes over: the battle stops where
        // it stands, the fallen staying down and the standing striking no one.
        [Test]
        public void ALostConnectionLeavesTheFallenDownAndTheStandingStill()
        {
            Transform target;
            TolvarMobAIController standing = Facing(1.5f, out target);
            standing.settings.normalChance = 1f;
            standing.settings.decisionInterval = 0.2f;
            TolvarMobAIController fallen = maker.Monster("Fallen goblin", new Vector3(4f, 0f, 0f));
            maker.scene.Run(2);
            fallen.OnKilled(null, fallen.transform.position);
            MobAIState down = fallen.AIState;
            new NetMobSeam().HandleConnectionLost();
            maker.scene.Run(3f);
            Assert.AreEqual(ActorState.Dead, fallen.state, "the fallen monster stays dead");
            Assert.AreEqual(down, fallen.AIState, "and does not stand up to idle");
            Assert.IsNull(standing.chaseTarget, "the standing one lets its target go");
            Assert.AreNotEqual(MobAIState.Attack, standing.AIState, "and strikes at no one");
            Assert.AreNotEqual(ActorState.Attack, standing.state);
        }

        // The trigger's own limiter, with what it hears counted unclamped.
        public class CountingGate : IAttackGate
        {
            public readonly StageTrigger trigger;
            public int started, ended;

            public CountingGate(StageTrigger trigger) { this.trigger = trigger; }
            public Transform GateTransform
            {
                get {
                    return trigger.transform;
                }
            }
            public bool CanStart(MobAttack attack) { return trigger.CanAcceptAttacker(attack); }
            public void OnStarted(MobAttack attack)
            {
                started++;
                trigger.RecordAttacker(attack);
            }
            public void OnEnded(MobAttack attack)
            {
                ended++;
                trigger.ReleaseAttacker(attack);
            }
        }

        public class Swing
        {
            public TolvarMobAIController mob;
            public Transform target;
            public CountingGate nextWave;
        }

        public class WayOut
        {
            public string Name;
            public System.Action<Swing> End;
            public override string ToString() { return Name; }
        }

        public static readonly WayOut[] WaysOut = {
            new WayOut { Name = "the swing runs to its end", End = s =>
                                                             {} },
            new WayOut { Name = "the connection is lost, then a new engagement", End =
                                                                                     s =>
                                                                                 {
                                                                                     MobAIManager.Instance.ResetAll();
                                                                                     s.mob.Engage(s.target, 0);
                                                                                 } },
            new WayOut { Name = "the monster is destroyed", End = s => Object.Destroy(s.mob.gameObject) },
            new WayOut { Name = "the monster is deactivated", End = s => s.mob.gameObject.active = false },
            new WayOut { Name = "the monster is killed", End = s => s.mob.OnKilled(null, s.mob.transform.position) },
            new WayOut { Name = "the target is gone", End = s => Object.Destroy(s.target.gameObject) },
            new WayOut { Name = "the pool takes the monster back", End =
                                                                       s =>
                                                                   {
                                                                       s.mob.HideEffects(null);
                                                                       s.mob.ResetActor();
                                                                   } },
            new WayOut { Name = "a new wave hands it another gate", End = s => s.mob.attackGate = s.nextWave },
            new WayOut { Name = "the server orders a second swing over the first",
                         End = s => s.mob.ApplyRemoteAttack(0, false, 0f) },
        };

        CountingGate Gate(string name)
        {
            var trigger = (StageTrigger)maker.scene.Make(name).AddComponent(typeof(StageTrigger));
            // One attacker at a time, the next half a second after.
            trigger.attackerLimits.maxPlain = 0;
            trigger.attackerLimits.plainInterval = 0.5f;
            trigger.attackerLimits.plainLastTime = -10f;
            return new CountingGate(trigger);
        }

        // A swing counted in the limiter gives its count back once on every way out, so the next
        // monster of the group may attack.
        [TestCaseSource("WaysOut")]
        public void EveryWayOutOfASwingGivesItsCountBackOnce(WayOut way)
        {
            CountingGate gate = Gate("Trigger");
            CountingGate nextWave = Gate("Next trigger");
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            TolvarMobAIController second = maker.Monster("Second goblin", new Vector3(4f, 0f, 0f));
            Transform target = maker.scene.Make("Target").transform;
            target.position = new Vector3(0f, 0f, 1f);
            maker.scene.Run(2);
            mob.attackGate = second.attackGate = gate;
            mob.chaseTarget = target;
            mob.ApplyRemoteAttack(0, false, 0f);
            maker.scene.Run(0.3f);
            MobAttack next = second.settings.normalAttacks[0];
            Assert.AreEqual(MobAIState.Attack, mob.AIState, "the swing is under way");
            Assert.AreEqual(1, gate.trigger.attackerLimits.plainCount);
            Assert.IsFalse(gate.CanStart(next), "the swing holds the second monster back");

            way.End(new Swing { mob = mob, target = target, nextWave = nextWave });
            maker.scene.Run(2f);

            Assert.AreEqual(gate.started, gate.ended, "every count given back, none twice");
            Assert.AreEqual(0, gate.trigger.attackerLimits.plainCount);
            Assert.AreEqual(0, nextWave.ended, "the count goes back where it was taken");
            Assert.IsTrue(gate.CanStart(next), "the second monster may attack after the interval");
        }
    }
}
