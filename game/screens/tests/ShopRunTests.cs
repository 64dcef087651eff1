using System;
using System.IO;
using System.Linq;
using NUnit.Framework;
using Morvask.Testing;
using Morvask.UIKit.Tests;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.ShopRun.Tests
{
    // The demo's game with the shop's packed panel: a player opens it from the menu, buys a weapon
    // for gold on its goods side, wears it from the bag, finds the same entries on the next visit,
    // enchants the weapon and composes stones against the game server the player starts itself;
    // both sides are drawn as kept.
    [TestFixture]
    public class ShopRunTests
    {
        const float kFrame = NewInstallation.Frame;
        const uint TrainingBlade = 101010, Stone = 900020, FineStone = 900021;
        NewInstallation installation;

        [TestFixtureSetUp]
        public void BootAndOpenTheShop()
        {
            installation = new NewInstallation("shop-run", typeof(ShopRunTests));
            Finger.FrameSeconds = kFrame;
            NewInstallation.PassTheTermsToTheTitle();
            Finger.View = UIManager.Instance.FirstUICamera;
            Finger.Tap(Finger.View.transform.position + Finger.View.transform.forward * 5);
            RunUntil(() => Find<ServerSelectPanel>() != null && Find<ServerSelectPanel>().gameObject.active, "the server select panel opens");
            Tap(Find<ServerSelectPanel>().confirmButton);
            RunUntil(() => ServerSession.Instance.IsLoggedIn, "the session logs in to the game server the player started");
            // A character of the first race with the gold for a blade: the first run is tested on its own.
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetLevel(2);
            GameState.SetCurrency(700);
            GameState.AddItem(new ItemInfo { ItemType = Stone, Count = 4 }, false);
            GameFlowController.Instance.SwitchPanel(HomeScreen.PanelC, true);
            RunUntil(() => Shop != null && Shop.productListAnswer != null, "the shop opens and has the server's list");
        }

        [TestFixtureTearDown]
        public void ShutDown()
        {
            installation.Dispose();
        }

        static void RunUntil(Func<bool> condition, string what)
        {
            NewInstallation.RunUntil(condition, what);
        }

        static T Find<T>() where T : Object
        {
            return Object.FindObjectOfType(typeof(T)) as T;
        }

        static ShopScreen Shop { get { return ShopScreen.Instance; } }

        static void Tap(Component control)
        {
            Assert.IsNotNull(control, "the control to tap");
            Assert.IsTrue(control.gameObject.active, control.name + " shows");
            Finger.View = UIManager.Instance.FirstUICamera;
            Finger.Tap(control.transform.position);
        }

        static ModalDialogController ShownDialog()
        {
            return Object.FindObjectsOfType(typeof(ModalDialogController)).Cast<ModalDialogController>().SingleOrDefault(d => d.IsShown);
        }

        // The UI camera's picture, over the menu's, against the one kept in data/ (the one taken is left
        // in the build folder for a look).
        static void LooksAsKept(string picture)
        {
            RunUntil(() => !UIManager.Instance.InputSuspended, "the screen settles");
            Texture2D shot = ScenePicture.Take(480, 320, Camera.main, UIManager.Instance.FirstUICamera);
            string differs = ScenePicture.Differences(shot, Path.Combine(Environment.GetEnvironmentVariable("SHOP_PICTURES"), picture),
                                                      Path.Combine(Environment.GetEnvironmentVariable("SHOP_SHOTS"), picture));
            Object.DestroyImmediate(shot);
            Assert.IsNull(differs, picture + " looks as kept");
        }

        [Test]
        public void EveryItemOfTheTableHasItsIcon()
        {
            foreach (TolvarItemDef.ItemType type in Enum.GetValues(typeof(TolvarItemDef.ItemType)))
            {
                TolvarItemDef.ItemData definition = ItemDataTable.GetItemData(type);
                if (definition == null)
                    continue;
                GameObject icon = ShopScreen.CreateItemIcon(definition, 1.0f);
                Assert.IsNotNull(icon, ShopScreen.ItemIconPath(definition));
                Object.Destroy(icon);
            }
        }

        [Test]
        public void ABladeBoughtForGoldIsWornAndEnchantedAndStonesAreComposed()
        {
            Assert.IsFalse(Shop.shopMode, "the menu's shop button opens the bag");
            Assert.That(Shop.inventoryList.Count, Is.GreaterThan(0), "the starter kit lies in the bag");
            Transform holder = Shop.inventorySlots[0].transform.Find("IconHolder");
            Assert.AreEqual(1, holder.childCount, "a slot shows its item's icon");

            Tap(Shop.shopTab);
            Assert.IsTrue(Shop.shopMode);
            Tap(Shop.categoryTabs[1]);
            ProductRowView row = Enumerable.Range(0, Shop.productList.Count)
                                           .Select(i => (ProductRowView)Shop.productList.GetItem(i).gameObject.GetComponent(typeof(ProductRowView)))
                                           .Single(r => r.product.Goods[0].Kind == TrainingBlade);
            Tap(row.button);
            Assert.AreSame(row.button, Shop.SelectedProductButton);
            LooksAsKept("shop-weapons.png");
            Tap(Shop.buyButton);
            ModalDialogController question = ShownDialog();
            Assert.IsNotNull(question, "the buy question");
            Tap(question.firstButton);
            RunUntil(() => GameState.FindItem(TrainingBlade) != null, "the blade is bought");
            Assert.AreEqual(400u, GameState.GetCurrency(), "paid on the device");
            TimedNotice notice = TimedNotice.Instance;
            Assert.IsNotNull(notice, "the menu puts up its timed notice");
            Assert.IsTrue(notice.gameObject.active, "the purchase is confirmed on it");
            Assert.AreEqual(GameState.GetText("shop_buy_done"), notice.box.Text);

            Tap(Shop.inventoryTab);
            Assert.IsFalse(Shop.shopMode);
            ItemInfo blade = GameState.FindItem(TrainingBlade);
            GameObject slot = Shop.FindSlotObject(blade);
            // The list takes no touch while it moves.
            RunUntil(() => slot.active && !UIManager.Instance.InputSuspended, "the bag shows the blade's slot");
            Tap(slot.transform);
            Assert.AreEqual(blade, Shop.selectedSlot == null ? null : Shop.selectedSlot.Payload, "the tap selects the blade");
            Assert.AreEqual(0, Shop.equipButton.CurrentState, "the blade can be worn");
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles on the selection");
            Tap(Shop.equipButton);
            Assert.IsTrue(blade.Equipped);
            Assert.AreEqual(1, Shop.equipSlots[0].childCount, "its icon stands in the weapon slot");
            RunUntil(() => !notice.gameObject.active, "the notice fades and hides itself");
            LooksAsKept("shop-bag.png");

            // The next visit lays out the same entries from the save.
            int entries = GameState.GetItemCount();
            GameFlowController.Instance.GoBack();
            RunUntil(() => Shop == null, "the shop closes");
            GameFlowController.Instance.SwitchPanel(HomeScreen.PanelC, true);
            RunUntil(() => Shop != null && Shop.inventorySlots.Count == entries, "the shop opens again with every entry");
            Assert.AreSame(blade, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));

            // Enchanting the blade a level: a stone and 109 gold (100 + 1 x 60 / 100 x 4 x 4) on the
            // server's roll, which the first step always passes.
            Tap(Shop.equipSlots[0].Find("EquipIcon"));
            RunUntil(() => Shop.selectedSlot != null && !UIManager.Instance.InputSuspended, "the icon selects the blade's slot");
            Assert.AreSame(blade, Shop.selectedSlot.Payload);
            Tap(Shop.enchantButton);
            RunUntil(() => Shop.enchantScreen != null && Shop.enchantScreen.gameObject.active, "the enchant screen opens");
            ItemEnchantScreen screen = Shop.enchantScreen;
            // The first open comes before the screen's Start: the slots stay where the screen
            // places them, here and after the result moved them.
            AssertSlotsAtHome(screen);
            Tap(screen.payFirstButton);
            RunUntil(() => screen.resultGroup.gameObject.active, "the server's answer shows");
            Assert.AreEqual(new uint[] { 1, 32, 36 }, new[] { blade.Field7, blade.Field9, blade.Field11 });
            Assert.AreEqual(291u, GameState.GetCurrency());
            Assert.AreEqual(3u, GameState.FindItem(Stone).Count);
            Tap(screen.resultOkButton);
            Assert.IsTrue(screen.inputGroup.gameObject.active, "the next level is offered");
            // Hidden without its close (the shop left with it open), it hears no more taps.
            int listening = UIManager.Instance.ObjectListenerCount;
            screen.gameObject.SetActiveRecursively(false);
            Assert.AreEqual(listening - 1, UIManager.Instance.ObjectListenerCount, "the hidden screen stops listening");
            screen.Close();

            // Composing three stones into a fine one for 100 gold: the server's roll decides what comes out.
            ItemInfo stones = GameState.FindItem(Stone);
            GameObject stoneSlot = Shop.FindSlotObject(stones);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            Shop.inventoryList.GlideTo((IUIListObject)stoneSlot.transform.parent.GetComponent(typeof(UIListEntryGroup)), 0.0f);
            RunUntil(() => stoneSlot.active && !UIManager.Instance.InputSuspended, "the stones' slot shows");
            Tap(stoneSlot.transform);
            Assert.AreSame(stones, Shop.selectedSlot.Payload);
            Tap(Shop.enchantButton);
            RunUntil(() => screen.gameObject.active && screen.composeMode, "the compose screen opens");
            AssertSlotsAtHome(screen);
            Tap(screen.payFirstButton);
            RunUntil(() => screen.resultGroup.gameObject.active, "the server's answer shows");
            Assert.AreEqual(191u, GameState.GetCurrency());
            Assert.IsNull(GameState.FindItem(Stone), "the three stones went in");
            Tap(screen.resultOkButton);
            screen.Close();

            // The stones used up took their selection with them; the worn blade's icon leads back to it.
            Assert.IsNull(Shop.selectedSlot);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            Tap(Shop.equipSlots[0].Find("EquipIcon"));
            RunUntil(() => Shop.selectedSlot != null, "the icon selects a slot");
            Assert.AreSame(blade, Shop.selectedSlot.Payload);
        }

        // Where the shop's description puts the enchant screen's two slots.
        static void AssertSlotsAtHome(ItemEnchantScreen screen)
        {
            foreach (var slot in new[] { new { control = screen.itemSlot, x = -150f }, new { control = screen.secondSlot, x = 150f } })
            {
                Vector3 at = slot.control.transform.localPosition;
                Assert.AreEqual(slot.x, at.x, 0.01f, slot.control.name);
                Assert.AreEqual(70f, at.y, 0.01f, slot.control.name);
            }
        }
    }
}