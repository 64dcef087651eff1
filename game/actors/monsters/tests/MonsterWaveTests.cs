using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Monsters
{
    // The warrior holds its combo button against a wave of each kind in device combat: melee
    // monsters, an archer whose bolts fly from afar, a summoner whose spawn point sends minions,
    // and wins.
    [TestFixture]
    public class MonsterWaveTests
    {
        MonsterMaker maker;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(true);
            maker.stage.player.gameObject.layer = ActorController.CharacterLayer;
            MobAIManager.Instance.AddTarget(maker.stage.player.transform);
        }

        [TearDown]
        public void ClearTheStage() { maker.Clear(); }

        List<TolvarMobAIController> Living()
        {
            var found = new List<TolvarMobAIController>();
            foreach (object value in CharacterRegistry.Instance.GetCharacters().Values)
            {
                var character = value as Transform;
                var mob = character != null ? character.GetComponent<TolvarMobAIController>() : null;
                if (mob != null && mob.state != ActorState.Dead)
                {
                    found.Add(mob);
                    maker.scene.Keep(mob.gameObject);
                }
            }
            return found;
        }

        // Holds the combo button while monsters live; true when none is left.
        bool Fight(float seconds)
        {
            PlayerCharacterController player = maker.stage.player;
            for (float t = 0f; t < seconds; t += Morvask.Tests.Actors.SceneMaker.Frame)
            {
                if (Living().Count == 0)
                    return true;
                if (!player.IsAttacking())
                {
                    player.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
                    player.OnSkillButtonInput(0, PlayerCharacterController.PointerHeld);
                }
                maker.scene.Run(1);
            }
            return Living().Count == 0;
        }

        [Test]
        public void TheWarriorBeatsAWaveOfMeleeMonsters()
        {
            for (int i = 0; i < 3; i++)
                maker.Monster("Goblin " + i, new Vector3(-2f + 2f * i, 0f, 4f));
            Assert.IsTrue(Fight(30f), "every monster fell");
            Assert.AreNotEqual(ActorState.Dead, maker.stage.player.state);
            Assert.AreEqual(3, maker.stage.player.runRecord.counts[MonsterMaker.Race]);
        }

        // Minions of a race without statistics keep their prefab's: a wave the warrior can beat.
        const int MinionRace = 99;

        // A summon group whose one spawn point sends two minions.
        GameObject MinionGroup()
        {
            TolvarMobAIController template = maker.Template("Minion template");
            TolvarRaceContext.RaceEntry[] stageRaces = TolvarRaceContext.Instance.races;
            var races = maker.scene.Add<TolvarRaceContext>("Races with monsters");
            races.races =
                stageRaces
                    .Concat(new[] {
                        new TolvarRaceContext.RaceEntry { race = (eRaceID)MinionRace, basePrefab = template.transform,
                                                          showcasePrefab = template.transform },
                    })
                    .ToArray();
            races.BuildTable();

            GameObject group = maker.scene.Make("Summon group");
            var point = maker.scene.Add<MonsterSpawnPoint>("Minion point");
            point.transform.parent = group.transform;
            point.transform.position = new Vector3(0f, 0f, 5f);
            point.settings.race = MinionRace;
            point.settings.count = 2;
            point.settings.radius = 2f;
            point.settings.interval = 0.2f;
            return group;
        }

        [Test]
        public void ASummonerWhoseDescriptionLeavesOutTheIntervalSummonsOnceAndThenWaits()
        {
            GameObject group = MinionGroup();
            TolvarMobAIController summoner = maker.Monster("Summoner", new Vector3(0f, 0f, 6f));
            summoner.summon.interval = 0f;
            summoner.summon.groups = new[] { new MobSummonGroup { root = group, repeatable = true } };
            // Without a frame handed back between rounds the player would hang here.
            using (new Morvask.Testing.LogCapture()) maker.scene.Run(1.5f);
            Assert.AreEqual(3, Living().Count, "the summoner and the one summon's two minions");
        }

        [Test]
        public void TheWarriorBeatsASummonerAndItsMinions()
        {
            GameObject group = MinionGroup();
            TolvarMobAIController summoner = maker.Monster("Summoner", new Vector3(0f, 0f, 6f));
            summoner.summon.interval = 0.5f;
            summoner.summon.maxAlive = 3;
            summoner.summon.groups = new[] { new MobSummonGroup { root = group, repeatable = true } };
            maker.RunUntil(() => Living().Count >= 3, 3f, "the summoner's minions");
            Assert.That(Living().Count, Is.LessThanOrEqualTo(MobSummonSettings.LiveSummonCap + 1));
            using (var log = new Morvask.Testing.LogCapture())
            {
                Assert.IsTrue(Fight(40f), "the summoner and every minion fell");
                StringAssert.Contains("No monster statistics for 99 at level 1", log.Errors);
            }
            Assert.Greater(maker.stage.player.runRecord.counts[MinionRace], 1, "minions fell to the warrior");
            Assert.AreNotEqual(ActorState.Dead, maker.stage.player.state);
        }

        [Test]
        public void TheWarriorBeatsAnArcherWhoseBoltsStrikeFromAfar()
        {
            PlayerCharacterController player = maker.stage.player;
            // The bolt: a trigger sphere flying straight ahead.
            GameObject bolt = maker.scene.Make("Bolt template");
            bolt.active = false;
            var sphere = (SphereCollider)bolt.AddComponent(typeof(SphereCollider));
            sphere.isTrigger = true;
            sphere.radius = 0.4f;
            bolt.AddComponent(typeof(TriggerRelay));
            var flight = (LinearBolt)bolt.AddComponent(typeof(LinearBolt));
            flight.speed = 8f;
            flight.lifetime = 1.5f;

            TolvarMobAIController archer = maker.Monster("Archer", new Vector3(0f, 0f, 6f));
            archer.transform.rotation = Quaternion.Euler(0f, 180f, 0f);
            archer.attackPower = 20;
            archer.settings.normalAttacks = new[] { new MobAttack {
                clip = archer.settings.normalAttacks[0].clip,
                kind = MobAttackKind.Projectile,
                maxRange = 8f,
                recoveryTime = 0.5f,
                hitEvents =
                    new[] { new MobLaunch { prefab = bolt, time = 0.3f, projectileValue = 100, hit = new HitInfo() } },
            } };
            archer.settings.normalChance = 1f;
            archer.settings.decisionInterval = 0.2f;
            float before = player.hp;
            maker.RunUntil(() => player.hp < before, 6f, "a bolt's hit");
            Assert.Greater(MonsterMaker.Flat(archer.transform.position, player.transform.position), 2f,
                           "struck from afar");
            Assert.IsTrue(Fight(40f), "the archer fell");
            Assert.AreNotEqual(ActorState.Dead, player.state);
        }
    }
}
