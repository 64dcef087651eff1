using System;
using System.Collections.Generic;
using System.Globalization;
using qirn.Game;
using VarurIzorov;

// The requests of play and of the room lobby: each checks its guard, fills one fresh record,
// serializes it into the one send stream and sends it with its identifier, header room number
// and channel. A failed guard sends nothing and logs nothing.
public partial class NetManager
{
    const string EventTimeFormat = "yyyy-MM-dd HH:mm:ss";
    const float RayHeight = 100.0f;
    const float RayLength = 200.0f;

    // Connected, and logged in on the game server: the account key and the connection number are set.
    public bool IsLoggedIn
    {
        get {
            return client.IsConnected() && room.AccountKey != 0 && room.ConnectionNumber != 0;
        }
    }

    bool InRoom
    {
        get {
            return client.IsOpen && room.RoomNumber != 0 && room.LocalPlayerNumber != 0;
        }
    }

    ushort RoomHeader
    {
        get {
            return (ushort)room.RoomNumber;
        }
    }

    // The whole serialized length goes to the client, which refuses what a packet cannot hold.
    bool Send(MessageId id, ushort roomNumber, object message, bool datagram)
    {
        Serialize(message);
        return client.Send((ushort)id, roomNumber, sendStream.GetBuffer(), (int)sendStream.Position, datagram);
    }

    static uint LocalId
    {
        get {
            INetCharacters characters = NetScene.Characters;
            return characters == null ? 0 : characters.LocalId;
        }
    }

    public static Point ToPoint(Vector3 position)
    {
        return new Point { X = (int)((double)position.x * 10), Z = (int)((double)position.z * 10) };
    }

    // The point on the ground below it; height 0 where the ray finds none.
    public static Vector3 ToWorldPosition(Point point)
    {
        var position =
            new Vector3(point == null ? 0 : (float)(point.X / 10.0), 0, point == null ? 0 : (float)(point.Z / 10.0));
        INetActors actors = NetScene.Actors;
        if (actors == null)
            return position;
        RaycastHit hit;
        if (Physics.Raycast(position + Vector3.up * RayHeight, Vector3.down, out hit, RayLength, actors.GroundLayers))
            position.y = hit.point.y;
        return position;
    }

    static float Heading(Quaternion rotation) { return rotation.eulerAngles.y; }

    public bool SendMove(Vector3 from, Vector3 to, uint actorId)
    {
        if (!InRoom)
            return false;
        return Send(MessageId.MoveReq, RoomHeader,
                    new MoveReq { ActorId = actorId, From = ToPoint(from), To = ToPoint(to) }, datagramInUse);
    }

    // One hit target: the actor, its position, a value and a flag.
    public struct HitTargetArgs
    {
        public uint ActorId;
        public Vector3 Position;
        public float Value;
        public bool Flag;
    }

    public bool SendHit(uint attackerId, Vector3 attackerPosition, HitTargetArgs target, uint a, uint b, uint c)
    {
        if (!InRoom)
            return false;
        HitReq request = NewHit(attackerId, attackerPosition, a, b, c, false);
        request.Targets.Add(NewTarget(target));
        return Send(MessageId.HitReq, RoomHeader, request, datagramInUse);
    }

    public bool SendHits(uint attackerId, Vector3 attackerPosition, IList<HitTargetArgs> targets, uint a, uint b,
                         uint c, bool last)
    {
        if (!InRoom)
            return false;
        HitReq request = NewHit(attackerId, attackerPosition, a, b, c, last);
        for (int i = 0; i < targets.Count; i++)
            request.Targets.Add(NewTarget(targets[i]));
        return Send(MessageId.HitReq, RoomHeader, request, datagramInUse);
    }

    static HitReq NewHit(uint attackerId, Vector3 attackerPosition, uint a, uint b, uint c, bool last)
    {
        return new HitReq { AttackerId = attackerId,
                            SkillId = a,
                            StepIndex = b,
                            HitIndex = c,
                            AttackerPos = ToPoint(attackerPosition),
                            IsLast = last };
    }

    static HitTarget NewTarget(HitTargetArgs target)
    {
        return new HitTarget { TargetId = target.ActorId, Angle = target.Value, Field3 = target.Flag,
                               TargetPos = ToPoint(target.Position) };
    }

