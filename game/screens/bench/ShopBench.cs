using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.Bench
{
    // The managed half of the shop benchmark: a character with 300 bag entries and a catalogue of
    // 200 first-tab products; the driver times each opening up to the frame that draws it.
    public static class ShopBench
    {
        public const int kProducts = 200, kBagEntries = 300;
        static readonly uint[] s_Goods = { 900001, 900002, 900010, 900020, 900021, 900022 };
        static readonly List<Object> s_Made = new List<Object>();
        static ShopScreen s_Shop;
        static GameObject s_Prefab;
        static readonly List<ProductInfo> s_Products = new List<ProductInfo>();

        static T Keep<T>(T thing)
            where T : Object
        {
            s_Made.Add(thing);
            return thing;
        }

        static Material s_FontMaterial;
        static TextAsset s_Font;

        // A text in the bench's bitmap font, as the shop's prefab sets its texts.
        static SpriteText Text(string name, Transform parent)
        {
            var gameObject = new GameObject(name);
            gameObject.active = false;
            gameObject.transform.parent = parent;
            gameObject.AddComponent(typeof(MeshFilter));
            ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial = s_FontMaterial;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = s_Font;
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.characterSize = 16;
            gameObject.active = true;
            return text;
        }

        // The row prefab as the shop's is made: a list entry group with its view, texts and buttons.
        static GameObject RowPrefab()
        {
            var prefab = Keep(new GameObject("Product Row"));
            prefab.AddComponent(typeof(UIListEntryGroup));
            var view = (ProductRowView)prefab.AddComponent(typeof(ProductRowView));
            view.nameText = Text("Name", prefab.transform);
            view.statText = Text("Stat", prefab.transform);
            view.countText = Text("Count", prefab.transform);
            view.enchantText = Text("Enchant", prefab.transform);
            view.ownedText = Text("Owned", prefab.transform);
            view.requiredLevelText = Text("Level", prefab.transform);
            view.iconHolder = new GameObject("Icons");
            view.iconHolder.transform.parent = prefab.transform;
            view.button = (UIButton) new GameObject("Select").AddComponent(typeof(UIButton));
            view.button.transform.parent = prefab.transform;
            view.detailButton = (UIButton) new GameObject("Detail").AddComponent(typeof(UIButton));
            view.detailButton.transform.parent = prefab.transform;
            prefab.SetActiveRecursively(false);
            return prefab;
        }

        public static void SetUp()
        {
            s_FontMaterial = (Material)Resources.Load("fonts/sans material", typeof(Material));
            s_Font = (TextAsset)Resources.Load("fonts/sans", typeof(TextAsset));
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            for (int i = 0; i < kBagEntries; i++)
                GameState.AddItem(new ItemInfo { ItemType = 100000, Count = 1 }, false);
            s_Prefab = RowPrefab();
            s_Products.Clear();
            for (int i = 0; i < kProducts; i++)
            {
                var product = new ProductInfo { ProductId = (uint)(i + 1), Name = "product", Price = (uint)(10 + i) };
                product.Goods.Add(
                    new GoodsInfo { Kind = s_Goods[i % s_Goods.Length], Amount = (uint)(1 + i / s_Goods.Length) });
                s_Products.Add(product);
            }
        }

        // The press on the shop's first tab.
        public static void OpenShop()
        {
            var shopObject = Keep(new GameObject("Shop"));
            shopObject.active = false;
            s_Shop = (ShopScreen)shopObject.AddComponent(typeof(ShopScreen));
            // Under the screen, as the shop's prefab holds it, so the rows go with the screen: a list
            // left behind kept every opening's rows, and their labels' meshes, for the collector.
            s_Shop.productList = UIScrollingList.Create("Products", Vector3.zero);
            s_Shop.productList.transform.parent = shopObject.transform;
            s_Shop.productRowPrefab = s_Prefab;
            s_Shop.shopMode = true;
            s_Shop.Catalogue.AddProducts(s_Products, false);
            s_Shop.OnCategoryTabA();
        }

        public static int ShownRows() { return s_Shop == null ? 0 : s_Shop.productList.Count; }

        // The same rows' game objects made in a plain loop: a copy of the prefab each, under one
        // parent, holding its product.
        public static void PlainRows()
        {
            var parent = Keep(new GameObject("Plain Rows"));
            foreach (ProductInfo product in s_Products)
            {
                var row = (GameObject)Object.Instantiate(s_Prefab);
                row.transform.parent = parent.transform;
                ((UIListEntryGroup)row.GetComponent(typeof(UIListEntryGroup))).Payload = product;
                row.SetActiveRecursively(true);
            }
        }

        // A shop row's caption set up as a new label, measured before any shop opens and after.
        static Morvask.SpriteKit.Bench.LabelSetUps s_SetUps;

        public static long SetUpLabels(int count)
        {
            if (s_SetUps == null)
                s_SetUps =
                    new Morvask.SpriteKit.Bench.LabelSetUps(s_Font, s_FontMaterial, Camera.main, "Titan's Blade +3");
            long ns = s_SetUps.Labels(count);
            s_SetUps.Clear();
            return ns;
        }

        // What the managed heap holds after a full collection.
        public static long HeapBytes() { return System.GC.GetTotalMemory(true); }

        public static void Clear()
        {
            foreach (Object thing in s_Made)
                if (thing != null && thing != s_Prefab)
                    Object.Destroy(thing);
            s_Made.Clear();
            s_Made.Add(s_Prefab);
            s_Shop = null;
        }
    }
}
