using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.RootTests
{
    // The shop screen's two sides, its bag count and its one unavailable notice per visit.
    [TestFixture]
    public class ShopScreenModeTests : RootFixture
    {
        [SetUp]
        public void MakeTheCharacter()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            foreach (ModalDialogController left in Object.FindObjectsOfType(typeof(ModalDialogController)))
                if (left.gameObject != m_Dialog)
                    Object.DestroyImmediate(left.gameObject);
        }

        [TearDown]
        public void RemoveTheCharacter()
        {
            GameState.DeleteCharacter(1);
            GameDataManager.Instance.TargetPanelName = "";
        }

        ShopScreen Open(string target)
        {
            GameDataManager.Instance.TargetPanelName = target;
            var shop = (ShopScreen)Keep(new GameObject("Shop")).AddComponent(typeof(ShopScreen));
            shop.shopGroup = Keep(new GameObject("Shop Side"));
            shop.inventoryGroup = Keep(new GameObject("Bag Side"));
            shop.inventoryTab = MakeButton("Bag Tab", Vector3.zero);
            shop.shopTab = MakeButton("Shop Tab", Vector3.zero);
            shop.bagCountLabel = MakeText("Bag Count", shop.transform);
            UIKitPlayer.Run(1);
            return shop;
        }

        [Test]
        public void TheShopSideOpensOnItsFirstCategoryTabWithTheFourthTabsTwoCaptionsJoined()
        {
            GameDataManager.Instance.TargetPanelName = ShopScreen.ShopTarget;
            var shop = (ShopScreen)Keep(new GameObject("Shop")).AddComponent(typeof(ShopScreen));
            for (int i = 0; i < 5; i++)
            {
                shop.categoryTabs[i] = Keep(UIGroupToggle.Create("Tab " + i, Vector3.zero));
                shop.categoryTabs[i].transform.parent = shop.transform;
            }
            UIKitPlayer.Run(1);
            Assert.IsTrue(shop.categoryTabs[0].Value, "the first tab is selected");
            Assert.AreEqual(LanguageManager.MissingText("shop_tab_special") + " /\n" +
                                LanguageManager.MissingText("item_900003"),
                            shop.categoryTabs[3].Text, "English joins them widely, on two lines");
        }

        static int ShownDialogs()
        {
            return Object.FindObjectsOfType(typeof(ModalDialogController))
                .Cast<ModalDialogController>()
                .Count(d => d.IsShown);
        }

        [TestCase(ShopScreen.ShopTarget, true)]
        [TestCase("home", false)]
        public void TheRecordedTargetChoosesTheSide(string target, bool shopSide)
        {
            ShopScreen shop = Open(target);
            Assert.AreEqual(shopSide, shop.ShopMode);
            Assert.AreEqual(shopSide, shop.shopGroup.active);
            Assert.AreEqual(!shopSide, shop.inventoryGroup.active);
            Assert.AreEqual(shopSide ? 3 : 0, shop.shopTab.CurrentState, "the open side's tab is disabled");
            Assert.AreEqual(!shopSide, shop.inventoryVisited);
        }

        [Test]
        public void TheBagCountTurnsFullAtItsCapacityWhichIsNeverBelowTwenty()
        {
            GameState.SetInventorySize(5);
            ShopScreen shop = Open("home");
            var items = GameState.GetCurrentCharacter().Items;
            StringAssert.EndsWith(items.Count + " / 20", shop.bagCountLabel.Text);
            while (items.Count < 19)
                GameState.AddItem(new ItemInfo { ItemType = 100000, Count = 1 }, false);
            Assert.IsFalse(ShopScreen.BagCountText().StartsWith("[#FF4040]"));
            GameState.AddItem(new ItemInfo { ItemType = 100000, Count = 1 }, false);
            StringAssert.StartsWith("[#FF4040]20 / 20", ShopScreen.BagCountText());
        }

        [Test]
        public void AfterATimeOutTheShopSideSaysOnceThatTheShopIsUnavailable()
        {
            ShopScreen shop = Open("home");
            shop.productListTimedOut = true;
            shop.OnShopTab();
            Assert.AreEqual(1, ShownDialogs());
            shop.OnInventoryTab();
            shop.OnShopTab();
            Assert.AreEqual(1, ShownDialogs(), "once per visit");
        }

        [Test]
        public void LeavingAfterTheBagWasShownForgetsTheNewItems()
        {
            GameState.AddItem(new ItemInfo { ItemType = 100000, Count = 1 }, true);
            ShopScreen shop = Open("home");
            Object.Destroy(shop.gameObject);
            UIKitPlayer.Run(1);
            Assert.IsEmpty(GameState.GetCurrentCharacter().NewItems);
        }
    }
}
