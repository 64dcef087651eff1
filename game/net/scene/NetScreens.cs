using System;
using qirn.Game;
using qirn.Shop;

// The game's screens, panels and stage as the two conversations reach them. An operation on a
// screen that does not exist returns false and does nothing.
public interface INetScreens
{
    bool HasFlowController { get; }
    bool IsRoomPanelCurrent { get; }
    bool IsMatchPanelCurrent { get; }
    // Ready for gifts: the flow controller exists and has started.
    bool IsFlowReady { get; }
    void SwitchToRoomPanel();
    void LoadTitle();

    // The shared overlay dialog, modal; confirm is null for a dialog that only closes.
    void ShowDialog(string title, string message, string button, Action confirm);
    void QueueNotice(string text, float seconds);
    void ShowNamedNotice(string name, string text);
    bool ShowNoRoomDialog();

    bool RefreshRoom();
    bool SetPlayerReady(uint actorId, bool ready);
    bool SetPlayerTeam(uint actorId, bool team);
    bool BeginStart();
    bool HasRoomScreen { get; }
    bool OnStartAnswer(bool accepted);

    bool AddChatLine(string sender, string text, bool textOnly);
    bool SetHudTimeLeft(float seconds);
    bool DeliverGifts(GiftListAns gifts);

    // Null outside a stage.
    int[] StageAreas { get; }
    bool HasStage { get; }
    // Fires the triggers of the stage object of that name; false when it has none of that name.
    bool FireStageTrigger(string objectName);
    bool ResetStage();
    bool BeginStageEnd();
}
