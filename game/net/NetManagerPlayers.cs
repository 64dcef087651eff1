using System.IO;
using qirn.Game;
using VarurIzorov;

// Room players joining and leaving, the match start with every player's actor record, and the
// characters of the other players made from their room records.
public partial class NetManager
{
    void OnPlayerJoined(MemoryStream payload)
    {
        PlayerJoinNotify notice = Deserialize<PlayerJoinNotify>(payload);
        PlayerInfo player = notice.Player;
        if (player == null || player.User == null || player.Actor == null)
        {
            GameLog.LogError("Player join without a player record dropped");
            return;
        }
        if (player.User.UserNo == room.ConnectionNumber)
        {
            GameLog.LogError(string.Format("Own join of connection {0} ignored", player.User.UserNo));
            return;
        }
        room.Players.Add(player);
        if (PlayMode() == TeamBattleMode && notice.TeamEntry != null)
            room.ResultEntries.Add(notice.TeamEntry);
        INetScreens screens = NetScene.Screens;
        if (screens != null && screens.HasFlowController && screens.IsRoomPanelCurrent)
            screens.RefreshRoom();
    }

    void OnPlayerLeft(MemoryStream payload)
    {
        PlayerLeaveNotify notice = Deserialize<PlayerLeaveNotify>(payload);
        if (notice.ConnectionNo == room.ConnectionNumber)
        {
            GameLog.LogError(string.Format("Own leave of connection {0} ignored", notice.ConnectionNo));
            return;
        }
        GameLog.Log(string.Format("Room player left: actor {0}, the host now {1}", notice.ActorId, notice.HostId));
        room.HostPlayerId = notice.HostId;
        room.RemovePlayer(notice.ActorId);
        INetScreens screens = NetScene.Screens;
        if (screens != null && screens.HasFlowController && screens.IsRoomPanelCurrent)
        {
            screens.RefreshRoom();
            return;
        }
        INetCharacters characters = NetScene.Characters;
        if (characters == null)
            return;
        if (PlayMode() == TeamBattleMode)
        {
            if (!characters.Exists(notice.ActorId))
                return;
            INetActors actors = NetScene.Actors;
            IBattlePanel battle = NetScene.Battle;
            if (battle != null && actors != null && actors.IsRemoteCharacter(notice.ActorId))
                battle.AddPlayerLine(notice.ActorId, false);
        }
        if (characters.RemoveCharacter(notice.ActorId))
            GameLog.Log(string.Format("The character of actor {0} left the stage", notice.ActorId));
        INetMobs mobs = NetScene.Mobs;
        if (mobs == null)
            return;
        foreach (uint id in characters.ActorIds())
            if (mobs.HasAI(id) && mobs.GetTargetId(id) == notice.ActorId)
                mobs.ClearTarget(id);
    }

    void OnMatchStart(MemoryStream payload)
    {
        ActorSpawnListNotify notice = Deserialize<ActorSpawnListNotify>(payload);
        INetCharacters characters = NetScene.Characters;
        foreach (ActorInfo actor in notice.Actors)
        {
            PlayerInfo player = room.FindPlayer(actor.Field3);
            if (player == null)
            {
                GameLog.LogError(string.Format("Match start names actor {0}, not in the room", actor.Field3));
                continue;
            }
            player.Actor = actor;
            if (characters != null && actor.Field3 == characters.LocalId)
                PlaceCharacter(player);
            else
                AnnounceSpawn(SpawnRemotePlayer(player), actor.Field3);
        }
        INetActors actors = NetScene.Actors;
        foreach (ActiveItemEffect effect in notice.Effects)
        {
            if (characters == null || !characters.Exists(effect.ActorId))
            {
                GameLog.LogWarning(string.Format("Item effect for unknown actor {0} skipped", effect.ActorId));
                continue;
            }
            if (actors == null || !actors.IsRemoteCharacter(effect.ActorId))
            {
                GameLog.LogWarning(
                    string.Format("Item effect for actor {0} without a remote character skipped", effect.ActorId));
                continue;
            }
            TolvarItemDef.ItemData item = ItemDataTable.GetItemData((TolvarItemDef.ItemType)effect.ItemType);
            if (item == null)
            {
                GameLog.LogWarning(string.Format("Item effect of unknown item {0} skipped", effect.ItemType));
                continue;
            }
            if (!IsFinite(effect.Elapsed, "elapsed time", effect.ItemType))
                continue;
            float remaining = item.EffectDuration - effect.Elapsed;
            actors.ApplyItemEffect(effect.ActorId, item, remaining);
            GameLog.LogWarning(string.Format("Item effect {0} resumed for {1} s", effect.ItemType, remaining));
        }
    }

