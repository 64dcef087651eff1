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
    // Buying in the three currencies: the first on the device, the others against the game server,
    // whose records must agree with the save after each purchase.
    [TestFixture]
    public class ShopBuyingTests : RootFixture
    {
        const uint SilverBox = 2001, GoldBox = 2002, Potion = 3001, GuardHelmet = 3201, GoldPile = 4001,
                   Helmet = 110000;

        ShopScreen m_Shop;
        ServerSession m_Session;

        [SetUp]
        public void MakeTheShop()
        {
            // No server chosen: the session connects when the shop asks, not on its own.
            GameState.SetSavedSelection(-1);
            foreach (ModalDialogController left in UnityObjects<ModalDialogController>())
                if (left.gameObject != m_Dialog)
                    Object.DestroyImmediate(left.gameObject);
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetCurrency(0);
            GameState.SetSecondCurrency(0);
            GameState.SetThirdCurrency(0);
            // Each test's server is a new one: the deliveries an earlier test took are none of its own.
            GameState.GetRecordList().Clear();
            m_Shop = (ShopScreen)Keep(new GameObject("Shop")).AddComponent(typeof(ShopScreen));
            GameObject popup = Keep(new GameObject("Box result"));
            popup.AddComponent(typeof(BoxResultPopup));
            popup.active = false;
            ShopScreen.boxResultPrefab = popup;
            ShopScreen.boxResultPopup = null;
        }

        [TearDown]
        public void RemoveTheCharacter()
        {
            if (ShopScreen.boxResultPopup != null)
                Object.Destroy(ShopScreen.boxResultPopup.gameObject);
            if (m_Session != null)
                m_Session.Disconnect();
            m_Session = null;
            GameState.DeleteCharacter(1);
        }

        static string State(uint second, uint third)
        {
            return GameServerProcess.DeviceState(GameState.GetDeviceId(), second, third);
        }

        // Logs in to the server and takes its product list into the shop.
        ServerSession Connect(GameServerProcess server)
        {
            var session = (ServerSession)Keep(new GameObject("Session")).AddComponent(typeof(ServerSession));
            session.Port = server.AccountPort;
            m_Session = session;
            // The shop asks for the list as it opens, with the session there.
            UIKitPlayer.Run(1);
            RunUntil(() => m_Shop.productListAnswer != null, "the server's product list");
            return session;
        }

        ProductInfo Product(uint id) { return m_Shop.Catalogue.Products.Single(p => p.ProductId == id); }

        // What the bag holds: a stack by its count, a piece of equipment as one.
        static uint BagTotal()
        {
            uint total = 0;
            foreach (ItemInfo item in GameState.GetCurrentCharacter().Items)
                total += Math.Max(item.Count, 1u);
            return total;
        }

        static ModalDialogController[] Dialogs()
        {
            return UnityObjects<ModalDialogController>().Where(d => d.IsShown).ToArray();
        }

        static T[] UnityObjects<T>()
            where T : Object { return Object.FindObjectsOfType(typeof(T)).Cast<T>().ToArray(); }

        static int ServerBalance(GameServerProcess server, string currency)
        {
            // The test's server knows the one device only.
            Match amount = Regex.Match(server.State, "\"" + currency + "\": ([0-9]+)");
            Assert.IsTrue(amount.Success, currency + " in the server's state");
            return int.Parse(amount.Groups[1].Value);
        }

        [TestCase(SilverBox, 30u, 0u, 1, 10u, 0u, TestName = "the second currency pays a box")]
        [TestCase(GoldBox, 0u, 7u, 1, 0u, 2u, TestName = "the third currency pays a box")]
        [TestCase(SilverBox, 19u, 0u, 3, 19u, 0u, TestName = "too little second currency")]
        [TestCase(GoldBox, 0u, 4u, 8, 0u, 4u, TestName = "too little third currency")]
        public void AServerPurchaseLeavesTheSaveAndTheServerAgreeing(uint productId, uint second, uint third,
                                                                     int result, uint secondAfter, uint thirdAfter)
        {
            using (var server = new GameServerProcess(State(second, third)))
            {
                Connect(server);
                Assert.AreEqual(second, GameState.GetSecondCurrency(), "the list brings the server's balances");
                Assert.AreEqual(third, GameState.GetThirdCurrency());
                uint bagBefore = BagTotal();
                m_Shop.pendingProduct = Product(productId);
                m_Shop.BuyPendingProduct();
                Assert.IsTrue(m_Shop.AwaitingAnswer);
                RunUntil(() => !m_Shop.AwaitingAnswer, "the purchase answer");
                Assert.AreEqual(secondAfter, GameState.GetSecondCurrency());
                Assert.AreEqual(thirdAfter, GameState.GetThirdCurrency());
                Assert.AreEqual(secondAfter, (uint)ServerBalance(server, "second_currency"));
                Assert.AreEqual(thirdAfter, (uint)ServerBalance(server, "third_currency"));
                ItemInfo box = GameState.FindItem(productId == SilverBox ? 900010u : 900011u);
                Assert.IsNull(box, "the server opens the box: it never lands in the bag");
                if (result == 1)
                {
                    Assert.Greater(BagTotal(), bagBefore, "what the box held is granted");
                    Assert.IsEmpty(Dialogs());
                    Assert.IsTrue(ShopScreen.boxResultPopup.gameObject.active, "the box result shows what it gave");
                }
                else
                {
                    Assert.AreEqual(bagBefore, BagTotal(), "a refused purchase grants nothing");
                    Assert.AreEqual(1, Dialogs().Length, "the refusal is shown");
                }
            }
        }

        // One route from a purchase's answer to the balance labels and the save: the labels are shown
        // once all the answer changed is applied, but what a box gave waits for its popup to reveal
        // it (its price shows at once); one save a purchase answered, none for an answer the
        // connection took. The silver box here holds 700 of the first currency.
        [TestCase(GoldPile, 0u, 2u, false, "1000 0 0", "1000 0 0", 1,
                  TestName = "a plain product shows its goods at the answer")]
        [TestCase(SilverBox, 30u, 0u, false, "0 10 0", "700 10 0", 1,
                  TestName = "a box's contents show with its popup")]
        [TestCase(SilverBox, 19u, 0u, false, "0 19 0", "0 19 0", 1,
                  TestName = "a box refused for want of the second currency")]
        [TestCase(GuardHelmet, 5u, 0u, true, "0 5 0", "0 5 0", 0, TestName = "an answer the connection took")]
        public void APurchasesAnswerReachesTheLabelsAndTheSave(uint productId, uint second, uint third, bool lost,
                                                               string afterAnswer, string afterPopup, int saves)
        {
            string catalogue = Regex.Replace(GameServerProcess.Catalogue, "\"900010\": \\[[^\\]]*\\]",
                                             "\"900010\": [{\"Kind\": 900005, \"Amount\": 700, \"Weight\": 1}]");
            StringAssert.Contains("\"Amount\": 700", catalogue, "the silver box's contents replaced");
            using (var server = new GameServerProcess(State(second, third), catalogue))
            {
                var labels = (CurrencyLabels)Keep(new GameObject("Currencies")).AddComponent(typeof(CurrencyLabels));
                labels.firstLabel = MakeText("First", labels.transform);
                labels.secondLabel = MakeText("Second", labels.transform);
                labels.thirdLabel = MakeText("Third", labels.transform);
                labels.gameObject.SetActiveRecursively(true);
                Func<string> shown = () =>
                    labels.firstLabel.Text + " " + labels.secondLabel.Text + " " + labels.thirdLabel.Text;
                ServerSession session = Connect(server);
                PlayerProbe.TakeLog();
                m_Shop.pendingProduct = Product(productId);
                m_Shop.BuyPendingProduct();
                if (lost)
                    CloseBeforeTheAnswer(server, session);
                RunUntil(() => !m_Shop.AwaitingAnswer, "the purchase answer or its loss");
                UIKitPlayer.Run(30);
                Assert.AreEqual(afterAnswer, shown(), "after the answer");
                BoxResultPopup popup = ShopScreen.boxResultPopup;
                if (popup != null && popup.gameObject.active)
                    popup.OnOpenButton();
                UIKitPlayer.Run(30);
                Assert.AreEqual(afterPopup, shown(), "after the popup");
                Assert.AreEqual(saves, PlayerProbe.TakeLog().Count(l => l.Contains("Saving the record")), "saves");
            }
        }

        // Equipment the server granted is offered to be put on at once; a yes wears it in the save,
        // a no leaves it in the bag.
        [TestCase(true)]
        [TestCase(false)]
        public void ServerGrantedEquipmentIsOfferedToBeWornAtOnce(bool yes)
        {
            using (var server = new GameServerProcess(State(5, 0)))
            {
                Connect(server);
                ItemInfo worn = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Helmet);
                int helmets = GameState.GetCurrentCharacter().Items.Count(i => i.ItemType == Helmet);
                m_Shop.pendingProduct = Product(GuardHelmet);
                m_Shop.BuyPendingProduct();
                RunUntil(() => !m_Shop.AwaitingAnswer, "the purchase answer");
                ItemInfo helmet = GameState.GetCurrentCharacter().Items.Last(i => i.ItemType == Helmet);
                Assert.AreEqual(helmets + 1, GameState.GetCurrentCharacter().Items.Count(i => i.ItemType == Helmet),
                                "the helmet is in the bag");
                Assert.AreEqual(0, ServerBalance(server, "second_currency"));
                ModalDialogController[] offers = Dialogs();
                Assert.AreEqual(1, offers.Length, "the equip-now offer");
                Assert.AreEqual(GameState.GetText("shop_equip_now"), offers[0].messageText.Text);
                if (yes)
                    offers[0].OnFirstButton();
                else
                    offers[0].OnSecondButton();
                Assert.AreEqual(yes, helmet.Equipped);
                Assert.AreSame(yes ? helmet : worn, GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Helmet));
                if (worn != null)
                    Assert.AreEqual(!yes, worn.Equipped, "the helmet worn before is put off");
            }
        }

        // The menu's Back lies in front of the offer and leaves the shop with it up: the offer goes
        // with the shop rather than stay over the next screen.
        [Test]
        public void TheOfferToWearGoesWithTheShop()
        {
            using (var server = new GameServerProcess(State(5, 0)))
            {
                Connect(server);
                m_Shop.pendingProduct = Product(GuardHelmet);
                m_Shop.BuyPendingProduct();
                RunUntil(() => !m_Shop.AwaitingAnswer, "the purchase answer");
                ModalDialogController offer = Dialogs().Single();
                Object.Destroy(m_Shop.gameObject);
                UIKitPlayer.Run(1);
                Assert.IsTrue(offer == null, "the offer is gone with the shop");
                Assert.IsNull(UIRootController.ShownDialog, "no dialog stands over the next screen");
            }
        }

        // A notice the shop raised on the device, without a server, goes with it too.
        [Test]
        public void AShortageNoticeGoesWithTheShop()
        {
            m_Shop.Catalogue.AddProducts(new[] { LocalPotion() }, true);
            Assert.IsFalse(m_Shop.BuyLocally(Product(Potion)));
            ModalDialogController notice = Dialogs().Single();
            Object.Destroy(m_Shop.gameObject);
            UIKitPlayer.Run(1);
            Assert.IsTrue(notice == null, "the shortage notice is gone with the shop");
            Assert.IsNull(UIRootController.ShownDialog);
        }

        // An answer the server sends again, as the session's pump hands it on.
        void Resend(ProductBuyAns answer)
        {
            var payload = new System.IO.MemoryStream();
            new MessageSerializer().Serialize(payload, answer);
            payload.Position = 0;
            m_Session.Dispatcher.Dispatch((ushort)MessageId.ProductBuyAns, payload);
        }

        [Test]
        public void AnAnswerThatArrivesTwiceGrantsOnce()
        {
            using (var server = new GameServerProcess(State(50, 0)))
            {
                Connect(server);
                m_Shop.pendingProduct = Product(SilverBox);
                m_Shop.BuyPendingProduct();
                uint startCurrency = GameState.GetCurrency();
                RunUntil(() => !m_Shop.AwaitingAnswer, "the box");
                uint bag = BagTotal();
                var resend =
                    new ProductBuyAns { ProductId = SilverBox, Result = BuyResult.Value1, SecondCurrency = 30 };
                resend.Goods.Add(new GoodsInfo { Kind = ShopCatalogue.FirstCurrencyGoods, Amount = 500 });
                Resend(resend);
                Assert.AreEqual(startCurrency, GameState.GetCurrency(), "no request was waiting for it");
                Assert.AreEqual(bag, BagTotal(), "the box's contents once");
                Assert.AreEqual(30u, GameState.GetSecondCurrency());
                Assert.AreEqual(30, ServerBalance(server, "second_currency"));
            }
        }

        // The connection goes after the server took the price and before its answer is read: the
        // shop says the connection is lost, stops waiting and grants nothing, and the device pays
        // nothing of its own. Logged in again, the device holds the server's balance, the price paid
        // once, and the helmet comes back in the gift list, the server's delivery never taken.
        [Test]
        public void APurchaseWhoseAnswerTheConnectionTookIsNeitherPaidTwiceNorLost()
        {
            using (var server = new GameServerProcess(State(5, 0)))
            {
                ServerSession session = Connect(server);
                int gifts = GiftsListed(session);
                Func<int> helmets = () => GameState.GetCurrentCharacter().Items.Count(i => i.ItemType == Helmet);
                int before = helmets();
                GameObject waiting = Keep(new GameObject("Waiting"));
                waiting.active = false;
                UIPrefabFactory.panelPrefab = waiting;
                m_Shop.pendingProduct = Product(GuardHelmet);
                m_Shop.BuyPendingProduct();
                Keep(UIPrefabFactory.Panel);
                Assert.IsTrue(UIPrefabFactory.Panel.active, "the shop waits for the answer");
                CloseBeforeTheAnswer(server, session);
                PlayerProbe.TakeLog();
                UIKitPlayer.Run(2);

                Assert.IsFalse(m_Shop.AwaitingAnswer, "no answer is waited for");
                Assert.IsFalse(UIPrefabFactory.Panel.active, "the waiting indicator went");
                ModalDialogController[] shown = Dialogs();
                Assert.AreEqual(1, shown.Length, "one notice");
                Assert.AreEqual(GameState.GetText("net_disconnected"), shown[0].messageText.Text);
                shown[0].Close();
                Assert.AreEqual(before, helmets(), "nothing the server did not confirm is granted");
                Assert.AreEqual(5u, GameState.GetSecondCurrency(), "nor paid on the device");

                m_Shop.productListAnswer = null;
                session.RequestProductListWhenConnected(m_Shop.OnProductList);
                RunUntil(() => m_Shop.productListAnswer != null, "the product list on the new connection");
                Assert.AreEqual(0u, GameState.GetSecondCurrency(), "the price the server took, once");
                Assert.AreEqual(gifts + 1, GiftsListed(session), "the helmet's delivery, never taken, comes as a gift");
                Assert.AreEqual(before, helmets(), "the gift waits to be taken, not granted twice");
            }
        }

        // No frame runs meanwhile, so the answer stays unread as the connection goes.
        static void CloseBeforeTheAnswer(GameServerProcess server, ServerSession session)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (ServerBalance(server, "second_currency") != 0 && clock.Elapsed < TimeSpan.FromSeconds(30))
                System.Threading.Thread.Sleep(50);
            Assert.AreEqual(0, ServerBalance(server, "second_currency"), "the server took the price");
            session.Client.Close();
        }

        // The gifts the server lists at the character report the session sends.
        int GiftsListed(ServerSession session)
        {
            PlayerProbe.TakeLog();
            Assert.IsTrue(session.SendCharacterReport());
            Match listed = null;
            RunUntil(
                () =>
                {
                    foreach (string line in PlayerProbe.TakeLog())
                    {
                        Match found = Regex.Match(line, "Gift list of ([0-9]+) gifts");
                        if (listed == null && found.Success)
                            listed = found;
                    }
                    return listed != null;
                },
                "the gift list");
            return int.Parse(listed.Groups[1].Value);
        }

        // The server took the price: the goods reach the bag though the shop closed before the answer,
        // and only once.
        [Test]
        public void AnAnswerForAClosedShopStillGrantsOnce()
        {
            using (var server = new GameServerProcess(State(5, 0)))
            {
                Connect(server);
                Func<int> helmets = () => GameState.GetCurrentCharacter().Items.Count(i => i.ItemType == Helmet);
                int before = helmets();
                ShopScreen closed = m_Shop;
                closed.pendingProduct = Product(GuardHelmet);
                closed.BuyPendingProduct();
                Object.Destroy(closed.gameObject);
                RunUntil(() => ServerBalance(server, "second_currency") == 0, "the server took the price");
                RunUntil(() => helmets() == before + 1, "the helmet reaches the bag");
                var resend = new ProductBuyAns { ProductId = GuardHelmet, Result = BuyResult.Value1 };
                resend.Goods.Add(new GoodsInfo { Kind = Helmet, Amount = 1 });
                Resend(resend);
                Assert.AreEqual(before + 1, helmets(), "a second answer grants nothing");
                Assert.AreEqual(0u, GameState.GetSecondCurrency());
                Assert.IsEmpty(Dialogs(), "a closed shop offers nothing");
            }
        }

        [Test]
        public void TheFirstCurrencyPaysOnTheDeviceWithItsFixedPriceAndItsSpending()
        {
            m_Shop.Catalogue.AddProducts(new[] { LocalPotion() }, true);
            ProductInfo potion = Product(Potion);
            Assert.AreEqual(150u, potion.Price, "the potion's price is fixed");

            GameState.SetCurrency(149);
            Assert.IsFalse(m_Shop.BuyLocally(potion));
            Assert.AreEqual(149u, GameState.GetCurrency(), "nothing is paid");
            Assert.AreEqual(1, Dialogs().Length);
            Dialogs() [0].OnFirstButton();

            GameState.SetCurrency(200);
            uint spent = GameState.GetStatBlock().ShopSpendCategory7;
            Assert.IsTrue(m_Shop.BuyLocally(potion));
            Assert.AreEqual(50u, GameState.GetCurrency());
            Assert.AreEqual(5u, GameState.FindItem(900001).Count);
            Assert.AreEqual(spent + 150, GameState.GetStatBlock().ShopSpendCategory7);

            GameState.SetCurrency(1000);
            Assert.IsFalse(m_Shop.BuyLocally(potion), "a full stack takes no more");
            Assert.AreEqual(1000u, GameState.GetCurrency());
            Assert.AreEqual(5u, GameState.FindItem(900001).Count);
            Assert.AreEqual(1, Dialogs().Length, "the stack-full notice");
        }

        // A product with a store's price text is the store's to sell: the device neither pays nor grants.
        [Test]
        public void AProductWithAPriceTextIsRefusedOnTheDevice()
        {
            m_Shop.Catalogue.AddProducts(new[] { LocalPotion() }, true);
            ProductInfo potion = Product(Potion);
            potion.PriceText = "$0.99";
            GameState.SetCurrency(500);
            UIKitPlayer.TakeErrors();
            Assert.IsFalse(m_Shop.BuyLocally(potion));
            Assert.AreEqual(500u, GameState.GetCurrency(), "nothing is paid");
            Assert.IsNull(GameState.FindItem(900001), "nothing is granted");
            StringAssert.Contains("not sold for game currency", string.Join("\n", UIKitPlayer.TakeErrors().ToArray()));
        }

        [Test]
        public void AProductPricedInTwoCurrenciesNeedsBothAndPaysTheSecondOnly()
        {
            var product = new ProductInfo { ProductId = 7, Name = "p", Price = 100, SecondPrice = 10 };
            product.Goods.Add(new GoodsInfo { Kind = 900020, Amount = 1 });
            GameState.SetCurrency(99);
            GameState.SetSecondCurrency(10);
            Assert.IsFalse(m_Shop.CanBuy(product), "the first currency is short");
            Dialogs() [0].OnFirstButton();
            GameState.SetCurrency(100);
            Assert.IsTrue(m_Shop.BuyLocally(product));
            Assert.AreEqual(100u, GameState.GetCurrency());
            Assert.AreEqual(0u, GameState.GetSecondCurrency());
        }

        [Test]
        public void TheBuyButtonConfirmsPaysAfterAMomentAndOffersToBuyAgain()
        {
            m_Shop.Catalogue.AddProducts(new[] { LocalPotion() }, true);
            UIButton row = MakeButton("Row", Vector3.zero), selected = MakeButton("Selected", Vector3.zero);
            row.Payload = Product(Potion);
            selected.Payload = row;
            m_Shop.selectedProductButton = selected;
            GameState.SetCurrency(400);
            m_Shop.OnBuyButton();
            Assert.IsEmpty(Dialogs(), "only on the shop side");
            m_Shop.shopMode = true;
            m_Shop.OnBuyButton();
            Assert.AreEqual(1, Dialogs().Length, "the question");
            Dialogs() [0].OnFirstButton();
            Assert.AreEqual(400u, GameState.GetCurrency(), "not at once");
            UIKitPlayer.Run(10);
            Assert.AreEqual(250u, GameState.GetCurrency());
            Assert.AreEqual(5u, GameState.FindItem(900001).Count);
            ModalDialogController again = Dialogs().Single();
            StringAssert.Contains("5", again.messageText.Text, "the owned count");
            Assert.AreSame(Product(Potion), again.userData);
        }

        [Test]
        public void AFullStackIsRefusedBeforeTheServerIsAsked()
        {
            GameState.AddItem(new ItemInfo { ItemType = 900001, Count = 5 }, false);
            var potions = new ProductInfo { ProductId = 9, Name = "p", BuyOnServer = true, SecondPrice = 1 };
            potions.Goods.Add(new GoodsInfo { Kind = 900001, Amount = 1 });
            m_Shop.Purchase(potions);
            Assert.IsFalse(m_Shop.AwaitingAnswer, "nothing is sent");
            Assert.AreEqual(LanguageManager.MissingText("shop_stack_full"), Dialogs().Single().messageText.Text,
                            "the stack-full notice, not the connection's");
            Assert.AreEqual(5u, GameState.FindItem(900001).Count);
            Dialogs() [0].OnFirstButton();
        }

        [TestCase(10, 7260u, "2:01")]
        [TestCase(10, 59u, "0:00")]
        [TestCase(2, 0u, "Value2")]
        public void ARefusalSaysWhyOrHowLongToWait(int result, uint seconds, string shown)
        {
            m_Shop.ShowBuyError(result, seconds);
            StringAssert.Contains(shown, Dialogs().Single().messageText.Text);
        }

        [Test]
        public void ABoxOpenedOnTheDeviceGivesCurrencyOrEquipmentOfTheCharactersClass()
        {
            var silver = new ProductInfo { ProductId = 9, Name = "box" };
            silver.Goods.Add(new GoodsInfo { Kind = 900010, Amount = 1 });
            var gold = new ProductInfo { ProductId = 10, Name = "box" };
            gold.Goods.Add(new GoodsInfo { Kind = 900011, Amount = 1 });
            var items = GameState.GetCurrentCharacter().Items;
            int kind = (int)GameState.GetCharacterKind();
            for (int i = 0; i < 30; i++)
            {
                uint currency = GameState.GetCurrency();
                int count = items.Count;
                Assert.IsTrue(m_Shop.OpenBoxLocally(i % 2 == 0 ? silver : gold));
                uint gained = GameState.GetCurrency() - currency;
                if (items.Count == count)
                {
                    Assert.AreEqual(0, i % 2, "the gold box always gives equipment");
                    Assert.That(gained >= 1000 && gained <= 4900 && gained % 100 == 0,
                                "currency in steps of 100: " + gained);
                    continue;
                }
                Assert.AreEqual(0u, gained);
                TolvarItemDef.ItemData item =
                    ItemDataTable.GetItemData((TolvarItemDef.ItemType)items[items.Count - 1].ItemType);
                Assert.IsTrue(item.IsEquipment());
                Assert.AreEqual(kind, item.Requirement.CharacterKind);
            }
            var potion = LocalPotion();
            Assert.IsFalse(m_Shop.OpenBoxLocally(potion), "not a box");
        }

        static ProductInfo LocalPotion()
        {
            var product = new ProductInfo { ProductId = Potion, Name = "product_potion", Price = 100 };
            product.Goods.Add(new GoodsInfo { Kind = 900001, Amount = 5 });
            return product;
        }
    }
}
