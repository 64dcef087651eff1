using VarurIzorov;

// The panel between the home screen's match buttons and the match modes: it connects the network
// manager to the selected server's login server, logs in, connects to the game server the login
// named, enters it and opens the mode's next panel, one step a frame, once the game server the
// player started beside itself, started again when it has ended, listens. A connection refused, or one that has
// not come through in 30 s, is dropped with a message that offers a retry.
public class ConnectScreen : MonoBehaviour
{
    public enum ConnectState
    {
        Idle = 0,
        ConnectingLogin = 1,
        LoggingIn = 2,
        ConnectingGame = 3,
        EnteringGame = 4,
        StartingServer = 5,
    }

    public const ushort LoginPort = 9997;
    public const float TimeoutSeconds = 30.0f;
    const string TitleKey = "dlg_notice";
    const string FailureKey = "net_error_code";
    const string ConfirmKey = "btn_ok";
    const string TimeoutTitleKey = "disconnect_title";
    const string TimeoutKey = "net_disconnected";
    const string RetryKey = "disconnect_retry";
    const string BackKey = "btn_back";
    const int GameConnectFailure = 1;

    public string serverHost;
    public Component waitingIndicator;
    // The way on from a send that failed with no dialog to ask: it stands only then, as a connection
    // under way takes no retry and a dialog asks its own.
    public Component retryButton;
    public GameObject hideOnOpen;
    public ServerEntry server;
    public ConnectState state = ConnectState.Idle;
    // The login server's port (standard unless moved, GameServerPorts); the scene may move it too.
    public ushort loginPort = GameServerPorts.Login;
    float elapsed;

    public ConnectState State
    {
        get {
            return state;
        }
    }

    void Awake()
    {
        NetManager net = NetManager.Instance;
        server = net == null ? null : net.GetSelectedServer();
        if (server == null && net != null)
        {
            GameState.SetSavedSelection(1);
            server = net.GetSelectedServer();
        }
        state = ConnectState.Idle;
        if (waitingIndicator != null)
            waitingIndicator.gameObject.SetActiveRecursively(false);
        ShowRetry(false);
    }

    void OnEnable()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
        {
            GameFlowController.HideCharacter(null);
            flow.SetMenuButtonsVisible(false);
            flow.SetFourthButtonVisible(false);
        }
        if (hideOnOpen != null)
            hideOnOpen.SetActiveRecursively(false);
    }

    void Start()
    {
        ShowWaiting(true);
        Connect();
    }

    public void OnRetryButton()
    {
        Debug.Log("Connect screen: retry");
        ShowWaiting(true);
        Connect();
    }

    public void Connect()
    {
        if (state != ConnectState.Idle)
        {
            Debug.LogError("Connect screen: a connection is already under way");
            return;
        }
        NetManager net = NetManager.Instance;
        if (net == null || server == null)
        {
            Debug.LogError("Connect screen: no server to connect to");
            return;
        }
        elapsed = 0;
        LocalGameServer.StartAgainWhenEnded();
        if (LocalGameServer.Starting)
            state = ConnectState.StartingServer;
        else
            ConnectLogin(net);
    }

    void ConnectLogin(NetManager net)
    {
        string key = GameState.GetUserKey();
        net.Connect(server.Address, loginPort);
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.AccountKey = key;
        serverHost = server.Address;
        state = ConnectState.ConnectingLogin;
    }

    void Update()
    {
        NetManager net = NetManager.Instance;
        if (state == ConnectState.Idle || net == null)
            return;
        // The server's start has a bound of its own, on the wall clock: the connect's time begins after it.
        if (state == ConnectState.StartingServer)
        {
            if (!LocalGameServer.Starting)
                ConnectLogin(net);
            return;
        }
        elapsed += Time.deltaTime;
        if (elapsed >= TimeoutSeconds)
        {
            NoAnswer(net, "Connect screen: no answer in " + TimeoutSeconds + " s");
            return;
        }
        bool connected = net.Client.IsConnected() && !net.ConnectPending;
        // A server that is not there refuses the connect at once: no use waiting out the time.
        if (!connected && !net.ConnectPending &&
            (state == ConnectState.ConnectingLogin || state == ConnectState.ConnectingGame))
        {
            NoAnswer(net, "Connect screen: the server refused the connection");
            return;
        }
        switch (state)
        {
        case ConnectState.ConnectingLogin:
            if (!connected)
                return;
            GameDataManager data = GameDataManager.Instance;
            if (net.SendLogin(data != null ? data.AccountKey : GameState.GetUserKey(), "", GameState.GetDeviceId()))
                state = ConnectState.LoggingIn;
            else
                Fail("Connect screen: the login was not sent");
            return;
        case ConnectState.LoggingIn:
            if (net.Room.AccountKey == 0)
                return;
            if (net.Reconnect())
                state = ConnectState.ConnectingGame;
            else
            {
                state = ConnectState.Idle;
                ShowFailure();
            }
            return;
        case ConnectState.ConnectingGame:
            if (!connected)
                return;
            if (net.SendRelogin())
                state = ConnectState.EnteringGame;
            else
                Fail("Connect screen: the game entry was not sent");
            return;
        case ConnectState.EnteringGame:
            if (net.Room.ConnectionNumber == 0)
                return;
            state = ConnectState.Idle;
            GameFlowController flow = GameFlowController.Instance;
            if (flow != null)
                flow.SwitchPanel(GameDataManager.Instance != null && GameDataManager.Instance.PlayMode == 1
                                     ? GameFlowController.FourthPanel
                                     : GameFlowController.RoomListPanel,
                                 false);
            ShowWaiting(false);
            return;
        }
    }

    void Fail(string line)
    {
        Debug.Log(line);
        state = ConnectState.Idle;
        ShowRetry(true);
    }

    void NoAnswer(NetManager net, string line)
    {
        Debug.Log(line);
        net.Disconnect();
        state = ConnectState.Idle;
        ShowWaiting(false);
        ModalDialogController dialog = Dialog(TimeoutTitleKey, GameState.GetText(TimeoutKey), RetryKey);
        if (dialog == null)
            return;
        dialog.secondButton.Text = GameState.GetText(BackKey);
        dialog.onFirstButton = d => OnRetryButton();
        dialog.onSecondButton = OnFailureDialogClosed;
        dialog.SetModal(true);
    }

    void ShowFailure()
    {
        ModalDialogController dialog =
            Dialog(TitleKey, string.Format(GameState.GetText(FailureKey), GameConnectFailure), ConfirmKey);
        if (dialog == null)
            return;
        dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
        dialog.onFirstButton = OnFailureDialogClosed;
        dialog.SetModal(true);
    }

    static ModalDialogController Dialog(string titleKey, string message, string buttonKey)
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        ModalDialogController dialog = UIRootController.ShowOverlay(camera == null ? null : camera.transform, 2.0f);
        if (dialog == null)
            return null;
        dialog.titleControl.Text = GameState.GetText(titleKey);
        dialog.messageText.Text = message;
        dialog.firstButton.Text = GameState.GetText(buttonKey);
        return dialog;
    }

    public void OnFailureDialogClosed(ModalDialogController dialog)
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.Disconnect();
        GameFlowController flow = GameFlowController.Instance;
        if (flow != null)
            flow.GoBack();
    }

    public void ShowWaiting(bool show)
    {
        if (waitingIndicator != null)
            waitingIndicator.gameObject.SetActiveRecursively(show);
        if (show)
            ShowRetry(false);
    }

    void ShowRetry(bool show)
    {
        if (retryButton != null)
            retryButton.gameObject.SetActiveRecursively(show);
    }
}
