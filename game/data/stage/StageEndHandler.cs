using System.Collections;
using VarurIzorov;

// Closes a stage once: settles the outcome at once (the battle timer, the quests, the player's
// fall), then after a wait or a countdown of notices clears the battle UI and shows the result
// panel or the dialog of the play mode.
public class StageEndHandler : MonoBehaviour
{
    const string FailedKey = "battle_mission_failed";
    const string TitleKey = "result_stage_failed";
    const string CountdownKey = "shop_remaining";
    const string RetryKey = "result_retry";
    const string FloorKey = "tower_floor";
    const string RetryCaptionKey = "result_retry";
    const string CancelCaptionKey = "ui_input_cancel";
    const string ConfirmCaptionKey = "btn_ok";
    const string TitleSuffix = "!";

    public bool success = true;
    public bool finished;

    public const string ClearedFormat = "Stage {0} cleared";
    public const string LostFormat = "Stage {0} lost";

    public static bool AnyFinished()
    {
        foreach (Object found in FindObjectsOfType(typeof(StageEndHandler)))
            if (((StageEndHandler)found).finished)
                return true;
        return false;
    }

    void Start() { StageScene.LookUpUi(); }

    public void Finish(bool lastStep, float delay)
    {
        if (finished)
            return;
        finished = true;
        success = lastStep;
        GameLog.Log(string.Format(lastStep ? ClearedFormat : LostFormat, transform.name));
        StopBattle();
        PlayerCharacterController player = StageScene.LocalPlayer;
        if (player != null)
            player.runRecord.paused = true;
        GameDataManager data = GameDataManager.Instance;
        int mode = data == null ? 0 : data.PlayMode;
        if (mode == 3 || mode == 1)
        {
            if (StageScene.Hud != null)
                StageScene.Hud.StopBattleTimer();
            if (lastStep && mode == 3)
                ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind0);
            else
                StageScene.KillPlayer(player);
        }
        StartCoroutine(FinishSequence(lastStep, delay));
    }

    // The result stands over a battle that is over: no monster acts, no trigger polls or counts
    // down and no trap fires behind it.
    static void StopBattle()
    {
        MobAIManager.Instance.StandDown();
        foreach (System.Type kind in new[] { typeof(StageTrigger), typeof(HazardTrap) })
            foreach (Object found in FindObjectsOfType(kind))
                ((Behaviour)found).enabled = false;
    }

    IEnumerator FinishSequence(bool lastStep, float delay)
    {
        IStageUi ui = StageScene.Ui;
        if (lastStep)
        {
            if (ui != null)
                ui.PlaySuccess();
            yield return new WaitForSeconds(delay);
        }
        else
        {
            NoticeManager notices = NoticeManager.Instance;
            if (notices != null)
                notices.AddNotice(StageScene.Text(FailedKey), 1, 1.5f, false);
            yield return new WaitForSeconds(2.0f);
            delay -= 2.0f;
            if (delay < 0f)
                delay = 0f;
            string countdown = StageScene.Text(CountdownKey);
            while (delay > 0f)
            {
                int seconds = System.Math.Max(0, (int)(delay + 0.5f));
                ui = StageScene.Ui;
                float wait = ui == null ? 1.0f : ui.QueueNotice(string.Format(countdown, seconds), 1.0f, false);
                // A queue that answers no wait would never bring the countdown down.
                if (!(wait > 0f))
                    wait = 1.0f;
                yield return new WaitForSeconds(wait);
                delay -= wait;
            }
        }
        ui = StageScene.Ui;
        if (ui == null)
            yield break;
        TransformUtil.SetChildrenActive(ui.Root, false);
        GameDataManager data = GameDataManager.Instance;
        int mode = data == null ? 0 : data.PlayMode;
        string title = StageScene.Text(TitleKey) + TitleSuffix;
        if (mode == 3 && !lastStep)
            ui.ShowOverlayDialog(title, StageScene.Text(RetryKey), StageScene.Text(RetryCaptionKey), Retry,
                                 StageScene.Text(CancelCaptionKey), LeaveToHome);
        else if (mode == 1 && !lastStep)
            ui.ShowOverlayDialog(title,
                                 string.Format(StageScene.Text(FloorKey),
                                               StageScene.Hud == null ? 0 : StageScene.Hud.FloorNumber),
                                 StageScene.Text(ConfirmCaptionKey), LeaveToTower, null, null);
        else
            ui.ShowResult(lastStep);
    }

    // The menu opens on its home panel, or on the tower after a lost floor.
    public void LeaveToHome() { GameFlowController.LoadLevel(GameFlowController.MainPanel); }
    public void Retry() { GameFlowController.ReloadMenuWithCharacter(); }
    public void LeaveToTower() { GameFlowController.LoadLevel(GameFlowController.FourthPanel); }
}
