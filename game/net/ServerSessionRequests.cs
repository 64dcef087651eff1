using System;
using System.Globalization;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// The account server's requests. Each fills one record, serializes it into the session's send
// stream and sends it on the stream with room number 0 (the chat line carries the login's number).
public partial class ServerSession
{
    // To the millisecond: the account server takes a request of the same time as one sent again.
    const string RequestTimeFormat = "yyyy-MM-dd HH:mm:ss.fff";
    const string PlatformText = "linux";

    bool Send(MessageId id, ushort roomNumber, object message)
    {
        Serialize(message);
        return client.Send((ushort)id, roomNumber, sendStream.GetBuffer(), (int)sendStream.Position, false);
    }

    // A request whose answer is then awaited on this connection.
    bool Sent(MessageId id, object message, MessageId answer)
    {
        if (!Send(id, 0, message))
            return false;
        Await(answer);
        return true;
    }

    bool CheckConnected(MessageId id)
    {
        if (client.IsConnected())
            return true;
        GameLog.LogError(string.Format("Message {0} not sent: no account server connection", (int)id));
        return false;
    }

    static string RequestTime() { return DateTime.Now.ToString(RequestTimeFormat, CultureInfo.InvariantCulture); }

    static LanguageCode Language() { return (LanguageCode)LanguageManager.GetLanguage(); }

    public bool SendLogin()
    {
        CharacterSave character = GameState.GetCurrentCharacter();
        IPublisherServices publisher = NetScene.Publisher;
        string serviceText = publisher == null ? "" : publisher.ServiceText;
        var request = new SessionLoginReq {
            DeviceId = GameState.GetDeviceId(),
            CharacterName = character == null ? "" : character.Name,
            CharacterNumber = character == null ? 0 : character.CharacterNumber,
            CharacterKind = character == null ? 0 : character.Kind,
            Field5 = true,
            DeviceUuid = publisher == null ? "" : publisher.DeviceUuid,
            Language = Language(),
            Field8 = 1,
            ServiceText = serviceText,
            DeviceModel = SystemInfo.deviceModel,
            Platform = PlatformText,
            ServiceText2 = serviceText,
            Proof = SessionProof.Now(GameState.GetUserKey(), GameState.GetDeviceId()),
            // The key travels only until a server has taken the login that binds the device to it.
            Binding = DeviceBound ? null : GameState.GetUserKey(),
        };
        return Sent(MessageId.SessionLoginReq, request, MessageId.SessionLoginAns);
    }

    // The pending records on disk with the device and the second currency; null when there are none.
    public static RecordSyncReq BuildRecordSync()
    {
        var records = GameState.GetSavedRecords();
        if (records.Count == 0)
            return null;
        var request =
            new RecordSyncReq { DeviceId = GameState.GetDeviceId(), SecondCurrency = GameState.GetSecondCurrency() };
        request.Records.AddRange(records);
        return request;
    }

    public bool SendRecordSync()
    {
        RecordSyncReq request = BuildRecordSync();
        if (request == null)
            return true;
        bool sent = Send(MessageId.RecordSyncReq, 0, request);
        GameLog.Log(
            string.Format("Upload of {0} pending records {1}", request.Records.Count, sent ? "sent" : "failed"));
        return sent;
    }

    public bool RequestProductList()
    {
        var request = new ProductListReq { CharacterKind = (uint)GameState.GetCharacterKind(), Language = Language(),
                                           Records = BuildRecordSync() };
        return Send(MessageId.ProductListReq, 0, request);
    }

    public bool RequestProductBuy(uint productId, Action<ProductBuyAns> callback)
    {
        if (!CheckConnected(MessageId.ProductBuyReq))
            return false;
        CharacterSave character = GameState.GetCurrentCharacter();
        var request = new ProductBuyReq {
            DeviceId = GameState.GetDeviceId(),
            ProductId = productId,
            CharacterName = GameState.GetName(),
            CharacterKind = (uint)GameState.GetCharacterKind(),
            CharacterNumber = character == null ? 0 : character.CharacterNumber,
            RequestTime = RequestTime(),
            Level = GameState.GetLevel(),
        };
        if (!Sent(MessageId.ProductBuyReq, request, MessageId.ProductBuyAns))
            return false;
        productBuyCallback = callback;
        return true;
    }

