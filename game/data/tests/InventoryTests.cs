using System.Linq;
using Morvask.Testing;
using NUnit.Framework;
using qirn.Game;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests
{
    // The current character's inventory, equipment and skills.
    [TestFixture]
    public class InventoryTests : DataFolderFixture
    {
        const uint Potion = 900001;
        const uint StarterWeapon = 100000;

        [SetUp]
        public void SelectAWarrior()
        {
            GameState.ResetSaveDefaults();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Ada"));
            Assert.IsTrue(GameState.SelectCharacter(1));
        }

        static ItemInfo Item(uint type, uint count = 1) { return new ItemInfo { ItemType = type, Count = count }; }

        [Test]
        public void StacksMergeAndEquipmentAppendsWithTheNextSerial()
        {
            int before = GameState.GetItemCount();
            Assert.IsTrue(GameState.AddItem(Item(Potion, 2), true));
            ItemInfo stack = GameState.FindItem(Potion);
            Assert.IsFalse(GameState.AddItem(Item(Potion, 3), true), "merged into the stack held");
            Assert.AreEqual(5u, stack.Count);
            Assert.AreEqual(1, GameState.GetCurrentCharacter().NewItems.FindAll(n => n == stack.ItemNumber).Count,
                            "marked once");
            Assert.IsTrue(GameState.AddItem(Item(StarterWeapon), false));
            Assert.IsTrue(GameState.AddItem(Item(StarterWeapon), false));
            Assert.AreEqual(before + 3, GameState.GetItemCount());
            ItemInfo last = GameState.GetCurrentCharacter().Items[before + 2];
            Assert.AreEqual(stack.ItemNumber + 2, last.ItemNumber, "each piece of equipment its own serial");
            Assert.IsTrue(GameState.IsNewItem(stack.ItemNumber));
            Assert.IsFalse(GameState.IsNewItem(last.ItemNumber));
            GameState.ClearNewItemMarks();
            Assert.IsFalse(GameState.IsNewItem(stack.ItemNumber));
            Assert.IsFalse(GameState.AddItem(Item(123456789), true), "no definition, nothing added");
            Assert.AreEqual(before + 3, GameState.GetItemCount());
        }

        [Test]
        public void RemovalAndPositionGoByTheEntryObject()
        {
            GameState.AddItem(Item(Potion, 2), false);
            ItemInfo stack = GameState.FindItem(Potion);
            Assert.AreEqual(-1, GameState.IndexOfItem(Item(Potion, 2)), "equal content is another entry");
            Assert.AreEqual(GameState.GetItemCount() - 1, GameState.IndexOfItem(stack));
            Assert.IsFalse(GameState.RemoveItem(Item(Potion, 2)));
            Assert.IsTrue(GameState.RemoveItemByType(Potion));
            Assert.IsNull(GameState.FindItem(Potion));
            Assert.IsFalse(GameState.RemoveItemByType(Potion));
        }

        [Test]
        public void EquippingASecondWeaponUnequipsTheFirst()
        {
            ItemInfo first = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon);
            Assert.IsNotNull(first, "the warrior starts armed");
            GameState.AddItem(Item(StarterWeapon), false);
            ItemInfo second = GameState.GetCurrentCharacter().Items[GameState.GetItemCount() - 1];
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)StarterWeapon);
            Assert.IsTrue(GameState.SwapEquipped(definition, second));
            Assert.IsFalse(first.Equipped);
            Assert.AreSame(second, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
            Assert.IsTrue(GameState.SwapEquipped(definition, second));
            Assert.IsTrue(second.Equipped, "equipping the equipped entry leaves it on");
        }

        [Test]
        public void WithoutAnEquipmentViewNothingIsEquipped()
        {
            IEquipmentViews views = GameState.EquipmentViews;
            GameState.EquipmentViews = null;
            try
            {
                GameState.AddItem(Item(StarterWeapon), false);
                ItemInfo second = GameState.GetCurrentCharacter().Items[GameState.GetItemCount() - 1];
                using (var log = new LogCapture())
                {
                    GameState.EquipItem(second, true, null);
                    Assert.AreEqual(1, log.Entries.Count(e => e.Key == VarurIzorov.LogType.Warning));
                }
                Assert.IsFalse(second.Equipped);
            }
            finally
            {
                GameState.EquipmentViews = views;
            }
        }

        [TestCase(1003u, 1u, true, 1u)]
        [TestCase(1003u, 3u, false, 0u)]
        [TestCase(9999u, 1u, false, 0u)]
        public void ANewSkillIsLearnedAtLevelOne(uint skill, uint level, bool learned, uint expected)
        {
            Assert.AreEqual(learned, GameState.LearnSkill(skill, level));
            SkillInfo found = GameState.FindSkill(skill);
            Assert.AreEqual(expected, found != null ? found.Level : 0u);
            if (found != null)
                Assert.IsTrue(found.Field3, "a passive skill sits on its place");
        }

        [Test]
        public void ALearnedSkillRisesOneLevelAtATime()
        {
            Assert.IsTrue(GameState.LearnSkill(1003, 1));
            Assert.IsFalse(GameState.LearnSkill(1003, 3), "no skipping");
            Assert.IsFalse(GameState.LearnSkill(1003, 1), "no staying");
            Assert.IsTrue(GameState.LearnSkill(1003, 2));
            Assert.AreEqual(2u, GameState.FindSkill(1003).Level);
            GameState.AddSkillIfMissing(1003, false);
            Assert.AreEqual(1, GameState.GetCurrentCharacter().Skills.FindAll(s => s.SkillId == 1003).Count);
        }
    }
}
