using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

namespace Morvask.Tests
{
    // The scene the handlers reach, as a recorder: it keeps a small table of actors so that the
    // handlers' look-ups answer, and writes each call it receives as one line.
    public sealed class SceneRecorder : INetCharacters,
                                        INetActors,
                                        INetMobs,
                                        INetItems,
                                        INetScreens,
                                        IBattlePanel,
                                        IPublisherServices
    {
        public sealed class Actor
        {
            public Vector3 Position;
            public float Heading;
            public bool Remote;
            public bool Controller = true;
            public bool Ready = true;
            public bool Gate;
            public bool Mob;
            public float MoveSpeed = 1;
            public uint Target;
        }

        public readonly List<string> Calls = new List<string>();
        public readonly Dictionary<uint, Actor> Actors = new Dictionary<uint, Actor>();
        public readonly Dictionary<uint, string> Drops = new Dictionary<uint, string>();
        public uint Local = 1;
        public bool Started = true;
        public bool FlowController;
        public bool RoomPanel;
        public bool MatchPanel;
        public bool RoomScreen;
        public bool RankingScreen;
        public bool StartAccepted = true;
        public int[] Areas;
        public HashSet<string> StageObjects;
        public uint NextMobId = 5000;

        static SceneRecorder installed;

        // The balances shown count as a call too: the labels are the screens' end of an answer.
        public static SceneRecorder Install()
        {
            var recorder = new SceneRecorder();
            Uninstall();
            installed = recorder;
            GameState.BalancesShown += recorder.BalancesShown;
            NetScene.Characters = recorder;
            NetScene.Actors = recorder;
            NetScene.Mobs = recorder;
            NetScene.Items = recorder;
            NetScene.Screens = recorder;
            NetScene.Battle = recorder;
            NetScene.Publisher = recorder;
            return recorder;
        }

        public static void Uninstall()
        {
            if (installed != null)
                GameState.BalancesShown -= installed.BalancesShown;
            installed = null;
            NetScene.Characters = null;
            NetScene.Actors = null;
            NetScene.Mobs = null;
            NetScene.Items = null;
            NetScene.Screens = null;
            NetScene.Battle = null;
            NetScene.Publisher = null;
        }

        public Actor Add(uint id, Actor actor)
        {
            Actors[id] = actor;
            return actor;
        }

        void Call(string format, params object[] args)
        {
            Calls.Add(string.Format(CultureInfo.InvariantCulture, format, args));
        }

        static string V(Vector3 v)
        {
            return string.Format(CultureInfo.InvariantCulture, "({0:0.##},{1:0.##},{2:0.##})", v.x, v.y, v.z);
        }

        public void Clear() { Calls.Clear(); }

        // INetCharacters
        public uint LocalId
        {
            get {
                return Local;
            }
        }
        public bool LocalStarted
        {
            get {
                return Started;
            }
        }
        public bool Exists(uint id) { return Actors.ContainsKey(id); }
        public List<uint> ActorIds() { return Actors.Keys.ToList(); }
        public Vector3 GetPosition(uint id) { return Actors[id].Position; }

        public void Place(uint id, Vector3 position, float heading)
        {
            Actors[id].Position = position;
            Actors[id].Heading = heading;
            Call("Place {0} {1} {2:0.##}", id, V(position), heading);
        }

        public bool CreateRemoteCharacter(PlayerInfo player)
        {
            uint id = player.Actor.Field3;
            Call("CreateRemote {0}", id);
            if (id == 0)
                return false;
            Actors[id] = new Actor { Remote = true };
            return true;
        }

        public uint SpawnMonster(uint kind, uint id, Vector3 position, float heading, uint health, uint second)
        {
            Call("SpawnMonster {0} {1} {2} {3:0.##} {4} {5}", kind, id, V(position), heading, health, second);
            if (id == 0)
                id = NextMobId++;
            Actors[id] = new Actor { Mob = kind != 0, Position = position, Heading = heading,
                                     MoveSpeed = kind == 99 ? 3.5f : 0 };
            return id;
        }

        public bool RemoveCharacter(uint id)
        {
            Call("Remove {0}", id);
            return Actors.Remove(id);
        }

        public void ChangeLocalId(uint oldId, uint newId)
        {
            Call("ChangeLocalId {0} {1}", oldId, newId);
            Actor actor;
            if (Actors.TryGetValue(oldId, out actor))
            {
                Actors.Remove(oldId);
                Actors[newId] = actor;
            }
            Local = newId;
        }

        public void SetLocalName(string name) { Call("SetLocalName {0}", name); }
        public void PlaceLocal(PlayerInfo player, Vector3 position, float heading, int side)
        {
            Call("PlaceLocal {0} {1:0.##} {2}", V(position), heading, side);
        }
        public void SetSide(uint id, int side) { Call("SetSide {0} {1}", id, side); }
        public void LeaveScene() { Call("LeaveScene"); }

        // INetActors
        public bool IsRemoteCharacter(uint id) { return Actors.ContainsKey(id) && Actors[id].Remote; }
        public bool HasController(uint id) { return Actors.ContainsKey(id) && Actors[id].Controller; }
        public bool IsReady(uint id) { return Actors[id].Ready; }
        public bool IsGate(uint id) { return Actors.ContainsKey(id) && Actors[id].Gate; }
        public void MoveTo(uint id, Vector3 p) { Call("MoveTo {0} {1}", id, V(p)); }
        public void SyncPosition(uint id, Vector3 p, float h) { Call("SyncPosition {0} {1} {2:0.##}", id, V(p), h); }
        public void SetDestination(uint id, Vector3 p) { Call("SetDestination {0} {1}", id, V(p)); }

        public void PlayAction(uint id, Vector3 from, uint target, Vector3 to, float heading, int action, uint value)
        {
            Call("PlayAction {0} {1} {2} {3} {4:0.##} {5} {6}", id, V(from), target, V(to), heading, action, value);
        }

        public void Revive(uint id, uint health, uint second) { Call("Revive {0} {1} {2}", id, health, second); }
        public void ChangeHealth(uint id, int delta, bool flag, uint value)
        {
            Call("ChangeHealth {0} {1} {2} {3}", id, delta, flag, value);
        }
        public void ChangeSecondStat(uint id, int delta, uint value)
        {
            Call("ChangeSecondStat {0} {1} {2}", id, delta, value);
        }

        public void ApplyHitResult(uint target, uint attacker, Vector3 p, uint skill, uint step, uint hit,
                                   MobState state)
        {
            Call("ApplyHitResult {0} {1} {2} {3} {4} {5} {6}", target, attacker, V(p), skill, step, hit, state.Damage);
        }

        public void SetBoost(uint id, bool on) { Call("SetBoost {0} {1}", id, on); }
        public void PlayLevelUpEffect(uint id) { Call("PlayLevelUpEffect {0}", id); }
        public bool Activate(uint gate, uint activator)
        {
            Call("Activate {0} {1}", gate, activator);
            return true;
        }
        public void Close(uint gate) { Call("Close {0}", gate); }
        public void SetOpen(uint gate) { Call("SetOpen {0}", gate); }
        public void ApplyItemEffect(uint id, TolvarItemDef.ItemData item, float seconds)
        {
            Call("ApplyItemEffect {0} {1} {2:0.##}", id, (int)item.Type, seconds);
        }
        public bool SnapToGround(uint id)
        {
            Call("SnapToGround {0}", id);
            return true;
        }
        public void LieDead(uint id) { Call("LieDead {0}", id); }
        public bool AttachWeapon(uint id, TolvarItemDef.ItemData item, uint effect)
        {
            Call("AttachWeapon {0} {1} {2}", id, (int)item.Type, effect);
            return true;
        }
        public bool AttachArmor(uint id, TolvarItemDef.ItemData item)
        {
            Call("AttachArmor {0} {1}", id, (int)item.Type);
            return true;
        }
        public int Ground;
        public int GroundLayers
        {
            get {
                return Ground;
            }
        }

        // INetMobs
        public bool HasAI(uint id) { return Actors.ContainsKey(id) && Actors[id].Mob; }
        public float MoveSpeed(uint id) { return Actors[id].MoveSpeed; }
        public void SetSpawnState(uint id, int state) { Call("SetSpawnState {0} {1}", id, state); }
        public void SetAIParams(uint id, float a, float b, float c)
        {
            Call("SetAIParams {0} {1:0.##} {2:0.##} {3:0.##}", id, a, b, c);
        }
        public void InitStartValue(uint id, uint value) { Call("InitStartValue {0} {1}", id, value); }
        public void SetAreas(uint id, int[] areas) { Call("SetAreas {0} [{1}]", id, string.Join(",", areas)); }
        public void SetMoveSpeed(uint id, float speed) { Call("SetMoveSpeed {0} {1:0.##}", id, speed); }
        public void SteerTowards(uint id, Vector3 direction) { Call("SteerTowards {0} {1}", id, V(direction)); }
        public void SetTarget(uint id, uint target)
        {
            Actors[id].Target = target;
            Call("SetTarget {0} {1}", id, target);
        }
        public uint GetTargetId(uint id) { return Actors[id].Target; }
        public void ClearTarget(uint id)
        {
            Actors[id].Target = 0;
            Call("ClearTarget {0}", id);
        }
        public void SetAttackPosition(uint id, Vector3 p) { Call("SetAttackPosition {0} {1}", id, V(p)); }
        public void StartMobAttack(uint id, uint attack, bool flag, float delay)
        {
            Call("StartMobAttack {0} {1} {2} {3:0.###}", id, attack, flag, delay);
        }
        public void HandleConnectionLost() { Call("HandleConnectionLost"); }

        // INetItems
        public void SpawnGroundDrop(uint number, DropItemInfo item, bool flag, Vector3 p)
        {
            Drops[number] = "drop " + number;
            Call("SpawnGroundDrop {0} {1} {2} {3}", number, item.ItemType, flag, V(p));
        }

        public object TakeGroundDrop(uint number)
        {
            string drop;
            if (!Drops.TryGetValue(number, out drop))
                return null;
            Drops.Remove(number);
            return drop;
        }

        public void Collect(object drop) { Call("Collect {0}", drop); }
        public void PickUp(object drop, ulong serial) { Call("PickUp {0} {1}", drop, serial); }
        public void UpdateQuickItem(uint type, uint count, bool refill)
        {
            Call("UpdateQuickItem {0} {1} {2}", type, count, refill);
        }
        public void ResetItems() { Call("ResetItems"); }

        // INetScreens
        public bool HasFlowController
        {
            get {
                return FlowController;
            }
        }
        public bool IsRoomPanelCurrent
        {
            get {
                return RoomPanel;
            }
        }
        public bool IsMatchPanelCurrent
        {
            get {
                return MatchPanel;
            }
        }
        public bool IsFlowReady
        {
            get {
                return FlowController;
            }
        }
        public void SwitchToRoomPanel()
        {
            RoomPanel = true;
            MatchPanel = false;
            Call("SwitchToRoomPanel");
        }
        public void LoadTitle() { Call("LoadTitle"); }
        public void ShowDialog(string title, string message, string button, Action confirm)
        {
            Call("ShowDialog {0} | {1} | {2} | {3}", title, message, button, confirm != null);
        }
        public void QueueNotice(string text, float seconds) { Call("QueueNotice {0} {1}", text, seconds); }
        public void ShowNamedNotice(string name, string text) { Call("ShowNamedNotice {0}", name); }
        public bool ShowNoRoomDialog()
        {
            if (RankingScreen)
                Call("ShowNoRoomDialog");
            return RankingScreen;
        }
        public bool RefreshRoom()
        {
            Call("RefreshRoom");
            return true;
        }
        public bool SetPlayerReady(uint id, bool ready)
        {
            Call("SetPlayerReady {0} {1}", id, ready);
            return true;
        }
        public bool SetPlayerTeam(uint id, bool team)
        {
            Call("SetPlayerTeam {0} {1}", id, team);
            return true;
        }
        public bool BeginStart()
        {
            Call("BeginStart");
            return true;
        }
        public bool HasRoomScreen
        {
            get {
                return RoomScreen;
            }
        }
        public bool OnStartAnswer(bool accepted)
        {
            Call("OnStartAnswer {0}", accepted);
            return StartAccepted;
        }
        public bool AddChatLine(string sender, string text, bool textOnly)
        {
            Call("AddChatLine {0}: {1} {2}", sender, text, textOnly);
            return true;
        }
        void BalancesShown() { Call("ShowBalances"); }
        public bool SetHudTimeLeft(float seconds)
        {
            Call("SetHudTimeLeft {0:0.##}", seconds);
            return true;
        }
        public bool DeliverGifts(GiftListAns gifts)
        {
            Call("DeliverGifts {0}", gifts.Gifts.Count);
            return true;
        }
        public int[] StageAreas
        {
            get {
                return Areas;
            }
        }
        public bool HasStage
        {
            get {
                return StageObjects != null;
            }
        }
        public bool FireStageTrigger(string name)
        {
            bool found = StageObjects.Contains(name);
            if (found)
                Call("FireStageTrigger {0}", name);
            return found;
        }
        public bool ResetStage()
        {
            Call("ResetStage");
            return true;
        }
        public bool BeginStageEnd()
        {
            Call("BeginStageEnd");
            return true;
        }

        // IBattlePanel
        public void SetStatus(BattleStatus status) { Call("SetStatus {0}", status.StatusNumber); }
        public void ApplyScore(BattleScoreNotify score)
        {
            Call("ApplyScore {0} {1}", score.FirstTeamScore, score.SecondTeamScore);
        }
        public void Finish(BattleResult result) { Call("Finish {0}", (int)result.Outcome); }
        public void SetTimeLeft(float seconds) { Call("SetTimeLeft {0:0.##}", seconds); }
        public void AddPlayerLine(uint id, bool joined) { Call("AddPlayerLine {0} {1}", id, joined); }
        public void AddPickupLine(uint id, TolvarItemDef.ItemData item)
        {
            Call("AddPickupLine {0} {1}", id, (int)item.Type);
        }

        // IPublisherServices
        public string DeviceUuid
        {
            get {
                return "publisher-uuid";
            }
        }
        public string ServiceText
        {
            get {
                return "service";
            }
        }
    }
}
