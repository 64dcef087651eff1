using System;
using System.Linq;
using System.Text.RegularExpressions;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.RootTests
{
    // The shop as a player goes through it: buying a weapon for gold and wearing it, enchanting and
    // composing against the game server, and a gift claim that times out; the save and the server's
    // records are compared after each.
    [TestFixture]
    public class ShopFlowTests : RootFixture
    {
        const uint TrainingBlade = 101010, Stone = 900020, FineStone = 900021;

        sealed class WornModel : IEquipmentViews
        {
            public string Weapon;
            public bool HasView(Component character) { return true; }
            public void EquipWeapon(Component character, string modelKey, int elementKind) { Weapon = modelKey; }
            public void EquipArmour(Component character, TolvarItemDef.ItemData definition) {}
        }

        ShopScreen m_Shop;
        ServerSession m_Session;
        WornModel m_Model;

        [SetUp]
        public void MakeTheShop()
        {
            GameState.SetSavedSelection(-1);
            foreach (Object left in Object.FindObjectsOfType(typeof(ModalDialogController)))
                if (((ModalDialogController)left).gameObject != m_Dialog)
                    Object.DestroyImmediate(((ModalDialogController)left).gameObject);
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.GetCurrentCharacter().Items.Clear();
            GameState.SetLevel(2);
            GameState.SetCurrency(0);
            GameState.SetSecondCurrency(0);
            m_Model = new WornModel();
            GameState.EquipmentViews = m_Model;
            m_Shop = (ShopScreen)Keep(new GameObject("Shop")).AddComponent(typeof(ShopScreen));
        }

        [TearDown]
        public void RemoveTheCharacter()
        {
            if (m_Session != null)
                m_Session.Disconnect();
            m_Session = null;
            GameState.EquipmentViews = null;
            GameState.DeleteCharacter(1);
        }

        static ModalDialogController[] Dialogs()
        {
            return Object.FindObjectsOfType(typeof(ModalDialogController))
                .Cast<ModalDialogController>()
                .Where(d => d.IsShown)
                .ToArray();
        }

        void Connect(GameServerProcess server)
        {
            m_Session = (ServerSession)Keep(new GameObject("Session")).AddComponent(typeof(ServerSession));
            m_Session.Port = server.AccountPort;
            // The shop asks for the list as it opens, with the session there.
            UIKitPlayer.Run(1);
            RunUntil(() => m_Shop.productListAnswer != null, "the server's product list");
        }

        static uint ServerSecondCurrency(GameServerProcess server)
        {
            Match amount = Regex.Match(server.State, "\"second_currency\": ([0-9]+)");
            Assert.IsTrue(amount.Success);
            return uint.Parse(amount.Groups[1].Value);
        }

        void WireTheScreen()
        {
            GameObject row = Keep(new GameObject("Product Row"));
            row.AddComponent(typeof(UIListEntryGroup));
            var rowView = (ProductRowView)row.AddComponent(typeof(ProductRowView));
            rowView.button = MakeButton("Select", Vector3.zero);
            rowView.button.transform.parent = row.transform;
            m_Shop.productList = Keep(UIScrollingList.Create("Products", Vector3.zero));
            m_Shop.productRowPrefab = row;
            m_Shop.buyButton = MakeButton("Buy", Vector3.zero);
            m_Shop.inventoryList = Keep(UIScrollingList.Create("Bag", Vector3.zero));
            GameObject bagRow = Keep(new GameObject("Bag Row"));
            bagRow.AddComponent(typeof(UIListEntryGroup));
            m_Shop.inventoryRowPrefab = bagRow;
            GameObject slot = Keep(UIGroupToggle.Create("Slot", Vector3.zero).gameObject);
            var slotView = (InventorySlotView)slot.AddComponent(typeof(InventorySlotView));
            slotView.nameText = MakeText("Name", slot.transform);
            m_Shop.inventorySlotPrefab = slot;
            InventorySlotView.newMarkPrefab = Keep(new GameObject("New Mark"));
            m_Shop.equipButton = MakeButton("Equip", Vector3.zero);
        }

        [Test]
        public void AWeaponBoughtForGoldIsWornFromTheBag()
        {
            WireTheScreen();
            GameDataManager.Instance.TargetPanelName = ShopScreen.ShopTarget;
            GameState.SetCurrency(350);
            UIKitPlayer.Run(1);
            Assert.IsTrue(m_Shop.shopMode, "the shop opens on its goods");
            var blade = new ProductInfo { ProductId = 4001, Name = "blade", Price = 300 };
            blade.Goods.Add(new GoodsInfo { Kind = TrainingBlade, Amount = 1 });
            m_Shop.Catalogue.AddProducts(new[] { blade }, true);
            m_Shop.OnCategoryTabB();
            var row = (ProductRowView)m_Shop.productList.GetItem(0).gameObject.GetComponent(typeof(ProductRowView));
            row.button.HandlePointer(new POINTER_INFO { EventKind = PointerEventKind.Click });
            Assert.AreEqual(ItemDataTable.GetItemData((TolvarItemDef.ItemType)TrainingBlade).Key, m_Model.Weapon,
                            "tried on when selected");
            m_Shop.OnBuyButton();
            Dialogs().Single().OnFirstButton();
            UIKitPlayer.Run(10);
            Assert.AreEqual(50u, GameState.GetCurrency());
            ItemInfo bought = GameState.FindItem(TrainingBlade);
            Assert.IsNotNull(bought, "the blade is in the bag");
            Assert.IsFalse(bought.Equipped, "trying on wore nothing for good");

            m_Shop.OnInventoryTab();
            var toggle = (UIGroupToggle)m_Shop.FindSlotObject(bought).GetComponent(typeof(UIGroupToggle));
            toggle.SetValue(true);
            Assert.AreEqual(0, m_Shop.equipButton.CurrentState);
            m_Shop.OnEquipButton();
            Assert.IsTrue(bought.Equipped);
            Assert.AreSame(bought, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
            Assert.AreEqual(3, m_Shop.equipButton.CurrentState, "worn: no further equip");
        }

        // The road's purchase: a new save's first character, a new device on the server.
        [Test]
        public void ANewCharacterBuysAWeaponOfTheServersListAndWearsIt()
        {
            GameState.ResetSaveDefaults();
            GameState.SetLevel(1);
            uint first = GameState.GetCurrency(), second = GameState.GetSecondCurrency();
            WireTheScreen();
            GameDataManager.Instance.TargetPanelName = ShopScreen.ShopTarget;
            using (var server = new GameServerProcess())
            {
                Connect(server);
                Assert.AreEqual(second, GameState.GetSecondCurrency(),
                                "the server's balance of a new device is a new save's");
                Assert.AreEqual(second, ServerSecondCurrency(server));

                m_Shop.OnCategoryTabB();
                int index = m_Shop.ShownProducts.ToList().FindIndex(
                    p => p.Price > 0 && p.Price <= first && !p.BuyOnServer &&
                         ShopScreen.CanWear(ShopCatalogue.Definition(p.Goods[0].Kind)));
                Assert.GreaterOrEqual(index, 0, "a weapon a new character can pay for and wear");
                ProductInfo product = m_Shop.ShownProducts[index];
                uint weapon = product.Goods[0].Kind;
                // A row below the list's view takes no touch until the list shows it.
                m_Shop.productList.GlideTo(index, 0.0f);
                UIKitPlayer.Run(2);
                var row =
                    (ProductRowView)m_Shop.productList.GetItem(index).gameObject.GetComponent(typeof(ProductRowView));
                row.button.HandlePointer(new POINTER_INFO { EventKind = PointerEventKind.Click });
                Assert.AreSame(row.button, m_Shop.SelectedProductButton);
                m_Shop.OnBuyButton();
                Dialogs().Single().OnFirstButton();
                UIKitPlayer.Run(10);
                Assert.AreEqual(first - product.Price, GameState.GetCurrency());
                ItemInfo bought = GameState.FindItem(weapon);
                Assert.IsNotNull(bought, "the weapon is in the bag");

                m_Shop.OnInventoryTab();
                var toggle = (UIGroupToggle)m_Shop.FindSlotObject(bought).GetComponent(typeof(UIGroupToggle));
                toggle.SetValue(true);
                Assert.AreEqual(0, m_Shop.equipButton.CurrentState, "level 1 may wear it");
                m_Shop.OnEquipButton();
                Assert.AreSame(bought, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
                Assert.AreEqual(ShopCatalogue.Definition(weapon).Key, m_Model.Weapon, "the model wears it");
            }
        }

        ItemEnchantScreen Enchanter(ItemInfo entry, TolvarItemDef.ItemType second)
        {
            var screen = (ItemEnchantScreen)Keep(new GameObject("Enchant")).AddComponent(typeof(ItemEnchantScreen));
            screen.titleControl = MakeButton("Title", Vector3.zero);
            screen.rateCaptionLabel = MakeText("Rate Caption", screen.transform);
            screen.rateLabel = MakeText("Rate", screen.transform);
            screen.countLabel = MakeText("Count", screen.transform);
            // What Open sets before it looks for the second item's icon, which the test's resources lack.
            screen.itemData = ItemDataTable.GetItemData((TolvarItemDef.ItemType)entry.ItemType);
            screen.item = entry;
            screen.inventoryIndex = GameState.IndexOfItem(entry);
            screen.composeMode = screen.itemData.CanCompose();
            screen.compositionRow = ItemCompositionTable.GetComposition(screen.itemData.Type);
            screen.secondItemData = ItemDataTable.GetItemData(second);
            Assert.IsTrue(screen.Refresh());
            return screen;
        }

        [Test]
        public void EnchantingAndComposingWithGemsLeaveTheSaveAndTheServerAgreeing()
        {
            using (var server = new GameServerProcess(GameServerProcess.DeviceState(GameState.GetDeviceId(), 10, 0)))
            {
                Connect(server);
                var blade = new ItemInfo { ItemType = TrainingBlade, Field9 = 31, Field11 = 35 };
                GameState.AddItem(blade, false);
                var stones = new ItemInfo { ItemType = Stone, Count = 4 };
                GameState.AddItem(stones, false);

                ItemEnchantScreen enchant = Enchanter(blade, TolvarItemDef.ItemType.Item900020);
                // The caption names the rate once; the figure follows it alone.
                Assert.AreEqual(GameState.GetText("enchant_rate") + ":", enchant.rateCaptionLabel.Text);
                Assert.AreEqual(enchant.enchantRow.Rate + "%", enchant.rateLabel.Text);
                enchant.OnPaySecondCurrency();
                RunUntil(() => enchant.awaitingAnswer, "the enchant request");
                RunUntil(() => !enchant.awaitingAnswer, "the enchant answer");
                // The outcome as the text has it, its own stop ending it; the stones the step asked
                // for are not the result's.
                Assert.AreEqual(GameState.GetText("enchant_success"), enchant.titleControl.Text);
                Assert.IsFalse(enchant.countLabel.gameObject.active, "the step's stone count leaves with its input");
                // The first step always takes: 31 and 35 raised by 4 percent.
                Assert.AreEqual(new uint[] { 1, 32, 36 }, new[] { blade.Field7, blade.Field9, blade.Field11 });
                Assert.AreNotEqual(0ul, blade.Serial);
                Assert.AreEqual(3u, stones.Count, "one stone for the first step");
                Assert.AreEqual(8u, GameState.GetSecondCurrency(), "two gems for an item of level 4");
                Assert.AreEqual(8u, ServerSecondCurrency(server));

                ItemEnchantScreen compose = Enchanter(stones, TolvarItemDef.ItemType.Item900021);
                Assert.IsTrue(compose.composeMode);
                compose.OnPaySecondCurrency();
                RunUntil(() => compose.awaitingAnswer, "the compose request");
                RunUntil(() => !compose.awaitingAnswer, "the compose answer");
                Assert.AreEqual(0u, stones.Count, "three stones go in, whatever comes out");
                Assert.IsNull(GameState.FindItem(Stone), "and their used-up stack leaves the bag");
                Assert.AreEqual(7u, GameState.GetSecondCurrency());
                Assert.AreEqual(7u, ServerSecondCurrency(server));
                bool composed =
                    Regex.Matches(server.State, "\"result\": ([0-9]+)").Cast<Match>().Last().Groups[1].Value == "1";
                ItemInfo fine = GameState.FindItem(FineStone);
                Assert.AreEqual(composed ? 1u : 0u, fine == null ? 0u : fine.Count, "the server's roll decides");
                Assert.AreEqual(GameState.GetText(composed ? "compose_success" : "compose_fail"),
                                compose.titleControl.Text, "a composition is told as one, not as an enchantment");
            }
        }

        [Test]
        public void AGemShortageOffersTheShopInsteadOfAsking()
        {
            var blade = new ItemInfo { ItemType = TrainingBlade, Field9 = 31, Field11 = 35 };
            GameState.AddItem(blade, false);
            GameState.AddItem(new ItemInfo { ItemType = Stone, Count = 1 }, false);
            ItemEnchantScreen enchant = Enchanter(blade, TolvarItemDef.ItemType.Item900020);
            GameState.SetSecondCurrency(1);
            enchant.OnPaySecondCurrency();
            UIKitPlayer.Run(30);
            Assert.IsFalse(enchant.awaitingAnswer, "nothing is asked");
            ModalDialogController offer = Dialogs().Single();
            offer.OnFirstButton();
            Assert.IsTrue(m_Shop.shopMode, "the shop's goods side opens");
        }

        // The daily check's report of the user's state, asked before the login, goes once the session
        // is logged in, and the server's answer (the gift list) settles it.
        [Test]
        public void TheDailyReportAskedBeforeTheLoginGoesAfterIt()
        {
            using (var server = new GameServerProcess())
            {
                KeyValueStore.DeleteKey("CharacterReportPending");
                DataLinks.ReportUserState = null;
                Keep(new GameObject("Links")).AddComponent(typeof(GameLinks));
                m_Session = (ServerSession)Keep(new GameObject("Session")).AddComponent(typeof(ServerSession));
                m_Session.Port = server.AccountPort;
                DataLinks.ReportUserState();
                Assert.IsTrue(ServerSession.ReportPending, "kept for the login");
                RunUntil(() => m_Session.IsLoggedIn && !ServerSession.ReportPending,
                         "the report sent after the login and answered");
            }
        }

        [Test]
        public void AClaimUnansweredForTenSecondsFailsAndALateAnswerStillGrantsOnce()
        {
            var dialog = (GiftReceiveDialog)Keep(new GameObject("Gift")).AddComponent(typeof(GiftReceiveDialog));
            var gift = new GiftInfo { GiftId = 77 };
            dialog.Show(true, gift);
            dialog.StartCoroutine("AnswerTimeout");
            // A frame's time is bounded: the ten seconds pass in frames of 0.3 s.
            PlayerProbe.RunFrames(32, 0.3f);
            Assert.IsFalse(dialog.IsFinished);
            PlayerProbe.RunFrames(2, 0.3f);
            Assert.IsTrue(dialog.IsFinished, "the claim ended");
            Assert.AreEqual(1, Dialogs().Length, "with the failure");
            var late = new OpRecvGiftAns { Field1 = 77, Success = true };
            late.Goods.Add(new GoodsInfo { Kind = ShopCatalogue.SecondCurrencyGoods, Amount = 10 });
            dialog.OnReceiveAnswer(late);
            dialog.OnReceiveAnswer(late);
            Assert.AreEqual(10u, GameState.GetSecondCurrency(), "the server granted it: so does the device, once");
            Dialogs() [0].OnFirstButton();
        }
    }
}
