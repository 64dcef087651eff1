using System.Collections.Generic;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Object = VarurIzorov.Object;
using Ziruz.Testing;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests
{
    // A scene for the dropped items: every type pooled as a plain object with the drop kind the
    // test asks for, the local player a recording collector.
    public class DropWorldRecorder : IDropWorld, IDropPool, IDropCollector
    {
        public readonly List<GameObject> Made = new List<GameObject>();
        public readonly List<int> PickUpRequests = new List<int>();
        public readonly List<int> Gold = new List<int>();
        public System.Type Kind = typeof(PlainDrop);
        public bool IsOffline = true;
        public Transform Player;
        public int GivenBack;

        public IDropCollector LocalPlayer
        {
            get {
                return Player == null ? null : this;
            }
        }
        public bool Offline
        {
            get {
                return IsOffline;
            }
        }
        public void SendPickUp(int dropId, uint itemType) { PickUpRequests.Add(dropId); }
        public void SendUseItem(int category, uint itemType) {}
        public void PlayClip(AudioClip clip, Vector3 position, float volume, float pitch) {}
        public int GroundLayers
        {
            get {
                return 1 << 10;
            }
        }
        public float StageGoldFactor
        {
            get {
                return 1;
            }
        }
        public IDropPool GetPool(TolvarItemDef.ItemType type) { return this; }
        public bool ShowArmour(Transform collector, TolvarItemDef.ItemData item) { return true; }

        public GameObject Take(Vector3 position, Quaternion rotation)
        {
            var o = new GameObject("drop");
            Made.Add(o);
            o.AddComponent(Kind);
            o.transform.position = position;
            return o;
        }

        public bool GiveBack(GameObject item)
        {
            GivenBack++;
            item.SetActiveRecursively(false);
            return true;
        }

        public Transform Transform
        {
            get {
                return Player;
            }
        }
        public bool IsAlive
        {
            get {
                return true;
            }
        }
        public float MaxHealth
        {
            get {
                return 100;
            }
        }
        public float MaxEnergy
        {
            get {
                return 50;
            }
        }
        public void PickUp(DroppedItem drop, ulong serial) { drop.Collect(Player); }
        public void AddGold(int amount) { Gold.Add(amount); }
        public void RestoreHealth(float amount) {}
        public void RestoreEnergy(float amount) {}
        public void ShowItemCount(uint itemType, uint count, bool flag) {}
        public void RemoveItemByType(uint itemType) {}

        public void Dispose()
        {
            foreach (GameObject o in Made)
                if (o != null)
                    Object.DestroyImmediate(o);
        }
    }

    [TestFixture]
    public class ItemManagerTests : ManagerFixture
    {
        const TolvarItemDef.ItemType Potion = (TolvarItemDef.ItemType)900001;
        const TolvarItemDef.ItemType Grade1Weapon = (TolvarItemDef.ItemType)101010;
        const TolvarItemDef.ItemType Grade0Weapon = (TolvarItemDef.ItemType)100000;
        const TolvarItemDef.ItemType UsableGoods = (TolvarItemDef.ItemType)900006;
        ItemManager manager;
        DropWorldRecorder world;
        UiRootRecorder ui;

        [SetUp]
        public void AScene()
        {
            Make<GameDataManager>();
            manager = Make<ItemManager>();
            world = new DropWorldRecorder();
            DataLinks.Drops = world;
            ui = new UiRootRecorder();
            DataLinks.FindUiRoot = () => ui;
            DroppedItem.ui = null;
            GameState.ResetSaveDefaults();
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Ada");
            GameState.SelectCharacter(1);
        }

        [TearDown]
        public void Unlink()
        {
            world.Dispose();
            DataLinks.Drops = null;
            DataLinks.FindUiRoot = null;
        }

        static ItemDropGroup Group(params ItemDropContext[] entries) { return new ItemDropGroup { Entries = entries }; }

        static ItemDropContext Entry(TolvarItemDef.ItemType type, float weight)
        {
            return new ItemDropContext { DropType = type, Weight = weight };
        }

        // Weights, roll → the entry dropped (-1 none).
        [TestCase(0.5f, 0.5f, 5000, 0)]
        [TestCase(0.5f, 0.5f, 5001, 1)]
        [TestCase(0.2f, 0.3f, 2000, 0)]
        [TestCase(0.2f, 0.3f, 5000, 1)]
        [TestCase(0.2f, 0.3f, 5001, -1)]
        [TestCase(2.0f, 2.0f, 5000, 0)]
        [TestCase(2.0f, 2.0f, 9999, 1)]
        public void TheRollWalksTheScaledThresholds(float first, float second, int roll, int dropped)
        {
            ItemDropContext a = Entry(Potion, first), b = Entry((TolvarItemDef.ItemType)900002, second);
            Assert.AreEqual(2, manager.BuildCandidates(Group(a, b)));
            int index = 0;
            DroppedItem drop = manager.Roll(Vector3.zero, 3.2f, Quaternion.identity, 30, ref index, roll);
            if (dropped < 0)
            {
                Assert.IsNull(drop);
                Assert.AreEqual(0, index);
                return;
            }
            Assert.AreEqual(dropped == 0 ? a.DropType : b.DropType, drop.settings.Type);
            Assert.AreEqual(1, index);
        }

        // A roll draws from the stage run's generator as it stands: two groups rolled in one clock
        // tick must not repeat each other's draws.
        // Offline the roll lays the item; online only the server's drop list does.
        [TestCase(true, 1)]
        [TestCase(false, 0)]
        public void OnlyAnOfflineRollLaysItsItems(bool offline, int laid)
        {
            world.IsOffline = offline;
            manager.DropItems(new[] { Group(Entry(Potion, 1f)) }, Vector3.zero, 1f, Quaternion.identity, 60f);
            Assert.AreEqual(laid, world.Made.Count);
        }

        [Test]
        public void ARollKeepsTheRunsSeed()
        {
            // A weight this small drops nothing for any roll above 0, so only the roll is drawn.
            ItemDropGroup group = Group(Entry(Potion, 0.00002f));
            VarurIzorov.Random.seed = 5;
            VarurIzorov.Random.Range(0, 10000);
            int expected = VarurIzorov.Random.Range(0, 10000);
            VarurIzorov.Random.seed = 5;
            int index = 0;
            manager.RollGroup(group, Vector3.zero, 1f, Quaternion.identity, 30f, ref index);
            Assert.AreEqual(expected, VarurIzorov.Random.Range(0, 10000),
                            "the draw after the roll follows the run's seed");
        }

        [Test]
        public void IneligibleEntriesAreNoCandidates()
        {
            Assert.AreEqual(0, manager.BuildCandidates(Group(Entry(Potion, 0), Entry(Potion, 0))));
            Assert.AreEqual(0, manager.BuildCandidates(new ItemDropGroup()));
            Assert.AreEqual(0, manager.BuildCandidates(Group(null, new ItemDropContext { DropType = Potion, Weight = 1,
                                                                                         Disabled = true })));
            using (var log = new Morvask.Testing.LogCapture())
            {
                Assert.AreEqual(0, manager.BuildCandidates(Group(Entry((TolvarItemDef.ItemType)12345, 1))));
                StringAssert.Contains("12345", log.Errors);
            }
            manager.DropItems(null, Vector3.zero, 1, Quaternion.identity, 60);
            Assert.IsEmpty(world.Made);
        }

        [TestCase(10, 10u, 1)]
        [TestCase(10, 11u, 0)]
        [TestCase(0, 40u, 1)]
        public void ALevelBoundLimitsTheEntry(int bound, uint level, int candidates)
        {
            GameState.SetLevel(level);
            var entry = new ItemDropContext { DropType = Potion, Weight = 1, MaxPlayerLevel = bound };
            Assert.AreEqual(candidates, manager.BuildCandidates(Group(entry)));
        }

        [Test]
        public void TheDropBonusRaisesOnlyGradedItems()
        {
            manager.BuildCandidates(Group(Entry(Grade0Weapon, 0.01f), Entry(Grade1Weapon, 0.01f)));
            Assert.AreEqual(0.01f, manager.CandidateWeight(0), 1e-6);
            Assert.AreEqual(0.01f + GameState.GetDropBonus(), manager.CandidateWeight(1), 1e-6);
        }

        [TestCase("Sword_B", "Sword")]
        [TestCase("Sword_b", "Sword_b")]
        [TestCase("Sword_1", "Sword_1")]
        [TestCase("SwordB", "SwordB")]
        [TestCase("B", "B")]
        [TestCase("_B", "")]
        public void AVariantSuffixIsStripped(string name, string stripped)
        {
            Assert.AreEqual(stripped, ItemManager.StripVariantSuffix(name));
        }

        [Test]
        public void ServerDropsWaitForTheirPickUp()
        {
            DroppedItem tracked = manager.SpawnServerDrop(7, new DropItemInfo { ItemType = (uint)Potion, Count = 1 },
                                                          true, Vector3.zero, 2, Quaternion.identity, 60);
            manager.SpawnServerDrop(8, new DropItemInfo { ItemType = (uint)Potion, Count = 1 }, false, Vector3.zero, 2,
                                    Quaternion.identity, 60);
            Assert.AreEqual(7, tracked.GetDropId());
            Assert.AreEqual(1, manager.TrackedCount);
            Assert.IsNull(manager.TakeTracked(8));
            Assert.AreSame(tracked, manager.TakeTracked(7));
            Assert.IsNull(manager.TakeTracked(7), "taken once");
            manager.SpawnServerDrop(9, new DropItemInfo { ItemType = (uint)Potion, Count = 1 }, true, Vector3.zero, 2,
                                    Quaternion.identity, 60);
            manager.ReleaseAllTracked();
            Assert.AreEqual(0, manager.TrackedCount);
            Assert.AreEqual(1, world.GivenBack);
            Assert.IsNull(manager.SpawnServerDrop(1, new DropItemInfo { ItemType = 12345 }, true, Vector3.zero, 2,
                                                  Quaternion.identity, 60));
        }

        [Test]
        public void ADropIsCollectedOnceByTwoCollectors()
        {
            var owned = new ItemInfo { ItemType = (uint)UsableGoods, Count = 3 };
            GameState.GetCurrentCharacter().Items.Add(owned);
            world.Player = new GameObject("player").transform;
            world.Made.Add(world.Player.gameObject);
            Transform other = new GameObject("other").transform;
            world.Made.Add(other.gameObject);
            DroppedItem drop = manager.SpawnServerDrop(3, new DropItemInfo { ItemType = (uint)UsableGoods, Count = 1 },
                                                       true, Vector3.zero, 2, Quaternion.identity, 60);
            PlayerProbe.RunFrames(2, 0.02f);
            Assert.IsTrue(drop.Collect(world.Player));
            Assert.IsFalse(drop.Collect(other), "a second collector finds it collected");
            Assert.IsFalse(drop.Collect(world.Player), "so does an echoed answer");
            drop.TakenElsewhere();
            Assert.AreEqual(2u, owned.Count, "used once");
            Assert.AreEqual(1, ui.Acquired.Count);
            Assert.AreEqual(1, ui.PickupEffects);
            Assert.AreEqual(1, world.GivenBack);
        }

        // Items of one drop land 0.5, 1.0 and 1.5 radii out, then again from 0.5.
        [TestCase(0, 0.5f)]
        [TestCase(2, 1.5f)]
        [TestCase(3, 0.5f)]
        public void TheIndexSpacesTheItemsOfOneDrop(int index, float radii)
        {
            var centre = new Vector3(4, 0, -2);
            manager.BuildCandidates(Group(Entry(Potion, 1)));
            DroppedItem drop = manager.Roll(centre, 2.0f, Quaternion.identity, 60, ref index, 0);
            Assert.AreEqual(radii * 2.0f, Vector3.Distance(centre, drop.transform.position), 1e-3);
        }

        [Test]
        public void AWeaponRollsItsValuesAndOptionsInTheirRanges()
        {
            world.Kind = typeof(WeaponDrop);
            var weapon = (WeaponDrop)world.Take(Vector3.zero, Quaternion.identity).GetComponent(typeof(WeaponDrop));
            weapon.definition = new TolvarItemDef.ItemData {
                Category = TolvarItemDef.ItemCategory.Weapon,
                Grade = 1,
                ValueRange = new TolvarItemDef.ItemValueRange(10, 10),
                OptionQuests = new List<TolvarItemDef.ItemQuestData> { new TolvarItemDef.ItemQuestData { Id = 6 } },
            };
            weapon.definition.Options[TolvarItemDef.ItemData.OptionName.MaxHealth] = 100;
            weapon.definition.Options[TolvarItemDef.ItemData.OptionName.Element1] = 1550;
            for (int i = 0; i < 40; i++)
            {
                weapon.Roll();
                Assert.That(weapon.rolledMin, Is.InRange(10u, 11u));
                Assert.That(weapon.rolledMax, Is.InRange(weapon.rolledMin, 11u));
                Assert.AreEqual(2, weapon.rolledOptions.Count);
                Assert.That(weapon.rolledOptions[TolvarItemDef.ItemData.OptionName.MaxHealth].Value,
                            Is.InRange(80, 100));
                int element = weapon.rolledOptions[TolvarItemDef.ItemData.OptionName.Element1].Value;
                Assert.That(element / 100, Is.InRange(12, 15));
                Assert.That(element % 100, Is.InRange(40, 50));
                int quests = 0;
                foreach (ItemOption option in weapon.rolledOptions.Values)
                    if (option.QuestPending && option.QuestId == 6)
                        quests++;
                Assert.AreEqual(1, quests, "the first rolled option carries the definition's first quest");
            }
        }
    }
}
