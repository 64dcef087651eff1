using System;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// The screens, panels and stage of the scene running, as the two conversations reach them: each
// call looks up what it needs then, as a handler may come in any scene or between two.
public class NetScreensLink : INetScreens
{
    const float OverlayDepth = 2.0f;

    static GameFlowController Flow
    {
        get {
            return GameFlowController.Instance;
        }
    }
    // The engine's comparison: a destroyed screen counts as none.
    static RoomScreen Room
    {
        get {
            return RoomScreen.Instance != null ? RoomScreen.Instance : null;
        }
    }

    public bool HasFlowController
    {
        get {
            return Flow != null;
        }
    }
    public bool IsRoomPanelCurrent
    {
        get {
            return Flow != null && Flow.IsRoomPanelCurrent();
        }
    }
    // Rooms are entered from the room list.
    public bool IsMatchPanelCurrent
    {
        get {
            return Flow != null && Flow.IsRoomListPanelCurrent();
        }
    }
    public bool IsFlowReady
    {
        get {
            return Flow != null && Flow.HasStarted;
        }
    }

    public void SwitchToRoomPanel()
    {
        if (Flow != null)
            Flow.SwitchPanel(GameFlowController.RoomPanel, true);
    }

    public void LoadTitle() { Application.LoadLevel(TitleScreen.TitleScene); }

    public void ShowDialog(string title, string message, string button, Action confirm)
    {
        Camera camera = KitUIManagerLink.FirstUICamera;
        ModalDialogController dialog =
            UIRootController.ShowOverlay(camera == null ? null : camera.transform, OverlayDepth);
        if (dialog == null)
        {
            GameLog.LogError("No dialog to show: " + message);
            return;
        }
        dialog.titleControl.Text = title;
        dialog.messageText.Text = message;
        dialog.firstButton.Text = button;
        dialog.buttonFlags = ModalDialogController.FirstButtonFlag;
        if (confirm != null)
            dialog.onFirstButton = d => confirm();
        dialog.SetModal(true);
    }

    public void QueueNotice(string text, float seconds) { NoticeManager.Instance.AddNotice(text, 0, seconds, false); }

    // The battle has no text channels: a room left from there has no notice to show.
    public void ShowNamedNotice(string name, string text)
    {
        NamedSpawnManager channels = NamedSpawnManager.Found;
        if (channels != null)
            channels.Spawn(name, text);
    }

    public bool ShowNoRoomDialog()
    {
        RankingScreen lobby = RankingScreen.Instance;
        if (lobby == null)
            return false;
        lobby.ShowRetryDialog();
        return true;
    }

    bool CallRoom(Action<RoomScreen> call)
    {
        RoomScreen room = Room;
        if (room == null)
            return false;
        call(room);
        return true;
    }

    public bool RefreshRoom() { return CallRoom(r => r.OnPlayersChanged()); }
    public bool SetPlayerReady(uint actorId, bool ready) { return CallRoom(r => r.OnReadyChanged(actorId, ready)); }
    public bool SetPlayerTeam(uint actorId, bool team) { return CallRoom(r => r.OnTeamChanged(actorId, team)); }
    public bool BeginStart() { return CallRoom(r => r.OnCountdownStarted()); }
    public bool HasRoomScreen
    {
        get {
            return Room != null;
        }
    }

    public bool OnStartAnswer(bool accepted)
    {
        RoomScreen room = Room;
        return room != null && room.OnGameStart(accepted);
    }

    public bool AddChatLine(string sender, string text, bool textOnly)
    {
        ChatPanel chat = ChatPanel.Find();
        if (chat == null)
            return false;
        chat.AddLine(sender, text, textOnly);
        return true;
    }

    public bool SetHudTimeLeft(float seconds)
    {
        BattleHudController hud = BattleHudController.Instance;
        if (hud == null)
            return false;
        hud.RestartTimer(seconds);
        return true;
    }

    public bool DeliverGifts(GiftListAns gifts)
    {
        if (Flow == null)
            return false;
        Flow.ShowGifts(gifts);
        return true;
    }

    static StageWaveController Stage
    {
        get {
            return BattleSceneSetup.Instance == null ? null : BattleSceneSetup.Instance.FindActiveStage();
        }
    }

    // The server names no areas of its own in these stages: its monsters roam the whole floor.
    public int[] StageAreas
    {
        get {
            return Stage == null ? null : new int[0];
        }
    }
    public bool HasStage
    {
        get {
            return Stage != null;
        }
    }

    public bool FireStageTrigger(string objectName)
    {
        StageWaveController stage = Stage;
        if (stage == null)
            return false;
        bool fired = false;
        foreach (Component found in stage.GetComponentsInChildren(typeof(StageTrigger), true))
            if (found.name == objectName)
            {
                ((StageTrigger)found).Activate();
                fired = true;
            }
        return fired;
    }

    public bool ResetStage()
    {
        StageWaveController stage = Stage;
        if (stage == null)
            return false;
        stage.ResetForNetwork();
        return true;
    }

    public bool BeginStageEnd()
    {
        StageWaveController stage = Stage;
        if (stage == null)
            return false;
        stage.FinishFirstWave();
        return true;
    }
}
