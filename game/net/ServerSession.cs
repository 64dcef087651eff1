using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Threading;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// The account-server conversation: it logs the device and the current character in, uploads the
// pending records, and carries the shop, item, gift, report and chat exchanges. It reconnects by
// itself every 2 s while a server is selected.
public partial class ServerSession : MonoBehaviour
{
    const float RetrySeconds = 2.0f;
    const string ReportPendingKey = "CharacterReportPending";
    const string DeviceBoundKey = "AccountServerBound";

    static ServerSession instance;

    readonly NetClient client = new NetClient();
    readonly AutoResetEvent connectEvent = new AutoResetEvent(false);
    readonly NetDispatcher dispatcher = new NetDispatcher();
    readonly MessageSerializer serializer = new MessageSerializer();
    readonly MemoryStream sendStream = new MemoryStream();
    public string Host = "127.0.0.1";
    public ushort Port = GameServerPorts.Account;
    ServerEntry selectedServer;
    bool connecting;
    bool autoConnect;
    bool loggedIn;
    // A sent report waits for its answer before the day's counters are cleared.
    bool reportAwaitingAnswer;
    // The server follows each login's answer with the gift list of goods never taken, which is not
    // the report's answer.
    bool loginGiftsAwaited;
    float retryTimer;
    uint loginNumber;
    readonly List<string> loginTexts = new List<string>();
    Action<ProductListAns> productListCallback;
    Action<ProductBuyAns> productBuyCallback;
    Action<EnchantItemAns> enchantCallback;
    Action<BuyTowerKeyAns> towerKeyCallback;
    Action<ComposeItemAns> composeCallback;
    Action<OpRecvGiftAns> giftCallback;
    // The answers awaited on this connection, by answer: a connection lost takes them with it.
    readonly Dictionary<MessageId, int> awaitedAnswers = new Dictionary<MessageId, int>();

