using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Monsters
{
    // The battle scenery through its sequences: a gate's colliders around its clip, a trap's
    // firings and damage, a spawn point's circles, levels, stop and timetable, a breakable's break
    // and an activated object's opening.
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
        public void ClearTheStage() { maker.Clear(); }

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
            Assert.That(Enabled(gate), Is.EqualTo(new[] { false, true }),
                        "open: only the occluder layer keeps its collider");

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
            races.races = stageRaces
                              .Concat(new[] {
                                  new TolvarRaceContext.RaceEntry { race = (eRaceID)MonsterMaker.Race,
                                                                    basePrefab = template.transform,
                                                                    showcasePrefab = template.transform },
                              })
                              .ToArray();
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
                var character = value as Transform;
                var mob = character != null ? character.GetComponent<TolvarMobAIController>() : null;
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
            float[] distances = mobs.Select(m => MonsterMaker.Flat(m.transform.position, point.transform.position))
                                    .OrderBy(d => d)
                                    .ToArray();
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

        BreakableObject Barrel(Vector3 at, float radius)
        {
            GameObject root = maker.scene.Make("Barrel");
            root.active = false;
            root.layer = 13;
            root.transform.position = at;
            root.AddComponent(typeof(BoxCollider));
            GameObject intact = maker.scene.Box("Intact", at, Vector3.one, 0);
            Object.Destroy(intact.collider);
            intact.transform.parent = root.transform;
            GameObject piece = maker.scene.Box("Piece", at, Vector3.one * 0.4f, 0);
            Object.Destroy(piece.collider);
            piece.transform.parent = root.transform;
            var barrel = (BreakableObject)root.AddComponent(typeof(BreakableObject));
            barrel.intactModel = intact.transform;
            barrel.explosionRadius = radius;
            barrel.actorId = 900;
            barrel.maxHp = barrel.hp = 50f;
            CharacterRegistry.Instance.Characters[barrel.actorId] = root.transform;
            root.active = true;
            return barrel;
        }

        [Test]
        public void TheWarriorsBlowBreaksABarrelThatExplodesOnTheMonstersRoundIt()
        {
            maker.Clear();
            maker = new MonsterMaker();
            maker.Build(true);
            Transform local = maker.stage.player.transform;
            TolvarMobAIController near = maker.Monster("Near", new Vector3(0f, 0f, 4f));
            TolvarMobAIController staggered = maker.Monster("Staggered", new Vector3(1f, 0f, 3f));
            BreakableObject barrel = Barrel(new Vector3(0f, 0f, 3f), 2f);
            maker.scene.Run(2);
            Assert.AreEqual(10, barrel.faction);
            Assert.IsFalse(barrel.transform.Find("Piece").gameObject.active, "intact at start");
            staggered.state = ActorState.HitHeavy;
            int shown = maker.stage.hud.numbers.Count;

            Assert.IsTrue(
                barrel.ReceiveHit(local, 0, 0, 0, 30, new HitInfo(), false, false, barrel.transform.position, 0f));
            Assert.AreEqual(50f, barrel.hp, "no hit points are lost on the device");
            Assert.AreEqual(ActorState.Dead, barrel.state, "it breaks at once");
            Assert.IsTrue(barrel.transform.Find("Piece").gameObject.active);
            Assert.IsFalse(barrel.intactModel.gameObject.active);
            Assert.AreEqual(shown + 1, maker.stage.hud.numbers.Count,
                            "the explosion hit the near monster, not the staggered one");
            Assert.IsFalse(barrel.ReceiveHit(local, 0, 0, 0, 30, new HitInfo(), false, false, barrel.transform.position,
                                             0f),
                           "a broken barrel takes no second blow");
            Assert.IsFalse(barrel.ReceiveHit(near.transform, 0, 0, 0, 30, new HitInfo(), false, false,
                                             barrel.transform.position, 0f),
                           "a monster's blow is not the device's to apply");
            maker.RunUntil(() => CharacterRegistry.Instance.GetCharacter(900) == null, 3f, "the barrel's removal");
        }

        [Test]
        public void ABreakByAnotherPlayerNeitherExplodesNorReports()
        {
            TolvarMobAIController near = maker.Monster("Near", new Vector3(0f, 0f, 4f));
            BreakableObject barrel = Barrel(new Vector3(0f, 0f, 3f), 2f);
            var other = maker.scene.Figure<ActorController>("Other player", 1);
            maker.scene.Run(2);
            int shown = maker.stage.hud.numbers.Count;
            barrel.OnKilled(other, barrel.transform.position);
            Assert.AreEqual(ActorState.Dead, barrel.state);
            Assert.AreEqual(shown, maker.stage.hud.numbers.Count, "nobody was hurt");
            Assert.IsNotNull(near);
        }

        [Test]
        public void AnObjectOpensOnceWhenTheWarriorComesNear()
        {
            maker.Clear();
            maker = new MonsterMaker();
            maker.Build(true);
            Transform local = maker.stage.player.transform;
            local.position = new Vector3(0f, 0f, -26f);
            GameObject root = maker.scene.Make("Shrine");
            root.active = false;
            root.transform.position = new Vector3(0f, 0f, 5f);
            var box = (BoxCollider)root.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(2f, 1f, 4f);
            var shrine = (RestoreShrine)root.AddComponent(typeof(RestoreShrine));
            root.active = true;
            maker.scene.Run(2);
            Assert.AreEqual(5f, shrine.activationRadius, 1e-4f, "the larger of width and depth, and a unit");
            Assert.AreEqual(3f, shrine.checkTimer, 0.05f, "31 units away: looked at every 3 s");

            TolvarMobAIController mob = maker.Monster("Goblin", new Vector3(0f, 0f, 8f));
            maker.scene.Run(2);
            mob.hp = 10f;
            Assert.IsFalse(shrine.Activate(mob.transform), "a monster opens it but is not restored");
            Assert.IsTrue(shrine.IsOpened());
            Assert.AreEqual(10f, mob.hp);
            shrine.Close();
            Assert.IsFalse(shrine.IsOpened());

            maker.stage.player.hp = 1f;
            local.position = new Vector3(0f, 0f, 1f);
            maker.scene.Run(2.5f);
            Assert.IsFalse(shrine.IsOpened(), "not looked at again before 3 s");
            maker.scene.Run(1f);
            Assert.IsTrue(shrine.IsOpened(), "opened when the warrior came within its radius");
            Assert.AreEqual(maker.stage.player.maxHp, maker.stage.player.hp, "and filled the warrior's hit points");
            Assert.IsFalse(shrine.Activate(local), "a second activation is refused");
        }

        [TestCase(0, 1, TestName = "mode 0 relays the entry only")]
        [TestCase(1, 3, TestName = "mode 1 relays a stay every 0.4 s")]
        public void ARelayTellsItsSubscribersWhoEntersAndStays(int mode, int events)
        {
            var relay = maker.scene.Add<TriggerRelay>("Relay");
            relay.mode = mode;
            Collider visitor = maker.scene.Box("Visitor", Vector3.zero, Vector3.one, 8).collider;
            var heard = new List<Collider>();
            relay.triggered += heard.Add;
            relay.OnTriggerEnter(visitor);
            // A second long, at 50 frames a second.
            for (int frame = 0; frame < 50; frame++)
            {
                relay.OnTriggerStay(visitor);
                maker.scene.Run(1);
            }
            Assert.AreEqual(events, heard.Count);
            Assert.IsTrue(heard.All(c => c == visitor));
        }

        // What the chest handed to the scene's item manager.
        class RecordingDrops : IMobDrops
        {
            public readonly List<object[]> dropped = new List<object[]>();
            public object[] StageDrops
            {
                get {
                    return new object[] { "common" };
                }
            }
            public void DropItems(object[] drops, Vector3 centre, float radius, Quaternion rotation, float spread)
            {
                dropped.Add(drops);
            }
        }

        [Test]
        public void AChestDropsItsTableAndTheCommonDropsAndBarsEquipmentInModeThree()
        {
            maker.scene.PlayMode(3);
            TolvarItemDef.ItemData equipment = ItemDataTable.Rows().First(i => i.IsEquipment());
            TolvarItemDef.ItemData other = ItemDataTable.Rows().First(i => !i.IsEquipment());
            var drops = new RecordingDrops();
            MobScene.Drops = drops;
            try
            {
                GameObject root = maker.scene.Make("Chest");
                root.active = false;
                root.AddComponent(typeof(BoxCollider));
                var chest = (TreasureChest)root.AddComponent(typeof(TreasureChest));
                var group =
                    new ItemDropGroup { Entries =
                                            new[] { new ItemDropContext { DropType = equipment.Type, Weight = 0.5f },
                                                    new ItemDropContext { DropType = other.Type, Weight = 0.7f } } };
                chest.dropTable.Add(group);
                root.active = true;
                maker.scene.Run(2);
                Assert.AreEqual(0f, group.Entries[0].Weight, "equipment never wins in mode 3");
                Assert.AreEqual(0.7f, group.Entries[1].Weight);
                Assert.IsTrue(chest.Activate(null));
                Assert.AreEqual(2, drops.dropped.Count, "its table, then the common drops");
                Assert.AreSame(group, drops.dropped[0][0]);
                Assert.IsFalse(chest.Activate(null), "an opened chest drops nothing more");
                Assert.AreEqual(2, drops.dropped.Count);
            }
            finally
            {
                MobScene.Drops = null;
                maker.scene.PlayMode(0);
            }
        }
    }
}
