using System.Collections.Generic;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The bag's slots and the product list's rows against the item table and the character.
    [TestFixture]
    public class ItemRowViewTests : RootFixture
    {
        const uint Material = 900020, HealthPotion = 900001, Gold = 900003, Sword = 100000, BigSword = 100010;
        const uint GradedSword = 102031, Breastplate = 120000, Helmet = 110000;

        [SetUp]
        public void MakeTheCharacter()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetLevel(1);
            GameState.RecomputeStats();
        }

        [TearDown]
        public void RemoveTheCharacter() { GameState.DeleteCharacter(1); }

        T Row<T>()
            where T : ItemRowView
        {
            GameObject row = Keep(new GameObject("Row"));
            var view = (T)row.AddComponent(typeof(T));
            view.nameText = MakeText("Name", row.transform);
            view.statText = MakeText("Stat", row.transform);
            view.countText = MakeText("Count", row.transform);
            view.enchantText = MakeText("Enchant", row.transform);
            view.iconHolder = Keep(new GameObject("Icons"));
            view.iconHolder.transform.parent = row.transform;
            view.statIcon = MakeButton("StatIcon", Vector3.zero);
            GameObject price = Keep(new GameObject("Price"));
            var label = (PriceLabel)price.AddComponent(typeof(PriceLabel));
            label.amountText = MakeText("Amount", price.transform);
            label.icon = MakeButton(PriceLabel.IconName, Vector3.zero);
            label.icon.transform.parent = price.transform;
            view.priceLabel = label;
            return view;
        }

        InventorySlotView Slot(ItemInfo entry)
        {
            var slot = Row<InventorySlotView>();
            slot.equippedMark = MakeButton("Equipped", Vector3.zero);
            slot.requiredLevelText = MakeText("Level", slot.transform);
            slot.gradeText = MakeText("Grade", slot.transform);
            UIButton button = MakeButton("Slot", Vector3.zero);
            button.Payload = entry;
            slot.Setup(button, null);
            return slot;
        }

        static ItemInfo Entry(uint type, uint count = 1, uint first = 0, uint second = 0)
        {
            return new ItemInfo { ItemType = type, Count = count, Field9 = first, Field11 = second };
        }

        [Test]
        public void AStackShowsItsCountAndTheWorthOfTheWholeStack()
        {
            InventorySlotView slot = Slot(Entry(Material, 3));
            Assert.AreEqual(150u, slot.priceLabel.GetAmount());
            Assert.AreEqual(0, slot.priceLabel.GetKind(), "in the first currency");
            Assert.AreEqual("x3", slot.countText.Text);
            Assert.IsTrue(slot.countText.gameObject.active);
            Assert.IsFalse(slot.statText.gameObject.active);
            Assert.IsFalse(slot.equippedMark.gameObject.active);
            Assert.AreEqual(uint.MaxValue,
                            InventorySlotView.SellValue(ItemDataTable.GetItemData((TolvarItemDef.ItemType)Material),
                                                        uint.MaxValue),
                            "a huge stack's worth saturates");
        }

        [Test]
        public void EquipmentIsComparedWithWhatTheCharacterWears()
        {
            uint attack = (uint)((GameState.GetWeaponAttackMin() + GameState.GetWeaponAttackMax()) / 2);
            Assert.AreEqual("D" + attack, Slot(Entry(Sword, 1, attack, attack)).statText.Text,
                            "as good as the worn one is not better");
            Assert.AreEqual("U" + (attack + 1), Slot(Entry(Sword, 1, attack + 1, attack + 1)).statText.Text);
            Assert.AreEqual("U" + (attack + 2), Slot(Entry(Sword, 1, attack + 1, attack + 2)).statText.Text,
                            "half rounds up");

            uint breastplate = GameState.GetArmorDefense2(), helmet = GameState.GetArmorDefense1();
            InventorySlotView armour = Slot(Entry(Breastplate, 1, breastplate + 1));
            Assert.AreEqual("U" + (breastplate + 1), armour.statText.Text, "against the second armour's defence");
            Assert.AreEqual(ItemRowView.DefenceState, armour.statIcon.CurrentState);
            Assert.AreEqual("D" + helmet, Slot(Entry(Helmet, 1, helmet)).statText.Text);
        }

        // The game's texts in English, for the checks of what a caption reads.
        void UseTheTexts()
        {
            GameState.SetLanguageSetting(2);
            Keep(new GameObject("Texts")).AddComponent(typeof(LanguageManager));
        }

        [Test]
        public void AnEnchantableItemShowsItsStepOfTheLastStep()
        {
            UseTheTexts();
            ItemInfo entry = Entry(GradedSword);
            entry.Field7 = 2;
            int last = ItemEnchantTable.GetMaxEnchantLevel((TolvarItemDef.ItemType)GradedSword);
            StringAssert.Contains("2/" + last, Slot(entry).enchantText.Text);
        }

        [Test]
        public void GradeAndRequiredLevelCaptionsShowWhenTheyApply()
        {
            Assert.IsFalse(Slot(Entry(Sword)).gradeText.gameObject.active, "grade 0 has no caption");
            UseTheTexts();
            SpriteText grade = Slot(Entry(GradedSword)).gradeText;
            Assert.IsTrue(grade.gameObject.active);
            StringAssert.DoesNotContain("[NO TEXT]", grade.Text, "the grade's name is in the texts");
            GameState.SetLevel(2);
            Assert.IsTrue(Slot(Entry(BigSword)).requiredLevelText.gameObject.active, "level 3 needed");
            GameState.SetLevel(3);
            Assert.IsFalse(Slot(Entry(BigSword)).requiredLevelText.gameObject.active);
            ItemInfo worn = Entry(Sword);
            worn.Equipped = true;
            Assert.IsTrue(Slot(worn).equippedMark.gameObject.active);
        }

        [Test]
        public void ANewItemsMarkGoesOnce()
        {
            InventorySlotView.newMarkPrefab = Keep(new GameObject("Mark"));
            ItemInfo entry = Entry(Sword);
            GameState.AddItem(entry, true);
            InventorySlotView slot = Slot(entry);
            Assert.IsNotNull(slot.newMark);
            Assert.IsTrue(slot.ClearNewMark());
            Assert.IsFalse(slot.ClearNewMark());
            InventorySlotView.newMarkPrefab = null;
        }

        ProductRowView ProductRow(ProductInfo product, IList<GameObject> icons = null)
        {
            var row = Row<ProductRowView>();
            row.detailButton = MakeButton("Detail", Vector3.zero);
            row.ownedText = MakeText("Owned", row.transform);
            row.requiredLevelText = MakeText("Level", row.transform);
            UIListEntryGroup item = Keep(UIListEntryGroup.Create("Item", Vector3.zero));
            item.Payload = product;
            row.Setup(item, icons ?? new List<GameObject>());
            return row;
        }

        static ProductInfo Product(uint price, uint second, uint third, params uint[] goods)
        {
            var product = new ProductInfo { ProductId = 1, Name = "product", Price = price, SecondPrice = second,
                                            ThirdPrice = third };
            foreach (uint kind in goods)
                product.Goods.Add(new GoodsInfo { Kind = kind, Amount = 2 });
            return product;
        }

        [TestCase(10u, 5u, 7u, 1, 5u)]
        [TestCase(10u, 0u, 7u, 2, 7u)]
        [TestCase(10u, 0u, 0u, 0, 10u)]
        [TestCase(0u, 0u, 0u, 0, 0u)]
        public void ARowShowsTheFirstPriceThatApplies(uint first, uint second, uint third, int kind, uint shown)
        {
            PriceLabel price = ProductRow(Product(first, second, third, Material)).priceLabel;
            Assert.AreEqual(kind, price.GetKind());
            Assert.AreEqual(shown, price.GetAmount());
        }

        [Test]
        public void ARowTellsWhatTheCharacterOwnsAtEachRefresh()
        {
            GameState.AddItem(Entry(HealthPotion, 3), false);
            ProductRowView row = ProductRow(Product(10, 0, 0, HealthPotion));
            Assert.AreEqual("x2", row.countText.Text);
            StringAssert.EndsWith("3/5", row.ownedText.Text);
            GameState.AddItem(Entry(HealthPotion, 1), false);
            row.Refresh();
            StringAssert.EndsWith("4/5", row.ownedText.Text, "the stack as it is now");
            Assert.IsTrue(row.detailButton.gameObject.active);
            Assert.IsFalse(ProductRow(Product(10, 0, 0, Gold)).detailButton.gameObject.active, "gold has no detail");
            ProductRowView weapon = ProductRow(Product(10, 0, 0, Sword));
            Assert.AreEqual("8", weapon.statText.Text, "the mean of 5 and 10, rounded up");
            Assert.AreEqual(ItemRowView.AttackState, weapon.statIcon.CurrentState);
        }

        [Test]
        public void FourIconsPlaceThreeAndLeaveTheFourth()
        {
            var icons = new List<GameObject>();
            for (int i = 0; i < 4; i++)
            {
                icons.Add(Keep(new GameObject("Icon" + i)));
                icons[i].transform.position = new Vector3(900, 900, 0);
            }
            ProductRowView row = ProductRow(Product(10, 0, 0, Sword, Helmet, Breastplate, Sword), icons);
            Assert.AreEqual(new Vector3(-50, 0, 0), icons[0].transform.localPosition);
            Assert.AreEqual(new Vector3(50, 50, 0), icons[1].transform.localPosition);
            Assert.AreEqual(new Vector3(50, -50, 0), icons[2].transform.localPosition);
            Assert.AreEqual(0.5f, icons[2].transform.localScale.x);
            Assert.AreEqual(row.iconHolder.transform, icons[2].transform.parent);
            Assert.AreEqual(new Vector3(900, 900, 0), icons[3].transform.position);
            Assert.IsNull(icons[3].transform.parent);
        }
    }
}