    public static ServerSession Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(ServerSession)) as ServerSession;
            return instance;
        }
    }

    public NetClient Client
    {
        get {
            return client;
        }
    }
    public NetDispatcher Dispatcher
    {
        get {
            return dispatcher;
        }
    }
    public uint ServerNumber
    {
        get {
            return loginNumber % 1000;
        }
    }
    public IList<string> LoginTexts
    {
        get {
            return loginTexts.AsReadOnly();
        }
    }
    public bool IsLoggedIn
    {
        get {
            return loggedIn;
        }
    }
    public bool IsConnecting
    {
        get {
            return connecting;
        }
    }
    public bool AutoConnect
    {
        get {
            return autoConnect;
        }
    }

    // Kept in the settings store, so that a report asked for before a restart still goes out.
    public static bool ReportPending
    {
        get {
            return KeyValueStore.GetInt(ReportPendingKey, 0) != 0;
        }
    private
        set {
            KeyValueStore.SetInt(ReportPendingKey, value? 1: 0);
            KeyValueStore.Save();
        }
    }

    // Set once an account server answered a login that bound the device to the user key; a login
    // without the key left unanswered (a server that does not know the device) clears it, and the
    // session logs in again at once, binding.
    static bool DeviceBound
    {
        get {
            return KeyValueStore.GetInt(DeviceBoundKey, 0) != 0;
        }
        set {
            KeyValueStore.SetInt(DeviceBoundKey, value? 1: 0);
            KeyValueStore.Save();
        }
    }

    public void Serialize(object message)
    {
        sendStream.Position = 0;
        serializer.Serialize(sendStream, message);
    }

    public T Deserialize<T>(MemoryStream payload)
        where T : class { return serializer.Deserialize(payload, null, typeof(T)) as T; }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
    }

    void Start()
    {
        Register(MessageId.SessionLoginAns, OnLogin);
        Register(MessageId.ProductBuyAns, OnProductBuy);
        Register(MessageId.ProductListAns, OnProductList);
        Register(MessageId.RecordSyncAns, OnRecordSync);
        Register(MessageId.EnchantItemAns, OnEnchantItem);
        Register(MessageId.ComposeItemAns, OnComposeItem);
        Register(MessageId.ChatMessage, OnChat);
        Register(MessageId.BuyTowerKeyAns, OnBuyTowerKey);
        Register(MessageId.GiftListAns, OnGiftList);
        Register(MessageId.OpRecvGiftAns, OnReceiveGift);
        GameState.GetUserKey();
        NetManager net = NetManager.Instance;
        selectedServer = net == null ? null : net.GetSelectedServer();
        if (selectedServer == null)
            return;
        Host = selectedServer.Address;
        autoConnect = true;
        StartCoroutine("ConnectAndLogin");
    }

    void Register(MessageId id, NetDispatcher.OnPacket handler) { dispatcher.Register((ushort)id, handler); }

    public bool Connect()
    {
        GameLog.Log(string.Format("Account server {0}:{1}: connecting", Host, Port));
        if (!client.BeginConnect(Host, Port, OnConnected, OnDisconnected))
        {
            GameLog.LogError("Account server connect did not start: " + client.LastError);
            return false;
        }
        connecting = true;
        return true;
    }

    // On the connect's completion thread.
    void OnConnected(int socketError) { connectEvent.Set(); }

    void OnDisconnected()
    {
        GameLog.Log("Account server connection lost");
        connecting = false;
    }

    public void Disconnect()
    {
        GameLog.Log("Account server disconnected");
        client.Close();
        if (connecting)
        {
            connectEvent.Set();
            connecting = false;
        }
    }

    void OnApplicationQuit() { client.Close(); }

    IEnumerator ConnectAndLogin()
    {
        connecting = true;
        // A frame first, so that a game server started beside the player in this frame is known.
        yield return null;
        if (client.IsConnected())
        {
            connecting = false;
            if (productListCallback != null)
                RequestProductList();
            yield break;
        }
        LocalGameServer.StartAgainWhenEnded();
        while (LocalGameServer.Starting)
            yield return null;
        connectEvent.Reset();
        if (!Connect())
        {
            connecting = false;
            yield break;
        }
        while (!connectEvent.WaitOne(0))
            yield return null;
        if (client.IsConnected())
        {
            GameLog.Log(string.Format("Account server {0}:{1}: connected", Host, Port));
            loginGiftsAwaited = false;
            SendLogin();
            SendRecordSync();
            if (productListCallback != null)
                RequestProductList();
        }
        else
        {
            // The session tries again every 2 s: a server away (or still starting) is no fault of the game.
            GameLog.LogWarning(string.Format("Account server {0}:{1}: connect failed", Host, Port));
            Action<ProductListAns> waiting = productListCallback;
            productListCallback = null;
            if (waiting != null)
                waiting(null);
        }
        connecting = false;
    }

    // After the player chose a server: the session logs in there from now on.
    public void ConnectToSelectedServer()
    {
        NetManager net = NetManager.Instance;
        ServerEntry chosen = net == null ? null : net.GetSelectedServer();
        if (chosen == null)
            return;
        if (client.IsConnected() && chosen.Address != Host)
            Disconnect();
        selectedServer = chosen;
        Host = chosen.Address;
        autoConnect = true;
        RestartConnect();
    }

    public void RestartConnect()
    {
        StopCoroutine("ConnectAndLogin");
        connecting = false;
        // A battle torn down as the game quits asks after the session has been put away: the
        // records stay saved for the next login.
        if (gameObject.active)
            StartCoroutine("ConnectAndLogin");
    }

    // The pending records go up with the login's record sync: the login started again sends them.
    public void StopPendingCoroutines() { RestartConnect(); }

    public void RequestProductListWhenConnected(Action<ProductListAns> callback)
    {
        productListCallback = callback;
        RestartConnect();
    }

    void Update()
    {
        retryTimer += Time.deltaTime;
        if (!client.IsConnected() && awaitedAnswers.Count > 0)
            LoseAwaitedAnswers();
        if (!client.IsConnected() && retryTimer > RetrySeconds)
        {
            retryTimer = 0;
            if (autoConnect && !connecting)
                StartCoroutine("ConnectAndLogin");
            return;
        }
        NetManager.Pump(client, dispatcher);
    }

    void Await(MessageId answer)
    {
        int waiting;
        awaitedAnswers.TryGetValue(answer, out waiting);
        awaitedAnswers[answer] = waiting + 1;
    }

    public bool Awaits(MessageId answer) { return awaitedAnswers.ContainsKey(answer); }

    // False for an answer no request waits for (one sent again, or late after a lost connection).
    bool Answered(MessageId answer)
    {
        int waiting;
        if (!awaitedAnswers.TryGetValue(answer, out waiting))
            return false;
        if (waiting > 1)
            awaitedAnswers[answer] = waiting - 1;
        else
            awaitedAnswers.Remove(answer);
        return true;
    }

    // The answers can no longer come: each asker hears it as a null answer, and counts nothing as
    // done. What the server took stays its delivery, handed over again in a later login's gift list.
    void LoseAwaitedAnswers()
    {
        var lost = new List<MessageId>(awaitedAnswers.Keys);
        awaitedAnswers.Clear();
        GameLog.LogWarning("Account server connection lost before the answers " +
                           string.Join(", ", lost.ConvertAll(id => ((int)id).ToString()).ToArray()));
        bool bindAgain = lost.Contains(MessageId.SessionLoginAns) && DeviceBound;
        if (bindAgain)
            DeviceBound = false;
        // An asker may close anything, another asker included: each callback is read as it is called.
        foreach (MessageId id in lost)
        {
            switch (id)
            {
            case MessageId.ProductBuyAns:
                if (productBuyCallback != null)
                    productBuyCallback(null);
                break;
            case MessageId.EnchantItemAns:
                if (enchantCallback != null)
                    enchantCallback(null);
                break;
            case MessageId.ComposeItemAns:
                if (composeCallback != null)
                    composeCallback(null);
                break;
            case MessageId.BuyTowerKeyAns:
                if (towerKeyCallback != null)
                    towerKeyCallback(null);
                break;
            case MessageId.OpRecvGiftAns:
                if (giftCallback != null)
                    giftCallback(null);
                break;
            }
        }
        if (bindAgain && this != null)
            RestartConnect();
    }

    // Records that follow the server's count of an older save go up again once saved.
    void TakeAcknowledgement(uint acknowledged)
    {
        if (!GameState.FollowServerSequence(acknowledged))
        {
            AcknowledgeRecords(acknowledged);
            return;
        }
        GameState.SaveGame();
        SendRecordSync();
    }

    // Removes every pending record the server acknowledged, then saves once.
    public static void AcknowledgeRecords(uint acknowledged)
    {
        List<PendingRecord> records = GameState.GetRecordList();
        int kept = 0;
        for (int i = 0; i < records.Count; i++)
        {
            if (records[i].Sequence <= acknowledged)
                continue;
            records[kept++] = records[i];
        }
        if (kept < records.Count)
        {
            records.RemoveRange(kept, records.Count - kept);
            GameState.MarkDirty();
        }
        GameState.SaveGame();
    }

    public void ReportCharactersWhenLoggedIn()
    {
        ReportPending = true;
        if (loggedIn)
            SendCharacterReport();
    }

    void OnLogin(MemoryStream payload)
    {
        SessionLoginAns answer = Deserialize<SessionLoginAns>(payload);
        Answered(MessageId.SessionLoginAns);
        if (!DeviceBound)
            DeviceBound = true;
        GameLog.Log(string.Format("Account server login: server {0}", answer.ServerNumber));
        loginNumber = answer.ServerNumber;
        loginTexts.Clear();
        loginTexts.AddRange(answer.Texts);
        loggedIn = true;
        loginGiftsAwaited = true;
        if (ReportPending)
            SendCharacterReport();
    }

    void OnProductBuy(MemoryStream payload)
    {
        ProductBuyAns answer = Deserialize<ProductBuyAns>(payload);
        // A purchase is granted once: an answer without its request grants nothing.
        if (!Answered(MessageId.ProductBuyAns))
        {
            GameLog.Log("Purchase answer for product " + answer.ProductId + " without a request: ignored");
            return;
        }
        GameLog.Log(string.Format("Purchase answer {0} for product {1}", (int)answer.Result, answer.ProductId));
        if (productBuyCallback != null)
            productBuyCallback(answer);
    }

    void OnProductList(MemoryStream payload)
    {
        ProductListAns answer = Deserialize<ProductListAns>(payload);
        GameLog.Log(string.Format("Product list of {0} products", answer.Products.Count));
        // Before the shop takes the server's balances over: a difference is a change one side missed.
        GameLog.Log(string.Format("Balances on the device: second {0}, third {1}; on the server: second {2}, third {3}",
                                  GameState.GetSecondCurrency(), GameState.GetThirdCurrency(), answer.SecondCurrency,
                                  answer.ThirdCurrency));
        TakeAcknowledgement(answer.AckedSequence);
        Action<ProductListAns> callback = productListCallback;
        productListCallback = null;
        if (callback != null)
            callback(answer);
    }

    void OnRecordSync(MemoryStream payload)
    {
        RecordSyncAns answer = Deserialize<RecordSyncAns>(payload);
        GameLog.Log(string.Format("Records acknowledged up to {0}", answer.AckedSequence));
        TakeAcknowledgement(answer.AckedSequence);
    }

    void OnEnchantItem(MemoryStream payload)
    {
        EnchantItemAns answer = Deserialize<EnchantItemAns>(payload);
        Answered(MessageId.EnchantItemAns);
        GameLog.Log(string.Format("Enchant answer {0} for item {1}", (int)answer.Result, answer.ItemType));
        if (enchantCallback != null)
            enchantCallback(answer);
    }

    void OnComposeItem(MemoryStream payload)
    {
        ComposeItemAns answer = Deserialize<ComposeItemAns>(payload);
        Answered(MessageId.ComposeItemAns);
        GameLog.Log(string.Format("Compose answer {0}, item {1}, result {2}", answer.Field1, answer.ItemType,
                                  (int)answer.Result));
        if (composeCallback != null)
            composeCallback(answer);
    }

    void OnChat(MemoryStream payload)
    {
        ChatMessage chat = Deserialize<ChatMessage>(payload);
        GameLog.Log(string.Format("Account chat from {0}: {1}", chat.SenderName, chat.Text));
        NetManager net = NetManager.Instance;
        if (net != null && net.Room.RoomNumber != 0 && chat.RoomNumber == 0)
            return;
        INetScreens screens = NetScene.Screens;
        if (screens != null)
            screens.AddChatLine(LabelText.Escape(chat.SenderName), LabelText.Escape(chat.Text),
                                chat.TextOnly == Kind125.Value1);
    }

    void OnBuyTowerKey(MemoryStream payload)
    {
        BuyTowerKeyAns answer = Deserialize<BuyTowerKeyAns>(payload);
        Answered(MessageId.BuyTowerKeyAns);
        GameLog.Log(string.Format("Tower key answer {0}", (int)answer.Result));
        if (towerKeyCallback != null)
            towerKeyCallback(answer);
    }

    // The answer to the daily report: the counters it carried are now the server's.
    void OnGiftList(MemoryStream payload)
    {
        GiftListAns answer = Deserialize<GiftListAns>(payload);
        GameLog.Log(string.Format("Gift list of {0} gifts", answer.Gifts.Count));
        // Goods the device took, whose acknowledgement is still on its way up, are not offered again.
        int taken = answer.Gifts.RemoveAll(g => GameState.HoldsDelivery(g.GiftId));
        if (taken > 0)
            GameLog.Log(string.Format("{0} of them taken before", taken));
        if (loginGiftsAwaited)
        {
            loginGiftsAwaited = false;
            if (answer.Gifts.Count > 0)
                StartCoroutine("DeliverGifts", answer);
            return;
        }
        if (reportAwaitingAnswer)
        {
            reportAwaitingAnswer = false;
            ReportPending = false;
            GameState.ResetStatBlocks();
            GameState.MarkDirty();
        }
        StartCoroutine("DeliverGifts", answer);
    }

    IEnumerator DeliverGifts(GiftListAns gifts)
    {
        while (NetScene.Screens == null || !NetScene.Screens.HasFlowController || !NetScene.Screens.IsFlowReady)
            yield return null;
        NetScene.Screens.DeliverGifts(gifts);
    }

    void OnReceiveGift(MemoryStream payload)
    {
        OpRecvGiftAns answer = Deserialize<OpRecvGiftAns>(payload);
        Answered(MessageId.OpRecvGiftAns);
        GameLog.Log(string.Format("Gift receipt: {0}", answer.Success));
        INetScreens screens = NetScene.Screens;
        if (screens != null && screens.HasFlowController && giftCallback != null)
            giftCallback(answer);
    }
}
