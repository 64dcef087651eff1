using System.Linq;
using System.Net;
using System.Net.Sockets;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.RootTests
{
    // The shop's pop-ups and small parts: the product detail button, the product panel, the box
    // result, the enchant and compose screen, the detail popup's figures and the gift dialog.
    [TestFixture]
    public class ShopPopupTests : RootFixture
    {
        const uint Material = 900020, FineMaterial = 900021, Sword = 100000, TrainingBlade = 101010, SilverBox = 900010;

        ShopScreen m_Shop;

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
            GameState.SetLevel(2);
            GameState.SetCurrency(0);
            GameState.SetSecondCurrency(0);
            // The deliveries an earlier test took.
            GameState.GetRecordList().Clear();
            m_Shop = (ShopScreen)Keep(new GameObject("Shop")).AddComponent(typeof(ShopScreen));
        }

        [TearDown]
        public void RemoveTheCharacter() { GameState.DeleteCharacter(1); }

        static ProductInfo Product(params uint[] kinds)
        {
            var product = new ProductInfo { ProductId = 1, Name = "p", Price = 10 };
            foreach (uint kind in kinds)
                product.Goods.Add(new GoodsInfo { Kind = kind, Amount = 1 });
            return product;
        }

        static ModalDialogController[] Dialogs()
        {
            return Object.FindObjectsOfType(typeof(ModalDialogController))
                .Cast<ModalDialogController>()
                .Where(d => d.IsShown)
                .ToArray();
        }

        [TestCase(true, new[] { Sword }, true, TestName = "one piece of equipment shows the detail button")]
        [TestCase(true, new[] { SilverBox }, false, TestName = "a box hides it")]
        [TestCase(true, new[] { Material, Sword }, true, TestName = "a bundle shows it")]
        [TestCase(true, new uint[] { 12345 }, false, TestName = "goods without a definition hide it")]
        [TestCase(false, new[] { Sword }, false, TestName = "the bag side hides it")]
        public void TheDetailButtonShowsWhereADetailMakesSense(bool shopSide, uint[] goods, bool shown)
        {
            m_Shop.shopMode = shopSide;
            var row = (UIListEntryGroup)Keep(new GameObject("Row")).AddComponent(typeof(UIListEntryGroup));
            row.Payload = Product(goods);
            UIButton button = MakeButton("Detail", Vector3.zero);
            var detail = (ProductDetailButton)button.gameObject.AddComponent(typeof(ProductDetailButton));
            detail.rowItem = row;
            detail.Refresh();
            Assert.AreEqual(shown, button.gameObject.active);
            detail.Refresh();
            Assert.AreEqual(shown, button.gameObject.active, "a second refresh changes nothing");
        }

        [Test]
        public void TheProductPanelKeepsItsProductWhenHidden()
        {
            var panel = (ProductPanel)Keep(new GameObject("Panel")).AddComponent(typeof(ProductPanel));
            panel.Hide();
            ProductInfo product = Product(Sword);
            panel.Show(product);
            Assert.IsTrue(panel.gameObject.active);
            panel.Hide();
            Assert.IsFalse(panel.gameObject.active);
            Assert.AreSame(product, panel.product);
        }

        [Test]
        public void ABoxResultShowsTheClosedBoxThenWhatItGave()
        {
            GameObject root = Keep(new GameObject("Box"));
            var popup = (BoxResultPopup)root.AddComponent(typeof(BoxResultPopup));
            popup.closedGroup = Keep(new GameObject("Closed"));
            popup.resultGroup = Keep(new GameObject("Result"));
            popup.contentsLabel = MakeText("Contents", root.transform);
            popup.openButton = MakeButton("Open", Vector3.zero);
            bool again = false;
            popup.Open("Premium Box", true, new GoodsInfo { Kind = 900003, Amount = 1200 }, () => again = true);
            Assert.IsTrue(root.active);
            Assert.IsTrue(popup.closedGroup.active);
            Assert.IsFalse(popup.resultGroup.active);
            Assert.AreEqual(LanguageManager.MissingText("shop_count"), popup.contentsLabel.Text,
                            "gold shows the plain amount line");
            popup.OnOpenButton();
            UIKitPlayer.Run(30);
            Assert.IsFalse(popup.closedGroup.active);
            Assert.IsTrue(popup.resultGroup.active);
            Assert.IsFalse(popup.openButton.gameObject.active);
            popup.OnBuyAgainButton();
            Assert.IsTrue(again);
            Assert.IsFalse(root.active, "closed before buying again");
        }

        [Test]
        public void ABoxGoodsWithoutADefinitionShowsNothing()
        {
            GameObject root = Keep(new GameObject("Box"));
            var popup = (BoxResultPopup)root.AddComponent(typeof(BoxResultPopup));
            root.active = false;
            popup.Open("Box", false, new GoodsInfo { Kind = 12345, Amount = 1 }, null);
            Assert.IsFalse(root.active);
            Assert.AreEqual(1, UIKitPlayer.TakeErrors().Count, "the missing definition is logged");
        }

        [Test]
        public void TheNextEnchantLevelsGainsRoundAndAZeroGainShowsAsOne()
        {
            // Group 1, level 0 to 1 (bonus 4): 10 x 1.04 rounds to 10 (shown as a gain of 1), 14 x 1.04 to 15.
            TolvarItemDef.ItemData blade = ItemDataTable.GetItemData((TolvarItemDef.ItemType)TrainingBlade);
            var entry = new ItemInfo { ItemType = TrainingBlade, Field9 = 10, Field11 = 14 };
            uint gain9, gain11;
            ItemEnchantScreen.StatGains(blade, entry, ItemEnchantTable.GetEnchantStep(blade.Type, 1), out gain9,
                                        out gain11);
            Assert.AreEqual(1u, gain9);
            Assert.AreEqual(1u, gain11);
        }

        ItemEnchantScreen Enchanter()
        {
            var screen = (ItemEnchantScreen)Keep(new GameObject("Enchant")).AddComponent(typeof(ItemEnchantScreen));
            screen.titleControl = MakeButton("Title", Vector3.zero);
            screen.countLabel = MakeText("Count", screen.transform);
            screen.payFirstButton = MakeButton("Pay", Vector3.zero);
            return screen;
        }

        [Test]
        public void AnEnchantAnswerPaysOnceTakesTheStonesAndRaisesTheItem()
        {
            ItemInfo blade = new ItemInfo { ItemType = TrainingBlade, Field9 = 31, Field11 = 35 };
            GameState.AddItem(blade, false);
            ItemInfo stones = new ItemInfo { ItemType = Material, Count = 1 };
            GameState.AddItem(stones, false);
            GameState.SetCurrency(100);
            ItemEnchantScreen screen = Enchanter();
            // What Open sets before it looks for the stone's icon, which the test's resources lack.
            screen.itemData = ItemDataTable.GetItemData((TolvarItemDef.ItemType)TrainingBlade);
            screen.item = blade;
            screen.secondItemData = ItemDataTable.GetItemData(screen.itemData.GetEnchantMaterial());
            Assert.IsTrue(screen.Refresh(), "level 1 is next");
            Assert.AreSame(stones, screen.secondItem);
            Assert.IsTrue(screen.payFirstButton.gameObject.active, "one stone is enough for level 1");
            var answer = new EnchantItemAns { ItemType = TrainingBlade, EnchantLevel = 1, Result = EnchantResult.Value1,
                                              ItemStat1 = 32,           ItemStat2 = 36,   ItemSerial = 77 };
            screen.OnEnchantAnswer(answer);
            Assert.AreEqual(0u, blade.Field7, "no request was sent: the answer is not applied");
            screen.awaitingAnswer = true;
            screen.OnEnchantAnswer(answer);
            screen.OnEnchantAnswer(answer);
            Assert.AreEqual(1u, blade.Field7);
            Assert.AreEqual(32u, blade.Field9);
            Assert.AreEqual(36u, blade.Field11);
            Assert.AreEqual(77ul, blade.Serial);
            // Level 4, step 1: 100 + (1 x 60 / 100 x 16 + 0.1) = 109, more than the 100 held.
            Assert.AreEqual(0u, GameState.GetCurrency(), "a price above the balance leaves 0, charged once");
            Assert.IsNull(GameState.FindItem(Material), "the used-up stones leave the bag");
            Assert.IsNull(screen.secondItem);
        }

        [TestCase(ComposeResult.Value1, 1u, 2u, TestName = "a composition takes three stones and gives a fine one")]
        [TestCase(ComposeResult.Value3, 0u, 2u, TestName = "a failed composition still takes the stones and the price")]
        public void AComposeAnswerPaysAndMovesTheMaterials(ComposeResult result, uint fine, uint left)
        {
            ItemInfo stones = new ItemInfo { ItemType = Material, Count = 5 };
            GameState.AddItem(stones, false);
            GameState.SetSecondCurrency(3);
            ItemEnchantScreen screen = Enchanter();
            screen.Open(ItemDataTable.GetItemData((TolvarItemDef.ItemType)Material), stones, null);
            Assert.IsTrue(screen.composeMode);
            screen.awaitingAnswer = true;
            screen.OnComposeAnswer(
                new ComposeItemAns { ItemType = Material, Result = result, PaidWithSecondCurrency = true });
            Assert.AreEqual(left, stones.Count);
            Assert.AreEqual(2u, GameState.GetSecondCurrency(), "one gem paid");
            ItemInfo made = GameState.FindItem(FineMaterial);
            Assert.AreEqual(fine, made == null ? 0u : made.Count);
        }

        // A composition whose request cannot go out, or whose answer the connection took, leaves the
        // stones and the price as they were, says the connection is lost and offers the screen's
        // input again; an answer after that is no answer to a request.
        [TestCase("not sent")]
        [TestCase("answer lost")]
        public void AComposeTheServerCannotAnswerCountsNothingAndLetsThePlayerAskAgain(string how)
        {
            ItemInfo stones = new ItemInfo { ItemType = Material, Count = 5 };
            GameState.AddItem(stones, false);
            GameState.SetSecondCurrency(3);
            ItemEnchantScreen screen = Enchanter();
            screen.inputGroup = MakeText("Input", screen.transform);
            screen.Open(ItemDataTable.GetItemData((TolvarItemDef.ItemType)Material), stones, null);
            Assert.IsNull(ServerSession.Instance, "no account server session here");
            if (how == "not sent")
            {
                screen.OnPaySecondCurrency();
                UIKitPlayer.Run((int)(1.0f / UIKitPlayer.kFrame));
            }
            else
            {
                screen.awaitingAnswer = true;
                screen.inputGroup.gameObject.SetActiveRecursively(false);
                screen.OnComposeAnswer(null);
            }
            Assert.IsFalse(screen.awaitingAnswer, "no answer is waited for");
            Assert.IsTrue(screen.inputGroup.gameObject.active, "the player may ask again");
            ModalDialogController[] shown = Dialogs();
            Assert.AreEqual(1, shown.Length, "one notice");
            Assert.AreEqual(GameState.GetText("net_disconnected"), shown[0].messageText.Text);
            shown[0].OnFirstButton();
            screen.OnComposeAnswer(new ComposeItemAns { ItemType = Material, Result = ComposeResult.Value1,
                                                        PaidWithSecondCurrency = true });
            Assert.AreEqual(5u, stones.Count);
            Assert.AreEqual(3u, GameState.GetSecondCurrency());
            Assert.IsNull(GameState.FindItem(FineMaterial));
        }

        // An answer still awaited when the screen opens again, or one naming another item, changes
        // nothing.
        [TestCase("reopened")]
        [TestCase("another item")]
        public void ALateOrForeignAnswerIsIgnored(string arrival)
        {
            ItemInfo stones = new ItemInfo { ItemType = Material, Count = 5 };
            GameState.AddItem(stones, false);
            GameState.SetSecondCurrency(3);
            ItemEnchantScreen screen = Enchanter();
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)Material);
            screen.Open(definition, stones, null);
            screen.awaitingAnswer = true;
            uint named = Material;
            if (arrival == "reopened")
                screen.Open(definition, stones, null);
            else
                named = FineMaterial;
            screen.OnComposeAnswer(
                new ComposeItemAns { ItemType = named, Result = ComposeResult.Value1, PaidWithSecondCurrency = true });
            Assert.AreEqual(5u, stones.Count);
            Assert.AreEqual(3u, GameState.GetSecondCurrency());
            Assert.IsNull(GameState.FindItem(FineMaterial));
        }

        // An open that cannot go on (no such item in the bag, no icon for the enchant stone here)
        // disposes of the icon copy it was handed.
        [TestCase("not in the bag")]
        [TestCase("no stone icon")]
        public void AnOpenThatStopsLeavesNoIconBehind(string why)
        {
            ItemInfo blade = new ItemInfo { ItemType = TrainingBlade, Field9 = 31, Field11 = 35 };
            if (why != "not in the bag")
                GameState.AddItem(blade, false);
            ItemEnchantScreen screen = Enchanter();
            GameObject icon = Keep(new GameObject("Icon copy"));
            screen.Open(ItemDataTable.GetItemData((TolvarItemDef.ItemType)TrainingBlade), blade, icon);
            UIKitPlayer.Run(1);
            Assert.IsTrue(icon == null, "the copy is gone");
            Assert.IsNull(screen.itemIcon);
        }

        [Test]
        public void TheHighestEnchantValueStepsInSinglePrecision()
        {
            TolvarItemDef.ItemData blade = ItemDataTable.GetItemData((TolvarItemDef.ItemType)TrainingBlade);
            int highest;
            // Grade 1: four steps of 4, 4, 12 and 20 percent from 100 reach 145.367.
            Assert.AreEqual(145u, ItemDetailPopup.MaxEnchantValue(
                                      blade, new ItemInfo { ItemType = TrainingBlade, Field11 = 100 }, out highest));
            Assert.AreEqual(4, highest);
            Assert.AreEqual(100u,
                            ItemDetailPopup.MaxEnchantValue(blade,
                                                            new ItemInfo { ItemType = TrainingBlade, Field7 = 4,
                                                                           Field11 = 100 },
                                                            out highest),
                            "at the highest level the value stays");
        }

        ItemDetailView DetailView(Transform parent)
        {
            var view = new ItemDetailView();
            view.nameLabel = MakeText("Name", parent);
            view.categoryLabel = MakeText("Category", parent);
            view.levelLabel = MakeText("Level", parent);
            view.equippedLabel = MakeText("Equipped", parent);
            view.statLabel = MakeText("Stat", parent);
            view.secondStatLabel = MakeText("Speed", parent);
            view.enchantLabel = MakeText("Enchant", parent);
            view.enchantPreviewLabel = MakeText("Preview", parent);
            view.optionLabels = new[] { MakeText("Option 1", parent), MakeText("Option 2", parent) };
            view.questHeader = MakeText("Quests", parent);
            view.questRows = new[] { new ItemQuestRow { descriptionLabel = MakeText("Quest", parent),
                                                        button = MakeButton("Finish", Vector3.zero) } };
            return view;
        }

        ItemDetailPopup DetailPopup()
        {
            GameObject root = Keep(new GameObject("Detail"));
            var popup = (ItemDetailPopup)root.AddComponent(typeof(ItemDetailPopup));
            popup.equippedView = DetailView(root.transform);
            popup.candidateView = DetailView(root.transform);
            popup.actionButton = MakeButton("Action", Vector3.zero);
            return popup;
        }

        [Test]
        public void TheWornItemSetBesideItselfLeavesTheRightHalfEmptyAndCannotBeWornAgain()
        {
            var sword = new ItemInfo { ItemType = Sword, Field9 = 5, Field11 = 10, Equipped = true };
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)Sword);
            ItemDetailPopup popup = DetailPopup();
            popup.equippedDef = popup.candidateDef = definition;
            popup.equippedItem = popup.candidateItem = sword;
            popup.Show(null, null);
            Assert.AreEqual("", popup.candidateView.nameLabel.Text);
            StringAssert.EndsWith(LanguageManager.MissingText("item_empty_slot"),
                                  popup.candidateView.equippedLabel.Text);
            StringAssert.Contains("5", popup.equippedView.statLabel.Text, "the left half shows the worn sword");
            Assert.AreEqual(3, popup.actionButton.CurrentState);
            popup.Close();
        }

        // The back key leaves the panel, and the popup with it, while the popup is up.
        [Test]
        public void APopupDestroyedWhileUpLetsGoOfTheTaps()
        {
            var sword = new ItemInfo { ItemType = Sword, Field9 = 5, Field11 = 10 };
            ItemDetailPopup popup = DetailPopup();
            popup.candidateDef = ItemDataTable.GetItemData((TolvarItemDef.ItemType)Sword);
            popup.candidateItem = sword;
            int listeners = UIManager.Instance.ObjectListenerCount;
            popup.Show(null, null);
            Assert.AreEqual(listeners + 1, UIManager.Instance.ObjectListenerCount);
            Object.Destroy(popup.gameObject);
            UIKitPlayer.Run(1);
            Assert.AreEqual(listeners, UIManager.Instance.ObjectListenerCount, "no listener of a popup gone");
        }

        // The enchant level's text carries its own places: the popup fills them, as the bag's rows do.
        [Test]
        public void TheEnchantLevelReadsAsTheBagsRowsShowIt()
        {
            GameState.SetLanguageSetting(LanguageManager.English);
            Keep(new GameObject("Language")).AddComponent(typeof(LanguageManager));
            const uint TitanBlade = 102031;
            var blade = new ItemInfo { ItemType = TitanBlade, Field7 = 2 };
            ItemDetailPopup popup = DetailPopup();
            popup.equippedDef = popup.candidateDef = ItemDataTable.GetItemData((TolvarItemDef.ItemType)TitanBlade);
            popup.equippedItem = popup.candidateItem = blade;
            popup.Show(null, null);
            string shown = popup.equippedView.enchantLabel.Text;
            StringAssert.StartsWith("+2/", shown);
            StringAssert.DoesNotContain("{", shown);
            popup.Close();
        }

        [Test]
        public void APackageSumsItsArmoursDefenceAndItsOptionsKindByKind()
        {
            m_Shop.shopMode = true;
            ItemDetailPopup popup = DetailPopup();
            var package = new ProductInfo { ProductId = 5, Name = "set", Price = 1 };
            package.Goods.Add(new GoodsInfo { Kind = 111010, Amount = 1 });
            package.Goods.Add(new GoodsInfo { Kind = 121010, Amount = 1 });
            popup.product = package;
            popup.Show(null, null);
            // Defence 10 and 10; health options 12 and 19.
            StringAssert.EndsWith(" 20", popup.candidateView.statLabel.Text);
            Assert.AreEqual(TolvarItemDef.ItemData.GetOptionText(TolvarItemDef.ItemData.OptionName.MaxHealth, 31,
                                                                 false),
                            popup.candidateView.optionLabels[0].Text);
            Assert.AreEqual(0, popup.actionButton.CurrentState, "a product can be bought");
            string contents = popup.candidateView.questRows[0].descriptionLabel.Text;
            Assert.AreEqual(2, contents.Split('\n').Count(line => line.Length > 0), "a line per goods: " + contents);
            popup.Close();
        }

        GiftReceiveDialog GiftDialog()
        {
            GameObject root = Keep(new GameObject("Gift"));
            var dialog = (GiftReceiveDialog)root.AddComponent(typeof(GiftReceiveDialog));
            dialog.itemSlots = new[] { MakeButton("A", Vector3.zero), MakeButton("B", new Vector3(100, 0, 0)),
                                       MakeButton("C", new Vector3(200, 0, 0)) };
            return dialog;
        }

        [Test]
        public void AGiftIsGrantedOnceWhicheverDialogItsAnswersReach()
        {
            GiftReceiveDialog first = GiftDialog(), second = GiftDialog();
            int items = GameState.GetCurrentCharacter().Items.Count;
            uint gold = GameState.GetCurrency(), gems = GameState.GetSecondCurrency(),
                 third = GameState.GetThirdCurrency();
            var gift = new GiftInfo { GiftId = 41, Message = "for you" };
            first.Show(true, gift);
            second.Show(true, new GiftInfo { GiftId = 42 });
            var answer = new OpRecvGiftAns { Field1 = 41, Success = true };
            answer.Goods.Add(new GoodsInfo { Kind = 900005, Amount = 100 });
            answer.Goods.Add(new GoodsInfo { Kind = 900007, Amount = 2 });
            // The account server's own kind of the second currency.
            answer.Goods.Add(new GoodsInfo { Kind = AccountAnswers.SecondCurrencyGoods, Amount = 10 });
            first.OnReceiveAnswer(answer);
            Assert.IsTrue(first.IsFinished);
            second.OnReceiveAnswer(answer);
            first.OnReceiveAnswer(answer);
            Assert.AreEqual(gold + 100, GameState.GetCurrency());
            Assert.AreEqual(third + 2, GameState.GetThirdCurrency());
            Assert.AreEqual(gems + 10, GameState.GetSecondCurrency());
            Assert.IsFalse(second.IsFinished, "another gift's answer does not end this claim");
            Assert.AreEqual(items, GameState.GetCurrentCharacter().Items.Count, "currencies are no items");
        }

        [Test]
        public void AnUnsentClaimFailsAndEndsTheDialog()
        {
            GiftReceiveDialog dialog = GiftDialog();
            dialog.Show(true, new GiftInfo { GiftId = 43 });
            dialog.OnReceive();
            Assert.IsTrue(dialog.IsFinished);
            Assert.AreEqual(1, Dialogs().Length, "the failure is shown");
            Dialogs() [0].OnFirstButton();
        }

        // The dialog is hidden while its claim is out, which stops its own coroutines: the timeout
        // must run all the same.
        [Test]
        public void AClaimTheServerNeverAnswersFailsAfterTenSecondsWhileTheDialogIsHidden()
        {
            var silent = new TcpListener(IPAddress.Loopback, 0);
            silent.Start();
            try
            {
                var session = (ServerSession)Keep(new GameObject("Session")).AddComponent(typeof(ServerSession));
                session.Port = (ushort)((IPEndPoint)silent.LocalEndpoint).Port;
                RunUntil(silent.Pending, "the session's connect");
                using (TcpClient accepted = silent.AcceptTcpClient())
                {
                    UIKitPlayer.Run(5);
                    GiftReceiveDialog dialog = GiftDialog();
                    dialog.Show(true, new GiftInfo { GiftId = 45 });
                    dialog.OnReceive();
                    Assert.IsFalse(dialog.gameObject.active, "the dialog is hidden while the claim is out");
                    UIKitPlayer.Run((int)(9.5f / UIKitPlayer.kFrame));
                    Assert.IsFalse(dialog.IsFinished, "still waiting after 9.5 s");
                    Assert.AreEqual(0, Dialogs().Length);
                    UIKitPlayer.Run((int)(1.0f / UIKitPlayer.kFrame));
                    Assert.IsTrue(dialog.IsFinished, "the claim has ended after 10 s");
                    Assert.AreEqual(1, Dialogs().Length, "the failure is shown");
                    Dialogs() [0].OnFirstButton();
                }
            }
            finally
            {
                silent.Stop();
            }
        }

        // The account server goes away while a claim is out: the claim ends at once on the notice
        // that the connection is lost, grants nothing, and its timeout adds no second failure.
        [Test]
        public void AClaimWhoseServerGoesAwayEndsOnTheLostConnectionAndGrantsNothing()
        {
            var server = new TcpListener(IPAddress.Loopback, 0);
            server.Start();
            try
            {
                var session = (ServerSession)Keep(new GameObject("Session")).AddComponent(typeof(ServerSession));
                session.Port = (ushort)((IPEndPoint)server.LocalEndpoint).Port;
                for (int frame = 0; frame < 500 && !server.Pending(); frame++)
                    UIKitPlayer.Run(1);
                TcpClient accepted = server.AcceptTcpClient();
                UIKitPlayer.Run(5);
                GiftReceiveDialog dialog = GiftDialog();
                dialog.Show(true, new GiftInfo { GiftId = 46 });
                uint gold = GameState.GetCurrency();
                int items = GameState.GetCurrentCharacter().Items.Count;
                dialog.OnReceive();
                accepted.Close();
                UIKitPlayer.Run(2);
                Assert.IsTrue(dialog.IsFinished, "the claim ended");
                ModalDialogController[] shown = Dialogs();
                Assert.AreEqual(1, shown.Length, "one notice");
                Assert.AreEqual(GameState.GetText("net_disconnected"), shown[0].messageText.Text);
                shown[0].OnFirstButton();
                UIKitPlayer.Run((int)(10.5f / UIKitPlayer.kFrame));
                Assert.AreEqual(0, Dialogs().Length, "nothing more is said");
                Assert.AreEqual(gold, GameState.GetCurrency());
                Assert.AreEqual(items, GameState.GetCurrentCharacter().Items.Count);
            }
            finally
            {
                server.Stop();
            }
        }

        // A gift id is granted once a save; a new installation is another account, whose save holds
        // no delivery and whose ids start again.
        [Test]
        public void AGiftIdIsGrantedOnceAnInstallationAndAgainInANewOne()
        {
            var answer = new OpRecvGiftAns { Field1 = 1, Success = true };
            answer.Goods.Add(new GoodsInfo { Kind = 900005, Amount = 30 });
            var cases = new[] { new { NewInstallation = false, Currency = 30u },
                                new { NewInstallation = true, Currency = 60u } };
            GiftDialog().OnReceiveAnswer(answer);
            foreach (var c in cases)
            {
                if (c.NewInstallation)
                    GameState.GetRecordList().Clear();
                GiftReceiveDialog dialog = GiftDialog();
                dialog.Show(true, new GiftInfo { GiftId = 1 });
                dialog.OnReceiveAnswer(answer);
                Assert.AreEqual(c.Currency, GameState.GetCurrency(),
                                c.NewInstallation ? "a new installation" : "the same installation");
                Assert.IsTrue(dialog.IsFinished);
            }
        }

        [Test]
        public void TwoGiftGoodsMoveEverySlotLeft()
        {
            GiftReceiveDialog dialog = GiftDialog();
            var gift = new GiftInfo { GiftId = 44 };
            gift.Goods.Add(new GoodsInfo { Kind = 12345, Amount = 1 });
            gift.Goods.Add(new GoodsInfo { Kind = 12346, Amount = 1 });
            dialog.Show(true, gift);
            Assert.AreEqual(new Vector3(-80, 0, 0), dialog.itemSlots[0].transform.localPosition);
            Assert.AreEqual(new Vector3(120, 0, 0), dialog.itemSlots[2].transform.localPosition);
            Assert.IsFalse(dialog.itemSlots[2].gameObject.active, "no third goods");
            Assert.AreEqual(2, UIKitPlayer.TakeErrors().Count, "goods without definitions are logged");
        }

        // The account server's welcome gift names its currency by the protocol's kind.
        [Test]
        public void AGiftOfTheAccountServersCurrencyKindsFindsTheirItemDefinitions()
        {
            uint[] kinds = { AccountAnswers.FirstCurrencyGoods, AccountAnswers.SecondCurrencyGoods,
                             AccountAnswers.ThirdCurrencyGoods };
            GiftReceiveDialog dialog = GiftDialog();
            var gift = new GiftInfo { GiftId = 46 };
            for (int i = 0; i < kinds.Length; i++)
                gift.Goods.Add(new GoodsInfo { Kind = kinds[i], Amount = (uint)(11 + i) });
            dialog.Show(true, gift);
            // This fixture packs no item icons: the slots stay empty, but for want of an icon only.
            string errors = string.Join("\n", UIKitPlayer.TakeErrors().ToArray());
            StringAssert.DoesNotContain("definition", errors, "every kind is the item table's");
        }
    }
}
