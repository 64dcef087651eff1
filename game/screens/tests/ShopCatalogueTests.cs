using System.Linq;
using NUnit.Framework;
using qirn.Shop;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // What the catalogue keeps of a product list and the order the product list shows it in.
    [TestFixture]
    public class ShopCatalogueTests : UIKitFixture
    {
        const uint HealthPotion = 900001, EnergyPotion = 900002, Material = 900020, SilverBox = 900010;
        const uint Sword = 100000, BigSword = 100010, Helmet = 110000, Ring = 950010;

        static ProductInfo Product(uint id, uint price, params uint[] goods)
        {
            var product = new ProductInfo { ProductId = id, Name = "bundle", Price = price };
            foreach (uint kind in goods)
                product.Goods.Add(new GoodsInfo { Kind = kind, Amount = 1 });
            return product;
        }

        [Test]
        public void TheCatalogueKeepsTheFirstOfAnIdAndFixesThePotionsPrices()
        {
            var catalogue = new ShopCatalogue();
            catalogue.AddProducts(new[] { Product(1, 90, HealthPotion), Product(2, 90, EnergyPotion),
                                          Product(1, 5, Sword) },
                                  false);
            CollectionAssert.AreEqual(new uint[] { 1, 2 }, catalogue.Products.Select(p => p.ProductId));
            Assert.AreEqual(150u, catalogue.Products[0].Price);
            Assert.AreEqual(200u, catalogue.Products[1].Price);
            Assert.AreEqual(HealthPotion, catalogue.Products[0].Goods[0].Kind, "the first occurrence's data");
        }

        [Test]
        public void ProductsItCannotSellAreLeftOut()
        {
            var catalogue = new ShopCatalogue();
            ProductInfo serverOnly = Product(3, 10, Sword);
            serverOnly.BuyOnServer = true;
            ProductInfo secondOnly = Product(4, 0, Sword);
            secondOnly.SecondPrice = 5;
            catalogue.AddProducts(new[] { serverOnly, secondOnly, Product(5, 10), Product(6, 10, 123456),
                                          Product(7, 0, Sword) },
                                  true);
            Assert.IsEmpty(catalogue.Products, "game-currency only, no goods, an unknown item, no price");
            UIKitPlayer.TakeErrors();
            catalogue.AddProducts(new[] { serverOnly, secondOnly, Product(7, 0, Sword) }, false);
            CollectionAssert.AreEqual(new uint[] { 3, 4 }, catalogue.Products.Select(p => p.ProductId));
            StringAssert.Contains("no price", string.Join("\n", UIKitPlayer.TakeErrors().ToArray()));
        }

        // A store's product (one with its store product id) is never listed, whatever its prices.
        [TestCase(null, true)]
        [TestCase("", true)]
        [TestCase("com.morvask.gems.100", false)]
        public void AStoresProductIsLeftOut(string storeId, bool listed)
        {
            var catalogue = new ShopCatalogue();
            ProductInfo product = Product(8, 10, Sword);
            product.StoreProductId = storeId;
            catalogue.AddProducts(new[] { product }, false);
            Assert.AreEqual(listed, catalogue.Contains(8));
        }

        static uint[] Sorted(params ProductInfo[] products)
        {
            var catalogue = new ShopCatalogue();
            catalogue.AddProducts(products, false);
            var shown = catalogue.Products.ToList();
            shown.Sort(new ShopProductComparer());
            return shown.Select(p => p.ProductId).ToArray();
        }

        [Test]
        public void TheListIsOrderedBySizeBoxesCategoryAndWorth()
        {
            ProductInfo fewPotions = Product(10, 10, HealthPotion), manyPotions = Product(11, 10, HealthPotion);
            manyPotions.Goods[0].Amount = 3;
            // The first tab: potions by category, the box before the material in spite of its number,
            // the smaller amount first, bundles last.
            CollectionAssert.AreEqual(new uint[] { 10, 11, 12, 13, 14, 20 },
                                      Sorted(Product(20, 10, HealthPotion, EnergyPotion), Product(14, 10, Material),
                                             manyPotions, Product(13, 10, SilverBox), Product(12, 10, EnergyPotion),
                                             fewPotions));
            CollectionAssert.AreEqual(new uint[] { 30, 31 }, Sorted(Product(31, 10, BigSword), Product(30, 10, Sword)),
                                      "weapons by their mean attack");
            CollectionAssert.AreEqual(new uint[] { 41, 40 }, Sorted(Product(41, 10, SilverBox), Product(40, 10, Sword)),
                                      "a box before a weapon");
            CollectionAssert.AreEqual(new uint[] { 50, 51, 52 },
                                      Sorted(Product(52, 10, Helmet, Helmet), Product(51, 10, Ring),
                                             Product(50, 10, Helmet)));
        }

        [Test]
        public void ATabListsItsCategoriesInTheComparersOrderAndARowTapSelects()
        {
            GameObject prefab = Keep(new GameObject("Product Row"));
            prefab.AddComponent(typeof(UIListEntryGroup));
            var prefabView = (ProductRowView)prefab.AddComponent(typeof(ProductRowView));
            prefabView.button = MakeButton("Select", Vector3.zero);
            prefabView.button.transform.parent = prefab.transform;
            var shop = (ShopScreen)Keep(new GameObject("Shop")).AddComponent(typeof(ShopScreen));
            shop.productList = Keep(UIScrollingList.Create("Products", Vector3.zero));
            shop.productRowPrefab = prefab;
            shop.buyButton = MakeButton("Buy", Vector3.zero);
            shop.shopMode = true;
            UIKitPlayer.Run(1);
            shop.Catalogue.AddProducts(new[] { Product(1, 10, Material), Product(2, 10, SilverBox),
                                               Product(3, 10, Sword), Product(4, 10, HealthPotion) },
                                       false);

            shop.OnCategoryTabA();
            CollectionAssert.AreEqual(new uint[] { 4, 2, 1 }, shop.ShownProducts.Select(p => p.ProductId));
            Assert.AreEqual(3, shop.productList.Count);
            var first = (ProductRowView)shop.productList.GetItem(0).gameObject.GetComponent(typeof(ProductRowView));
            Assert.AreSame(shop.ShownProducts[0], first.product);
            Assert.AreEqual(3, shop.buyButton.CurrentState, "nothing selected yet");

            var tap = new POINTER_INFO { EventKind = PointerEventKind.Click };
            first.button.HandlePointer(tap);
            Assert.AreSame(first.button, shop.SelectedProductButton);
            Assert.AreEqual(0, shop.buyButton.CurrentState);
            Assert.AreSame(shop.ShownProducts[0], ShopScreen.PayloadOf(shop.SelectedProductButton.Payload));

            shop.OnCategoryTabB();
            CollectionAssert.AreEqual(new uint[] { 3 }, shop.ShownProducts.Select(p => p.ProductId));
            UIKitPlayer.Run(1);
            Assert.AreEqual(1, shop.productList.Count, "the old rows are gone");
            Assert.IsNull(shop.SelectedProductButton, "a new tab keeps no selection");

            // The server's list arrives with the weapons open: they show its blade too.
            var answer = new ProductListAns();
            answer.Products.Add(Product(5, 0, BigSword));
            answer.Products[0].SecondPrice = 3;
            shop.OnProductList(answer);
            CollectionAssert.AreEqual(new uint[] { 3, 5 }, shop.ShownProducts.Select(p => p.ProductId));
            UIKitPlayer.Run(1);
            Assert.AreEqual(2, shop.productList.Count);

            // A kept product whose goods were taken away since is left out, not read past its end.
            shop.Catalogue.Products.Single(p => p.ProductId == 1).Goods.Clear();
            shop.OnCategoryTabA();
            CollectionAssert.AreEqual(new uint[] { 4, 2 }, shop.ShownProducts.Select(p => p.ProductId));
        }
    }
}
