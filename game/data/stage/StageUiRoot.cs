using System;
using VarurIzorov;

// The battle's side of the UI root under the first UI camera: its notices, its overlay dialog and
// success presentation, its timer label as the countdown and the stage's result panel, which gets
// the stage result screen of the resources when the stage starts. It lives on the root's object, so
// it goes with the root's scene.
public class StageUiRoot : MonoBehaviour, IStageUi
{
    const float DialogDepth = 2.0f;

    public GameObject resultPanel;

    UIRootController root;

    // The screen wakes hidden in the panel, so its captions are set before the stage ends.
    void Start()
    {
        if (resultPanel == null || FindResult() != null)
            return;
        var prefab = Resources.Load(StageResultScreen.PrefabPath, typeof(GameObject)) as GameObject;
        var screen = prefab == null ? null : Instantiate(prefab) as GameObject;
        if (screen == null)
        {
            GameLog.LogError(MissingScreenError);
            return;
        }
        screen.transform.parent = resultPanel.transform;
        screen.transform.localPosition = Vector3.zero;
        screen.transform.localRotation = Quaternion.identity;
        screen.transform.localScale = Vector3.one;
    }

    IStageResult FindResult()
    {
        foreach (Component part in resultPanel.GetComponentsInChildren(typeof(MonoBehaviour), true))
        {
            var result = part as IStageResult;
            if (result != null)
                return result;
        }
        return null;
    }

    UIRootController RootController
    {
        get {
            if (root == null)
                root = GetComponent(typeof(UIRootController)) as UIRootController;
            return root;
        }
    }

    // The stage's view of the root under the UI manager's first UI camera, joined to it on first
    // use; null without the manager, its camera or a root under it.
    public static IStageUi FindUnderUiCamera()
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        var found = camera == null ? null : camera.GetComponentInChildren(typeof(UIRootController)) as UIRootController;
        if (found == null)
            return null;
        var stageUi = found.GetComponent(typeof(StageUiRoot)) as StageUiRoot;
        return stageUi != null ? stageUi : found.gameObject.AddComponent(typeof(StageUiRoot)) as StageUiRoot;
    }

    public Transform Root
    {
        get {
            return transform;
        }
    }

    public void PlaySuccess() { RootController.StartDelayedNotice(); }

    public float QueueNotice(string text, float seconds, bool noDuplicate)
    {
        return RootController.QueueNotice(text, seconds, noDuplicate);
    }

    public void ShowOverlayDialog(string title, string message, string confirmCaption, Action confirm,
                                  string cancelCaption, Action cancel)
    {
        ModalDialogController dialog = UIRootController.ShowOverlay(null, DialogDepth);
        if (dialog == null)
            return;
        dialog.SetTexts(title, message, confirmCaption, cancelCaption);
        dialog.onFirstButton = confirm == null ? (DialogCallback)null : shown => confirm();
        dialog.onSecondButton = cancel == null ? (DialogCallback)null : shown => cancel();
        dialog.SetModal(true);
    }

    public void ShowResult(bool success)
    {
        if (resultPanel == null)
        {
            GameLog.LogError(MissingResultError);
            return;
        }
        IStageResult result = FindResult();
        if (result != null)
            result.IsVictory = success;
        resultPanel.SetActiveRecursively(true);
        GameLog.Log(success ? VictoryShownLine : DefeatShownLine);
    }

    public const string VictoryShownLine = "The stage's result shows its victory";
    public const string DefeatShownLine = "The stage's result shows its defeat";

    public const string MissingResultError = "The UI root has no stage result panel";
    public const string MissingScreenError =
        "No stage result screen in the resources at " + StageResultScreen.PrefabPath;

    public void ShowCountdown(string text)
    {
        SpriteText label = RootController.timerLabel;
        if (label == null)
            return;
        label.gameObject.SetActiveRecursively(true);
        label.Text = text;
    }

    public void HideCountdown()
    {
        SpriteText label = RootController.timerLabel;
        if (label != null)
            label.gameObject.SetActiveRecursively(false);
    }
}
