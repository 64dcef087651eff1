using System;
using System.Diagnostics;
using System.IO;
using System.Net.Sockets;
using VarurIzorov;

// Starts the repository's game server beside the player when the selected server is this machine
// and nothing answers on its account port, so that a first run needs no setting up; one it started
// that has ended is started anew before the next connect to it. A server someone else runs there is
// theirs to start again. Only the build's own server script is run, with fixed arguments; the
// server it started ends once no player uses it.
public class LocalGameServer : MonoBehaviour
{
    public const string LocalAddress = "127.0.0.1";
    const string Interpreter = "/usr/bin/python3";
    const int ProbeMilliseconds = 300;

    // The build gathers the server beside the data folder.
    public string serverScript = "../gameserver/gameserver.py";
    Process server;
    static LocalGameServer instance;

    public bool Started
    {
        get {
            return server != null && !server.HasExited;
        }
    }

    const int ListenSeconds = 15;

    // Set from the start until the started server says it listens, ends or takes too long, so that
    // the session waits for it rather than finding nothing there. The process starts in the wall
    // clock's time, whatever the frames' clock does meanwhile.
    static volatile bool starting;
    static readonly Stopwatch sinceStart = new Stopwatch();

    public static bool Starting
    {
        get {
            if (starting && sinceStart.Elapsed.TotalSeconds > ListenSeconds)
            {
                starting = false;
                GameLog.LogWarning("The game server started beside the player did not say that it listens");
            }
            return starting;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
    }

    // After every awake of the level: the server list and the saved selection are read by then.
    void Start() { StartServer(); }

    // Ours started again when it has ended and none answers in its place; a connect to the server
    // waits while Starting holds.
    public static void StartAgainWhenEnded()
    {
        if (instance == null || instance.server == null || !instance.server.HasExited || Starting)
            return;
        GameLog.Log("The game server started beside the player has ended");
        instance.Stop();
        instance.StartServer();
    }

    void StartServer()
    {
        NetManager net = NetManager.Instance;
        ServerEntry selected = net == null ? null : net.GetSelectedServer();
        if (selected == null || selected.Address != LocalAddress || Answers(GameServerPorts.Account))
            return;
        string script = Path.GetFullPath(Path.Combine(Application.dataPath, serverScript));
        if (!File.Exists(script))
        {
            GameLog.LogWarning("No game server to start beside the player: " + script);
            return;
        }
        var start =
            new ProcessStartInfo(Interpreter,
                                 string.Format("\"{0}\" --login-port {1} --game-port {2} --account-port {3}", script,
                                               GameServerPorts.Login, GameServerPorts.Game, GameServerPorts.Account));
        start.UseShellExecute = false;
        start.RedirectStandardInput = true;
        start.RedirectStandardOutput = true;
        try
        {
            server = Process.Start(start);
            starting = true;
            sinceStart.Reset();
            sinceStart.Start();
            // Its first line, "ports ...", comes once it listens; nothing at all when it ended.
            server.OutputDataReceived += (sender, line) => starting = false;
            server.BeginOutputReadLine();
            GameLog.Log("Started the game server " + script);
        }
        catch (Exception failure)
        {
            starting = false;
            GameLog.LogError("The game server did not start: " + failure.Message);
        }
    }

    static bool Answers(ushort port)
    {
        using (var probe = new TcpClient())
        {
            try
            {
                IAsyncResult pending = probe.BeginConnect(LocalAddress, port, null, null);
                if (!pending.AsyncWaitHandle.WaitOne(ProbeMilliseconds))
                    return false;
                probe.EndConnect(pending);
                return true;
            }
            catch (SocketException)
            {
                return false;
            }
        }
    }

    void OnApplicationQuit() { Stop(); }

    void OnDestroy()
    {
        Stop();
        if (instance == this)
            instance = null;
    }

    // Other players may be using the server: a line "release" lets it end by itself once no
    // connection has been open for a while.
    public void Stop()
    {
        if (server == null)
            return;
        try
        {
            if (!server.HasExited)
            {
                server.StandardInput.WriteLine("release");
                server.StandardInput.Close();
            }
        }
        catch (Exception failure)
        {
            GameLog.LogWarning("The game server was not released cleanly: " + failure.Message);
        }
        server.Dispose();
        server = null;
        starting = false;
    }
}
