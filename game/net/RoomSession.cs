using System.Collections.Generic;
using qirn.Game;

// The network manager's session and room state: reset on connect and disconnect, cleared on
// leaving a room, filled by the room handlers.
public class RoomSession
{
    const string LeaveNoticeName = "RoomLeft";
    const string LeaveNoticeKey = "room_left";

    public string LoginName = "";
    public readonly List<PlayerInfo> Players = new List<PlayerInfo>();
    // The team entries of a team battle, appended in arrival order.
    public readonly List<ResultEntry> ResultEntries = new List<ResultEntry>();
    public uint ConnectionNumber;
    public ulong AccountKey;
    public uint LocalPlayerNumber;
    public uint RoomNumber;
    public uint HostPlayerId;
    // True while the local player hosts the room.
    public bool HostFlag;

    public void Reset()
    {
        LoginName = "";
        ConnectionNumber = 0;
        AccountKey = 0;
        HostFlag = false;
        ClearRoom();
    }

    public void ClearRoom()
    {
        INetScreens screens = NetScene.Screens;
        if (RoomNumber != 0 && screens != null)
            screens.ShowNamedNotice(LeaveNoticeName, GameState.GetText(LeaveNoticeKey));
        LocalPlayerNumber = 0;
        RoomNumber = 0;
        HostPlayerId = 0;
        HostFlag = false;
        Players.Clear();
        ResultEntries.Clear();
    }

    public PlayerInfo FindPlayer(uint actorId)
    {
        foreach (PlayerInfo player in Players)
            if (player.Actor != null && player.Actor.Field3 == actorId)
                return player;
        return null;
    }

    public bool RemovePlayer(uint actorId)
    {
        PlayerInfo player = FindPlayer(actorId);
        return player != null && Players.Remove(player);
    }

    public bool RemoveRecord(uint entryId)
    {
        int index = ResultEntries.FindIndex(e => e.EntryId == entryId);
        if (index < 0)
            return false;
        ResultEntries.RemoveAt(index);
        return true;
    }

    public void ClearReady()
    {
        HostFlag = false;
        foreach (PlayerInfo player in Players)
            player.Ready = false;
    }
}
