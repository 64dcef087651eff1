using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.RootTests
{
    // The bag side of the shop, its item actions and the character view, on a shop screen wired as
    // its prefab is: slot and row prefabs, action buttons and an equipment view that records what
    // the model wears.
    [TestFixture]
    public class ShopInventoryTests : RootFixture
    {
        const uint Material = 900020, Potion = 900001, Gold = 900003, Sword = 100000, Helmet = 110000,
                   TrainingBlade = 101010, TitanBlade = 102031;

        sealed class WornModel : IEquipmentViews
        {
            public readonly List<string> Worn = new List<string>();
            public bool HasView(Component character) { return true; }
            public void EquipWeapon(Component character, string modelKey, int elementKind) { Worn.Add(modelKey); }
            public void EquipArmour(Component character, TolvarItemDef.ItemData definition)
            {
                Worn.Add(definition.Key);
            }
        }

        ShopScreen m_Shop;
        WornModel m_Model;

        [SetUp]
        public void MakeTheShop()
        {
            foreach (Object left in Object.FindObjectsOfType(typeof(ModalDialogController)))
                if (((ModalDialogController)left).gameObject != m_Dialog)
                    Object.DestroyImmediate(((ModalDialogController)left).gameObject);
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            // The starter kit stays out of the bag: each test lays out its own entries.
            GameState.GetCurrentCharacter().Items.Clear();
            GameState.SetLevel(1);
            GameState.SetCurrency(0);
            m_Model = new WornModel();
            GameState.EquipmentViews = m_Model;
            m_Shop = (ShopScreen)Keep(new GameObject("Shop")).AddComponent(typeof(ShopScreen));
            m_Shop.inventoryList = Keep(UIScrollingList.Create("Bag", Vector3.zero));
            GameObject row = Keep(new GameObject("Bag Row"));
            row.AddComponent(typeof(UIListEntryGroup));
            m_Shop.inventoryRowPrefab = row;
            m_Shop.inventorySlotPrefab = SlotPrefab();
            m_Shop.equipButton = MakeButton("Equip", Vector3.zero);
            m_Shop.sellButton = MakeButton("Sell", Vector3.zero);
            m_Shop.enchantButton = MakeButton("Enchant", Vector3.zero);
            m_Shop.exchangeButton = MakeButton("Exchange", Vector3.zero);
            m_Shop.detailButton = MakeButton("Detail", Vector3.zero);
            m_Shop.statValuesLabel = MakeText("Values", m_Shop.transform);
        }

        [TearDown]
        public void RemoveTheCharacter()
        {
            GameState.EquipmentViews = null;
            GameState.DeleteCharacter(1);
        }

        // A toggle with its slot view and an icon holder holding a stand-in icon.
        GameObject SlotPrefab()
        {
            GameObject slot = Keep(UIGroupToggle.Create("Slot", Vector3.zero).gameObject);
            var view = (InventorySlotView)slot.AddComponent(typeof(InventorySlotView));
            view.nameText = MakeText("Name", slot.transform);
            GameObject holder = Keep(new GameObject("IconHolder"));
            holder.transform.parent = slot.transform;
            Keep(new GameObject("Icon")).transform.parent = holder.transform;
            view.iconHolder = holder;
            return slot;
        }

        ItemInfo Add(uint type, uint count = 1, uint first = 0, uint second = 0)
        {
            var entry = new ItemInfo { ItemType = type, Count = count, Field9 = first, Field11 = second };
            Assert.IsTrue(GameState.AddItem(entry, false));
            return entry;
        }

        void Open() { UIKitPlayer.Run(1); }

        UIGroupToggle Select(ItemInfo entry)
        {
            GameObject slot = m_Shop.FindSlotObject(entry);
            Assert.IsNotNull(slot, "the entry has a slot");
            var toggle = (UIGroupToggle)slot.GetComponent(typeof(UIGroupToggle));
            toggle.SetValue(true);
            Assert.AreSame(toggle, m_Shop.selectedSlot);
            return toggle;
        }

        static ItemInfo EntryOfSlot(Transform slot)
        {
            return (ItemInfo)((UIGroupToggle)slot.GetComponent(typeof(UIGroupToggle))).Payload;
        }

        static ModalDialogController[] Dialogs()
        {
            return Object.FindObjectsOfType(typeof(ModalDialogController))
                .Cast<ModalDialogController>()
                .Where(d => d.IsShown)
                .ToArray();
        }

        [Test]
        public void OnlyTheWornItemsSlotShowsTheEquippedMarkAlsoAfterAnotherIsPutOn()
        {
            var prefabView = (InventorySlotView)m_Shop.inventorySlotPrefab.GetComponent(typeof(InventorySlotView));
            UIButton mark = MakeButton("Equipped", Vector3.zero);
            mark.transform.parent = m_Shop.inventorySlotPrefab.transform;
            prefabView.equippedMark = mark;
            ItemInfo old = Add(Sword, 1, 5, 10);
            old.Equipped = true;
            ItemInfo titan = Add(TitanBlade, 1, 113, 128);
            Open();
            System.Func<ItemInfo, bool> marked = entry =>
                ((InventorySlotView)m_Shop.FindSlotObject(entry).GetComponent(typeof(InventorySlotView)))
                    .equippedMark.gameObject.active;
            Assert.IsTrue(marked(old));
            Assert.IsFalse(marked(titan), "shown with its slot, the mark stays off an item not worn");
            Select(titan);
            m_Shop.OnEquipButton();
            Assert.IsTrue(titan.Equipped);
            Assert.IsTrue(marked(titan));
            Assert.IsFalse(marked(old), "the blade put off is marked no more");
        }

        [Test]
        public void FiveEntriesLayOutAsFiveRowsByTypeWithTheSpecialItemsCountedFromTheirBase()
        {
            ItemInfo sword = Add(Sword), helmet = Add(Helmet), material = Add(Material, 3), gold = Add(Gold, 40),
                     potion = Add(Potion, 2);
            Open();
            Assert.AreEqual(5, m_Shop.inventoryList.Count);
            var order = new List<ItemInfo>();
            for (int i = 0; i < 5; i++)
            {
                Transform row = m_Shop.inventoryList.GetItem(i).gameObject.transform;
                Assert.AreEqual(1, row.childCount, "row " + i + " holds one slot");
                Assert.AreEqual(new Vector3(0, 0, -0.1f), row.GetChild(0).localPosition,
                                "across the row, just in front of it");
                order.Add(EntryOfSlot(row.GetChild(0)));
            }
            CollectionAssert.AreEqual(new[] { potion, gold, material, sword, helmet }, order);
        }

        // Two blades of one type keep the bag's order, however their slots stood before the layout.
        [Test]
        public void SlotsOfOneTypeKeepTheBagsOrderAtEveryLayout()
        {
            ItemInfo first = Add(Sword, 1, 5, 10), second = Add(Sword, 1, 6, 11), helmet = Add(Helmet);
            Open();
            for (int visit = 0; visit < 2; visit++)
            {
                m_Shop.inventorySlots.Reverse();
                m_Shop.RelayoutInventory();
                var order = new List<ItemInfo>();
                for (int i = 0; i < m_Shop.inventoryList.Count; i++)
                {
                    Transform row = m_Shop.inventoryList.GetItem(i).gameObject.transform;
                    for (int c = 0; c < row.childCount; c++)
                        order.Add(EntryOfSlot(row.GetChild(c)));
                }
                CollectionAssert.AreEqual(new[] { first, second, helmet }, order, "layout " + visit);
            }
        }

        // Entry type and level; then the equip, sell, enchant and exchange buttons' states, and
        // whether the enchant button reads as compose.
        [TestCase(Material, 1u, 3, 0, 0, 3, true, TestName = "a material sells and composes")]
        [TestCase(Sword, 1u, 0, 0, 3, 3, false, TestName = "plain equipment equips and sells")]
        [TestCase(TrainingBlade, 1u, 3, 0, 0, 0, false, TestName = "equipment above the level does not equip")]
        [TestCase(TrainingBlade, 2u, 0, 0, 0, 0, false, TestName = "graded equipment enchants and exchanges")]
        public void TheActionButtonsFollowTheSelectedEntry(uint type, uint level, int equip, int sell, int enchant,
                                                           int exchange, bool compose)
        {
            GameState.SetLevel(level);
            ItemInfo entry = Add(type);
            Open();
            Select(entry);
            Assert.AreEqual(equip, m_Shop.equipButton.CurrentState, "equip");
            Assert.AreEqual(sell, m_Shop.sellButton.CurrentState, "sell");
            Assert.AreEqual(enchant, m_Shop.enchantButton.CurrentState, "enchant");
            Assert.AreEqual(exchange, m_Shop.exchangeButton.CurrentState, "exchange");
            StringAssert.Contains(compose ? "item_compose" : "enchant_btn", m_Shop.enchantButton.Text);
            Assert.AreEqual(enchant == 3, m_Shop.enchantButton.Text.StartsWith("[#"), "a disabled action reads styled");
        }

        [Test]
        public void ASlotLaidOutAgainStillAnswersATap()
        {
            ItemInfo sword = Add(Sword), helmet = Add(Helmet), material = Add(Material, 3);
            Open();
            m_Shop.RelayoutInventory();
            UIKitPlayer.Run(2);
            var toggle = (UIGroupToggle)m_Shop.FindSlotObject(helmet).GetComponent(typeof(UIGroupToggle));
            toggle.HandlePointer(new POINTER_INFO { EventKind = PointerEventKind.Click });
            Assert.AreSame(toggle, m_Shop.selectedSlot, "the row that went released none of the slots it had held");
            Assert.AreEqual(3, m_Shop.inventoryList.Count);
            Assert.IsNotNull(m_Shop.FindSlotObject(sword));
            Assert.IsNotNull(m_Shop.FindSlotObject(material));
        }

        [Test]
        public void ASlotLaidOutAgainLeavesTheClippingOfItsRowBehind()
        {
            ItemInfo sword = Add(Sword);
            Add(Helmet);
            // A list that cuts nothing itself: what clipping the slot has, its old row left on it.
            m_Shop.inventoryList.clipItems = false;
            Open();
            var toggle = (UIGroupToggle)m_Shop.FindSlotObject(sword).GetComponent(typeof(UIGroupToggle));
            SpriteText name = ((InventorySlotView)toggle.GetComponent(typeof(InventorySlotView))).nameText;
            // As the list's edge cuts a row that it shows in part.
            var cut = (UIListEntryGroup)toggle.transform.parent.GetComponent(typeof(UIListEntryGroup));
            cut.ClipArea = new Rect3D(new Rect(0, 0, 1, 1));
            Assert.IsTrue(toggle.ClipOn && name.Clipped, "the cut row clips the slot it holds");
            m_Shop.RelayoutInventory();
            Assert.IsFalse(toggle.ClipOn, "the slot's picture is whole in its new row");
            Assert.IsFalse(name.Clipped, "and so are its texts");
        }

        [Test]
        public void SellingAStackPaysItsWholeWorthAndTakesItsSlot()
        {
            ItemInfo material = Add(Material, 5);
            Add(Sword);
            Open();
            Select(material);
            m_Shop.OnSellButton();
            Dialogs().Single().OnFirstButton();
            Assert.AreEqual(250u, GameState.GetCurrency(), "five at 50 each");
            Assert.IsNull(GameState.FindItem(Material));
            Assert.IsNull(m_Shop.FindSlotObject(material));
            Assert.IsNull(m_Shop.selectedSlot);
            Assert.AreEqual(1, m_Shop.inventoryList.Count);
        }

        // The question of a sale goes with the shop: left up, its yes would sell from a bag no shop shows.
        [Test]
        public void TheQuestionOfASaleGoesWithTheShop()
        {
            ItemInfo material = Add(Material, 5);
            Open();
            Select(material);
            m_Shop.OnSellButton();
            ModalDialogController question = Dialogs().Single();
            Object.Destroy(m_Shop.gameObject);
            UIKitPlayer.Run(1);
            Assert.IsTrue(question == null, "the question is gone with the shop");
            Assert.AreSame(material, GameState.FindItem(Material), "nothing is sold");
        }

        [Test]
        public void ASaleNearTheCurrencyLimitStopsAtIt()
        {
            ItemInfo material = Add(Material, 5);
            GameState.SetCurrency(3999999900);
            Open();
            Select(material);
            m_Shop.RemoveSelected(true);
            Assert.AreEqual(4000000000u, GameState.GetCurrency(), "250 more stops at the limit, not past it to 0");
        }

        [Test]
        public void AnEquippedEntryIsNotSold()
        {
            GameState.SetLevel(2);
            ItemInfo blade = Add(TrainingBlade, 1, 31, 35);
            Open();
            Select(blade);
            m_Shop.OnEquipButton();
            Assert.IsTrue(blade.Equipped);
            Assert.AreEqual(3, m_Shop.sellButton.CurrentState);
            m_Shop.OnSellButton();
            Assert.IsEmpty(Dialogs(), "no question for a worn item");
            Assert.AreSame(blade, GameState.FindItem(TrainingBlade));
            Assert.AreEqual(0u, GameState.GetCurrency());
        }

        [Test]
        public void EquippingWearsTheItemAndThePanelShowsTheChangeAnotherWeaponWouldBring()
        {
            GameState.SetLevel(2);
            ItemInfo worn = Add(Sword, 1, 10, 13), candidate = Add(TrainingBlade, 1, 14, 15);
            Open();
            Select(worn);
            m_Shop.OnEquipButton();
            Assert.IsTrue(worn.Equipped, "the save wears it");
            CollectionAssert.Contains(m_Model.Worn, ItemDataTable.GetItemData((TolvarItemDef.ItemType)Sword).Key,
                                      "and so does the model");
            Assert.AreEqual(3, m_Shop.equipButton.CurrentState, "worn items equip no further");
            Select(candidate);
            // The worn weapon counts as (23 / 2 + 0.5) = 12, the candidate's mean 14.5 changes it by 2.
            StringAssert.Contains(ShopScreen.FormatDelta(2), m_Shop.statValuesLabel.Text);
            m_Shop.OnEquipButton();
            Assert.IsTrue(candidate.Equipped);
            Assert.IsFalse(worn.Equipped, "one weapon at a time");
            Assert.AreSame(candidate, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
        }

        // The bag's entry for a weapon as each road brings it: bought in the shop (its range is the
        // definition's) or granted by a gift, whose goods name only the item and its serial.
        static ItemInfo Brought(string road, uint type)
        {
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)type);
            if (road == "shop")
            {
                ItemInfo bought = definition.NewEntry();
                Assert.IsTrue(GameState.AddItem(bought, true));
                return bought;
            }
            var dialog = (GiftReceiveDialog) new GameObject("Gift").AddComponent(typeof(GiftReceiveDialog));
            var gift =
                new GiftInfo { GiftId = (uint)System.Math.Abs(System.Guid.NewGuid().GetHashCode() % 1000000) + 1000 };
            dialog.Show(true, gift);
            var answer = new OpRecvGiftAns { Field1 = gift.GiftId, Success = true };
            answer.Goods.Add(new GoodsInfo { Kind = type, Amount = 1, Serial = 77 });
            dialog.OnReceiveAnswer(answer);
            Object.Destroy(dialog.gameObject);
            return GameState.FindItem(type);
        }

        // Worn from the bag, a weapon counts in the panel's attack once, as the damage arithmetic
        // takes it: the base attack and the mean of the weapon's range.
        [TestCase("shop", TestName = "a bought weapon")]
        [TestCase("gift", TestName = "a gifted weapon")]
        public void TheStatPanelsAttackCountsTheWornWeaponOnce(string road)
        {
            ItemInfo weapon = Brought(road, Sword);
            Assert.IsNotNull(weapon, "the weapon is in the bag");
            // The new item's mark is the bag's own matter, and this bag has no mark prefab.
            GameState.ClearNewItemMarks();
            Open();
            Select(weapon);
            m_Shop.OnEquipButton();
            Assert.AreSame(weapon, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)Sword);
            Assert.AreEqual((uint)(definition.GetMinValue() + 0.1f), weapon.Field9, "the weapon's least attack");
            Assert.AreEqual((uint)(definition.GetMaxValue() + 0.1f), weapon.Field11, "and its most");
            Assert.AreEqual(weapon.Field9, GameState.GetWeaponAttackMin(), "the damage rolls from the weapon's range");
            Assert.AreEqual(weapon.Field11, GameState.GetWeaponAttackMax());
            string attackRow = m_Shop.statValuesLabel.Text.Split('\n')[2];
            float expected = GameState.GetBaseAttack() + (weapon.Field9 + weapon.Field11) / 2f;
            Assert.AreEqual(expected.ToString("0.0", System.Globalization.CultureInfo.InvariantCulture),
                            attackRow.Split(' ')[0], attackRow);
        }

        [Test]
        public void WithoutAModelTheSaveStillWearsTheItem()
        {
            GameState.EquipmentViews = null;
            ItemInfo sword = Add(Sword, 1, 5, 10);
            Open();
            Select(sword);
            m_Shop.OnEquipButton();
            Assert.AreSame(sword, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
        }

        [TestCase(0, "")]
        [TestCase(3, "[#40FF40](+3)[#FFFFFF]")]
        [TestCase(-4, "[#FF4040](-4)[#FFFFFF]")]
        public void AChangeShowsItsSignAndNoneShowsNothing(int change, string shown)
        {
            Assert.AreEqual(shown, ShopScreen.FormatDelta(change));
        }

        [TestCase(0.04f, false)]
        [TestCase(0.06f, true)]
        [TestCase(-0.06f, true)]
        public void ASpeedDifferenceBelowFiveHundredthsShowsNothing(float difference, bool shown)
        {
            Assert.AreEqual(shown, ShopScreen.FormatDeltaText(difference, "fast").Length > 0);
        }

        [Test]
        public void OptionsCountOnlyTheirFirstSettledMatch()
        {
            var worn = new ItemInfo();
            worn.Options.Add(new ItemOption { OptionName = 0, Value = 7, QuestPending = true });
            worn.Options.Add(new ItemOption { OptionName = 0, Value = 5 });
            var candidate = new ItemInfo();
            candidate.Options.Add(new ItemOption { OptionName = 0, Value = 9 });
            candidate.Options.Add(new ItemOption { OptionName = 0, Value = 100 });
            Assert.AreEqual(4, ShopScreen.OptionDelta(worn, candidate, TolvarItemDef.ItemData.OptionName.MaxHealth));
            Assert.AreEqual(9, ShopScreen.OptionDelta(null, candidate, TolvarItemDef.ItemData.OptionName.MaxHealth));
        }

        [Test]
        public void ABagExpansionCostsMoreEachTimeAndAddsTwoSlots()
        {
            GameState.GetCurrentCharacter().InventorySize = 26;
            Open();
            Assert.AreEqual(2000u, ShopScreen.ExpansionCost());
            GameState.SetCurrency(1999);
            m_Shop.OnExpandBagConfirmed(null);
            Assert.AreEqual(26u, GameState.GetInventorySize(), "too little gold changes nothing");
            Dialogs().Single().OnFirstButton();
            GameState.SetCurrency(2500);
            m_Shop.OnExpandBagConfirmed(null);
            Assert.AreEqual(500u, GameState.GetCurrency());
            Assert.AreEqual(28u, GameState.GetInventorySize());
            Assert.AreEqual(1, Dialogs().Length, "the new size is reported");
        }
    }
}
