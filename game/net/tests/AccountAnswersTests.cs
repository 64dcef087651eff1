using System.Collections.Generic;
using System.Linq;
using Morvask.Testing;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;

namespace Morvask.Tests
{
    [TestFixture]
    public class AccountAnswersTests : DataFolderFixture
    {
        SceneRecorder scene;

        [SetUp]
        public void MakeState()
        {
            GameState.GetUserKey();
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Hero");
            GameState.SelectCharacter(1);
            scene = SceneRecorder.Install();
        }

        [TearDown]
        public void EndState() { SceneRecorder.Uninstall(); }

        static GoodsInfo Goods(uint kind, uint amount, ulong serial = 0)
        {
            return new GoodsInfo { Kind = kind, Amount = amount, Serial = serial };
        }

        [Test]
        public void GiftGoodsRaiseTheirCurrencyUpToTheLimitAndStackItems()
        {
            GameState.SetCurrency(3999999999);
            uint second = GameState.GetSecondCurrency();
            int items = GameState.GetCurrentCharacter().Items.Count;
            uint third = GameState.GetThirdCurrency();
            AccountAnswers.ApplyGoods(new[] { Goods(165, 50), Goods(166, 10), Goods(900001, 2), Goods(900001, 3),
                                              Goods(900006, 4), Goods(167, 2), Goods(900007, 1),
                                              Goods(100000, 1, 77) });
            Assert.AreEqual(4000000000u, GameState.GetCurrency(), "stops at the limit instead of becoming 0");
            Assert.AreEqual(second + 14, GameState.GetSecondCurrency(),
                            "by the protocol's kind and by the item table's");
            Assert.AreEqual(third + 3, GameState.GetThirdCurrency());
            Assert.AreEqual(items + 2, GameState.GetCurrentCharacter().Items.Count, "the second potion entry stacks");
            Assert.AreEqual(5u, GameState.FindItem(900001).Count);
            CollectionAssert.Contains(GameState.GetCurrentCharacter().NewItems, GameState.FindItem(900001).ItemNumber);
            ItemInfo weapon = GameState.GetCurrentCharacter().Items.Last(i => i.ItemType == 100000);
            TolvarItemDef.ItemData blade = ItemDataTable.GetItemData((TolvarItemDef.ItemType)100000);
            Assert.AreEqual(77UL, weapon.Serial);
            Assert.AreEqual((uint)(blade.GetMaxValue() + 0.1f), weapon.Field11, "the piece comes with its range");
            Assert.AreEqual(1, scene.Calls.Count(c => c == "ShowBalances"), "the labels once, for the whole gift");
        }

        [TestCase(3, 70u, 0u)]
        [TestCase(8, 0u, 90u)]
        [TestCase(2, 0u, 0u)]
        public void AnUnsuccessfulPurchaseSetsOnlyItsBalance(int result, uint second, uint third)
        {
            GameState.SetSecondCurrency(0);
            GameState.SetThirdCurrency(0);
            var answer = new ProductBuyAns { Result = (BuyResult)result, SecondCurrency = 70, ThirdCurrency = 90,
                                             ProductId = 4 };
            AccountAnswers.Purchase purchase = AccountAnswers.ApplyPurchase(answer, null, false);
            Assert.AreEqual(result, purchase.Result);
            Assert.AreEqual(second, GameState.GetSecondCurrency());
            Assert.AreEqual(third, GameState.GetThirdCurrency());
            Assert.IsEmpty(purchase.Added);
            Assert.AreEqual("ShowBalances", scene.Calls.Last());
        }

        [Test]
        public void APurchaseChargesTheCatalogueAndGrantsItsGoods()
        {
            GameState.SetCurrency(100);
            var answer = new ProductBuyAns { Result = BuyResult.Value1, ProductId = 4,
                                             SecondCurrency = GameState.GetSecondCurrency(), ThirdCurrency = 0 };
            answer.Goods.AddRange(new[] { Goods(900005, 30), Goods(900006, 1), Goods(123, 1),
                                          Goods(100000, 1, 1UL << 40), Goods(900002, 4) });
            AccountAnswers.Purchase purchase;
            using (var log = new LogCapture())
            {
                purchase =
                    AccountAnswers.ApplyPurchase(answer, new ProductInfo { ProductId = 4, Price = 150, Name = "pack" },
                                                 false);
                Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("item 123")), log.Errors);
            }
            Assert.AreEqual(30u, GameState.GetCurrency(), "the price takes the balance to 0, then the goods add 30");
            Assert.IsNull(GameState.FindItem(900006));
            ItemInfo weapon = GameState.GetCurrentCharacter().Items.Last(i => i.ItemType == 100000);
            Assert.AreEqual(1UL << 40, weapon.Serial);
            Assert.AreEqual(4u, GameState.FindItem(900002).Count);
            Assert.IsFalse(GameState.IsDirty(), "saved");
            Assert.AreEqual(900005u, (uint)purchase.First.Type);
            CollectionAssert.AreEqual(new[] { weapon }, purchase.Equipment);
            CollectionAssert.AreEqual(new[] { weapon, GameState.FindItem(900002) }, purchase.Added);
        }

        [Test]
        public void ABoxGrantsOnlyWhatItHeldItsFirstGoods()
        {
            var answer = new ProductBuyAns { Result = BuyResult.Value1, ProductId = 4,
                                             SecondCurrency = GameState.GetSecondCurrency() };
            answer.Goods.AddRange(new[] { Goods(900002, 5), Goods(900001, 3) });
            AccountAnswers.ApplyPurchase(answer, null, true);
            Assert.AreEqual(5u, GameState.FindItem(900002).Count);
            Assert.IsNull(GameState.FindItem(900001));
        }

        [Test]
        public void ATowerKeyIsPaidInTheSecondCurrency()
        {
            GameState.SetSecondCurrency(12);
            Assert.IsTrue(AccountAnswers.ApplyTowerKey(new BuyTowerKeyAns { Result = BuyTowerKeyResult.Value1 }, 5));
            Assert.AreEqual(7u, GameState.GetSecondCurrency());
            Assert.AreEqual(5u, GameState.GetTowerKeys());
            GameState.SetTowerKeys(1);
            Assert.IsFalse(AccountAnswers.ApplyTowerKey(new BuyTowerKeyAns { Result = BuyTowerKeyResult.Value2 }, 5),
                           "refused");
            Assert.AreEqual(7u, GameState.GetSecondCurrency());
            Assert.AreEqual(1u, GameState.GetTowerKeys());
        }
    }
}
