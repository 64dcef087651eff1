using System.Collections.Generic;
using qirn.Game;

// The shop catalogue, purchases and tower keys.
namespace qirn.Shop
{
    public class ProductListReq
    {
        public uint CharacterKind { get; set; }
        // The pending records ride along with every catalogue request.
        public RecordSyncReq Records { get; set; }
        public LanguageCode Language { get; set; }
    }

    public class ProductListAns
    {
        readonly List<ProductInfo> products = new List<ProductInfo>();

        public uint Field1 { get; set; }
        public List<ProductInfo> Products
        {
            get {
                return products;
            }
        }
        public uint SecondCurrency { get; set; }
        public uint ThirdCurrency { get; set; }
        // The highest pending-record sequence the server has stored.
        public uint AckedSequence { get; set; }
    }

    public class ProductInfo
    {
        readonly List<GoodsInfo> goods = new List<GoodsInfo>();

        public uint ProductId { get; set; }
        public List<GoodsInfo> Goods
        {
            get {
                return goods;
            }
        }
        public string Name { get; set; }
        public uint Field5 { get; set; }
        // Set: bought through the server even with a first-currency price.
        public bool BuyOnServer { get; set; }
        // 0: no first-currency price.
        public uint Price { get; set; }
        public uint SecondPrice { get; set; }
        // A store's own price: such a product is sold by the store, never for game currency.
        public string PriceText { get; set; }
        public uint ThirdPrice { get; set; }
        public string PreviewResource { get; set; }
        // Set for a product the store sells; the shop lists none of them.
        public string StoreProductId { get; set; }
    }

    public class ProductBuyReq
    {
        public string DeviceId { get; set; }
        public uint ProductId { get; set; }
        public string CharacterName { get; set; }
        public uint CharacterKind { get; set; }
        public uint CharacterNumber { get; set; }
        public string RequestTime { get; set; }
        public uint Level { get; set; }
    }

    public class ProductBuyAns
    {
        readonly List<GoodsInfo> goods = new List<GoodsInfo>();

        public string Field1 { get; set; }
        public uint ProductId { get; set; }
        public BuyResult Result { get; set; }
        public List<GoodsInfo> Goods
        {
            get {
                return goods;
            }
        }
        public uint SecondCurrency { get; set; }
        public uint ThirdCurrency { get; set; }
        public uint Field7 { get; set; }
        public uint WaitSeconds { get; set; }
    }

    public class BuyTowerKeyReq
    {
        public uint Price { get; set; }
    }

    public class BuyTowerKeyAns
    {
        public BuyTowerKeyResult Result { get; set; }
        public uint Field2 { get; set; }
    }
}
