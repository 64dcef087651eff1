using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Monsters
{
    // The battle scenery through its sequences: a gate's colliders around its clip, a trap's
    // firings and damage, and a spawn point's circles, levels, stop and timetable.
    [TestFixture]
    public class BattleSceneryTests
    {
        MonsterMaker maker;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(false);
        }

        [TearDown]
        public void ClearTheStage()
        {
            maker.Clear();
        }

        Gate MakeGate(bool open)
        {
            GameObject root = maker.scene.Make("Gate");
            root.active = false;
            var model = (Animation)root.AddComponent(typeof(Animation));
            AnimationClip opening = Morvask.Tests.Actors.TestStage.Clip("Opening", 0.5f, 0f);
            AnimationClip closing = Morvask.Tests.Actors.TestStage.Clip("Closing", 0.5f, 0f);
            model.AddClip(opening, opening.name);
            model.AddClip(closing, closing.name);
            maker.scene.Box("Bars", Vector3.zero, Vector3.one, 16).transform.parent = root.transform;
            maker.scene.Box("Lintel", Vector3.up * 2f, Vector3.one, 23).transform.parent = root.transform;
            var gate = (Gate)root.AddComponent(typeof(Gate));
            gate.openClip = opening;
            gate.closeClip = closing;
            gate.isOpen = open;
            root.active = true;
            return gate;
        }

        static bool[] Enabled(Gate gate)
        {
            return gate.GetComponentsInChildren<Collider>().Select(c => c.enabled).ToArray();
        }

        [Test]
        public void AGateMovesItsCollidersAroundItsClip()
        {
            Gate gate = MakeGate(false);
            maker.scene.Run(30);
            Assert.IsFalse(gate.busy);
            Assert.That(Enabled(gate), Is.EqualTo(new[] { true, true }), "closed at start");

            gate.Open();
            Assert.IsTrue(gate.isOpen);
            Assert.IsTrue(gate.busy);
            Assert.That(Enabled(gate), Is.EqualTo(new[] { true, true }), "the bars stay until the clip ends");
            gate.Close();
            Assert.IsTrue(gate.isOpen, "a request during the movement is lost");
            maker.scene.Run(30);
            Assert.IsFalse(gate.busy);
            Assert.That(Enabled(gate), Is.EqualTo(new[] { false, true }), "open: only the occluder layer keeps its collider");

            gate.Close();
            Assert.That(Enabled(gate), Is.EqualTo(new[] { true, true }), "closing bars the way before the clip");
            Assert.IsTrue(gate.busy);
            maker.scene.Run(30);
            Assert.IsFalse(gate.isOpen);
            Assert.IsFalse(gate.busy);

            Transform walker = maker.scene.Make("Walker").transform;
            walker.position = new Vector3(0f, 0f, 6f);
            gate.OperateWhenNear(walker, true, 3f);
            maker.scene.Run(30);
            Assert.IsFalse(gate.isOpen, "out of range");
            walker.position = new Vector3(0f, 0f, 2f);
            maker.scene.Run(30);
            Assert.IsTrue(gate.isOpen, "opened when the walker came near");
        }

        [TestCase(4, 100)]
        [TestCase(5, 200)]
        [TestCase(16, 500)]
        [TestCase(27, 1080)]
        [TestCase(40, 2250)]
        [TestCase(41, 900)]
        public void TrapDamageGrowsWithTheStageLevel(int level, int damage)
        {
            Assert.AreEqual(damage, HazardTrap.DamageAt(level, 100));
        }

        [Test]
        public void ATrapHitsAnActorInsideOncePerFiring()
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            maker.scene.Run(2);
            var trap = maker.scene.Make("Trap");
            trap.active = false;
            var hazard = (HazardTrap)trap.AddComponent(typeof(HazardTrap));
            hazard.playersOnly = false;
            hazard.startDelay = 0.1f;
            hazard.interval = 0.5f;
            hazard.activeTime = 1.0f;
            hazard.radius = 1.5f;
            trap.active = true;
            int shown = maker.stage.hud.numbers.Count;
            maker.scene.Run(2.0f);
            Assert.AreEqual(shown + 1, maker.stage.hud.numbers.Count, "one firing, one hit for the whole active time");
            maker.scene.Run(1.4f);
            Assert.AreEqual(shown + 2, maker.stage.hud.numbers.Count, "the second firing hits again");
            trap.active = false;
            maker.scene.Run(3f);
            Assert.AreEqual(shown + 2, maker.stage.hud.numbers.Count, "a disabled trap stops firing");
            Assert.AreSame(mob.transform, hazard.hitList.Single());
        }

        MonsterSpawnPoint SpawnPoint(int count, float radius, float interval, int level)
        {
            TolvarMobAIController template = maker.Template("Goblin template");
            TolvarRaceContext.RaceEntry[] stageRaces = TolvarRaceContext.Instance.races;
            var races = maker.scene.Add<TolvarRaceContext>("Races with monsters");
            races.races = stageRaces.Concat(new[] {
                new TolvarRaceContext.RaceEntry { race = (eRaceID)MonsterMaker.Race, basePrefab = template.transform, showcasePrefab = template.transform },
            }).ToArray();
            races.BuildTable();
            var point = maker.scene.Add<MonsterSpawnPoint>("Spawn point");
            point.transform.position = new Vector3(2f, 0f, 3f);
            point.settings.race = MonsterMaker.Race;
            point.settings.count = count;
            point.settings.radius = radius;
            point.settings.interval = interval;
            point.settings.level = level;
            return point;
        }

        List<TolvarMobAIController> Spawned()
        {
            var found = new List<TolvarMobAIController>();
            foreach (object value in CharacterRegistry.Instance.GetCharacters().Values)
            {
                var mob = ((Transform)value).GetComponent<TolvarMobAIController>();
                if (mob != null)
                {
                    found.Add(mob);
                    maker.scene.Keep(mob.gameObject);
                }
            }
            return found;
        }

        [Test]
        public void ASpawnPointFillsGrowingCirclesAndOpensItsGates()
        {
            MonsterSpawnPoint point = SpawnPoint(4, 6f, 0.1f, 43);
            Gate gate = MakeGate(false);
            point.toggles = new[] { new SpawnToggle { target = gate.gameObject, open = true } };
            maker.scene.Run(30);
            point.StartSpawn(null);
            Assert.IsFalse(point.IsFinished());
            maker.RunUntil(point.IsFinished, 2f, "the spawn run");
            List<TolvarMobAIController> mobs = Spawned();
            Assert.AreEqual(4, mobs.Count);
            float[] distances = mobs.Select(m => MonsterMaker.Flat(m.transform.position, point.transform.position)).OrderBy(d => d).ToArray();
            Assert.That(distances, Is.EqualTo(new[] { 0f, 1.5f, 3f, 4.5f }).Within(1e-3f));
            MonsterStatRow top = MonsterStatTable.Instance.GetStats(MonsterMaker.Race, 40);
            foreach (TolvarMobAIController mob in mobs)
            {
                Assert.AreSame(point, mob.spawner);
                Assert.AreEqual(40, mob.Level, "the table's last level");
                Assert.AreEqual(top.attack + (int)(3 * 0.2f * top.attack + 0.5f), mob.attackPower, "60 % more attack");
                Assert.AreEqual(top.hp * 1.6f, mob.maxHp, 1f, "and hit points");
                Assert.AreEqual(mob.maxHp, mob.hp);
            }
            Assert.IsTrue(gate.isOpen, "the spawn opened its gate");
        }

        [Test]
        public void AStoppedSpawnPointMakesNoFurtherMonster()
        {
            MonsterSpawnPoint point = SpawnPoint(3, 2f, 10f, 1);
            point.StartSpawn(null);
            maker.scene.Run(5);
            Assert.AreEqual(1, Spawned().Count, "the first at once");
            point.Stop();
            Assert.IsTrue(point.IsFinished());
            maker.scene.Run(11f);
            Assert.AreEqual(1, Spawned().Count);
        }

        [Test]
        public void WithoutDeviceCombatASpawnPointOnlyKeepsTheTimetable()
        {
            MonsterSpawnPoint point = SpawnPoint(2, 2f, 0.5f, 1);
            point.settings.delay = 0.5f;
            var net = maker.scene.Add<NetManager>("Net");
            net.LocalPlay = false;
            point.StartSpawn(null);
            maker.scene.Run(1.3f);
            Assert.IsFalse(point.IsFinished());
            maker.scene.Run(0.3f);
            Assert.IsTrue(point.IsFinished(), "after the delay and two intervals");
            Assert.AreEqual(0, Spawned().Count, "no monster on this device");
        }
    }
}
