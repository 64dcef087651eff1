using System.Collections.Generic;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using OptionName = TolvarItemDef.ItemData.OptionName;

namespace Morvask.Tests.Monsters
{
    // The battle's drops as the scene's item world: installed while enabled, handing the stage's
    // common drops out, and the warrior's pick-up, which copies what an equipment drop rolled into
    // the stage's loot and collects a drop once.
    [TestFixture]
    public class BattleDropsTests
    {
        const int Blade = 100000;
        MonsterMaker maker;
        BattleDrops drops;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(true);
            drops = maker.scene.Add<BattleDrops>("Drops");
        }

        [TearDown]
        public void ClearTheStage() { maker.Clear(); }

        [Test]
        public void TheDropsAreTheScenesWhileEnabled()
        {
            var common = new ItemDropGroup();
            drops.commonDrops = new[] { common };
            Assert.AreSame(drops, MobScene.Drops);
            Assert.AreSame(drops, DataLinks.Drops);
            CollectionAssert.AreEqual(new object[] { common }, MobScene.Drops.StageDrops);
            Assert.AreEqual(ActorController.GroundMask, DataLinks.Drops.GroundLayers);
            Assert.IsTrue(DataLinks.Drops.Offline);
            Assert.AreSame(maker.stage.player.transform, DataLinks.Drops.LocalPlayer.Transform);
            drops.enabled = false;
            Assert.IsNull(MobScene.Drops);
            Assert.IsNull(DataLinks.Drops);
        }

        WeaponDrop Weapon()
        {
            var drop = maker.scene.Add<WeaponDrop>("Blade drop");
            drop.settings.Type = (TolvarItemDef.ItemType)Blade;
            drop.definition = ItemDataTable.GetItemData(drop.settings.Type);
            Assert.IsNotNull(drop.definition, "the blade's definition");
            drop.rolledMin = 6;
            drop.rolledMax = 9;
            drop.rolledOptions[OptionName.Element1] =
                new ItemOption { OptionName = (uint)OptionName.Element1, Value = 203 };
            return drop;
        }

        [Test]
        public void APickedUpWeaponJoinsTheLootWithWhatItRolledOnce()
        {
            PlayerCharacterController player = maker.stage.player;
            WeaponDrop drop = Weapon();
            IDropCollector collector = drops.LocalPlayer;
            int before = player.runRecord.loot.Count;
            collector.PickUp(drop, 77);
            collector.PickUp(drop, 78);
            Assert.AreEqual(before + 1, player.runRecord.loot.Count, "one entry however often it is picked up");
            ItemInfo entry = player.runRecord.loot[player.runRecord.loot.Count - 1];
            Assert.AreEqual(Blade, (int)entry.ItemType);
            Assert.AreEqual(77UL, entry.Serial);
            Assert.AreEqual(new uint[] { 6, 9 }, new[] { entry.Field9, entry.Field11 });
            Assert.AreEqual(1, entry.Options.Count);
            Assert.AreEqual(203, entry.Options[0].Value);
            Assert.IsTrue(drop.IsCollected);
        }

        [Test]
        public void OnlyEquipmentDropsCarryARolledRecord()
        {
            var plain = maker.scene.Add<PlainDrop>("Plain drop");
            Assert.IsNull(PlayerDropCollector.RolledRecord(plain));
            var armour = maker.scene.Add<ArmorDrop>("Armour drop");
            armour.rolledValue = 12;
            ItemInfo record = PlayerDropCollector.RolledRecord(armour);
            Assert.AreEqual(12u, record.Field9);
            Assert.AreEqual(0u, record.Field11);
        }
    }
}
