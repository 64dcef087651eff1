using System.Collections;
using System.IO;
using qirn.Game;
using VarurIzorov;

// The road into a room: the two login answers, the room-entry request and answer, the binding of
// the room's datagram channel and the room list.
public partial class NetManager
{
    const string LoginFailTitleKey = "login_fail_title";
    const string LoginFailTextKey = "login_fail_text";
    const int BindAttempts = 5;
    const float BindInterval = 1.0f;
    const uint HighestRoomNumber = ushort.MaxValue;
    static readonly uint[] QuickItemTypes = { 900001, 900002 };

    void OnLoginAnswer(MemoryStream payload)
    {
        LoginAns answer = Deserialize<LoginAns>(payload);
        if (answer.Result != Kind99.Value0)
        {
            FailLogin(answer.Result);
            return;
        }
        if (room.AccountKey != 0)
        {
            room.ConnectionNumber = answer.ConnectionNumber;
            return;
        }
        ServerInfo server =
            answer.Servers != null && answer.Servers.Servers.Count > 0 ? answer.Servers.Servers[0] : null;
        // The relogin hands the account key to this address: only a host the player chose may be named.
        if (server != null && !IsKnownHost(server.Host))
        {
            GameLog.LogError(
                string.Format("Login answer names an unknown game server (port {0}): login refused", server.Port));
            client.Close();
            return;
        }
        // A port the relogin cannot reach as named would be cut to some other port of that host.
        if (server != null && (server.Port == 0 || server.Port > ushort.MaxValue))
        {
            GameLog.LogError(string.Format("Login answer names the game server port {0}: login refused", server.Port));
            client.Close();
            return;
        }
        room.AccountKey = answer.AccountKey;
        if (server != null)
        {
            gameHost = server.Host;
            gamePort = (ushort)server.Port;
        }
    }

    bool IsKnownHost(string host)
    {
        if (string.IsNullOrEmpty(host))
            return false;
        if (host == client.Host)
            return true;
        foreach (ServerEntry entry in servers)
            if (entry.Address == host)
                return true;
        return false;
    }

    void FailLogin(Kind99 result)
    {
        GameLog.LogError(string.Format("Login failed with result {0}", (int)result));
        INetScreens screens = NetScene.Screens;
        if (screens != null)
        {
            string message = result == Kind99.Value3 || result == Kind99.Value4 || result == Kind99.Value7
                                 ? GameState.GetEnumText(result)
                                 : string.Format(GameState.GetText(LoginFailTextKey), (int)result);
            screens.ShowDialog(GameState.GetText(LoginFailTitleKey), message, GameState.GetText(ConfirmKey), null);
        }
        client.Close();
    }

    // Only once logged in on the game server: the request names the connection number.
    public bool SendEnterRoom(uint roomNumber, bool quick, RoomMode mode, uint first, uint second, uint third)
    {
        if (!IsLoggedIn)
            return false;
        var request =
            new RoomEnterReq { ConnectionNo = room.ConnectionNumber, Mode = mode, Field8 = first, QuickEntry = quick };
        if (!quick)
        {
            request.StageNo = (uint)StageNumber();
            if (roomNumber == 0)
            {
                if (mode == RoomMode.Value2)
                {
                    request.Field6 = second;
                    request.Field7 = third;
                }
            }
            else
            {
                room.RoomNumber = roomNumber;
                request.RoomNo = roomNumber;
            }
        }
        request.Player = LocalPlayerRecord();
        return Send(MessageId.RoomEnterReq, 0, request, false);
    }

