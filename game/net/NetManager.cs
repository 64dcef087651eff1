using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Threading;
using qirn.Game;
using VarurIzorov;

// The game-server conversation: one client, its dispatcher, serializer and send stream, the room
// session and the server list. It connects when a screen asks, pumps every received packet into
// its handlers once per frame, and watches the connection from a keep-alive coroutine.
public partial class NetManager : MonoBehaviour
{
    const float KeepAliveInterval = 1.0f;
    const double StreamCheckSeconds = 5.0;
    const double SilenceSeconds = 20.0;
    const string LostNoticeKey = "net_connection_lost";
    const string LostTitleKey = "net_lost_title";
    const string LostMessageKey = "net_lost_message";
    const string ConfirmKey = "common_confirm";
    const int TeamBattleMode = 2;
    const string LoginServer = "Login server";
    const string GameServer = "Game server";

    static NetManager instance;

    NetClient client = new NetClient();
    readonly AutoResetEvent connectEvent = new AutoResetEvent(false);
    readonly NetDispatcher dispatcher = new NetDispatcher();
    readonly MessageSerializer serializer = new MessageSerializer();
    readonly MemoryStream sendStream = new MemoryStream();
    public TextAsset ServerListAsset;
    readonly List<ServerEntry> servers = new List<ServerEntry>();
    string gameHost;
    ushort gamePort;
    readonly RoomSession room = new RoomSession();
    Action<RoomListAns> roomListCallback;
    Action<RankRangeAns> rankRangeCallback;
    Action<RankListAns> rankListCallback;
    bool connectPending;
    // Which server the pending connect reaches: the login server first, then the game server.
    string connecting;
    volatile bool userDisconnect;
    PausedKeepAlive pausedKeepAlive;
    DateTime pausedAt;
    bool datagramInUse;
    // True while the game runs without the server.
    public bool LocalPlay = true;
    // A battle set up to run on this device alone; no server decides its monsters.
    public bool LocalBattle;
    // Monsters go exactly where the server says instead of steering there.
    public bool PositionSnap;

    // A search that found none is not repeated in the same frame, as callers ask many times a
    // frame; one that wakes registers itself.
    public static NetManager Instance
    {
        get {
            if (instance == null && missedFrame != Time.frameCount)
            {
                instance = FindObjectOfType(typeof(NetManager)) as NetManager;
                if (instance == null)
                    missedFrame = Time.frameCount;
            }
            return instance;
        }
    }

