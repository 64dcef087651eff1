using System.Collections;
using VarurIzorov;

// The first story battle of a new installation teaches the controls a notice at a time; every
// other battle, a room's or the tower's among them, opens on one short notice.
public partial class PlayerCharacterController
{
    // The progress counter a new installation's first chosen character leaves.
    public const int FirstBattleProgress = 1;
    public const float TutorialStepSeconds = 3.0f;
    public const string TutorialStepFormat = "Tutorial step {0} of {1}";
    public static readonly string[] TutorialKeys = { "tutorial_title", "tutorial_move", "tutorial_attack",
                                                     "tutorial_potion" };
    const string TutorialRoutine = "Tutorial";
    const string BattleStartKey = "battle_start";

    void StartBattleNotices()
    {
        GameDataManager data = GameDataManager.Instance;
        bool story = data == null || data.IsModeNormal();
        if (story && GameState.GetProgressCounter() == FirstBattleProgress)
        {
            GameState.IncrementProgressCounter();
            StartCoroutine(TutorialRoutine);
        }
        else if (hud != null)
        {
            hud.QueueNotice(GameState.GetText(BattleStartKey), 1.5f, false);
        }
    }

    IEnumerator Tutorial()
    {
        for (int step = 0; step < TutorialKeys.Length; step++)
        {
            GameLog.Log(string.Format(TutorialStepFormat, step + 1, TutorialKeys.Length));
            if (hud != null)
                hud.QueueNotice(GameState.GetText(TutorialKeys[step]), TutorialStepSeconds, false);
            yield return new WaitForSeconds(TutorialStepSeconds);
        }
    }
}
