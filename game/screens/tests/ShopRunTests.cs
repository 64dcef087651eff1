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
            RunUntil(() => Find<ServerSelectPanel>() != null && Find<ServerSelectPanel>().gameObject.active,
                     "the server select panel opens");
            Tap(Find<ServerSelectPanel>().confirmButton);
            RunUntil(() => ServerSession.Instance.IsLoggedIn,
                     "the session logs in to the game server the player started");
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
        public void ShutDown() { installation.Dispose(); }

        static void RunUntil(Func<bool> condition, string what) { NewInstallation.RunUntil(condition, what); }

        static T Find<T>()
            where T : Object { return Object.FindObjectOfType(typeof(T)) as T; }

        static ShopScreen Shop
        {
            get {
                return ShopScreen.Instance;
            }
        }

        static void Tap(Component control)
        {
            Assert.IsNotNull(control, "the control to tap");
            Assert.IsTrue(control.gameObject.active, control.name + " shows");
            Finger.View = UIManager.Instance.FirstUICamera;
            Finger.Tap(control.transform.position);
        }

        static ModalDialogController ShownDialog()
        {
            return Object.FindObjectsOfType(typeof(ModalDialogController))
                .Cast<ModalDialogController>()
                .SingleOrDefault(d => d.IsShown);
        }

        // The UI camera's picture, over the menu's, against the one kept in data/ (the one taken is left
        // in the build folder for a look).
        static void LooksAsKept(string picture)
        {
            RunUntil(() => !UIManager.Instance.InputSuspended, "the screen settles");
            Texture2D shot = ScenePicture.Take(480, 320, Camera.main, UIManager.Instance.FirstUICamera);
            string differs =
                ScenePicture.Differences(shot,
                                         Path.Combine(Environment.GetEnvironmentVariable("SHOP_PICTURES"), picture),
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
                                     .Select(i => (ProductRowView)Shop.productList.GetItem(i).gameObject.GetComponent(
                                                 typeof(ProductRowView)))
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
            CollectionAssert.AreEqual(
                new[] { slot },
                Shop.inventorySlots.Where(s => s.transform.Find(InventorySlotView.SlotMarkerName).gameObject.active)
                    .ToArray(),
                "the purchase flashed the blade's marker, and no other card shows one");
            Tap(slot.transform);
            Assert.AreEqual(blade, Shop.selectedSlot == null ? null : Shop.selectedSlot.Payload,
                            "the tap selects the blade");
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
            RunUntil(() => Shop != null && Shop.inventorySlots.Count == entries,
                     "the shop opens again with every entry");
            Assert.AreSame(blade, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));

            // Enchanting the blade a level: a stone and 109 gold (100 + 1 x 60 / 100 x 4 x 4) on the
            // server's roll, which the first step always passes.
            Tap(Shop.equipSlots[0].Find("EquipIcon"));
            RunUntil(() => Shop.selectedSlot != null && !UIManager.Instance.InputSuspended,
                     "the icon selects the blade's slot");
            Assert.AreSame(blade, Shop.selectedSlot.Payload);
            Tap(Shop.enchantButton);
            RunUntil(() => Shop.enchantScreen != null && Shop.enchantScreen.gameObject.active,
                     "the enchant screen opens");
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
            Shop.inventoryList.GlideTo((IUIListObject)stoneSlot.transform.parent.GetComponent(typeof(UIListEntryGroup)),
                                       0.0f);
            // The blade's selection from its icon scrolled the bag to the blade's row: the glide back
            // takes its time, and a tap while it moves lands on whatever row passes there.
            RunUntil(() => stoneSlot.active && !UIManager.Instance.InputSuspended && !Shop.inventoryList.Gliding,
                     "the stones' slot shows");
            Tap(stoneSlot.transform);
            Assert.AreSame(stones, Shop.selectedSlot.Payload);
            Tap(Shop.enchantButton);
            RunUntil(() => screen.gameObject.active && screen.composeMode, "the compose screen opens");
            // The back key closes it over the bag, as a tap beside it does, and leaves the shop open.
            InputProbe.Key((int)KeyCode.Escape, true);
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Key((int)KeyCode.Escape, false);
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsFalse(screen.gameObject.active, "the back key closed the compose screen");
            Assert.IsTrue(Shop != null && Shop.gameObject.active, "and the bag stays");
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            Tap(Shop.enchantButton);
            RunUntil(() => screen.gameObject.active && screen.composeMode, "the compose screen opens again");
            AssertSlotsAtHome(screen);
            Tap(screen.payFirstButton);
            RunUntil(() => screen.resultGroup.gameObject.active, "the server's answer shows");
            // The result stands alone in the middle, its count under it.
            Assert.AreEqual(screen.secondSlot.transform.position.x, screen.countLabel.transform.position.x, 0.5f,
                            "the result's count under its slot");
            Assert.IsTrue(screen.countLabel.gameObject.active, "the result's count shows");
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

        // The shop shows the player's three balances, each beside its own currency's icon: the
        // icons are drawn in three colours, the first the gold of a coin.
        [Test]
        public void TheShopShowsTheMoneyEachCurrencyWithItsOwnIcon()
        {
            // Balances changed while the shop shows, as an answer changes them, are shown together.
            GameState.ChangeCurrency(CurrencyKind.Second, 7);
            GameState.SetThirdCurrency(GameState.GetThirdCurrency() + 3);
            GameState.ShowBalances();
            RunUntil(() => !UIManager.Instance.InputSuspended, "the shop settles");
            uint[] balances = { GameState.GetCurrency(), GameState.GetSecondCurrency(), GameState.GetThirdCurrency() };
            Assert.AreEqual(3, Shop.moneyLabels.Length);
            Camera camera = UIManager.Instance.FirstUICamera;
            Texture2D shot = ScenePicture.Take(480, 320, Camera.main, camera);
            var colours = new Color[3];
            for (int i = 0; i < 3; i++)
            {
                PriceLabel label = Shop.moneyLabels[i];
                Assert.IsTrue(label.gameObject.active, label.name + " shows");
                Assert.AreEqual(balances[i].ToString(), label.amountText.Text, label.name);
                Vector3 at = camera.WorldToScreenPoint(label.icon.renderer.bounds.center);
                colours[i] =
                    shot.GetPixel((int)(at.x * 480 / camera.pixelWidth), (int)(at.y * 320 / camera.pixelHeight));
            }
            Object.DestroyImmediate(shot);
            Assert.That(colours[0].r, Is.GreaterThan(0.8f), "a gold coin: " + colours[0]);
            Assert.That(colours[0].b, Is.LessThan(0.3f), "a gold coin: " + colours[0]);
            for (int i = 0; i < 3; i++)
                for (int j = i + 1; j < 3; j++)
                {
                    float apart = Mathf.Abs(colours[i].r - colours[j].r) + Mathf.Abs(colours[i].g - colours[j].g) +
                                  Mathf.Abs(colours[i].b - colours[j].b);
                    Assert.That(apart, Is.GreaterThan(0.4f),
                                "currencies " + i + " and " + j + ": " + colours[i] + ", " + colours[j]);
                }
        }

        // A bag card takes a tap on its picture as on its text, and the card selected is drawn
        // apart from the others.
        [Test]
        public void ABagCardIsPickedByATapOnItsPictureAndDrawnSelected()
        {
            if (Shop.shopMode)
                Tap(Shop.inventoryTab);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            GameObject[] shown = Shop.inventorySlots.Where(s => s.active).Take(2).ToArray();
            Assert.AreEqual(2, shown.Length, "two cards show");
            Camera camera = UIManager.Instance.FirstUICamera;
            foreach (GameObject card in shown)
            {
                Finger.View = camera;
                Finger.Tap(card.transform.Find("IconHolder").position);
                RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles on the selection");
                Assert.AreSame(((UIGroupToggle)card.GetComponent(typeof(UIGroupToggle))).Payload,
                               Shop.selectedSlot == null ? null : Shop.selectedSlot.Payload,
                               card.name + " is picked by its picture");
            }
            // The second card is selected now: its frame, below its picture, against the first's.
            Texture2D shot = ScenePicture.Take(480, 320, Camera.main, camera);
            Color[] frames =
                shown
                    .Select(card =>
                            {
                                Vector3 at = camera.WorldToScreenPoint(
                                    card.renderer.bounds.center + Vector3.down * (card.renderer.bounds.extents.y - 2f));
                                return shot.GetPixel((int)(at.x * 480 / camera.pixelWidth),
                                                     (int)(at.y * 320 / camera.pixelHeight));
                            })
                    .ToArray();
            Object.DestroyImmediate(shot);
            float apart = Mathf.Abs(frames[0].r - frames[1].r) + Mathf.Abs(frames[0].g - frames[1].g) +
                          Mathf.Abs(frames[0].b - frames[1].b);
            Assert.That(apart, Is.GreaterThan(0.2f),
                        "the selected card's frame " + frames[1] + " against " + frames[0]);
        }

        // The bag's side, holding more things than its window shows, settled.
        UIScrollingList FillTheBag()
        {
            if (Shop.shopMode)
                Tap(Shop.inventoryTab);
            var kinds = new uint[] { 101010, 102031, 110000, 900001, 900011 };
            foreach (uint kind in kinds)
                GameState.AddItem(new ItemInfo { ItemType = kind, Count = 1 }, false);
            Shop.BuildInventory();
            Shop.RelayoutInventory();
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            return Shop.inventoryList;
        }

        // A bag of more than four things scrolls under a finger dragged along its cards.
        [Test]
        public void AFullBagScrollsUnderAFingerDraggedAlongItsCards()
        {
            UIScrollingList list = FillTheBag();
            list.ScrollPosition = 0;
            PlayerProbe.RunFrames(2, kFrame);
            Finger.View = UIManager.Instance.FirstUICamera;
            Vector3 from = Shop.inventorySlots.First(s => s.active).transform.position;
            var finger = new Finger().Down(from);
            for (int step = 1; step <= 8; step++)
                finger.MoveTo(from + Vector3.up * 30f * step);
            finger.Up();
            RunUntil(() => !UIManager.Instance.InputSuspended && !list.Coasting, "the bag comes to rest");
            Assert.That(list.ScrollPosition, Is.GreaterThan(0.2f), "dragged towards its end");
            Assert.IsTrue(Shop.inventorySlots.Last().active, "the last card scrolled into the window");
        }

        // The worn blade's card is the fullest: graded, enchantable and marked worn. On the phone's
        // screen its texts stand apart and "Equipped" stays inside its badge. The bag is scrolled to
        // it: where the tests before left the bag, and what the compose's roll put in it, may hide it.
        [Test]
        public void AWornGradedCardsTextsStandApartAndItsMarkHoldsItsCaption()
        {
            if (Shop.shopMode)
                Tap(Shop.inventoryTab);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            GameObject worn = Shop.FindSlotObject(GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon));
            Assert.IsNotNull(worn, "the worn blade has its card");
            Shop.inventoryList.GlideTo((IUIListObject)worn.transform.parent.GetComponent(typeof(UIListEntryGroup)),
                                       0.0f);
            RunUntil(() => worn.active && !Shop.inventoryList.Gliding && !UIManager.Instance.InputSuspended,
                     "the worn blade's card shows");
            int cards = 0;
            foreach (GameObject slot in Shop.inventorySlots.Where(s => s.active))
            {
                var view = (InventorySlotView)slot.GetComponent(typeof(InventorySlotView));
                if (!view.equippedMark.gameObject.active || !view.gradeText.gameObject.active)
                    continue;
                ++cards;
                SpriteText[] texts =
                    new[] { view.nameText, view.statText, view.gradeText, view.enchantText, view.requiredLevelText }
                        .Where(t => t != null && t.gameObject.active && !string.IsNullOrEmpty(t.Text))
                        .ToArray();
                for (int i = 0; i < texts.Length; ++i)
                    for (int j = i + 1; j < texts.Length; ++j)
                        Assert.IsFalse(Meet(texts[i].renderer.bounds, texts[j].renderer.bounds),
                                       "\"" + texts[i].Text + "\" and \"" + texts[j].Text + "\" on " + slot.name);
                Bounds badge = view.equippedMark.renderer.bounds, caption = view.equippedMark.label.renderer.bounds;
                Assert.IsTrue(caption.min.x >= badge.min.x - 1f && caption.max.x <= badge.max.x + 1f &&
                                  caption.min.y >= badge.min.y - 1f && caption.max.y <= badge.max.y + 1f,
                              "\"" + view.equippedMark.Text + "\" (" + caption.size + ") in its badge (" + badge.size +
                                  ")");
            }
            Assert.That(cards, Is.GreaterThan(0), "the worn blade's card shows");
        }

        // Two boxes sharing more than a unit each way, as a person sees texts touch.
        static bool Meet(Bounds a, Bounds b)
        {
            return a.min.x < b.max.x - 1f && b.min.x < a.max.x - 1f && a.min.y < b.max.y - 1f && b.min.y < a.max.y - 1f;
        }

        // Things new to the player, their cards made while the shop's goods stand in front of the bag:
        // each card's new-item mark stands on that card at its name's height, on the picture's side
        // and in front, on the rows the bag shows first and those it scrolls into its window.
        [Test]
        public void EachNewThingsMarkStandsOnItsOwnCard()
        {
            if (!Shop.shopMode)
                Tap(Shop.shopTab);
            var kinds = new uint[] { 101010, 102031, 110000, 900001, 900011 };
            foreach (uint kind in kinds)
                GameState.AddItem(new ItemInfo { ItemType = kind, Count = 1 }, true);
            Shop.BuildInventory();
            Shop.RelayoutInventory();
            Tap(Shop.inventoryTab);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            var marked = new System.Collections.Generic.HashSet<uint>();
            foreach (float scrolled in new[] { 0f, 0.25f, 0.5f, 0.75f, 1f })
            {
                Shop.inventoryList.ScrollPosition = scrolled;
                PlayerProbe.RunFrames(2, kFrame);
                foreach (GameObject slot in Shop.inventorySlots.Where(s => s.active))
                {
                    var view = (InventorySlotView)slot.GetComponent(typeof(InventorySlotView));
                    if (view.newMark == null)
                        continue;
                    // In the card's own frame: the list's window clips the drawn card at its edges.
                    Vector3 mark = slot.transform.InverseTransformPoint(view.newMark.transform.position);
                    Vector3 name = slot.transform.InverseTransformPoint(view.nameText.transform.position);
                    string which = ItemDataTable.GetItemData((TolvarItemDef.ItemType)view.item.ItemType).Key +
                                   " scrolled to " + scrolled;
                    Assert.IsTrue(Mathf.Abs(mark.x) < view.slotButton.width / 2 && mark.x < name.x &&
                                      Mathf.Abs(mark.y) < view.slotButton.height / 2,
                                  "the mark " + mark + " on its card of " + view.slotButton.width + " x " +
                                      view.slotButton.height + ", left of its name: " + which);
                    Assert.AreEqual(name.y, mark.y, 0.5f, "at the name's height: " + which);
                    Assert.That(Finger.View.WorldToScreenPoint(view.newMark.transform.position).z,
                                Is.LessThan(Finger.View.WorldToScreenPoint(slot.transform.position).z),
                                "in front of its card: " + which);
                    marked.Add(view.item.ItemType);
                }
            }
            CollectionAssert.IsSubsetOf(kinds, marked.ToArray(), "the marks of all five new things were seen");
        }

        // Of two blades only the one worn is marked, also after the bag scrolled its slots out of its
        // window and back.
        [Test]
        public void OnlyTheWornItemIsMarkedEquipped()
        {
            FillTheBag();
            foreach (float scrolled in new[] { 0f, 1f, 0f })
            {
                Shop.inventoryList.ScrollPosition = scrolled;
                PlayerProbe.RunFrames(2, kFrame);
                foreach (GameObject slot in Shop.inventorySlots.Where(s => s.active))
                {
                    var view = (InventorySlotView)slot.GetComponent(typeof(InventorySlotView));
                    var item = (ItemInfo)((UIGroupToggle)slot.GetComponent(typeof(UIGroupToggle))).Payload;
                    Assert.AreEqual(item.Equipped, view.equippedMark.gameObject.active,
                                    ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType).Key +
                                        " scrolled to " + scrolled);
                }
            }
        }

        // The gold box's row, selected, draws its card and picture from the atlas: no pixel of it
        // shows the magenta of a missing texture.
        [Test]
        public void TheSelectedBoxRowShowsNoMissingTexture()
        {
            if (!Shop.shopMode)
                Tap(Shop.shopTab);
            Tap(Shop.categoryTabs[0]);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the shop side settles");
            ProductRowView row = Enumerable.Range(0, Shop.productList.Count)
                                     .Select(i => (ProductRowView)Shop.productList.GetItem(i).gameObject.GetComponent(
                                                 typeof(ProductRowView)))
                                     .Single(r => r.product.ProductId == 2002);
            Tap(row.button);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the row is selected");
            Camera camera = UIManager.Instance.FirstUICamera;
            Texture2D shot = ScenePicture.Take(480, 320, Camera.main, camera);
            Bounds card = row.renderer.bounds;
            Vector3 low = camera.WorldToScreenPoint(card.min), high = camera.WorldToScreenPoint(card.max);
            float sx = 480f / camera.pixelWidth, sy = 320f / camera.pixelHeight;
            int magenta = 0, pixels = 0;
            for (int y = (int)(low.y * sy); y < (int)(high.y * sy); y++)
                for (int x = (int)(low.x * sx); x < (int)(high.x * sx); x++, pixels++)
                {
                    Color c = shot.GetPixel(x, y);
                    if (c.r > 0.7f && c.b > 0.7f && c.g < 0.3f)
                        magenta++;
                }
            Object.DestroyImmediate(shot);
            Assert.Greater(pixels, 1000, "the row is on the picture");
            Assert.AreEqual(0, magenta, "magenta pixels of " + pixels);
            Tap(Shop.inventoryTab);
        }

        // Every category tab, tapped at its drawn centre, lists some of the server's products.
        [Test]
        public void EveryCategoryTabListsAProduct()
        {
            if (!Shop.shopMode)
                Tap(Shop.shopTab);
            foreach (UIGroupToggle tab in Shop.categoryTabs)
            {
                RunUntil(() => !UIManager.Instance.InputSuspended, "the shop side settles");
                Finger.View = UIManager.Instance.FirstUICamera;
                Finger.Tap(tab.renderer.bounds.center);
                Assert.IsTrue(tab.Value, tab.name + " is open");
                Assert.That(Shop.productList.Count, Is.GreaterThan(0), tab.name + " lists a product");
            }
            Tap(Shop.inventoryTab);
        }

        // Five health potions bought for gold: their row tells the new count at once, not the count
        // the row was built with.
        [Test]
        public void TheOwnedCountOfBoughtPotionsShowsInTheirRowAtOnce()
        {
            const uint HealthPotion = 900001;
            // The bag without potions, so that five fit in their stack.
            if (Shop.shopMode)
                Tap(Shop.inventoryTab);
            while (GameState.RemoveItemByType(HealthPotion))
            {
            }
            Shop.BuildInventory();
            Shop.RelayoutInventory();
            RunUntil(() => !UIManager.Instance.InputSuspended, "the bag settles");
            Tap(Shop.shopTab);
            ProductRowView row = null;
            foreach (UIGroupToggle tab in Shop.categoryTabs)
            {
                RunUntil(() => !UIManager.Instance.InputSuspended, "the shop side settles");
                Finger.View = UIManager.Instance.FirstUICamera;
                Finger.Tap(tab.renderer.bounds.center);
                row = Enumerable.Range(0, Shop.productList.Count)
                          .Select(i => (ProductRowView)Shop.productList.GetItem(i).gameObject.GetComponent(
                                      typeof(ProductRowView)))
                          .FirstOrDefault(r => r.product.Goods.Count == 1 && r.product.Goods[0].Kind == HealthPotion &&
                                               !r.product.BuyOnServer);
                if (row != null)
                    break;
            }
            Assert.IsNotNull(row, "a tab sells health potions for gold");
            StringAssert.EndsWith(" 0/5", row.ownedText.Text);
            uint currency = GameState.GetCurrency();
            GameState.SetCurrency(currency + row.product.Price);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the tab settles");
            Tap(row.button);
            Tap(Shop.buyButton);
            Tap(ShownDialog().firstButton);
            RunUntil(() => GameState.FindItem(HealthPotion) != null, "the potions are bought");
            StringAssert.EndsWith(" " + GameState.FindItem(HealthPotion).Count + "/5", row.ownedText.Text,
                                  "the row tells the potions bought");
            RunUntil(() => ShownDialog() != null, "the offer to buy again");
            Tap(ShownDialog().secondButton);
            GameState.SetCurrency(currency);
            Tap(Shop.inventoryTab);
        }

        // The category tabs' captions, "Accessories" the longest word, are drawn inside their tabs.
        [Test]
        public void EachCategoryTabsCaptionIsDrawnInsideIt()
        {
            if (!Shop.shopMode)
                Tap(Shop.shopTab);
            RunUntil(() => !UIManager.Instance.InputSuspended, "the shop side settles");
            foreach (UIGroupToggle tab in Shop.categoryTabs)
            {
                Bounds drawn = tab.renderer.bounds, caption = tab.label.renderer.bounds;
                Assert.That(tab.Text, Is.Not.Empty, tab.name);
                // A line break only between words: "Accessori" over "es" is a word cut in two.
                int words = tab.Text.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries).Length;
                Assert.That(tab.label.CountLines(), Is.LessThanOrEqualTo(words),
                            "\"" + tab.Text + "\" is cut inside a word");
                Assert.IsTrue(caption.min.x >= drawn.min.x - 1f && caption.max.x <= drawn.max.x + 1f &&
                                  caption.min.y >= drawn.min.y - 1f && caption.max.y <= drawn.max.y + 1f,
                              "\"" + tab.Text + "\" (" + caption.size + ") in " + tab.name + " (" + drawn.size + ")");
            }
            Tap(Shop.inventoryTab);
        }

        // A full bag runs past its list's window: what the window clips away of a column takes no
        // tap, on either side of the window or beyond its ends, as the UI manager casts a tap.
        [Test]
        public void NothingOfTheBagsListTakesATapOutsideItsWindow()
        {
            UIScrollingList list = FillTheBag();
            Assert.That(list.ScrollSpan, Is.GreaterThan(0f), "the bag runs past its window");
            foreach (float scrolled in new[] { 0f, 0.5f, 1f })
            {
                list.ScrollPosition = scrolled;
                PlayerProbe.RunFrames(2, kFrame);
                Assert.IsEmpty(TapsOutside(list), "scrolled to " + scrolled);
            }
        }

        // What a tap cast 3 units outside each edge of a list's window along its whole length hits
        // of the list.
        static string TapsOutside(UIScrollingList list)
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            Rect3D window = list.ClipRect;
            Vector3 right = (window.PtTopRight - window.PtTopLeft).normalized,
                    down = (window.PtBottomLeft - window.PtTopLeft).normalized;
            var faults = new System.Collections.Generic.List<string>();
            // Points 3 units outside each edge, along its whole length.
            var edges =
                new[] { new { From = window.PtTopLeft, To = window.PtBottomLeft, Out = -right, Name = "left" },
                        new { From = window.PtTopRight, To = window.PtBottomRight, Out = right, Name = "right" },
                        new { From = window.PtTopLeft, To = window.PtTopRight, Out = -down, Name = "top" },
                        new { From = window.PtBottomLeft, To = window.PtBottomRight, Out = down, Name = "bottom" } };
            foreach (var edge in edges)
                for (float t = 0f; t <= 1.001f; t += 0.05f)
                {
                    Vector3 point = Vector3.Lerp(edge.From, edge.To, t) + edge.Out * 3f;
                    foreach (RaycastHit hit in Physics.RaycastAll(
                                 camera.ScreenPointToRay(camera.WorldToScreenPoint(point)), 1000f, camera.cullingMask))
                        if (hit.collider.transform.IsChildOf(list.transform))
                            faults.Add(hit.collider.name + " beyond the " + edge.Name + " edge at " +
                                       t.ToString("0.00"));
                }
            return string.Join("\n", faults.Distinct().ToArray());
        }

        // Where the shop's description puts the enchant screen's two slots.
        static void AssertSlotsAtHome(ItemEnchantScreen screen)
        {
            foreach (var slot in new[] { new { control = screen.itemSlot, x = -150f },
                                         new { control = screen.secondSlot, x = 150f } })
            {
                Vector3 at = slot.control.transform.localPosition;
                Assert.AreEqual(slot.x, at.x, 0.01f, slot.control.name);
                Assert.AreEqual(40f, at.y, 0.01f, slot.control.name);
            }
        }
    }
}