    static int missedFrame = -1;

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
    public RoomSession Room
    {
        get {
            return room;
        }
    }
    public IList<ServerEntry> Servers
    {
        get {
            return servers.AsReadOnly();
        }
    }
    public string GameHost
    {
        get {
            return gameHost;
        }
    }
    public ushort GamePort
    {
        get {
            return gamePort;
        }
    }
    public bool DatagramInUse
    {
        get {
            return datagramInUse;
        }
    }
    public bool ConnectPending
    {
        get {
            return connectPending;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        if (ServerListAsset != null)
            ReadServerList(ServerListAsset.text);
    }

    // Each row: number, language key of the name, address (CR LF between rows). A row that does
    // not read is skipped with a warning.
    public void ReadServerList(string text)
    {
        servers.Clear();
        using (var reader = new DelimitedRowReader(text))
        {
            List<object> row;
            for (int line = 1; (row = reader.ReadRow()) != null; line++)
            {
                if (row.Count == 0)
                    continue;
                int number;
                if (row.Count < 3 ||
                    !int.TryParse(Cell(row, 0), NumberStyles.Integer, CultureInfo.InvariantCulture, out number))
                {
                    GameLog.LogWarning(string.Format("Server list row {0} skipped", line));
                    continue;
                }
                servers.Add(new ServerEntry { Number = number, NameKey = Cell(row, 1), Address = Cell(row, 2) });
            }
        }
    }

    static string Cell(List<object> row, int column)
    {
        return string.Format(CultureInfo.InvariantCulture, "{0}", row[column]);
    }

    void Start() { RegisterHandlers(); }

    public ServerEntry GetSelectedServer()
    {
        int index = GameState.GetSavedSelection();
        return index >= 0 && index < servers.Count ? servers[index] : null;
    }

    public static int ToWireUnits(float value) { return (int)(value * 10); }

    public static float FromWireUnits(int value) { return value / 10.0f; }

    // Rewinds the send stream and writes the message into it; its position is then the length.
    public void Serialize(object message)
    {
        sendStream.Position = 0;
        serializer.Serialize(sendStream, message);
    }

    public T Deserialize<T>(MemoryStream payload)
        where T : class { return serializer.Deserialize(payload, null, typeof(T)) as T; }

    public bool Connect(string host, ushort port)
    {
        datagramInUse = false;
        if (!client.BeginConnect(host, port, OnConnected, null))
            return false;
        connectPending = true;
        connecting = LoginServer;
        room.Reset();
        return true;
    }

    public bool Reconnect()
    {
        if (string.IsNullOrEmpty(gameHost) || gamePort == 0)
            return false;
        datagramInUse = false;
        if (!client.BeginConnect(gameHost, gamePort, OnConnected, OnDisconnected))
            return false;
        connectPending = true;
        connecting = GameServer;
        return true;
    }

    // On the connect's completion thread: only a flag and the event.
    void OnConnected(int socketError)
    {
        userDisconnect = false;
        connectEvent.Set();
    }

    void Update()
    {
        if (connectPending)
        {
            if (!connectEvent.WaitOne(0))
                return;
            connectPending = false;
            if (!client.IsConnected())
            {
                GameLog.LogError(connecting + " connect failed: " + client.LastError);
                client.Close();
                return;
            }
            GameLog.Log(connecting + " connected");
            StopCoroutine("KeepAlive");
            StartCoroutine("KeepAlive");
        }
        Pump(client, dispatcher);
    }

    // Every packet already whole, in arrival order, this frame.
    internal static void Pump(NetClient client, NetDispatcher dispatcher)
    {
        ushort messageId;
        MemoryStream payload;
        while ((payload = client.Receive(out messageId)) != null)
        {
            payload.Position = 0;
            dispatcher.Dispatch(messageId, payload);
        }
    }

    IEnumerator KeepAlive()
    {
        NetClient watched = client;
        while (watched.IsConnected())
        {
            // On the clock, not the game's time: the battle's pause menu stops the game's time, and
            // neither the checks nor the watch on the server's silence may stop with it.
            DateTime due = NetClock.Now.AddSeconds(KeepAliveInterval);
            while (NetClock.Now < due)
                yield return null;
            SendConnectionCheckSecondary();
            DateTime now = NetClock.Now;
            if ((now - watched.LastSendTime).TotalSeconds >= StreamCheckSeconds)
                SendConnectionCheck();
            if ((now - watched.LastReceiveTime).TotalSeconds >= SilenceSeconds)
            {
                watched.Close();
                GameLog.LogError(string.Format("Game server silent for {0} s: connection closed", SilenceSeconds));
            }
        }
    }

    // No frame runs the keep-alive while the application is paused: a thread of its own sends the
    // stream's checks meanwhile, so the server does not take the connection for an idle one, and
    // the pause does not count as the server's silence once the frames run again.
    void OnApplicationPause(bool paused)
    {
        if (paused)
        {
            if (pausedKeepAlive != null || !client.IsConnected())
                return;
            Serialize(new ConnectionCheck { ConnectionNo = room.ConnectionNumber });
            var check = new byte[(int)sendStream.Position];
            Array.Copy(sendStream.GetBuffer(), check, check.Length);
            pausedAt = NetClock.Now;
            pausedKeepAlive = new PausedKeepAlive(client, (ushort)MessageId.ConnectionCheck, check, KeepAliveInterval);
            return;
        }
        if (StopPausedKeepAlive())
            client.PassOver(NetClock.Now - pausedAt);
    }

    bool StopPausedKeepAlive()
    {
        if (pausedKeepAlive == null)
            return false;
        pausedKeepAlive.Stop();
        pausedKeepAlive = null;
        return true;
    }

    public void Disconnect()
    {
        userDisconnect = true;
        connectPending = false;
        room.Reset();
        client.Close();
        StopDatagram();
    }

    void StopDatagram()
    {
        StopCoroutine("BindDatagram");
        client.CloseDatagram();
        datagramInUse = false;
    }

    void OnDisconnected()
    {
        connectPending = false;
        if (!userDisconnect)
        {
            GameLog.Log("Game server connection lost");
            INetScreens screens = NetScene.Screens;
            if (screens != null && PlayMode() == TeamBattleMode)
            {
                screens.QueueNotice(GameState.GetText(LostNoticeKey), 3.0f);
                screens.ShowDialog(GameState.GetText(LostTitleKey), GameState.GetText(LostMessageKey),
                                   GameState.GetText(ConfirmKey), ReturnToTitle);
            }
            INetMobs mobs = NetScene.Mobs;
            if (mobs != null)
                mobs.HandleConnectionLost();
            LocalPlay = true;
        }
        room.AccountKey = 0;
        room.ConnectionNumber = 0;
        room.LocalPlayerNumber = 0;
        room.RoomNumber = 0;
    }

    public void ReturnToTitle()
    {
        Disconnect();
        INetCharacters characters = NetScene.Characters;
        if (characters != null)
            characters.LeaveScene();
        INetScreens screens = NetScene.Screens;
        if (screens != null)
            screens.LoadTitle();
    }

    void OnApplicationQuit()
    {
        StopPausedKeepAlive();
        client.Close();
    }

    static int PlayMode()
    {
        GameDataManager data = GameDataManager.Instance;
        return data == null ? 0 : data.PlayMode;
    }

    // The stage-table key of the current stage: 101 at construction, 901 in the tower, 301 in the team battle.
    static int StageNumber()
    {
        GameDataManager data = GameDataManager.Instance;
        return data == null ? 0 : data.StageId;
    }

    static uint DataVersion()
    {
        GameDataManager data = GameDataManager.Instance;
        return data == null ? 0 : (uint)data.Config.LoginValue;
    }
}