    public bool SendAction(Vector3 from, float heading, int action, uint d, uint e, Vector3 to)
    {
        if (!InRoom)
            return false;
        var message = new PlayerAction {
            ActorId = room.LocalPlayerNumber,
            From = ToPoint(from),
            Heading = heading,
            Action = action,
            Value5 = d,
            TargetId = e,
            To = ToPoint(to),
        };
        return Send(MessageId.PlayerAction, RoomHeader, message, datagramInUse);
    }

    public bool SendPosition(uint actorId, Vector3 position, Quaternion rotation)
    {
        if (!InRoom)
            return false;
        return Send(MessageId.PositionSync, RoomHeader,
                    new PositionSync { ActorId = actorId, Position = ToPoint(position), Heading = Heading(rotation) },
                    datagramInUse);
    }

    public bool SendTurn(uint actorId, Vector3 position, Quaternion rotation)
    {
        if (!InRoom)
            return false;
        return Send(MessageId.TurnReq, RoomHeader,
                    new TurnReq { ActorId = actorId, Pos = ToPoint(position), Heading = Heading(rotation) },
                    datagramInUse);
    }

    public bool SendChat(string text)
    {
        CharacterSave character = GameState.GetCurrentCharacter();
        if (!client.IsConnected() || room.RoomNumber == 0 || character == null)
            return false;
        var message = new ChatMessage {
            RoomNumber = room.RoomNumber,
            Language = (LanguageCode)LanguageManager.GetLanguage(),
            CharacterKind = character.Kind,
            PlayerNumber = room.LocalPlayerNumber,
            SenderName = character.Name,
            Text = text,
            TextOnly = 0,
        };
        return Send(MessageId.ChatMessage, RoomHeader, message, false);
    }

    public bool SendConnectionCheck()
    {
        if (!client.IsConnected())
            return false;
        return Send(MessageId.ConnectionCheck, 0, new ConnectionCheck { ConnectionNo = room.ConnectionNumber }, false);
    }

    public bool SendConnectionCheckSecondary()
    {
        if (!datagramInUse)
            return false;
        return Send(MessageId.ConnectionCheck, RoomHeader, new ConnectionCheck { ConnectionNo = room.ConnectionNumber },
                    true);
    }

    public bool SendMobEvent(uint mobId, uint value)
    {
        if (!InRoom)
            return false;
        return Send(MessageId.MobEventReq, RoomHeader,
                    new MobEventReq { PlayerNo = room.LocalPlayerNumber, MobId = mobId, Value = value }, false);
    }

    public bool SendTimedEvent(uint dropNumber, uint itemType)
    {
        if (!InRoom)
            return false;
        var message = new DropPickup {
            PlayerNo = room.LocalPlayerNumber,
            DropNo = dropNumber,
            ItemType = itemType,
            TimeText = DateTime.Now.ToString(EventTimeFormat, CultureInfo.InvariantCulture),
        };
        return Send(MessageId.DropPickup, RoomHeader, message, false);
    }

    public bool SendRewardEvent(uint player, uint a, uint b, uint c)
    {
        if (!InRoom)
            return false;
        var message = new RewardEventReq {
            PlayerNo = room.LocalPlayerNumber,
            TargetPlayerNo = player == 0 ? room.LocalPlayerNumber : player,
            EffectKind = a,
            EffectValue = b,
            Count = c,
        };
        return Send(MessageId.RewardEventReq, RoomHeader, message, false);
    }

    public bool RequestRoomList(RoomMode mode, Action<RoomListAns> callback)
    {
        if (!client.IsConnected())
            return false;
        roomListCallback = callback;
        return Send(MessageId.RoomListReq, 0, new RoomListReq { Mode = mode }, false);
    }

    public bool SendLevelUp()
    {
        if (!InRoom)
            return false;
        return Send(MessageId.LevelUp, RoomHeader,
                    new LevelUp { PlayerNo = room.LocalPlayerNumber, Level = GameState.GetLevel() }, false);
    }

    public bool SendRoomValue(uint value)
    {
        if (!InRoom)
            return false;
        return Send(MessageId.RoomValueReq, RoomHeader, new RoomValueReq { ActorId = LocalId, Value = value }, false);
    }