    PlayerInfo LocalPlayerRecord()
    {
        CharacterSave character = GameState.GetCurrentCharacter();
        var user = new UserInfo {
            UserNo = room.ConnectionNumber,
            Name = character == null ? "" : character.Name,
            Language = (LanguageCode)LanguageManager.GetLanguage(),
            CharacterKind = (uint)GameState.GetCharacterKind(),
            Field4 = GameState.GetLevel(),
            Exp = GameState.GetExp(),
            Field6 = character == null ? 0 : character.CharacterNumber,
            DeviceId = GameState.GetDeviceId(),
        };
        Point origin = ToPoint(Vector3.zero);
        var actor = new ActorInfo {
            Field1 = (uint)(GameState.GetMaxHealth() + 0.5f),
            Field2 = (uint)(GameState.GetMaxEnergy() + 0.5f),
            Field3 = 0,
            Move = new MoveInfo { Position = origin, Position2 = origin },
        };
        var player = new PlayerInfo { User = user, Actor = actor };
        if (character == null)
            return player;
        for (int category = 0; category <= (int)TolvarItemDef.ItemCategory.Accessory; category++)
        {
            ItemInfo item = GameState.GetEquippedItem((TolvarItemDef.ItemCategory)category);
            if (item == null)
                continue;
            var drop = new DropItemInfo { ItemType = item.ItemType, Count = 1, Field3 = item.Field7,
                                          Field4 = item.Field9, Field5 = item.Field11 };
            drop.Options.AddRange(item.Options);
            player.Items.Add(new ItemDropEntry { Equipped = true, Item = drop, Field3 = item.Serial });
        }
        foreach (uint type in QuickItemTypes)
        {
            ItemInfo item = GameState.FindItem(type);
            if (item != null && ItemDataTable.GetItemData((TolvarItemDef.ItemType)type) != null)
                player.Items.Add(new ItemDropEntry { Equipped = false,
                                                     Item = new DropItemInfo { ItemType = type, Count = item.Count } });
        }
        foreach (SkillInfo skill in character.Skills)
            player.Skills.Add(new PlayerCounter { SkillId = skill.SkillId, Value = 1 });
        return player;
    }

    void OnEnterRoomAnswer(MemoryStream payload)
    {
        RoomEnterAns answer = Deserialize<RoomEnterAns>(payload);
        INetScreens screens = NetScene.Screens;
        if (screens != null && screens.HasFlowController && !screens.IsMatchPanelCurrent)
        {
            GameLog.LogError(
                string.Format("Room entry answer for room {0} outside the match panel dropped", answer.RoomNo));
            return;
        }
        if (answer.Result != Kind105.Value0)
        {
            if (answer.NoRoom && screens != null && screens.ShowNoRoomDialog())
                return;
            GameLog.LogError(
                string.Format("Room entry failed with result {0} for room {1}", (int)answer.Result, answer.RoomNo));
            return;
        }
        // The header carries the room number in 16 bits: a larger one could never be addressed.
        if (answer.RoomNo > HighestRoomNumber)
        {
            GameLog.LogError(string.Format("Room entry answer for room {0} refused: past 16 bits", answer.RoomNo));
            return;
        }
        // In a room the server numbers the actors and drives the monsters, whichever road led here:
        // left in local play, the registry would give the server's monsters identifiers of its own,
        // and a stage left in its local battle would send its own.
        LocalPlay = false;
        LocalBattle = false;
        room.RoomNumber = answer.RoomNo;
        room.HostPlayerId = answer.HostId;
        room.HostFlag = answer.HostFlag != Kind106.Value0;
        bool teamBattle = PlayMode() == TeamBattleMode;
        INetCharacters characters = NetScene.Characters;
        foreach (PlayerInfo player in answer.Players)
        {
            room.Players.Add(player);
            if (player.User == null || player.User.UserNo != room.ConnectionNumber || player.Actor == null)
                continue;
            room.LocalPlayerNumber = player.Actor.Field3;
            if (characters == null)
                continue;
            characters.SetLocalName(player.User.Name);
            if (teamBattle)
                characters.SetSide(characters.LocalId, player.TeamFlag ? 2 : 3);
            characters.ChangeLocalId(characters.LocalId, room.LocalPlayerNumber);
        }
        if (teamBattle)
            room.ResultEntries.AddRange(answer.TeamEntries);
        if (answer.DatagramPort > ushort.MaxValue || !client.OpenDatagram((ushort)answer.DatagramPort))
        {
            GameLog.LogError(string.Format("Datagram channel to port {0} did not open", answer.DatagramPort));
            return;
        }
        StartCoroutine("BindDatagram");
        if (screens != null)
            screens.SwitchToRoomPanel();
    }

    IEnumerator BindDatagram()
    {
        for (int attempt = 0; attempt < BindAttempts; attempt++)
        {
            SendRoomBind();
            yield return new WaitForSeconds(BindInterval);
        }
    }

    void OnDatagramBound(MemoryStream payload)
    {
        RoomBindAns answer = Deserialize<RoomBindAns>(payload);
        if (answer.ConnectionNumber != room.ConnectionNumber)
        {
            GameLog.LogError(string.Format("Datagram binding answer for connection {0}, this is {1}",
                                           answer.ConnectionNumber, room.ConnectionNumber));
            return;
        }
        StopCoroutine("BindDatagram");
        datagramInUse = true;
    }

    void OnRoomList(MemoryStream payload)
    {
        RoomListAns answer = Deserialize<RoomListAns>(payload);
        if (roomListCallback != null)
            roomListCallback(answer);
    }
}
