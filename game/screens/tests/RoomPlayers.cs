using System;
using System.Collections.Generic;
using System.Diagnostics;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.RoomPlayers
{
    // The local character as the room screen and the network manager reach it: one actor id, and
    // the ids of the monsters the server spawns, which have no stage to stand on.
    public class LocalSeam : INetCharacters
    {
        public uint Id = 1;
        public string Name;
        public readonly Dictionary<uint, int> Sides = new Dictionary<uint, int>();
        public readonly List<uint> Spawned = new List<uint>();
        public uint LocalId
        {
            get {
                return Id;
            }
        }
        public bool LocalStarted
        {
            get {
                return true;
            }
        }
        public bool Exists(uint actorId) { return Sides.ContainsKey(actorId) || actorId == Id; }
        public List<uint> ActorIds() { return new List<uint> { Id }; }
        public Vector3 GetPosition(uint actorId) { return Vector3.zero; }
        public void Place(uint actorId, Vector3 position, float heading) {}
        public bool CreateRemoteCharacter(PlayerInfo player) { return false; }
        public uint SpawnMonster(uint kind, uint actorId, Vector3 position, float heading, uint health, uint secondStat)
        {
            Spawned.Add(actorId);
            return 0;
        }
        public bool RemoveCharacter(uint actorId) { return false; }
        public void ChangeLocalId(uint oldId, uint newId) { Id = newId; }
        public void SetLocalName(string name) { Name = name; }
        public void PlaceLocal(PlayerInfo player, Vector3 position, float heading, int side) {}
        public void SetSide(uint actorId, int side) { Sides[actorId] = side; }
        public void LeaveScene() {}
    }

    // The battle panel as the network manager reaches it: the results it is told.
    public class BattleStandIn : IBattlePanel
    {
        public readonly List<BattleResult> Results = new List<BattleResult>();
        public void SetStatus(BattleStatus status) {}
        public void ApplyScore(BattleScoreNotify score) {}
        public void Finish(BattleResult result) { Results.Add(result); }
        public void SetTimeLeft(float seconds) {}
        public void AddPlayerLine(uint actorId, bool joined) {}
        public void AddPickupLine(uint actorId, TolvarItemDef.ItemData item) {}
    }

    // The menu's panels as the room handlers reach them, standing in for the flow controller: the
    // lobby is the current panel until the room panel opens, which makes a room screen of two
    // seats a team. The test player has no stage to load, so a started match counts as taken and
    // its stage as standing at once, as a stage's start places the local player.
    public class RoomPanelStandIn : INetScreens
    {
        public RoomScreen Room;
        public readonly List<bool> StartAnswers = new List<bool>();

        public bool HasFlowController
        {
            get {
                return true;
            }
        }
        public bool IsRoomPanelCurrent
        {
            get {
                return Room != null;
            }
        }
        public bool IsMatchPanelCurrent
        {
            get {
                return Room == null;
            }
        }
        public bool IsFlowReady
        {
            get {
                return false;
            }
        }
        public void SwitchToRoomPanel() { Room = MakeRoom(); }
        public void LoadTitle() {}
        public void ShowDialog(string title, string message, string button, Action confirm) {}
        public void QueueNotice(string text, float seconds) {}
        public void ShowNamedNotice(string name, string text) {}
        public bool ShowNoRoomDialog()
        {
            if (RankingScreen.Instance == null)
                return false;
            RankingScreen.Instance.ShowRetryDialog();
            return true;
        }
        public bool RefreshRoom() { return Call(r => r.OnPlayersChanged()); }
        public bool SetPlayerReady(uint actorId, bool ready) { return Call(r => r.OnReadyChanged(actorId, ready)); }
        public bool SetPlayerTeam(uint actorId, bool team) { return Call(r => r.OnTeamChanged(actorId, team)); }
        public bool BeginStart() { return Call(r => r.OnCountdownStarted()); }
        public bool HasRoomScreen
        {
            get {
                return Room != null;
            }
        }
        public bool OnStartAnswer(bool accepted)
        {
            StartAnswers.Add(accepted);
            Room.OnGameStart(accepted);
            if (accepted)
                NetManager.Instance.PlaceLocalPlayer();
            return true;
        }
        public bool AddChatLine(string sender, string text, bool textOnly) { return false; }
        public bool SetHudTimeLeft(float seconds) { return false; }
        public bool DeliverGifts(GiftListAns gifts) { return false; }
        public int[] StageAreas
        {
            get {
                return null;
            }
        }
        public bool HasStage
        {
            get {
                return false;
            }
        }
        public bool FireStageTrigger(string objectName) { return false; }
        public bool ResetStage() { return false; }
        public bool BeginStageEnd() { return false; }

        bool Call(Action<RoomScreen> call)
        {
            if (Room == null)
                return false;
            call(Room);
            return true;
        }

        public static SpriteText Text(string name, Transform parent)
        {
            var gameObject = new GameObject(name);
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = parent;
            gameObject.active = false;
            ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial =
                UIKitPlayer.Manager.DefaultFontMaterial;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = UIKitPlayer.Manager.DefaultFont;
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            gameObject.active = true;
            return text;
        }

        static RoomScreen.PlayerSlot Seat(string name, Transform parent)
        {
            var mark = new GameObject(name + " Ready");
            mark.transform.parent = parent;
            return new RoomScreen.PlayerSlot {
                nameLabel = Text(name + " Name", parent),
                numberLabel = Text(name + " Number", parent),
                recordLabel = Text(name + " Record", parent),
                readyMark = mark.transform,
            };
        }

        static RoomScreen MakeRoom()
        {
            var root = new GameObject("Room Panel");
            root.active = false;
            var room = (RoomScreen)root.AddComponent(typeof(RoomScreen));
            room.firstTeamSeats = new[] { Seat("First 0", root.transform), Seat("First 1", root.transform) };
            room.secondTeamSeats = new[] { Seat("Second 0", root.transform), Seat("Second 1", root.transform) };
            room.statusLabel = Text("Status", root.transform);
            var start = new GameObject("Start");
            start.transform.parent = root.transform;
            room.startButton = (UIButton)start.AddComponent(typeof(UIButton));
            room.roomNumberLabel = Text("Room Number", root.transform);
            root.active = true;
            return room;
        }

        // A room member seated, its ready mark shown.
        public bool ShowsReady(uint actorId)
        {
            foreach (RoomScreen.PlayerSlot[] team in new[] { Room.firstTeamSeats, Room.secondTeamSeats })
                foreach (RoomScreen.PlayerSlot seat in team)
                    if (seat.player != null && seat.player.Actor.Field3 == actorId)
                        return seat.readyMark.gameObject.active;
            return false;
        }
    }

    // One player of the room tests: logged in to the game server through the connect screen and
    // waiting in the lobby, whose enter button takes it into a room.
    public class RoomMember : IDisposable
    {
        public readonly NetManager Net;
        public readonly RankingScreen Lobby;
        public readonly RoomPanelStandIn Panels = new RoomPanelStandIn();
        public readonly LocalSeam Seam = new LocalSeam();
        public readonly BattleStandIn Battle = new BattleStandIn();
        readonly List<GameObject> made = new List<GameObject>();

        // Without the lobby it only logs in.
        public RoomMember(ushort loginPort, bool lobby = true)
        {
            GameState.SetSavedSelection(-1);
            NetScene.Characters = Seam;
            NetScene.Screens = Panels;
            NetScene.Battle = Battle;
            Net = (NetManager)Make("Network").AddComponent(typeof(NetManager));
            Net.ReadServerList("1,server_asia,127.0.0.2\r\n2,server_america,127.0.0.1\r\n");
            GameObject connect = Make("Connect");
            connect.active = false;
            var screen = (ConnectScreen)connect.AddComponent(typeof(ConnectScreen));
            screen.waitingIndicator = Make("Connect Waiting").transform;
            screen.loginPort = loginPort;
            connect.active = true;
            RunUntil(() => Net.Room.ConnectionNumber != 0, "entered the game server");
            if (lobby)
                Lobby = (RankingScreen)Make("Lobby").AddComponent(typeof(RankingScreen));
        }

        GameObject Make(string name)
        {
            var gameObject = new GameObject(name);
            made.Add(gameObject);
            return gameObject;
        }

        public static void RunUntil(Func<bool> condition, string what)
        {
            var clock = Stopwatch.StartNew();
            while (!condition() && clock.Elapsed < TimeSpan.FromSeconds(60))
                PlayerProbe.RunFrames(1, UIKitPlayer.kFrame);
            Assert.IsTrue(condition(), what);
        }

        public RoomScreen Room
        {
            get {
                return Panels.Room;
            }
        }

        public void Dispose()
        {
            Net.Disconnect();
            NetScene.Screens = null;
            NetScene.Characters = null;
            NetScene.Battle = null;
            if (Panels.Room != null)
                Object.Destroy(Panels.Room.gameObject);
            foreach (GameObject gameObject in made)
                if (gameObject != null)
                    Object.Destroy(gameObject);
        }
    }
}