    void OnPlayerRespawn(MemoryStream payload)
    {
        ActorSpawnNotify notice = Deserialize<ActorSpawnNotify>(payload);
        INetCharacters characters = NetScene.Characters;
        if (characters != null && characters.Exists(notice.ActorId))
            return;
        PlayerInfo player = room.FindPlayer(notice.ActorId);
        if (player == null)
        {
            GameLog.LogError(string.Format("Respawn of actor {0}, not in the room", notice.ActorId));
            return;
        }
        if (notice.Actor == null)
        {
            GameLog.LogError(string.Format("Respawn of actor {0} without its actor record", notice.ActorId));
            return;
        }
        player.Actor = notice.Actor;
        bool spawned = SpawnRemotePlayer(player);
        if (spawned)
            GameLog.Log(string.Format("The character of actor {0} came onto the stage", notice.ActorId));
        AnnounceSpawn(spawned, notice.ActorId);
    }

    void AnnounceSpawn(bool spawned, uint actorId)
    {
        IBattlePanel battle = NetScene.Battle;
        if (spawned && battle != null && PlayMode() == TeamBattleMode)
            battle.AddPlayerLine(actorId, true);
    }

    // True when a remote character now stands for the player.
    public bool SpawnRemotePlayer(PlayerInfo player)
    {
        INetCharacters characters = NetScene.Characters;
        INetActors actors = NetScene.Actors;
        if (characters == null || actors == null || player.Actor == null || !characters.CreateRemoteCharacter(player))
            return false;
        uint id = player.Actor.Field3;
        if (!actors.IsRemoteCharacter(id))
            return false;
        characters.SetSide(id, player.TeamFlag ? 2 : 3);
        foreach (ItemDropEntry entry in player.Items)
            if (entry.Item != null)
                EquipRemoteItem(id, entry.Item);
        if (player.Actor.Field1 == 0)
            actors.LieDead(id);
        Point destination = player.Actor.Move == null ? null : player.Actor.Move.Position2;
        actors.MoveTo(id, ToWorldPosition(destination));
        actors.SnapToGround(id);
        return true;
    }

    public void EquipRemoteItem(uint actorId, DropItemInfo item)
    {
        INetActors actors = NetScene.Actors;
        TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
        if (definition == null)
        {
            GameLog.LogWarning(string.Format("Equipment of unknown item {0} skipped", item.ItemType));
            return;
        }
        bool attached = true;
        if (definition.IsWeapon())
            attached = actors.AttachWeapon(actorId, definition, WeaponEffect(item));
        else if (definition.IsArmor())
            attached = actors.AttachArmor(actorId, definition);
        if (!attached)
            GameLog.LogWarning(string.Format("Actor {0} has no equipment for item {1}", actorId, item.ItemType));
    }

    // The element option that colours a weapon; 13 for none.
    static uint WeaponEffect(DropItemInfo item)
    {
        foreach (ItemOption option in item.Options)
            if (option.OptionName == 10 || option.OptionName == 11 || option.OptionName == 12)
                return option.OptionName;
        return (uint)TolvarItemDef.ItemData.NoElement;
    }

    public void PlaceLocalPlayer()
    {
        INetCharacters characters = NetScene.Characters;
        uint localId = characters == null ? 0 : characters.LocalId;
        PlayerInfo player = room.FindPlayer(localId);
        if (player == null)
        {
            GameLog.LogError(string.Format("No room player for the local id {0}", localId));
            return;
        }
        PlaceCharacter(player);
        // The server's fight waits until every member stands in its stage.
        if (SendPlayerEvent())
            GameLog.Log(string.Format("Stage loaded in room {0}", room.RoomNumber));
    }

    public void PlaceCharacter(PlayerInfo player)
    {
        INetCharacters characters = NetScene.Characters;
        if (characters == null || player.Actor == null)
            return;
        MoveInfo move = player.Actor.Move;
        float heading = move == null ? 0 : move.Angle;
        if (!IsFinite(heading, "heading", player.Actor.Field3))
            heading = 0;
        characters.PlaceLocal(player, ToWorldPosition(move == null ? null : move.Position), heading,
                              player.TeamFlag ? 2 : 3);
    }

    // A server's float that no actor can take (NaN, infinite) is refused with one line naming the number.
    static bool IsFinite(float value, string what, uint number)
    {
        if (!float.IsNaN(value) && !float.IsInfinity(value))
            return true;
        GameLog.LogError(string.Format("Refused a {0} of {1} for {2}", what, value, number));
        return false;
    }
}