    public bool RequestEnchantItem(Action<EnchantItemAns> callback, ItemInfo item, int selected, bool flag)
    {
        if (!CheckConnected(MessageId.EnchantItemReq))
            return false;
        enchantCallback = callback;
        CharacterSave character = GameState.GetCurrentCharacter();
        var request = new EnchantItemReq {
            DeviceId = GameState.GetDeviceId(),
            SelectedIndex = (uint)selected,
            ItemType = item.ItemType,
            EnchantLevel = item.Field7,
            ItemSerial = item.Serial,
            CharacterNumber = character == null ? 0 : character.CharacterNumber,
            CharacterName = GameState.GetName(),
            CharacterKind = (uint)GameState.GetCharacterKind(),
            RequestTime = RequestTime(),
            Field10 = flag,
            ItemStat1 = item.Field9,
            ItemStat2 = item.Field11,
        };
        return Sent(MessageId.EnchantItemReq, request, MessageId.EnchantItemAns);
    }

    public bool RequestComposeItem(Action<ComposeItemAns> callback, ItemInfo item, int selected, bool flag)
    {
        if (!CheckConnected(MessageId.ComposeItemReq))
            return false;
        composeCallback = callback;
        CharacterSave character = GameState.GetCurrentCharacter();
        var request = new ComposeItemReq {
            DeviceId = GameState.GetDeviceId(),
            SelectedIndex = (uint)selected,
            ItemType = item.ItemType,
            CharacterNumber = character == null ? 0 : character.CharacterNumber,
            Field5 = flag,
        };
        return Sent(MessageId.ComposeItemReq, request, MessageId.ComposeItemAns);
    }

    public bool SendSaveStateReport()
    {
        return Send(MessageId.SaveStateReportReq, 0,
                    new SaveStateReportReq { LoadResult = (uint)GameState.GetLoadResult() });
    }

    // The sold flag of the caller: a sale is not a discard.
    public bool SendItemDispose(ulong serial, bool sold)
    {
        var request = new ItemDisposeReq { DeviceId = GameState.GetDeviceId(), ItemSerial = serial,
                                           Discarded = sold ? Kind126.Value0 : Kind126.Value1 };
        bool sent = Send(MessageId.ItemDisposeReq, 0, request);
        GameLog.Log(string.Format("Removal report of item {0} ({1}) {2}", serial, sold ? "sold" : "not sold",
                                  sent ? "sent" : "failed"));
        return sent;
    }

    public bool SendCharacterReport()
    {
        var request = new CharacterReportReq {
            Currency = GameState.GetCurrency(),
            SecondCurrency = GameState.GetSecondCurrency(),
            ThirdCurrency = GameState.GetThirdCurrency(),
        };
        for (uint slot = 1; slot <= 3; slot++)
        {
            CharacterSave character = GameState.FindCharacter(slot);
            if (character != null)
                request.Characters.Add(Report(character));
        }
        if (!Send(MessageId.CharacterReportReq, 0, request))
            return false;
        reportAwaitingAnswer = true;
        return true;
    }

    static CharacterReport Report(CharacterSave character)
    {
        var report = new CharacterReport {
            Level = character.Level,
            Kind = character.Kind,
            Field3 = character.OpenStage,
            Field4 = character.BestRecordB / 1000,
            InventoryCapacity = character.InventorySize,
            Stats = character.Stats ?? new StatInfo(),
        };
        foreach (ItemInfo item in character.Items)
        {
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
            if (definition == null || !definition.IsEquipment() || !item.Equipped)
                continue;
            uint power = definition.IsWeapon()  ? (uint)(((ulong)item.Field9 + item.Field11) / 2)
                         : definition.IsArmor() ? item.Field9
                                                : 0;
            report.EquippedItems.Add(
                new EquippedItemReport { ItemType = item.ItemType, EnchantLevel = item.Field7, Power = power });
        }
        return report;
    }

    public bool RequestReceiveGift(uint giftId, Action<OpRecvGiftAns> callback)
    {
        giftCallback = callback;
        return Sent(MessageId.OpRecvGiftReq, new OpRecvGiftReq { GiftId = giftId }, MessageId.OpRecvGiftAns);
    }

    public bool RequestBuyTowerKey(uint price, Action<BuyTowerKeyAns> callback)
    {
        towerKeyCallback = callback;
        return Sent(MessageId.BuyTowerKeyReq, new BuyTowerKeyReq { Price = price }, MessageId.BuyTowerKeyAns);
    }

    public bool SendChat(string text, bool textOnly)
    {
        if (!CheckConnected(MessageId.ChatMessage))
            return false;
        CharacterSave character = GameState.GetCurrentCharacter();
        if (loginNumber == 0 || character == null)
            return false;
        var chat = new ChatMessage {
            RoomNumber = loginNumber,    Language = Language(), CharacterKind = character.Kind,
            SenderName = character.Name, Text = text,           TextOnly = textOnly ? Kind125.Value1 : Kind125.Value0,
        };
        return Send(MessageId.ChatMessage, (ushort)loginNumber, chat);
    }
}
