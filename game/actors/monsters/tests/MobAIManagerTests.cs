using System.Collections.Generic;
using NUnit.Framework;
using Pathfinding;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests.Monsters
{
    // The mob manager's choice of targets and its path pump, and monsters it sends after the
    // warrior: round a wall over a scanned grid graph, into a fight, and to their death.
    [TestFixture]
    public class MobAIManagerTests
    {
        MonsterMaker maker;
        MobAIManager manager;

        [SetUp]
        public void BuildTheStage() { maker = new MonsterMaker(); }

        [TearDown]
        public void ClearTheStage() { maker.Clear(); }

        ActorController Hero(string name, Vector3 at, int faction)
        {
            var hero = maker.scene.Figure<ActorController>(name, 1);
            hero.transform.position = at;
            hero.faction = faction;
            hero.gameObject.active = true;
            manager.AddTarget(hero.transform);
            return hero;
        }

        [Test]
        public void AStartingWarriorBecomesATargetOfTheManagerOnce()
        {
            manager = MobAIManager.Instance;
            maker.Build(true);
            PlayerCharacterController player = maker.stage.player;
            CollectionAssert.AreEqual(new[] { player.transform }, manager.targets,
                                      "the warrior's start-up registers it");
            player.InitActor();
            Assert.AreEqual(1, manager.targets.Count, "a second start-up adds nothing");
            Object.Destroy(manager.gameObject);
            maker.scene.Run(1);
            Assert.IsNull(PlayerScene.AddMobTarget, "a destroyed manager takes its hook along");
        }

        [Test]
        public void TheManagerPrefersWhatAMonsterFacesWithinItsSight()
        {
            maker.Build(false);
            manager = MobAIManager.Instance;
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            maker.scene.Run(2);
            ActorController behind = Hero("Behind", new Vector3(0f, 0f, -2f), 1);
            ActorController ahead = Hero("Ahead", new Vector3(0f, 0f, 6f), 1);
            Assert.AreSame(ahead.transform, manager.FindTarget(mob.transform), "2 behind scores 18, 6 ahead scores 6");
            ahead.state = ActorState.Dead;
            Assert.AreSame(behind.transform, manager.FindTarget(mob.transform), "the dead are skipped");
            behind.faction = 9;
            Assert.IsNull(manager.FindTarget(mob.transform), "so are friends");

            ahead.state = ActorState.Idle;
            ahead.transform.position = new Vector3(0f, 0f, 8f);
            Assert.IsNull(manager.FindTarget(mob.transform), "an unengaged monster sees only its sight range");
            mob.engaged = true;
            Assert.AreSame(ahead.transform, manager.FindTarget(mob.transform), "an engaged one sees any distance");

            ActorController twin = Hero("Twin", new Vector3(0f, 0f, 8f), 1);
            Assert.AreSame(ahead.transform, manager.FindTarget(mob.transform), "a tie keeps the earlier target");
            manager.RemoveTarget(ahead.transform);
            Assert.AreSame(twin.transform, manager.FindTarget(mob.transform));
        }

        [Test]
        public void EngagementsAreCountedOnlyForMonstersThatTakeThem()
        {
            maker.Build(false);
            manager = MobAIManager.Instance;
            TolvarMobAIController first = maker.Monster("First", Vector3.zero);
            TolvarMobAIController second = maker.Monster("Second", Vector3.right * 2f);
            maker.scene.Run(2);
            ActorController hero = Hero("Hero", new Vector3(0f, 0f, 5f), 1);
            second.AIState = MobAIState.Attack;
            manager.TryEngage(first.transform, hero.transform);
            manager.TryEngage(second.transform, hero.transform);
            Assert.AreEqual(1, manager.engagedCount, "a busy monster takes no target");
            Assert.AreEqual(MobAIState.Chase, first.AIState);
            Assert.AreSame(hero.transform, first.chaseTarget);
            manager.OnActorStateChanged(second);
            manager.OnActorStateChanged(first);
            Assert.AreEqual(0, manager.engagedCount);
            Assert.IsNull(CharacterRegistry.Instance.GetCharacter(first.actorId), "the monster left the registry");
            Assert.AreEqual(0, manager.engagedCount, "never below nought");
        }

        [Test]
        public void OnePathRequestLeavesTheQueueEveryThreeTenthsOfASecond()
        {
            maker.Build(false);
            manager = MobAIManager.Instance;
            var mobs = new List<TolvarMobAIController>();
            for (int i = 0; i < 3; i++)
                mobs.Add(maker.Monster("Goblin " + i, new Vector3(i * 2f, 0f, 0f)));
            maker.scene.Run(2);
            manager.EnqueuePathRequest(12345);
            foreach (TolvarMobAIController mob in mobs)
            {
                mob.pathQueued = true;
                manager.EnqueuePathRequest(mob.actorId);
            }
            var issued = new List<int>();
            var done = new HashSet<int>();
            for (int frame = 0; frame < 80; frame++)
            {
                maker.scene.Run(1);
                foreach (TolvarMobAIController mob in mobs)
                    if (!mob.pathQueued && done.Add(mob.actorId))
                        issued.Add(frame);
            }
            Assert.AreEqual(3, issued.Count, "every monster's request was issued, the unknown id dropped");
            Assert.That(issued[1] - issued[0], Is.InRange(15, 17), "0.3 s apart at 50 frames a second");
            Assert.That(issued[2] - issued[1], Is.InRange(15, 17));
        }

        [Test]
        public void AMonsterWalksRoundAWallToTheWarriorAlongTheGraphsPath()
        {
            maker.Build(true);
            manager = MobAIManager.Instance;
            PlayerCharacterController player = maker.stage.player;
            player.transform.position = new Vector3(0f, 0f, 6f);
            // A wall on an obstacle layer between the monster and the warrior.
            maker.scene.Box("Wall", new Vector3(0f, 1f, 3f), new Vector3(6f, 2f, 0.6f), 16);
            System.Action setUp = () =>
            {
                PathfindingEngine.instance.searchThreadSetting = 0;
                PathfindingEngine.instance.autoScan = false;
            };
            PathfindingEngine.engineAwaking += setUp;
            GameObject host;
            try
            {
                host = maker.scene.Keep(new GameObject("Pathfinding", typeof(PathfindingEngine)));
            }
            finally
            {
                PathfindingEngine.engineAwaking -= setUp;
            }
            var engine = host.GetComponent<PathfindingEngine>();
            var graph = (GridCellGraph)engine.graphData.AddGraph(typeof(GridCellGraph));
            graph.requestedSize = new Vector2(20f, 20f);
            graph.cellSize = 0.5f;
            graph.probe.probeDiameter = 1.2f;
            graph.probe.obstacleLayers = 1 << 16;
            graph.probe.groundLayers = 1 << 10;
            engine.Scan();

            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            mob.settings.normalAttacks = new MobAttack[0];
            manager.AddTarget(player.transform);
            maker.RunUntil(() => mob.followingPath, 5f, "a path round the wall");
            Vector3[] taken = (Vector3[])mob.currentPath.points.Clone();

            var probe = maker.scene.Make("Probe");
            var seeker = (PathRequestComponent)probe.AddComponent(typeof(PathRequestComponent));
            Path reference = null;
            seeker.StartPath(taken[0], taken[taken.Length - 1], p => reference = p);
            maker.RunUntil(() => reference != null, 5f, "the graph's own search");
            Assert.IsFalse(reference.failed);
            Assert.AreEqual(reference.points.Length, taken.Length, "the monster follows the graph's own path");
            for (int i = 0; i < taken.Length; i++)
                Assert.Less((reference.points[i] - taken[i]).magnitude, 1e-3f, "waypoint " + i);
            bool rounds = false;
            foreach (Vector3 p in taken)
                rounds |= Mathf.Abs(p.x) > 3f;
            Assert.IsTrue(rounds, "the path goes round the end of the wall");

            maker.RunUntil(() => MonsterMaker.Flat(mob.transform.position, player.transform.position) <
                                 mob.attackRange + 0.3f,
                           15f, "the monster at the warrior");
            Assert.Greater(mob.transform.position.z, 3.3f, "on the warrior's side of the wall");
            Ziruz.Testing.PlayerProbe.TakeLog();
        }

        [Test]
        public void AMonsterStrikesTheWarriorAndDiesPayingExperience()
        {
            maker.Build(true);
            manager = MobAIManager.Instance;
            PlayerCharacterController player = maker.stage.player;
            player.gameObject.layer = ActorController.CharacterLayer;
            TolvarMobAIController mob = maker.Monster("Goblin", new Vector3(0f, 0f, 4f));
            mob.transform.rotation = Quaternion.Euler(0f, 180f, 0f);
            maker.scene.Run(2);
            mob.InitLevel(1);
            mob.settings.normalChance = 1f;
            mob.settings.specialChance = 0f;
            manager.AddTarget(player.transform);
            float before = player.hp;
            maker.RunUntil(() => player.hp < before, 8f, "the monster's blow");
            Assert.AreSame(player.transform, mob.chaseTarget);

            uint exp = GameState.GetExp();
            manager.KillAll();
            Assert.AreEqual(ActorState.Dead, mob.state);
            Assert.AreEqual(exp + (uint)mob.ExperienceReward(player.GetLevel()) + GameState.GetExpBonus(),
                            GameState.GetExp(), "the kill paid its reward");
            Assert.AreEqual(1, player.runRecord.counts[MonsterMaker.Race], "and was counted");
            maker.RunUntil(() => CharacterRegistry.Instance.GetCharacter(mob.actorId) == null, 6f,
                           "the end of the death");
            Assert.AreEqual(0, manager.engagedCount);
            Ziruz.Testing.PlayerProbe.TakeLog();
        }

        // A burn's ticks come from nobody, but the monster it finishes is the kill of whoever set it.
        [Test]
        public void AMonsterABurnFinishesIsTheKillOfWhoeverSetTheBurn()
        {
            maker.Build(true);
            PlayerCharacterController player = maker.stage.player;
            TolvarMobAIController mob = maker.Monster("Goblin", new Vector3(0f, 0f, 6f));
            maker.scene.Run(2);
            mob.InitLevel(1);
            mob.hp = 1f;
            var burn =
                new HitInfo { reaction = HitReaction.RedDamageOverTime, statusEnabled = true,
                              statusParams = new StatusParams { duration = 2f, interval = 0.5f, magnitude = 10f } };
            Assert.IsTrue(mob.PlayHitReaction(player, burn));
            maker.RunUntil(() => mob.state == ActorState.Dead, 3f, "the burn's kill");
            Assert.AreEqual(1, player.runRecord.counts[MonsterMaker.Race], "counted for the warrior");
            Ziruz.Testing.PlayerProbe.TakeLog();
        }

        // A room's monster may strike with an attack that has no melee hit (a shot): the server's
        // damage and fall stand though the client has no look for the blow.
        [TestCase(600u, false, TestName = "the damage of a shot lands")]
        [TestCase(0u, true, TestName = "a shot fells the warrior")]
        public void TheServersBlowOfAnAttackWithoutAMeleeHitStrikes(uint remaining, bool killed)
        {
            maker.Build(true);
            maker.scene.PlayMode(2);
            PlayerCharacterController player = maker.stage.player;
            player.maxHp = player.hp = 1000f;
            TolvarMobAIController mob = maker.Monster("Archer", new Vector3(0f, 0f, 4f));
            mob.settings.normalAttacks = new[] { new MobAttack { clip = mob.settings.normalAttacks[0].clip } };
            maker.scene.Run(2);
            HitInfo template;
            Assert.IsTrue(mob.ServerHitTemplate(0, 0, out template), "the monster has the attack");
            Assert.IsNull(template, "the attack has no melee hit");
            var record = new qirn.Game.MobState { Damage = -(int)(1000u - remaining), RemainHp = remaining,
                                                  Killed = killed, HitPos = new qirn.Game.Point() };
            using (var log = new Morvask.Testing.LogCapture())
            {
                Assert.IsFalse(player.ReceiveServerHit(mob, mob.transform.position, 99, 0, 0, record),
                               "an attack it has not is refused");
                Assert.AreEqual(1, log.ErrorLines.Length);
            }
            Assert.AreEqual(1000f, player.hp, "and changes nothing");
            Assert.IsTrue(player.ReceiveServerHit(mob, mob.transform.position, 0, 0, 0, record));
            Assert.AreEqual((float)remaining, player.hp);
            Assert.AreEqual(killed, player.state == ActorState.Dead);
            maker.scene.PlayMode(0);
            Ziruz.Testing.PlayerProbe.TakeLog();
        }
    }
}
