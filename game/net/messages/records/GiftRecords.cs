using System.Collections.Generic;

// Goods, and the gifts the account server keeps for the player.
namespace qirn.Shop
{
    // What the server grants or sells: an item type, or 165, 166 and 167 for the three currencies.
    public class GoodsInfo
    {
        public uint Kind { get; set; }
        public uint Amount { get; set; }
        public ulong Serial { get; set; }
    }

    public class GiftInfo
    {
        readonly List<GoodsInfo> goods = new List<GoodsInfo>();

        public uint GiftId { get; set; }
        public string Message { get; set; }
        public List<GoodsInfo> Goods
        {
            get {
                return goods;
            }
        }
    }

    public class GiftListAns
    {
        readonly List<GiftInfo> gifts = new List<GiftInfo>();

        public List<GiftInfo> Gifts
        {
            get {
                return gifts;
            }
        }
    }

    public class OpRecvGiftReq
    {
        public uint GiftId { get; set; }
    }

    public class OpRecvGiftAns
    {
        readonly List<GoodsInfo> goods = new List<GoodsInfo>();

        public uint Field1 { get; set; }
        public bool Success { get; set; }
        public List<GoodsInfo> Goods
        {
            get {
                return goods;
            }
        }
    }
}
