using System.Collections;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The loading scene's loader: loads the stage's scene behind the loading screen, or the menu when
// the scene was started without the game's data. A stage the scene table does not know, or whose
// scene the installation lacks, ends on an error dialog whose button goes back to the title rather
// than on a screen that never ends.
// The loading scene's cameras and UI manager are the loader's children and go with it as the stage
// wakes, or at the latest once its load is done: an additive load keeps them, and they would stay
// the main camera and the UI manager in charge over the stage's own.
public class StageSceneLoader : MonoBehaviour
{
    const string NoSceneError = "The scene table has no scene for stage {0}";
    const string MissingSceneError = "The installation lacks the scene {0} of stage {1}";
    const string ErrorShown = "The stage load error shows for stage {0}";
    const string ErrorDialogPath = "UI/StageLoadError";
    const float DialogDistance = 1.5f;

    static StageSceneLoader running;

    void Awake()
    {
        running = this;
        if (GameDataManager.Instance != null)
            return;
        enabled = false;
        Application.LoadLevel(GameFlowController.MenuScene);
    }

    IEnumerator Start()
    {
        GameDataManager data = GameDataManager.Instance;
        int stage = data.StageId;
        string scene = data.UseTargetSceneName ? data.TargetSceneName : SceneName(stage);
        if (string.IsNullOrEmpty(scene))
        {
            GameLog.LogError(string.Format(NoSceneError, stage));
            ShowErrorDialog(stage);
            yield break;
        }
        AsyncOperation load = Application.LoadLevelAdditiveAsync(scene);
        if (load == null)
        {
            GameLog.LogError(string.Format(MissingSceneError, scene, stage));
            ShowErrorDialog(stage);
            yield break;
        }
        // Without the resident tips (a loading scene started on its own) the stage loads unscreened.
        LoadingTips tips = LoadingTips.instance;
        if (tips != null)
            tips.BeginLoading(load);
        while (!load.isDone)
            yield return null;
        running = null;
        Destroy(gameObject);
    }

    // At once, as the stage's set-up wakes before its actors look for their cameras.
    public static void ReleaseLoadingScene()
    {
        if (running == null)
            return;
        GameObject loader = running.gameObject;
        running = null;
        DestroyImmediate(loader);
    }

    static string SceneName(int stage)
    {
        SceneTable table = SceneTable.Instance;
        return table == null ? null : table.GetNameById(stage);
    }

    static void ShowErrorDialog(int stage)
    {
        var prefab = Resources.Load(ErrorDialogPath, typeof(GameObject)) as GameObject;
        Camera camera = KitUIManagerLink.FirstUICamera;
        var dialog = prefab == null ? null : Instantiate(prefab) as GameObject;
        if (dialog == null || camera == null)
        {
            Application.LoadLevel(TitleScreen.TitleScene);
            return;
        }
        SceneSprites.ShowFirstFrames(dialog);
        dialog.transform.parent = camera.transform;
        dialog.transform.localRotation = Quaternion.identity;
        dialog.transform.localPosition = Vector3.forward * DialogDistance;
        var shown = dialog.GetComponent(typeof(StageLoadErrorDialog)) as StageLoadErrorDialog;
        if (shown != null)
            shown.Show(stage);
        GameLog.Log(string.Format(ErrorShown, stage));
    }
}