    public bool SendRoomBind()
    {
        if (!client.IsConnected())
            return false;
        var message = new RoomBindReq { ConnectionNumber = room.ConnectionNumber, LocalId = LocalId,
                                        RoomNumber = room.RoomNumber };
        return Send(MessageId.RoomBindReq, RoomHeader, message, true);
    }

    public bool SendRoomEvent43()
    {
        if (!InRoom)
            return false;
        GameLog.Log("Room event 43 sent");
        return Send(MessageId.RoomEventReq, RoomHeader, new RoomEventReq { PlayerNo = room.LocalPlayerNumber }, false);
    }

    public bool SendReady(bool ready)
    {
        if (!client.IsConnected())
            return false;
        return Send(MessageId.PlayerReady, RoomHeader, new PlayerReady { ActorId = LocalId, Ready = ready }, false);
    }

    public bool SendStartRequest() { return SendStart(true); }

    public bool SendStartCancel() { return SendStart(false); }

    bool SendStart(bool start)
    {
        if (!client.IsConnected())
            return false;
        return Send(MessageId.StartSignal, RoomHeader, new StartSignal { ActorId = LocalId, Start = start }, false);
    }

    public bool SendRoomFlag(bool flag)
    {
        if (!InRoom)
            return false;
        return Send(MessageId.TeamSelectReq, RoomHeader, new TeamSelectReq { ActorId = LocalId, Team = flag }, false);
    }

    public bool SendLeaveRoom()
    {
        if (!InRoom)
            return false;
        if (!Send(MessageId.LeaveRoomReq, RoomHeader, new LeaveRoomReq { ActorId = LocalId }, false))
            return false;
        room.ClearRoom();
        StopDatagram();
        return true;
    }

    public bool SendPlayerEvent()
    {
        if (!InRoom)
            return false;
        return Send(MessageId.PlayerEventReq, RoomHeader, new PlayerEventReq { ActorId = LocalId }, false);
    }

    public bool SendPlayerFlag(bool flag)
    {
        if (!InRoom)
            return false;
        return Send(MessageId.PlayerFlag, RoomHeader, new PlayerFlag { ActorId = LocalId, Flag = flag }, false);
    }

    public bool SendLogin(string name, string second, string third)
    {
        room.LoginName = name ?? "";
        var message = new LoginReq { LoginName = name, Field2 = second, Field3 = third, DataVersion = DataVersion(),
                                     Field5 = (Kind97)1 };
        return Send(MessageId.LoginReq, 0, message, false);
    }

    public bool SendRelogin()
    {
        return Send(MessageId.ReloginReq, 0,
                    new ReloginReq { LoginName = room.LoginName, AccountKey = room.AccountKey,
                                     DataVersion = DataVersion() },
                    false);
    }

    public bool RequestRankRange(uint board, uint first, uint last, bool flag, Action<RankRangeAns> callback)
    {
        rankRangeCallback = callback;
        CharacterSave character = GameState.GetCurrentCharacter();
        var message = new RankRangeReq {
            Board = board,
            FirstRank = first,
            LastRank = last,
            CharValue = character == null ? 0 : character.CharacterNumber,
            Name = GameState.GetName(),
            CharacterKind = (uint)GameState.GetCharacterKind(),
            Flag = flag,
            Language = (LanguageCode)LanguageManager.GetLanguage(),
        };
        return Send(MessageId.RankRangeReq, 0, message, false);
    }

    public bool SendProfile(uint value)
    {
        CharacterSave character = GameState.GetCurrentCharacter();
        if (!client.IsConnected() || character == null)
            return false;
        var message = new ProfileReq {
            CharacterNumber = character.CharacterNumber,
            CharacterName = character.Name,
            CharacterKind = (uint)GameState.GetCharacterKind(),
            Value = value,
            Language = (LanguageCode)LanguageManager.GetLanguage(),
        };
        return Send(MessageId.ProfileReq, 0, message, false);
    }

    public bool RequestRankList(uint kind, IList<RankEntry> entries, RankEntry extra, Action<RankListAns> callback)
    {
        rankListCallback = callback;
        var message = new RankListReq();
        if (entries != null)
            foreach (RankEntry entry in entries)
                message.Queries.Add(new RankQuery { RankKind = kind, Name = entry.Name });
        if (extra != null)
            message.Queries.Add(new RankQuery { RankKind = kind, Name = extra.Name });
        return Send(MessageId.RankListReq, 0, message, false);
    }
}
